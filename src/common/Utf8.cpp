// SPDX-License-Identifier: MIT
#include "common/Utf8.h"

#include <cstdint>

namespace tessimo {

namespace {

// The code's size picks the sequence length, the lead byte takes the top bits and each further
// byte six more: U+5186 becomes E5 86 86. Surrogates are not refused here, so DecodeMarkedUtf16
// replaces unpaired ones before calling.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could only start overlong forms and F5 upwards only codes beyond U+10FFFF, so
        // they fall through to the refusal, as do stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        // Checked before the loop below, which reads `length` bytes without looking at the end of
        // the text.
        if (length > text.size() - i) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        // The lead byte alone does not rule out every bad code: E0 80 80 decodes to 0, below the
        // 0x800 that needs three bytes, ED A0 80 to the surrogate D800, and F4 90 80 80 to
        // 0x110000.
        const std::uint32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::string> DecodeMarkedUtf16(std::string_view bytes) {
    if (bytes.size() < 2) {
        return std::nullopt;
    }
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    bool bigEndian = false;
    if (byte(0) == 0xFE && byte(1) == 0xFF) {
        bigEndian = true;
    } else if (!(byte(0) == 0xFF && byte(1) == 0xFE)) {
        return std::nullopt;
    }
    // Reads two bytes, so `i + 1` must lie inside `bytes`; both calls below check that first.
    const auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? (byte(i) << 8) | byte(i + 1) : (byte(i + 1) << 8) | byte(i);
    };
    constexpr char32_t kReplacement = 0xFFFD;
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t first = unit(i);
        // A pair needs four bytes; a high surrogate with fewer left falls through to the
        // replacement.
        if (first >= 0xD800 && first < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t second = unit(i + 2);
            if (second >= 0xDC00 && second < 0xE000) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
                // U+1F600.
                AppendUtf8(text, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                // Skips the second half; the loop's own step skips the first.
                i += 2;
                continue;
            }
        }
        // Only this one unit is replaced. The unit after an unpaired high surrogate is read again
        // on its own, so an ordinary character there is kept.
        AppendUtf8(text, first >= 0xD800 && first < 0xE000 ? kReplacement : first);
    }
    if (i < bytes.size()) {
        AppendUtf8(text, kReplacement);
    }
    return text;
}

std::string EncodeMarkedUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    const auto put = [&out, bigEndian](char32_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    };
    // The mark goes through `put` like any other unit, so its byte order always agrees with the
    // text after it.
    put(0xFEFF);
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = NextUtf8Step(text, i);
        // Keeps only the code bits of the lead byte. The text is not validated here, so the result
        // is meaningful for well-formed UTF-8, which IsValidUtf8 can establish beforehand.
        char32_t code = static_cast<unsigned char>(text[i]) & (step.bytes == 1   ? 0x7F
                                                               : step.bytes == 2 ? 0x1F
                                                               : step.bytes == 3 ? 0x0F
                                                                                 : 0x07);
        for (std::size_t k = 1; k < step.bytes; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // The reverse of the decoding: U+1F600 less 0x10000 is 0xF600, whose upper ten bits give
        // D83D and lower ten DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            put(0xD800 + (code >> 10));
            put(0xDC00 + (code & 0x3FF));
        } else {
            put(code);
        }
        // The step is at least one byte while `i` is inside the text, so the loop ends.
        i += step.bytes;
    }
    return out;
}

}  // namespace tessimo
