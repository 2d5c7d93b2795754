#include "data/DrawHistory.h"

#include <gtest/gtest.h>

#include "support/TestHistories.h"

namespace tessimo {
namespace {

using testing::MakeDraw;

std::vector<std::int32_t> Numbers(const DrawHistory& history) {
    std::vector<std::int32_t> numbers;
    for (const DrawRecord& draw : history) {
        numbers.push_back(draw.drawNumber);
    }
    return numbers;
}

TEST(MergeDraws, IntoEmptySortsAndKeepsTheLastOfEachNumber) {
    DrawHistory history;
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
    MergeDraws(history, {MakeDraw(20, 7, 7, 7, 0), MakeDraw(5, 0, 0, 0), MakeDraw(25, 4, 5, 6)});
    EXPECT_EQ(Numbers(history), (std::vector<std::int32_t>{5, 10, 20, 25, 30}));
    EXPECT_EQ(history[2].digits[0], 7);
    EXPECT_EQ(history[2].prize(PrizeKind::Straight).payout, 0.0);  // replaced, not kept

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
    DrawRecord resultsOnly = MakeDraw(10, 1, 2, 3);
    resultsOnly.givenPrizes = 0;
    DrawRecord straightOnly = MakeDraw(20, 1, 2, 3, 0);  // 該当なし for straight, nothing more
    straightOnly.givenPrizes = 1;
    DrawRecord corrected = MakeDraw(30, 9, 9, 9);
    corrected.givenPrizes = 0;
    MergeDraws(history, {resultsOnly, straightOnly, corrected});
    EXPECT_EQ(history[0].prize(PrizeKind::Straight).payout, 90000);
    EXPECT_EQ(history[0].prize(PrizeKind::Mini).payout, 9000);
    EXPECT_EQ(history[0].givenPrizes, kPrizeKindCount);
    EXPECT_EQ(history[1].prize(PrizeKind::Straight).payout, 0);
    EXPECT_EQ(history[1].prize(PrizeKind::Mini).payout, 9000);
    EXPECT_EQ(history[2].digits[0], 9);  // the incoming results win
    EXPECT_EQ(history[2].givenPrizes, 0);
    EXPECT_EQ(history[2].prize(PrizeKind::Straight).payout, 0);
}

TEST(HistoryQueries, LatestNumberAndPayoutCount) {
    DrawHistory history;
    EXPECT_EQ(LatestDrawNumber(history), 0);
    EXPECT_EQ(CountDrawsWithPayout(history), 0);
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
        draws.push_back(MakeDraw(i + 2, i % 10, 0, 5));
    }
    DrawHistory history;
    MergeDraws(history, draws);
    const auto hundreds = CountRecentDigits(history, 0);
    EXPECT_EQ(hundreds[9], 10);  // the oldest 9 is out of the window
    EXPECT_EQ(hundreds[0], 10);
    EXPECT_EQ(CountRecentDigits(history, 1)[0], 100);
    EXPECT_EQ(CountRecentDigits(history, 2)[5], 100);

    DrawHistory empty;
    EXPECT_EQ(CountRecentDigits(empty, 0), (std::array<std::int32_t, 10>{}));
    DrawHistory small;
    MergeDraws(small, {MakeDraw(1, 3, 3, 3), MakeDraw(2, 3, 4, 4)});
    EXPECT_EQ(CountRecentDigits(small, 0)[3], 2);
}

}  // namespace
}  // namespace tessimo
