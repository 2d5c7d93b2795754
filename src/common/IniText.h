// SPDX-License-Identifier: MIT
#pragma once
// Reads and changes one key of INI text the way the platform's profile services do, keeping
// every other line (comments, other sections and keys, their order) as the user wrote it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessimo {

// The value of `key` in `section` (both matched without regard to ASCII case), blanks around it
// and one pair of enclosing quotes removed; nothing when the section or key is missing.
std::optional<std::string> ReadIniValue(std::string_view text, std::string_view section,
                                        std::string_view key);

// The text with `key` of `section` set to `value`: the key's line is replaced, or the key is
// added at the end of its section, or the section is added at the end of the text. New lines
// end like the text's first line, or with `newLine` when the text has none.
std::string WriteIniValue(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value, std::string_view newLine = "\n");

// The longest prefix of UTF-8 text that holds at most `units` UTF-16 code units.
std::string_view TruncateToUtf16Units(std::string_view text, std::size_t units);

}  // namespace tessimo
