// SPDX-License-Identifier: MIT
#include "data/DrawCsvWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "data/StoredDownload.h"
#include "support/TestHistories.h"

namespace tessimo {
namespace {

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Written in the official layout, the real history is the shipped file again, line for line.
TEST(FormatDrawCsv, RealHistoryIsTheShippedFileAgain) {
    const CsvReadResult read = ReadDrawCsv(testing::RealHistoryPath());
    ASSERT_TRUE(read.ok);
    std::ifstream in(testing::RealHistoryPath(), std::ios::binary);
    const std::string shipped{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(WithoutCarriageReturns(FormatDrawCsv(read.records)), shipped);
}

// Whatever the reader can hold, it reads back from what the writer wrote.
TEST(FormatDrawCsv, ReadsBackToTheSameRecords) {
    std::vector<DrawRecord> records;
    const auto add = [&](std::int32_t number, const char* date, PrizeResult straight) {
        DrawRecord record = testing::MakeDraw(number, number % 10, 0, 7);
        record.drawDate = date;
        record.prizes[0] = straight;
        record.prizes[3] = {9200, 1092};
        records.push_back(record);
    };
    add(1, "1994/10/07", {119800, 0});
    add(2, "2024/5/1", {0, 0});        // 該当なし
    add(3, "2024/05/02", {0, 5});      // no amount but winners
    add(4, "2024/13/45", {500, 600});  // no calendar date; an amount below its count
    add(5, "2024/05/03", {999, 999});  // equal values: the first is the amount
    add(6, "2024/05/04", {9223372036854774784.0, 2147483647});  // the largest values kept
    add(999999, "2024/05/05", {90000, 5});
    const std::string csv = FormatDrawCsv(records);
    const CsvReadResult read = ParseDrawCsv(csv);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.skipped, 0);
    EXPECT_EQ(read.records, records);
    EXPECT_NE(csv.find("\r\n第4回,2024/13/45,,407,\"0,500円\",600,"), std::string::npos);
}

// Every stored draw stays: a download that holds them all is kept as it is; otherwise the two
// are merged, the download winning where both have a draw.
TEST(PlanStoredDownload, NoStoredDrawIsLost) {
    const auto draws = [](int first, int last, double payout, int missing = 0) {
        std::vector<DrawRecord> records;
        for (int n = first; n <= last; ++n) {
            if (n != missing) {
                records.push_back(testing::MakeDraw(n, 1, 2, 3, payout));
            }
        }
        return records;
    };
    const struct {
        const char* what;
        std::vector<DrawRecord> stored, download;
        bool asIs;
    } cases[] = {
        {"holds every stored draw and more", draws(6901, 7054, 1), draws(6901, 7060, 2), true},
        {"nothing stored", {}, draws(1, 5, 2), true},
        {"fewer draws", draws(6901, 7054, 1), draws(6991, 7010, 2), false},
        {"a gap", draws(1, 10, 1), draws(1, 10, 2, 5), false},
    };
    for (const auto& c : cases) {
        const StoredDownload plan = PlanStoredDownload(c.stored, c.download);
        EXPECT_EQ(plan.downloadAsIs, c.asIs) << c.what;
        if (c.asIs) {
            continue;
        }
        std::set<std::int32_t> expected;
        for (const auto* records : {&c.stored, &c.download}) {
            for (const DrawRecord& record : *records) {
                expected.insert(record.drawNumber);
            }
        }
        ASSERT_EQ(plan.merged.size(), expected.size()) << c.what;
        for (const DrawRecord& record : plan.merged) {
            const bool downloaded =
                std::any_of(c.download.begin(), c.download.end(),
                            [&](const DrawRecord& d) { return d.drawNumber == record.drawNumber; });
            EXPECT_EQ(record.prize(PrizeKind::Straight).payout, downloaded ? 2 : 1)
                << c.what << " " << record.drawNumber;
        }
        EXPECT_TRUE(std::is_sorted(
            plan.merged.begin(), plan.merged.end(),
            [](const DrawRecord& a, const DrawRecord& b) { return a.drawNumber < b.drawNumber; }))
            << c.what;
    }
}

}  // namespace
}  // namespace tessimo
