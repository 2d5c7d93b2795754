// SPDX-License-Identifier: MIT
#include "predict/PayoutModel.h"

#include <gtest/gtest.h>

#include "support/TestHistories.h"

namespace tessimo {
namespace {

using testing::MakeDraw;

// Checks how recorded payouts become an expected payout per number, and how those payouts and the
// digit probabilities rank the candidates. Draws are added to the statistics, the estimates are
// computed from them, and the ranking takes the estimates. The table built here gives each digit
// 0.1 in each place, so payouts, exclusions and the tie rule alone decide the order.
PlaceProbabilities Uniform() {
    PlaceProbabilities p;
    for (auto& row : p.rows) {
        row.fill(0.1);
    }
    return p;
}

std::vector<std::int32_t> StraightNumbers(const std::vector<StraightCandidate>& candidates) {
    std::vector<std::int32_t> numbers;
    for (const auto& c : candidates) {
        numbers.push_back(c.number());
    }
    return numbers;
}

TEST(PayoutModel, EmptyStatisticsGiveTheDefaults) {
    // The third flag excludes triples: 000 drops out of the ranking and 010 moves up into the
    // tenth place.
    const ExclusionFlags tripleOut{false, false, true};
    const auto payouts = StandardStraightPayouts({});
    EXPECT_EQ(std::vector<double>(payouts.begin(), payouts.end()),
              std::vector<double>(1000, 90000.0));
    const auto ranked = RankStraightByPayouts(Uniform(), payouts, nullptr);
    EXPECT_EQ(StraightNumbers(ranked), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(StraightNumbers(RankStraightByPayouts(Uniform(), payouts, &tripleOut)),
              (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const auto mini = RankMiniCandidates(Uniform(), ExpectedMiniPayouts({}));
    ASSERT_EQ(mini.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(mini[static_cast<std::size_t>(i)].ending, i);
        EXPECT_EQ(mini[static_cast<std::size_t>(i)].expectedPayout, 9000.0);
    }
}

TEST(PayoutModel, ShrinkageExamples) {
    StraightPayoutStats single;
    single.Add(MakeDraw(1, 1, 2, 3, 77777));
    // With a single draw the overall mean is 77777, and numbers of its type, of other types and
    // the drawn number itself all get exactly that.
    for (const std::size_t n : {0, 123, 456, 998}) {
        EXPECT_DOUBLE_EQ(StandardStraightPayouts(single)[n], 77777) << n;
    }

    // Overall 100000 over 10 draws; the Pair type 200000 over 4; number 665 once, 60000.
    StraightPayoutStats stats;
    stats.totalSum = 1000000;
    stats.totalCount = 10;
    stats.sumByType[static_cast<std::size_t>(NumberType::Pair)] = 200000;
    stats.countByType[static_cast<std::size_t>(NumberType::Pair)] = 4;
    stats.sumByNumber[665] = 60000;
    stats.countByNumber[665] = 1;
    // The number's own mean is 60000 and its type's is 50000, yet the estimate stays much nearer
    // the overall 100000, because so few draws stand behind either.
    EXPECT_NEAR(StandardStraightPayouts(stats)[665], 85333.333333, 1e-5);
    // A number of a type never drawn gets the overall mean.
    EXPECT_DOUBLE_EQ(StandardStraightPayouts(stats)[987], 100000);

    MiniPayoutStats mini;
    mini.totalSum = 9500 * 40;
    mini.totalCount = 40;
    mini.sumByEnding[45] = 20000;
    mini.countByEnding[45] = 2;
    // The overall mean is 9500 and the ending's own is 10000. The result equals two real draws
    // plus ten at the overall mean: (20000 + 10 × 9500) / 12 = 9583.33.
    EXPECT_NEAR(ExpectedMiniPayouts(mini)[45], 9583.333333, 1e-5);
}

TEST(PayoutModel, AddStepsSkipDrawsWithoutPayoutOrWithBadDigits) {
    StraightPayoutStats straight;
    MiniPayoutStats mini;
    // The third draw has a straight payout but a hundreds digit of 10, and it must not be counted:
    // as a number it would be 1023, past the 1,000 that exist. Two draws carry a mini payout, yet
    // only one may reach the mini statistics.
    for (const DrawRecord& draw : {MakeDraw(1, 1, 2, 3, 0, 9000), MakeDraw(2, 1, 2, 3, -5, 0),
                                   MakeDraw(3, 10, 2, 3, 90000, 9000)}) {
        straight.Add(draw);
        mini.Add(draw);
    }
    EXPECT_EQ(straight.totalCount, 0);
    EXPECT_EQ(mini.totalCount, 1);
    EXPECT_EQ(mini.countByEnding[23], 1);
}

TEST(PayoutModel, ExclusionsAndTies) {
    const ExclusionFlags all{true, true, true};
    const auto ranked = RankStraightByPayouts(Uniform(), FlatStraightPayouts(), &all);
    // Excluded numbers must not use up places: ten candidates still come back.
    ASSERT_EQ(ranked.size(), 10u);
    for (const auto& c : ranked) {
        EXPECT_TRUE(c.type == NumberType::Pair || c.type == NumberType::Other) << c.number();
    }
    // Equal scores rank the smaller number first even when it is met later in a better place.
    StraightPayoutStats stats;
    stats.Add(MakeDraw(1, 5, 0, 0, 50000));  // one draw makes every estimate equal
    const auto tied = RankStraightByPayouts(Uniform(), StandardStraightPayouts(stats), nullptr);
    EXPECT_EQ(StraightNumbers(tied).front(), 0);
    for (std::size_t i = 1; i < tied.size(); ++i) {
        EXPECT_TRUE(tied[i - 1].score > tied[i].score || (tied[i - 1].score == tied[i].score &&
                                                          tied[i - 1].number() < tied[i].number()));
    }
}

TEST(OfferCandidate, KeepsTheBestInOrderAndTheSmallerNumberOnTies) {
    std::vector<MiniCandidate> best;
    // With room for four, endings 0 to 3 stand as 1, 3, 2, 0. Ending 4 (score 9) pushes out 0,
    // ending 5 is too low, and ending 6 ties with 2 at score 3 but loses as the larger number.
    // Ending 7 then enters behind 4 and pushes out 2, leaving 4, 7, 1, 3.
    const double scores[] = {1, 5, 3, 5, 9, 0, 3, 7};
    for (int e = 0; e < 8; ++e) {
        MiniCandidate c;
        c.ending = e;
        c.score = scores[e];
        OfferCandidate(best, 4, c);
    }
    std::vector<int> endings;
    for (const auto& c : best) {
        endings.push_back(c.ending);
    }
    EXPECT_EQ(endings, (std::vector<int>{4, 7, 1, 3}));
}

// The standard model's payouts are the shrunk estimates, bit for bit, as draws come in and
// whenever they are asked for.
TEST(StandardPayoutModel, PayoutsAreTheShrunkEstimatesAfterEveryDraw) {
    StandardPayoutModel model;
    StraightPayoutStats stats;
    // A span has no equality operator, so the payouts are copied into vectors to be compared.
    const auto asVector = [](std::span<const double> payouts) {
        return std::vector<double>(payouts.begin(), payouts.end());
    };
    const std::vector<DrawRecord> draws = {MakeDraw(1, 1, 2, 3, 77777), MakeDraw(2, 6, 6, 5, 40000),
                                           MakeDraw(3, 1, 2, 3, 0),  // no payout: no change
                                           MakeDraw(4, 9, 8, 7, 123456)};
    EXPECT_EQ(asVector(model.ExpectedPayouts()), std::vector<double>(1000, 90000.0));
    for (const DrawRecord& draw : draws) {
        model.Add(draw);
        stats.Add(draw);
        // The comparison is exact, so the model has to round just as a fresh computation from the
        // statistics does. Asking after each draw also shows up an estimate left over from the
        // draw before.
        EXPECT_EQ(asVector(model.ExpectedPayouts()), asVector(StandardStraightPayouts(stats)))
            << draw.drawNumber;
    }
}

}  // namespace
}  // namespace tessimo
