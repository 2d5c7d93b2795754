// Files people download, copy and edit by hand: the reader must give its usual answer or a
// clear failure, never crash, hang or swallow the whole file.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "data/DrawCsvReader.h"
#include "support/TempFolder.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tessimo {
namespace {

// A literal's bytes, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

#ifdef __linux__
// 10,000 valid rows of 10 kB each, fed to the parser in 64 KiB pieces as the file reader does:
// the records are small, the input is not. Run in a child process, whose high-water mark is
// its own, with the input made on the fly (nothing written to disk).
TEST(HostileFiles, HundredMegabytesReadInBoundedMemory) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        DrawCsvParser parser;
        // One buffer, reused: the input itself must not churn the heap (a sanitizer keeps
        // freed blocks for a while, which would count against the reader).
        std::string piece;
        piece.reserve(128 * 1024);
        piece = "header\n";
        const std::string filler(10 * 1024, 'x');
        std::size_t fed = 0;
        for (int n = 1; n <= 10000; ++n) {
            char number[16];
            piece.append(number,
                         static_cast<std::size_t>(std::snprintf(number, sizeof number, "%d", n)));
            piece += ",2024/5/1,";
            piece += filler;
            piece += ",123,\"90,000円\",5\n";
            if (piece.size() >= 64 * 1024 || n == 10000) {
                parser.Feed(piece);
                fed += piece.size();
                piece.clear();
            }
        }
        const CsvReadResult result = parser.Finish();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const long grownKiB = after.ru_maxrss - before.ru_maxrss;
        const bool right = fed >= 100'000'000u && result.ok && result.records.size() == 10000u &&
                           result.skipped == 0;
        _exit(!right ? 1 : grownKiB >= 40 * 1024 ? 2 : 0);  // far below the input's 100 MB
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "wrong records";
    EXPECT_NE(WEXITSTATUS(status), 2) << "memory grew with the input";
}
#endif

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
        EXPECT_EQ(CsvReadErrorText(result.error), c.error) << c.what;
    }
}

}  // namespace
}  // namespace tessimo
