// SPDX-License-Identifier: MIT
#include "common/IniText.h"

#include <algorithm>
#include <vector>

#include "common/Utf8.h"

namespace tessimo {
namespace {

// Reads and changes single values in INI text held in memory, copying the bytes it does not
// change. SplitLines cuts the text into offsets, FindSection and FindKey give indexes into that
// list, and ReadIniValue and WriteIniValue slice the text by them, so lines and text must belong
// together. Names match without regard to ASCII case, and the first match wins.
// TruncateToUtf16Units stands apart and shortens UTF-8 text to a number of UTF-16 units.
struct Line {
    std::size_t begin = 0;    // offset of the first byte
    std::size_t end = 0;      // offset past the content, before any CR LF
    std::size_t next = 0;     // offset of the following line
    bool terminated = false;  // ends with a line feed
};

// Offsets count from the front of `text`, whatever `start` is. "a=1", CR LF, "b" gives begin 0,
// end 3, next 5, then 5, 6, 6 unterminated. A final line feed adds no empty line after it.
std::vector<Line> SplitLines(std::string_view text, std::size_t start) {
    std::vector<Line> lines;
    std::size_t pos = start;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        Line line;
        line.begin = pos;
        line.next = lf == std::string_view::npos ? text.size() : lf + 1;
        line.end = lf == std::string_view::npos ? text.size() : lf;
        line.terminated = lf != std::string_view::npos;
        // Leaves exactly the line end between `end` and `next`, which WriteIniValue copies. The
        // first test keeps an empty line from looking at the byte before it.
        if (line.end > line.begin && text[line.end - 1] == '\r') {
            --line.end;
        }
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

// Blanks around keys and values go, and so does a stray carriage return.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Done by hand so that no locale plays a part and the bytes of non-ASCII characters stay
// untouched.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// The section name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view content) {
    content = Trim(content);
    if (content.empty() || content.front() != '[') {
        return std::nullopt;
    }
    const std::size_t close = content.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    // The '[' is at 0, so the name is close - 1 long: 2 for "[ab]", where close is 3. Anything
    // after the bracket is ignored.
    return Trim(content.substr(1, close - 1));
}

std::size_t BomLength(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

// Where the lines of the first section with this name are, if there is one.
struct SectionLines {
    bool found = false;
    std::size_t header = 0;  // index of the "[section]" line
    std::size_t end = 0;     // index past its last line
};

SectionLines FindSection(const std::vector<Line>& lines, std::string_view text,
                         std::string_view section) {
    SectionLines result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
        if (!name) {
            continue;
        }
        // Tested before the name, so the next header ends the section even when it repeats the
        // same name.
        if (result.found) {
            result.end = i;
            return result;
        }
        if (EqualsIgnoringCase(*name, section)) {
            result.found = true;
            result.header = i;
        }
    }
    // The section runs to the end of the text. When none was found, `header` is still 0 and means
    // nothing, so callers test `found` first.
    result.end = lines.size();
    return result;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, std::string_view text,
                                   const SectionLines& section, std::string_view key) {
    for (std::size_t i = section.header + 1; i < section.end; ++i) {
        const std::string_view content = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
        // Comment lines need no case of their own: "; a=1" has the key "; a", which does not match
        // "a".
        const std::size_t equals = content.find('=');
        if (equals != std::string_view::npos &&
            EqualsIgnoringCase(Trim(content.substr(0, equals)), key)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view TruncateToUtf16Units(std::string_view text, std::size_t units) {
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Step step = NextUtf8Step(text, pos);
        const auto cost = static_cast<std::size_t>(step.utf16Units);
        // A character that does not fit whole is left out: with one unit left, one that costs two
        // ends the text before it.
        if (used + cost > units) {
            break;
        }
        used += cost;
        pos += step.bytes;
    }
    return text.substr(0, pos);
}

std::optional<std::string> ReadIniValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
    // Starts past the byte order mark; otherwise a header on the first line would not begin with
    // '['.
    const std::vector<Line> lines = SplitLines(text, BomLength(text));
    const SectionLines found = FindSection(lines, text, section);
    if (!found.found) {
        return std::nullopt;
    }
    const auto index = FindKey(lines, text, found, key);
    if (!index) {
        return std::nullopt;
    }
    const Line& line = lines[*index];
    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    // Cut at the first '=', so the value may hold more of them: "u=a?b=c" gives "a?b=c".
    std::string_view value = Trim(content.substr(content.find('=') + 1));
    // One matching pair of quotes comes off after trimming, so blanks inside it survive. The size
    // test keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

std::string WriteIniValue(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value, std::string_view newLine) {
    const std::vector<Line> lines = SplitLines(text, BomLength(text));
    std::string eol(newLine);
    // New lines end as the first line does; `newLine` serves only when the text has no line feed
    // at all.
    if (!lines.empty() && lines[0].terminated) {
        eol = std::string(text.substr(lines[0].end, lines[0].next - lines[0].end));
    }
    std::string entry(key);
    entry += '=';
    entry += value;
    const SectionLines found = FindSection(lines, text, section);
    std::string result;
    if (!found.found) {
        result = text;
        if (!result.empty() && result.back() != '\n') {
            result += eol;
        }
        result += '[';
        result += section;
        result += ']';
        result += eol;
        result += entry;
        result += eol;
        return result;
    }
    if (const auto index = FindKey(lines, text, found, key)) {
        const Line& line = lines[*index];
        result = text.substr(0, line.begin);
        result += entry;
        // The rest begins with the old line's own end, so none is added here.
        result += text.substr(line.end);
        return result;
    }
    // After the section's last non-blank line.
    std::size_t last = found.header;
    // Blank lines before the next header stay below the new entry; a section with no entries gets
    // it right under its header.
    for (std::size_t i = found.header + 1; i < found.end; ++i) {
        if (!Trim(text.substr(lines[i].begin, lines[i].end - lines[i].begin)).empty()) {
            last = i;
        }
    }
    const Line& after = lines[last];
    result = text.substr(0, after.next);
    if (!after.terminated) {  // the last line of the text had no line end
        result += eol;
    }
    result += entry + eol;
    // For an unterminated line `next` is the size of the text, where substr gives an empty rest
    // and does not throw.
    result += text.substr(after.next);
    return result;
}

}  // namespace tessimo
