// SPDX-License-Identifier: MIT
#include "data/DrawHistory.h"
#include "data/ImportSummary.h"
#include "storage/ImportMessages.h"

#include <gtest/gtest.h>

#include "support/TestHistories.h"

namespace tessimo {
namespace {

using testing::MakeDraw;

// Checks how draws merge into a history sorted by draw number, what queries on that history
// return, and what text an import or an undo shows. The tests build their histories through
// MergeDraws, so the query and message tests rest on the merge rules tested first. Messages come
// from comparing a history before a merge with one after it. Numbers lists the draw numbers in
// stored order, so one comparison catches a wrong order, a duplicate and a lost draw.
std::vector<std::int32_t> Numbers(const DrawHistory& history) {
    std::vector<std::int32_t> numbers;
    for (const DrawRecord& draw : history) {
        numbers.push_back(draw.drawNumber);
    }
    return numbers;
}

TEST(MergeDraws, IntoEmptySortsAndKeepsTheLastOfEachNumber) {
    DrawHistory history;
    // Draws 5 and 2 each come twice within one batch and out of order. The later entry wins, so
    // draw 2 ends with digits 5 5 5 and draw 5 with 3 3 3.
    MergeDraws(history, {MakeDraw(5, 1, 1, 1), MakeDraw(2, 2, 2, 2), MakeDraw(5, 3, 3, 3),
                         MakeDraw(9, 4, 4, 4), MakeDraw(2, 5, 5, 5)});
    EXPECT_EQ(Numbers(history), (std::vector<std::int32_t>{2, 5, 9}));
    EXPECT_EQ(history[0].digits[0], 5);
    EXPECT_EQ(history[1].digits[0], 3);
}

TEST(MergeDraws, IncomingReplacesWholeRecordsAndFillsInPlace) {
    DrawHistory history;
    MergeDraws(history, {MakeDraw(10, 1, 2, 3, 90000), MakeDraw(20, 1, 2, 3, 90000),
                         MakeDraw(30, 1, 2, 3, 90000)});
    // One batch covers three positions: 20 replaces a stored draw, 5 goes before the first, and 25
    // falls between two. Draw 20 therefore moves from index 1 to index 2.
    MergeDraws(history, {MakeDraw(20, 7, 7, 7, 0), MakeDraw(5, 0, 0, 0), MakeDraw(25, 4, 5, 6)});
    EXPECT_EQ(Numbers(history), (std::vector<std::int32_t>{5, 10, 20, 25, 30}));
    EXPECT_EQ(history[2].digits[0], 7);
    EXPECT_EQ(history[2].prize(PrizeKind::Straight).payout, 0.0);  // replaced, not kept

    // An empty batch must leave the history as it was.
    MergeDraws(history, {});
    EXPECT_EQ(history.size(), 5u);
    MergeDraws(history, {MakeDraw(10, 9, 9, 9)});
    EXPECT_EQ(history.size(), 5u);
}

// A row without prize columns says nothing of the prizes: the stored ones stay, while it names
// the same number. A corrected number's prizes are unknown, not the old number's. An explicit
// 該当なし (payout 0) is a value and replaces them.
TEST(MergeDraws, MissingPrizeColumnsKeepTheStoredPrizes) {
    DrawHistory history;
    MergeDraws(history, {MakeDraw(10, 1, 2, 3, 90000, 9000), MakeDraw(20, 1, 2, 3, 90000, 9000),
                         MakeDraw(30, 1, 2, 3, 90000, 9000)});
    // givenPrizes tells how many prizes, counted from the first, the row really gave. At 0 the
    // payouts in the record are no data and must not overwrite the stored 90000 and 9000.
    DrawRecord resultsOnly = MakeDraw(10, 1, 2, 3);
    resultsOnly.givenPrizes = 0;
    DrawRecord straightOnly = MakeDraw(20, 1, 2, 3, 0);  // 該当なし for straight, nothing more
    // With a count of 1 the straight payout of 0 is taken as a value, while the mini prize lies
    // beyond the count and keeps its stored 9000.
    straightOnly.givenPrizes = 1;
    DrawRecord corrected = MakeDraw(30, 9, 9, 9);
    corrected.givenPrizes = 0;
    MergeDraws(history, {resultsOnly, straightOnly, corrected});
    EXPECT_EQ(history[0].prize(PrizeKind::Straight).payout, 90000);
    EXPECT_EQ(history[0].prize(PrizeKind::Mini).payout, 9000);
    // The count must come along with the kept prizes, or they would pass for unknown at the next
    // merge.
    EXPECT_EQ(history[0].givenPrizes, kPrizeKindCount);
    EXPECT_EQ(history[1].prize(PrizeKind::Straight).payout, 0);
    EXPECT_EQ(history[1].prize(PrizeKind::Mini).payout, 9000);
    EXPECT_EQ(history[2].digits[0], 9);  // the incoming results win
    EXPECT_EQ(history[2].givenPrizes, 0);
    EXPECT_EQ(history[2].prize(PrizeKind::Straight).payout, 0);
}

TEST(HistoryQueries, LatestNumberAndPayoutCount) {
    DrawHistory history;
    // An empty history answers 0 rather than failing.
    EXPECT_EQ(LatestDrawNumber(history), 0);
    EXPECT_EQ(CountDrawsWithPayout(history), 0);
    // Number 12 is missing, so the latest number, 15, differs from the count of draws. Payouts of
    // 100, 5 and 0.5 count; 0 and -1 do not.
    MergeDraws(history,
               {MakeDraw(10, 1, 2, 3, 100), MakeDraw(11, 1, 2, 3, 0), MakeDraw(13, 1, 2, 3, 5),
                MakeDraw(14, 1, 2, 3, -1), MakeDraw(15, 1, 2, 3, 0.5)});
    EXPECT_EQ(LatestDrawNumber(history), 15);
    EXPECT_EQ(CountDrawsWithPayout(history), 3);
}

TEST(CountRecentDigits, CountsTheLastHundredDraws) {
    std::vector<DrawRecord> draws;
    draws.push_back(MakeDraw(1, 9, 9, 9));  // the 101st from the end
    for (int i = 0; i < 100; ++i) {
        // The first digit runs through 0 to 9 ten times, while the other two stay at 0 and 5. Each
        // position thus has its own expected counts: ten of each digit, or 100 of a single one.
        draws.push_back(MakeDraw(i + 2, i % 10, 0, 5));
    }
    DrawHistory history;
    MergeDraws(history, draws);
    const auto hundreds = CountRecentDigits(history, 0);
    // Counting draw 1 as well would give 11.
    EXPECT_EQ(hundreds[9], 10);  // the oldest 9 is out of the window
    EXPECT_EQ(hundreds[0], 10);
    EXPECT_EQ(CountRecentDigits(history, 1)[0], 100);
    EXPECT_EQ(CountRecentDigits(history, 2)[5], 100);

    DrawHistory empty;
    EXPECT_EQ(CountRecentDigits(empty, 0), (std::array<std::int32_t, 10>{}));
    DrawHistory small;
    // With fewer than 100 draws, those present are counted. The draws share a 3 only in the first
    // position, so 2 also shows that position 0 was read.
    MergeDraws(small, {MakeDraw(1, 3, 3, 3), MakeDraw(2, 3, 4, 4)});
    EXPECT_EQ(CountRecentDigits(small, 0)[3], 2);
}

// The closing message counts the draws an import really added, and names them; 最新です only
// when nothing was added or changed.
TEST(DescribeImport, CountsTheDrawsAdded) {
    // Spans include both ends. Digits and prizes depend on the draw number alone, so a draw found
    // in two histories built here is identical and does not count as changed.
    const auto draws = [](std::initializer_list<std::pair<int, int>> spans) {
        DrawHistory history;
        std::vector<DrawRecord> records;
        for (const auto& [first, last] : spans) {
            for (int n = first; n <= last; ++n) {
                records.push_back(MakeDraw(n, n % 10, 2, 3, 90000, 9000));
            }
        }
        MergeDraws(history, records);
        return history;
    };
    // Filling 7001 to 7019 leaves the newest draw at 7030, so additions must be found by comparing
    // numbers, not by looking past the latest one. With four separate runs, three are named and ほか
    // stands for the rest, yet the count still covers all 4 draws.
    const struct {
        const char* what;
        DrawHistory before;
        DrawHistory after;
        std::string text;
    } cases[] = {
        {"one new draw after a gap", draws({{1, 7054}}), draws({{1, 7054}, {7060, 7060}}),
         "第7060回 (1回分) を取り込みました。"},
        {"a run", draws({{1, 7000}}), draws({{1, 7000}, {7020, 7030}}),
         "第7020回〜第7030回 (11回分) を取り込みました。"},
        {"filling a gap", draws({{1, 7000}, {7020, 7030}}), draws({{1, 7030}}),
         "第7001回〜第7019回 (19回分) を取り込みました。"},
        {"an absurd row", draws({{1, 7054}}), draws({{1, 7054}, {999999, 999999}}),
         "第999999回 (1回分) を取り込みました。\n第999999回は保存済みの最新回 (第7054回) より "
         "1,000 回以上先です。回号を確認してください。"},
        {"nothing", draws({{1, 7054}}), draws({{1, 7054}}),
         "当せんデータは最新です (第7054回まで取り込み済み)。"},
        {"many runs", draws({{1, 10}}), draws({{1, 10}, {12, 12}, {14, 14}, {16, 16}, {18, 18}}),
         "第12回、第14回、第16回 ほか (4回分) を取り込みました。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeImport(c.before, c.after, 0).text, c.text) << c.what;
    }
    DrawHistory changed = draws({{1, 7054}});
    // Draw 7000 was built with the digits 0 2 3, hence 023 → 999 in the message. No draw is added
    // here, but a changed one already rules out the 最新です text.
    DrawRecord corrected = MakeDraw(7000, 9, 9, 9);
    corrected.givenPrizes = 0;
    MergeDraws(changed, {corrected});
    // The last argument is the number of rows skipped while reading; at 2 it adds the closing
    // line, which the cases above, passing 0, do not get.
    EXPECT_EQ(DescribeImport(draws({{1, 7054}}), changed, 2).text,
              "新しい回はありませんでした (第7054回まで取り込み済み)。\n保存済みの 1 回分の内容が"
              "取り込んだデータで変わりました (第7000回: 023 → 999)。\n2 行は当せんデータとして"
              "読めなかったため読み飛ばしました。");
    // For an undo the present history comes first and the one to return to second. Draws 7051 to
    // 7054 are then reported as going away, and 7000 changes in the opposite direction, 999 → 023.
    EXPECT_EQ(DescribeUndo(CompareHistories(changed, draws({{1, 7050}})), false),
              "第7051回〜第7054回 (4回分) がなくなります。\n1 回分の内容が変わります (第7000回: "
              "999 → 023)。");
}

}  // namespace
}  // namespace tessimo
