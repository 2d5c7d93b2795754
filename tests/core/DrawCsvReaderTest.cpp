#include "data/DrawCsvReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "support/TestHistories.h"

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
        EXPECT_EQ(result.error, c.error) << c.bytes;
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
        {"12.5,3", 125, 3},  // a decimal point is dropped like any other non-digit
        {"\"90,000円\",99999999999", 90000, std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases) {
        const CsvReadResult result = ParseRow(std::string("1,2024/5/1,x,123,") + c.prizeFields);
        ASSERT_TRUE(result.ok) << c.prizeFields;
        const PrizeResult& straight = result.records[0].prize(PrizeKind::Straight);
        EXPECT_EQ(straight.payout, c.payout) << c.prizeFields;
        EXPECT_EQ(straight.winners, c.winners) << c.prizeFields;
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

TEST(ReadDrawCsv, LinesMayBeSplitAcrossPiecesAtAnyByte) {
    const std::string bytes = "h\r\n1,2024/5/1,x,123,\"90,000円\",5\r\n2,2024/5/2,x,456\r\n";
    const CsvReadResult whole = ParseDrawCsv(bytes);
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        DrawCsvParser parser;
        parser.Feed(std::string_view(bytes).substr(0, cut));
        parser.Feed(std::string_view(bytes).substr(cut));
        const CsvReadResult pieces = parser.Finish();
        EXPECT_EQ(pieces.records, whole.records) << cut;
    }
}

TEST(ReadDrawCsv, MissingFileOrFolder) {
    const CsvReadResult missing = ReadDrawCsv(testing::FixturePath("no-such-file.csv"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "file open failed");
    EXPECT_EQ(ReadDrawCsv(testing::FixturePath("")).error, "file open failed");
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

    const CsvReadResult shiftJis = ReadDrawCsv(testing::FixturePath("numbers3-history-cp932.csv"));
    ASSERT_TRUE(shiftJis.ok);
    EXPECT_EQ(shiftJis.skipped, 0);
    EXPECT_EQ(shiftJis.records, utf8.records);
}

}  // namespace
}  // namespace tessimo
