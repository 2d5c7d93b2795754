// SPDX-License-Identifier: MIT
// The draw date text on arbitrary bytes: the result always starts with the text as stored and
// adds at most a weekday in parentheses.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string date(reinterpret_cast<const char*>(data), size);
    const std::string shown = tessimo::FormatDrawDate(date);
    if (shown.compare(0, date.size(), date) != 0) {
        std::abort();
    }
    if (shown.size() != date.size() && shown.size() != date.size() + 5) {  // "(" + 3 bytes + ")"
        std::abort();
    }
    tessimo::FormatGrouped(static_cast<double>(size) * 1e15 - 1e17);
    return 0;
}
