// SPDX-License-Identifier: MIT
// The CSV reader on arbitrary bytes, whole and split into two pieces at any point: it must
// never crash, and both ways must give the same ordered, unique records. Whatever it accepts,
// the writer writes back so that it reads again to the same records; and every result is the
// one of the reader it replaced.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/Utf8.h"
#include "data/DrawCsvReader.h"
#include "data/DrawCsvWriter.h"
#include "support/ReferenceCsvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tessimo::CsvReadResult whole = tessimo::ParseDrawCsv(bytes);
    for (std::size_t i = 1; i < whole.records.size(); ++i) {
        if (!(whole.records[i - 1].drawNumber < whole.records[i].drawNumber)) {
            std::abort();
        }
    }
    if (whole.ok == whole.records.empty() || whole.skipped < 0) {
        std::abort();
    }
    // Pieces of the text the whole read reads (UTF-16 with its mark is converted first).
    const std::optional<std::string> utf16 = tessimo::DecodeMarkedUtf16(bytes);
    const std::string_view text = utf16 ? std::string_view(*utf16) : bytes;
    tessimo::DrawCsvParser parser;
    const std::size_t cut = text.empty() ? 0 : data[0] % (text.size() + 1);
    parser.Feed(text.substr(0, cut));
    parser.Feed(text.substr(cut));
    const tessimo::CsvReadResult pieces = parser.Finish();
    if (pieces.records != whole.records || pieces.skipped != whole.skipped ||
        pieces.error != whole.error) {
        std::abort();
    }
    const tessimo::CsvReadResult reference = tessimo::reference::ParseReference(bytes);
    if (reference.ok != whole.ok || reference.records != whole.records ||
        reference.skipped != whole.skipped || reference.error != whole.error) {
        std::abort();
    }
    if (whole.ok) {
        const tessimo::CsvReadResult again =
            tessimo::ParseDrawCsv(tessimo::FormatDrawCsv(whole.records));
        if (again.records != whole.records || again.skipped != 0) {
            std::abort();
        }
    }
    return 0;
}
