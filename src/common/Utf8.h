// SPDX-License-Identifier: MIT
#pragma once
// Walking UTF-8 text by code point, counting the UTF-16 code units each one becomes: the unit
// in which settings values are limited and report columns are measured.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessimo {

struct Utf8Step {
    std::size_t bytes = 1;  // the sequence's length by its lead byte, never past the text
    int utf16Units = 1;     // 2 for a code point beyond the BMP (a surrogate pair)
    bool ascii = true;      // a single byte below 0x80
};

// The code point starting at `position` (a stray continuation byte counts as one of its own).
inline Utf8Step NextUtf8Step(std::string_view text, std::size_t position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    Utf8Step step;
    step.ascii = lead < 0x80;
    step.bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    step.utf16Units = step.bytes == 4 ? 2 : 1;
    if (step.bytes > text.size() - position) {
        step.bytes = text.size() - position;
    }
    return step;
}

// Whether `text` is well-formed UTF-8 (no stray, overlong or surrogate sequences).
bool IsValidUtf8(std::string_view text);

// Text that starts with a UTF-16 byte order mark (FF FE little-endian, FE FF big-endian), as
// Windows Notepad's "Unicode" saves it, as UTF-8 without the mark; nothing for other text.
// Unpaired surrogates and an odd last byte become U+FFFD.
std::optional<std::string> DecodeMarkedUtf16(std::string_view bytes);

// UTF-8 text as UTF-16 with its byte order mark, the way DecodeMarkedUtf16 found it.
std::string EncodeMarkedUtf16(std::string_view text, bool bigEndian);

}  // namespace tessimo
