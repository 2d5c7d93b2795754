// Files people download, copy and edit by hand: the reader must give its usual answer or a
// clear failure, never crash, hang or swallow the whole file.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/DrawCsvReader.h"
#include "support/TempFolder.h"

#ifdef __linux__
#include <sys/resource.h>
#endif

namespace tessimo {
namespace {

// A literal's bytes, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

long PeakMemoryKiB() {
#ifdef __linux__
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return 0;
#endif
}

TEST(HostileFiles, HundredMegabytesReadInBoundedMemory) {
    // 10,000 valid rows of 10 kB each: the records are small, the file is not.
    testing::TempFolder temp;
    const std::filesystem::path path = temp.path() / "big.csv";
    {
        std::ofstream out(path, std::ios::binary);
        out << "header\n";
        const std::string filler(10 * 1024, 'x');
        for (int n = 1; n <= 10000; ++n) {
            out << n << ",2024/5/1," << filler << ",123,\"90,000円\",5\n";
        }
    }
    ASSERT_GE(std::filesystem::file_size(path), 100'000'000u);
    const long before = PeakMemoryKiB();
    const CsvReadResult result = ReadDrawCsv(path);
    const long grown = PeakMemoryKiB() - before;
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.records.size(), 10000u);
    EXPECT_EQ(result.skipped, 0);
    EXPECT_LT(grown, 40 * 1024) << "kB";  // far below the file's 100 MB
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
         false, 0, "no valid rows"},
        {"ends inside a quoted number", "h\n1,2024/5/1,x,\"123", true, 1, ""},
        {"quote never closed before the number", "h\n1,2024/5/1,\"x,123,\"90,000\",5\n", false, 0,
         "no valid rows"},
        {"CR-only line ends", "h\r1,2024/5/1,x,123\r2,2024/5/2,x,456\r", false, 0, "no valid rows"},
    };
    for (const auto& c : cases) {
        const CsvReadResult result = ParseDrawCsv(c.bytes);
        EXPECT_EQ(result.ok, c.ok) << c.what;
        EXPECT_EQ(result.records.size(), c.records) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what;
    }
}

}  // namespace
}  // namespace tessimo
