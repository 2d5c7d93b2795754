// SPDX-License-Identifier: MIT
// Files people download, copy and edit by hand: the reader must give its usual answer or a
// clear failure, never crash, hang or swallow the whole file.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "data/DrawCsvReader.h"
#include "support/TempFolder.h"

namespace tessimo {
namespace {

// A literal's bytes, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

TEST(HostileFiles, OddBytesAndLineEnds) {
    const std::string tenMegabyteField(10 * 1024 * 1024, 'y');
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
        std::size_t records;
        const char* error;
    } cases[] = {
        // Far beyond any real row: skipped without being held.
        {"one line of 10 MB", "h\n1,2024/5/1," + tenMegabyteField + ",123\n", false, 0,
         "no valid rows"},
        {"10 MB without a line end", tenMegabyteField, false, 0, "no valid rows"},
        {"NUL in an unread field", Bytes("h\n1,2024/5/1,x\0y,123\n"), true, 1, ""},
        {"NUL in the number", Bytes("h\n1,2024/5/1,x,1\0003\n"), false, 0, "no valid rows"},
        {"UTF-16 with a BOM",
         Bytes("\xFF\xFE"
               "h\0\n\0"
               "1\0,\0"
               "2\0"
               "0\0"
               "2\0"
               "4\0/\0"
               "5\0/\0"
               "1\0,\0"
               "x\0,\0"
               "1\0\n\0"),
         true, 1, ""},  // Notepad's "Unicode": read as the text it is
        {"ends inside a quoted number", "h\n1,2024/5/1,x,\"123", true, 1, ""},
        {"quote never closed before the number", "h\n1,2024/5/1,\"x,123,\"90,000\",5\n", false, 0,
         "no valid rows"},
        {"CR-only line ends", "h\r1,2024/5/1,x,123\r2,2024/5/2,x,456\r", true, 2, ""},
        // A lone CR between rows ends the first: the second is neither lost nor glued on.
        {"a bare CR between rows", "h\n1,2024/5/1,x,123,\"90,000円\",5\r2,2024/5/2,x,456\n", true,
         2, ""},
    };
    for (const auto& c : cases) {
        const CsvReadResult result = ParseDrawCsv(c.bytes);
        EXPECT_EQ(result.ok, c.ok) << c.what;
        EXPECT_EQ(result.records.size(), c.records) << c.what;
        EXPECT_EQ(CsvReadErrorText(result.error), c.error) << c.what;
    }
}

}  // namespace
}  // namespace tessimo
