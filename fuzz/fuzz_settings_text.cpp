// SPDX-License-Identifier: MIT
// The settings file's reader and write-back on arbitrary file contents: after a key is
// written it reads back as written, and every other key of the file reads as before.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/IniText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string value = "https://example.test/numbers3.csv";
    const auto otherBefore = tessimo::ReadIniValue(text, "Download", "OfficialPageUrl");
    const std::string updated = tessimo::WriteIniValue(text, "Download", "Numbers3CsvUrl", value);
    if (tessimo::ReadIniValue(updated, "Download", "Numbers3CsvUrl") != value) {
        std::abort();
    }
    if (tessimo::ReadIniValue(updated, "Download", "OfficialPageUrl") != otherBefore) {
        std::abort();
    }
    // Writing the same value again changes nothing.
    if (tessimo::WriteIniValue(updated, "Download", "Numbers3CsvUrl", value) != updated) {
        std::abort();
    }
    tessimo::TruncateToUtf16Units(text, size / 2);
    return 0;
}
