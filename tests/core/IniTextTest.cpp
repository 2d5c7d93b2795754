// SPDX-License-Identifier: MIT
#include "common/IniText.h"

#include <gtest/gtest.h>

namespace tessimo {
namespace {

// Checks INI text handling on strings: looking up one value, rewriting one key, and cutting text
// to a UTF-16 length. Lookup ignores the case of section and key, trims blanks, drops surrounding
// quotes and skips a UTF-8 byte order mark. A key with nothing after the equals sign gives an
// empty string, while a missing key or section gives nullopt.
TEST(IniText, ReadsLikeTheProfileService) {
    const std::string text =
        "; my settings\r\n[Other]\r\nNumbers3CsvUrl=wrong\r\n[download]\r\n  numbers3csvurl = "
        "\"https://example.test/a.csv\"  \r\nEmpty=\r\n";
    // [Other] holds the same key earlier in the text, so a lookup that ignored sections would
    // return "wrong".
    EXPECT_EQ(ReadIniValue(text, "Download", "Numbers3CsvUrl"), "https://example.test/a.csv");
    EXPECT_EQ(ReadIniValue(text, "Download", "Empty"), "");
    EXPECT_EQ(ReadIniValue(text, "Download", "Missing"), std::nullopt);
    EXPECT_EQ(ReadIniValue(text, "Nowhere", "Numbers3CsvUrl"), std::nullopt);
    EXPECT_EQ(ReadIniValue("\xEF\xBB\xBF[Download]\nA=1", "Download", "A"), "1");
}

TEST(IniText, WritesOnlyTheKeyAndKeepsEverythingElse) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "[Download]\nKey=v\n"},
        {"; note\n[Other]\nX=1", "; note\n[Other]\nX=1\n[Download]\nKey=v\n"},
        {"[Download]\r\nKey=old\r\nOther=2\r\n", "[Download]\r\nKey=v\r\nOther=2\r\n"},
        {"[Download]\r\nA=1\r\n\r\n[Next]\r\nB=2\r\n",
         "[Download]\r\nA=1\r\nKey=v\r\n\r\n[Next]\r\nB=2\r\n"},
        {"[Download]\nA=1", "[Download]\nA=1\nKey=v\n"},
        {"[Download]\nkey = old ; keep?\n", "[Download]\nKey=v\n"},
        // A last line ending in a lone CR is not ended: the key gets a line of its own.
        {"[Download]\r\nA=1\r", "[Download]\r\nA=1\r\r\nKey=v\r\n"},
    };
    // A replaced line loses its old spelling, spacing and trailing comment; a new key goes before
    // the blank line that closes its section.
    for (const auto& c : cases) {
        EXPECT_EQ(WriteIniValue(c.before, "Download", "Key", "v"), c.after) << c.before;
    }
    EXPECT_EQ(WriteIniValue("", "Download", "Key", "v", "\r\n"), "[Download]\r\nKey=v\r\n");
}

TEST(IniText, TruncatesByUtf16Units) {
    EXPECT_EQ(TruncateToUtf16Units("abcdef", 4), "abcd");
    // Each kana takes three bytes in UTF-8 but one UTF-16 unit, so counting bytes would cut here.
    EXPECT_EQ(TruncateToUtf16Units("あいう", 2), "あい");
    EXPECT_EQ(TruncateToUtf16Units("a𠀋b", 2), "a");  // a surrogate pair is two units
    EXPECT_EQ(TruncateToUtf16Units("a𠀋b", 3), "a𠀋");
    EXPECT_EQ(TruncateToUtf16Units("", 5), "");
}

}  // namespace
}  // namespace tessimo
