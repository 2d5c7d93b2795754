// SPDX-License-Identifier: MIT
#include "common/Utf8.h"
#include "data/DrawCsvReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "support/ReferenceCsvReader.h"
#include "support/TempFolder.h"
#include "support/TestHistories.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tessimo {
namespace {

constexpr const char* kHeader = "回別,抽せん日,曜日,当せん番号,金額,口数\n";

CsvReadResult ParseRow(const std::string& row) {
    return ParseDrawCsv(kHeader + row + "\n");
}

TEST(ReadDrawCsv, OutcomesOfWholeFiles) {
    const struct {
        std::string bytes;
        bool ok;
        std::int32_t skipped;
        const char* error;
    } cases[] = {
        {"", false, 0, "empty file"},
        {"\n\r\n\n", false, 0, "empty file"},
        {"header only\n", false, 0, "no valid rows"},
        {"header\nbad row\nalso,bad\n", false, 2, "no valid rows"},
        {"header\n1,2024/5/1,x,123\nbad\n", true, 1, ""},
        // The first non-empty line is the header, even a valid row.
        {"\n\n1,2024/5/1,x,123\n2,2024/5/2,x,456", true, 0, ""},
        {"h\r\n1,2024/5/1,x,123\r\n\r\n2,2024/5/2,x,456\r\n", true, 0, ""},
    };
    for (const auto& c : cases) {
        const CsvReadResult result = ParseDrawCsv(c.bytes);
        EXPECT_EQ(result.ok, c.ok) << c.bytes;
        EXPECT_EQ(result.skipped, c.skipped) << c.bytes;
        EXPECT_EQ(CsvReadErrorText(result.error), c.error) << c.bytes;
        EXPECT_EQ(result.records.empty(), !c.ok) << c.bytes;
    }
    EXPECT_EQ(ParseDrawCsv("\n\n1,2024/5/1,x,123\n2,2024/5/2,x,456").records.size(), 1u);
}

TEST(ReadDrawCsv, RowChecks) {
    const struct {
        const char* row;
        bool accepted;
    } cases[] = {
        {"第6543回,2024/05/01,水,123", true},
        {"1,2024/5/1,x,7", true},
        {"000000,2024/5/1,x,7", true},
        {"回,2024/5/1,x,7", false},       // no digits in field 0
        {"1234567,2024/5/1,x,7", false},  // seven digits
        {"1,24/05/01,x,7", false},
        {"1,2024-05-01,x,7", false},
        {"1,2024/05/01 10:00,x,7", false},
        {"1,2024/5,x,7", false},
        {"1,2024/5/,x,7", false},
        {"1,2024/,x,7", false},
        {"1,2024/13/00,x,7", true},  // no calendar check
        {"1,2024/5/1/2,x,7", false},
        {"1,2024/5/1,x,1234", false},
        {"1,2024/5/1,x,", false},
        {"1,2024/5/1,x,1 2", false},
        {"1,2024/5/1,x", false},  // three fields
        {"1,\"2024/5/1\",x,\"12\"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseRow(c.row).ok, c.accepted) << c.row;
    }
}

TEST(ReadDrawCsv, BuildsRecords) {
    const CsvReadResult result = ParseRow("第6543回,2024/5/1,水,7");
    ASSERT_TRUE(result.ok);
    const DrawRecord& draw = result.records[0];
    EXPECT_EQ(draw.drawNumber, 6543);
    EXPECT_EQ(draw.drawDate, "2024/5/1");
    EXPECT_EQ(draw.digits, (std::array<std::int32_t, 3>{0, 0, 7}));
    EXPECT_EQ(draw.prizes, (std::array<PrizeResult, 5>{}));
    EXPECT_EQ(ParseRow("1,2024/5/1,x,07").records[0].digits,
              (std::array<std::int32_t, 3>{0, 0, 7}));
    EXPECT_EQ(ParseRow("1,2024/5/1,x,12").records[0].digits,
              (std::array<std::int32_t, 3>{0, 1, 2}));
}

TEST(ReadDrawCsv, PayoutAndWinnersColumns) {
    const struct {
        const char* prizeFields;
        double payout;
        std::int32_t winners;
    } cases[] = {
        {"\"90,000円\",1234", 90000, 1234},
        {"1234,\"90,000円\"", 90000, 1234},
        {"25,90000", 90000, 25},
        {"90000,25", 90000, 25},
        {"700,700", 700, 700},
        {"\"1,500\",\"90,000\"", 90000, 1500},
        {"該当なし,0", 0, 0},
        // A decimal fraction is no part of the amount, as a spreadsheet exports whole yen.
        {"90000.0,100.0", 90000, 100},
        {"12.5,3", 12, 3},
        {"90000,5.0", 90000, 5},
        // 円 marks the amount; else the one whole number of hundreds (every prize is), so a
        // prize below its winners' count (draws 215, 217, 239) stays the prize.
        {"\"3800円\",5081", 3800, 5081},
        {"\"3,800円\",\"5,081\"", 3800, 5081},
        {"\"3,800\",\"5,081\"", 3800, 5081},
        {"5081,3800", 3800, 5081},
        {"5000,3800", 5000, 3800},  // both hundreds: the larger, as before
        // Full-width digits, in UTF-8 and in Shift_JIS (with its 円).
        {"\"１２,３００円\",100", 12300, 100},
        {"\"\x82\x50\x82\x51,\x82\x52\x82\x4F\x82\x4F\x89\x7E\",\x82\x50\x82\x4F\x82\x4F", 12300,
         100},
        {"\"90,000円\",2147483647", 90000, std::numeric_limits<std::int32_t>::max()},
        {"\"9,223,372,036,854,774,784円\",1", 9223372036854774784.0, 1},  // below 2^63
    };
    for (const auto& c : cases) {
        const CsvReadResult result = ParseRow(std::string("1,2024/5/1,x,123,") + c.prizeFields);
        ASSERT_TRUE(result.ok) << c.prizeFields;
        const PrizeResult& straight = result.records[0].prize(PrizeKind::Straight);
        EXPECT_EQ(straight.payout, c.payout) << c.prizeFields;
        EXPECT_EQ(straight.winners, c.winners) << c.prizeFields;
    }
}

// A value that does not fit its type comes only from a broken file: the row is skipped and
// counted, never read as infinity or a saturated number.
TEST(ReadDrawCsv, ValuesBeyondTheirTypeSkipTheRow) {
    const std::string fourHundredDigits(400, '9');
    for (const std::string& prizeFields : {
             "\"" + fourHundredDigits + "円\",5",
             "5,\"" + fourHundredDigits + "円\"",
             std::string("\"9,223,372,036,854,775,808円\",1"),  // 2^63
             std::string("\"90,000円\",2147483648"),            // 2^31 winners
             std::string("1,2,3,4,5,6,7,8,\"90,000円\",99999999999"),
             std::string("\"90,000円\",1.5"),  // a count is a whole number
             std::string("90000,2.5"),
         }) {
        const CsvReadResult result =
            ParseDrawCsv(std::string(kHeader) + "1,2024/5/1,x,123," + prizeFields +
                         "\n2,2024/5/2,x,456,\"90,000円\",5\n");
        ASSERT_TRUE(result.ok) << prizeFields;
        EXPECT_EQ(result.skipped, 1) << prizeFields;
        ASSERT_EQ(result.records.size(), 1u) << prizeFields;
        EXPECT_EQ(result.records[0].drawNumber, 2) << prizeFields;
    }
}

// A line longer than 64 KiB is passed over as it streams by, never held whole; a first line
// that long is still the header.
TEST(ReadDrawCsv, OverlongLinesAreSkipped) {
    const std::string filler(kMaxLineBytes, 'x');
    const std::string row = "1,2024/5/1,x,123\n";
    const struct {
        const char* what;
        std::string bytes;
        std::size_t records;
        std::int32_t skipped;
    } cases[] = {
        {"long row", "h\n2,2024/5/2," + filler + ",456\n" + row, 1, 1},
        {"long last row without a line end", "h\n" + row + "2,2024/5/2," + filler, 1, 1},
        {"long header", filler + "\n" + row, 1, 0},
        {"row of exactly the limit", "h\n1,2024/5/1," + filler.substr(16) + ",123\n", 1, 0},
    };
    for (const auto& c : cases) {
        const CsvReadResult whole = ParseDrawCsv(c.bytes);
        EXPECT_EQ(whole.records.size(), c.records) << c.what;
        EXPECT_EQ(whole.skipped, c.skipped) << c.what;
        // The same, fed a byte at a time around the long line and in blocks.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{4096}}) {
            DrawCsvParser parser;
            for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
                parser.Feed(std::string_view(c.bytes).substr(at, piece));
            }
            const CsvReadResult pieces = parser.Finish();
            EXPECT_EQ(pieces.records, whole.records) << c.what << " " << piece;
            EXPECT_EQ(pieces.skipped, whole.skipped) << c.what << " " << piece;
        }
    }
}

TEST(EndsInCutLine, AnUnterminatedLastLineAfterTerminatedOnes) {
    const struct {
        const char* bytes;
        bool cut;
    } cases[] = {
        {"", false},
        {"a,b,c,d", false},  // the header alone: nothing says how lines end
        {"a,b,c,d\n1,2024/5/1,x,123\n", false},
        {"a,b,c,d\r\n1,2024/5/1,x,123\r\n", false},
        {"a,b,c,d\n1,2024/5/1,x,123\n\r", false},
        {"a,b,c,d\r\n1,2024/5/1,x,123", true},  // whole-looking, but its end never came
        {"a,b,c,d\n1,2024/5/1,x,1", true},      // cut inside the last field
        {"a,b,c,d\n1,2024/5/1,x", true},
        {"\n\r\na,b,c,d\r\n1,2024/5/1,\"x,y\"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EndsInCutLine(c.bytes), c.cut) << c.bytes;
    }
}

TEST(ReadDrawCsv, FillsOnlyCategoriesWithBothColumns) {
    const CsvReadResult seven = ParseRow("1,2024/5/1,x,123,\"90,000円\",5,\"9,000円\"");
    ASSERT_TRUE(seven.ok);
    EXPECT_EQ(seven.records[0].prize(PrizeKind::Straight).payout, 90000);
    EXPECT_EQ(seven.records[0].prize(PrizeKind::Box).payout, 0);

    const CsvReadResult full = ParseRow("1,2024/5/1,x,123,1,2,3,4,5,6,7,8,90,10,more,fields");
    ASSERT_TRUE(full.ok);
    EXPECT_EQ(full.records[0].prize(PrizeKind::SetBox).payout, 8);
    EXPECT_EQ(full.records[0].prize(PrizeKind::Mini).payout, 90);
    EXPECT_EQ(full.records[0].prize(PrizeKind::Mini).winners, 10);
}

TEST(ReadDrawCsv, LaterRowWinsForTheSameDrawNumber) {
    const CsvReadResult result =
        ParseDrawCsv("h\n2,2024/5/2,x,111\n1,2024/5/1,x,222\n2,2024/5/2,x,333\nbad\n");
    ASSERT_EQ(result.records.size(), 2u);
    EXPECT_EQ(result.records[0].drawNumber, 1);
    EXPECT_EQ(result.records[1].digits[0], 3);
    EXPECT_EQ(result.skipped, 1);
}

// Every cut also puts each line end at every place of a 16-byte step of the line-end search.
TEST(ReadDrawCsv, LinesMayBeSplitAcrossPiecesAtAnyByte) {
    const std::string bytes =
        "h\r\n1,2024/5/1,x,123,\"90,000円\",5\r\n2,2024/5/2,x,456\r3,2024/5/3,x,789\n"
        "4,2024/5/4,x,012\r\n";
    const CsvReadResult whole = ParseDrawCsv(bytes);
    ASSERT_EQ(whole.records.size(), 4u);
    EXPECT_EQ(whole.skipped, 0);
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        DrawCsvParser parser;
        parser.Feed(std::string_view(bytes).substr(0, cut));
        parser.Feed(std::string_view(bytes).substr(cut));
        const CsvReadResult pieces = parser.Finish();
        EXPECT_EQ(pieces.records, whole.records) << cut;
    }
}

TEST(ReadDrawCsv, OnlyRegularFilesAreRead) {
    const CsvReadResult missing = ReadDrawCsv(testing::FixturePath("no-such-file.csv"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, CsvReadError::FileOpenFailed);
    EXPECT_EQ(ReadDrawCsv(testing::FixturePath("")).error, CsvReadError::FileOpenFailed);
#ifndef _WIN32
    // A device that never ends and a pipe nobody writes to: refused at once, no blocking.
    EXPECT_EQ(ReadDrawCsv("/dev/zero").error, CsvReadError::FileOpenFailed);
    testing::TempFolder temp;
    const std::filesystem::path fifo = temp.path() / "numbers3jnb.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadDrawCsv(fifo).error, CsvReadError::FileOpenFailed);
#endif
}

TEST(ReadDrawCsv, RealHistoryInUtf8AndShiftJis) {
    const CsvReadResult utf8 = ReadDrawCsv(testing::RealHistoryPath());
    ASSERT_TRUE(utf8.ok);
    EXPECT_EQ(utf8.records.size(), 7054u);
    EXPECT_EQ(utf8.skipped, 0);
    EXPECT_EQ(utf8.records.front().drawNumber, 1);
    EXPECT_EQ(utf8.records.back().drawNumber, 7054);
    const DrawRecord& first = utf8.records.front();
    EXPECT_EQ(first.drawDate, "1994/10/07");
    EXPECT_EQ(first.digits, (std::array<std::int32_t, 3>{1, 9, 1}));
    EXPECT_EQ(first.prize(PrizeKind::Straight), (PrizeResult{119800, 0}));
    EXPECT_EQ(first.prize(PrizeKind::Mini), (PrizeResult{11900, 0}));
    EXPECT_EQ(utf8.records[7051].prize(PrizeKind::SetBox), (PrizeResult{9200, 1092}));
    EXPECT_EQ(utf8.records.back().prize(PrizeKind::Straight), (PrizeResult{0, 0}));

    // The official file's Shift_JIS: its first twenty and last fifteen draws.
    const CsvReadResult shiftJis = ReadDrawCsv(testing::FixturePath("numbers3-cp932-excerpt.csv"));
    ASSERT_TRUE(shiftJis.ok);
    EXPECT_EQ(shiftJis.skipped, 0);
    std::vector<DrawRecord> excerpt(utf8.records.begin(), utf8.records.begin() + 20);
    excerpt.insert(excerpt.end(), utf8.records.end() - 15, utf8.records.end());
    EXPECT_EQ(shiftJis.records, excerpt);

    // The retailer's file as it comes: Shift_JIS, CR LF, 回号 / 抽せん日 / 抽せん数字 and
    // 【ストレート】当せん金額（単位：円）, amounts with and without separators, counts, 該当なし.
    const CsvReadResult official =
        ReadDrawCsv(testing::FixturePath("numbers3jnb-official-form.csv"));
    ASSERT_TRUE(official.ok);
    EXPECT_EQ(official.skipped, 0);
    EXPECT_EQ(official.records,
              std::vector<DrawRecord>(utf8.records.end() - 14, utf8.records.end()));
}

// The fast reader gives exactly the results of the reader it replaced, on the real files, the
// fuzzers' corpus and saved inputs, and on odd rows; whole and in two pieces at every byte of
// the short ones.
TEST(ReadDrawCsv, SameResultsAsTheReferenceReader) {
    std::vector<std::string> inputs = {
        testing::ReadFile(testing::RealHistoryPath()),
        testing::ReadFile(testing::FixturePath("numbers3-cp932-excerpt.csv")),
        "h\n1,2024/5/1,x,7,\"1,500\",\"90,000\",25,90000,90000,25\n",
        "h\n\"1\",\"2024/5/1\",x,\"12\"3,\"9\"0\"0\"円,5,,,,\n",
        "h\n第1回,2024/05/01,水,123,12345678901234567890123円,1\n",
        "h\n1,2024/5/1,x,123,99999999999999999999,1\n2,2024/5/2,x,1,18446744073709551616,3\n",
        "h\n1,2024/5/1,x,123," + std::string(400, '9') + ",5\n",
        "h\n0000001,2024/5/1,x,1\n000001,2024/5/1,x,1,2\n1,2024/5/1,x,\n",
        "h\r\n1,2024/5/1,x,5,\"a\"\"b,1\r\n1,2024/5/1,x,6\r\n",
        "\xEF\xBB\xBFh\n1,2024/5/1,x,5,,,,,,,,,,,,,,,,,,,,,,,,,,\n",
        // Amounts as spreadsheets, other exporters and Shift_JIS write them.
        "h\n1,2024/5/1,x,1,\"１２,３００円\",100,90000.0,100.0,\"3,800\",\"5,081\",5081,3800,"
        "\"\x82\x50\x82\x4F\x82\x4F\x89\x7E\",\x82\x50\n2,2024/5/1,x,2,90000,1.5\n"
        "3,2024/5/1,x,3,.5,0.50,\"0円\",100,00000000000000000000100,1,1.2.3,\xEF\xBC\n",
    };
    for (const char* folder : {"fuzz/corpus/csv_reader", "fuzz/regressions/csv_reader"}) {
        const std::filesystem::path path = std::filesystem::path(TESSIMO_SOURCE_DIR) / folder;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            inputs.push_back(testing::ReadFile(entry.path()));
        }
    }
    const auto same = [](const CsvReadResult& a, const CsvReadResult& b) {
        return a.ok == b.ok && a.records == b.records && a.skipped == b.skipped &&
               a.error == b.error;
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& bytes = inputs[i];
        const CsvReadResult expected = reference::ParseReference(bytes);
        EXPECT_TRUE(same(ParseDrawCsv(bytes), expected)) << "input " << i;
        // In pieces, cut anywhere, of the text the whole read reads (UTF-16 converted first).
        const std::string text = DecodeMarkedUtf16(bytes).value_or(bytes);
        if (text.size() <= 200) {
            for (std::size_t cut = 0; cut <= text.size(); ++cut) {
                DrawCsvParser parser;
                parser.Feed(std::string_view(text).substr(0, cut));
                parser.Feed(std::string_view(text).substr(cut));
                EXPECT_TRUE(same(parser.Finish(), expected)) << "input " << i << " cut " << cut;
            }
        }
    }
}

}  // namespace
}  // namespace tessimo
