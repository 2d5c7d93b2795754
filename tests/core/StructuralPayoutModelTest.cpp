// SPDX-License-Identifier: MIT
#include "predict/StructuralPayoutModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "support/TestHistories.h"

namespace tessimo {
namespace {

// A draw whose prizes follow from the tickets on the number (straight), on its digit set (box,
// per permutation) and on its ending (mini): the pool is shared over the units they make.
DrawRecord DrawWithTickets(std::int32_t drawNumber, std::int32_t number, int straight, int box,
                           int mini) {
    DrawRecord draw = testing::MakeDraw(drawNumber, number / 100, (number / 10) % 10, number % 10);
    const double pool = 90'000'000.0;
    const double units = straight + box + mini / 10.0;
    const double prize = pool / units;
    draw.prize(PrizeKind::Straight) = {prize, straight};
    draw.prize(PrizeKind::Box) = {prize / 6, box * 6};
    draw.prize(PrizeKind::Mini) = {prize / 10, mini};
    return draw;
}

// Every number drawn in turn, each bought as often as the average number.
std::vector<DrawRecord> EvenlyBoughtDraws(int rounds) {
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 1000 * rounds; ++i) {
        draws.push_back(DrawWithTickets(i + 1, (i * 7) % 1000, 460, 420, 1100));
    }
    return draws;
}

StructuralPayoutModel Learnt(const std::vector<DrawRecord>& draws) {
    StructuralPayoutModel model;
    for (const DrawRecord& draw : draws) {
        model.Add(draw);
    }
    return model;
}

TEST(StructuralPayoutModel, WithoutWinnersCountsEveryNumberPaysTheUniformPrize) {
    // Payouts alone (older files) or rows without prizes say nothing of who bought what.
    StructuralPayoutModel model;
    for (int i = 0; i < 50; ++i) {
        model.Add(testing::MakeDraw(i + 1, i % 10, (i / 10) % 10, 3, 120000, 12000));
    }
    for (const double payout : model.ExpectedPayouts()) {
        EXPECT_EQ(payout, 90000.0);
    }
}

// Tickets piled on one number's straight, box or ending lower the payouts of exactly the
// numbers that share it, and not those of an unrelated number.
TEST(StructuralPayoutModel, PopularityLowersThePayoutsOfWhatSharesIt) {
    const struct {
        const char* what;
        int straight, box, mini;
        std::int32_t sharing;
    } cases[] = {
        {"straight tickets on 123", 2000, 420, 1100, 123},
        {"box tickets on 123's digit set", 460, 2000, 1100, 312},
        {"mini tickets on ending 23", 460, 420, 6000, 923},
    };
    const std::vector<DrawRecord> even = EvenlyBoughtDraws(3);
    const StructuralPayoutModel base = Learnt(even);
    for (const auto& c : cases) {
        std::vector<DrawRecord> draws = even;
        for (int i = 0; i < 8; ++i) {
            draws.push_back(DrawWithTickets(3001 + i, 123, c.straight, c.box, c.mini));
            draws.push_back(DrawWithTickets(3101 + i, 456, 460, 420, 1100));
        }
        const StructuralPayoutModel model = Learnt(draws);
        const double shared = model.ExpectedPayouts()[static_cast<std::size_t>(c.sharing)] /
                              base.ExpectedPayouts()[static_cast<std::size_t>(c.sharing)];
        const double unrelated = model.ExpectedPayouts()[789] / base.ExpectedPayouts()[789];
        EXPECT_LT(shared, 0.9 * unrelated) << c.what;
        EXPECT_NEAR(unrelated, 1.0, 0.05) << c.what;
    }
}

TEST(StructuralPayoutModel, HostileValuesLeaveEveryPayoutFiniteAndPositive) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::vector<DrawRecord> draws = EvenlyBoughtDraws(1);
    DrawRecord nan = DrawWithTickets(2001, 111, 460, 0, 1100);
    nan.prize(PrizeKind::Straight).payout = std::nan("");
    DrawRecord huge = DrawWithTickets(2002, 222, 460, 420, 1100);
    huge.prize(PrizeKind::Box) = {1e308, std::numeric_limits<std::int32_t>::max()};
    DrawRecord negative = DrawWithTickets(2003, 333, -5, 420, 1100);
    DrawRecord infinite = DrawWithTickets(2004, 444, 460, 420, 1100);
    infinite.prize(PrizeKind::Mini).payout = kInf;
    DrawRecord lonely = DrawWithTickets(2005, 555, 1, 0, 0);  // one ticket in the whole pool
    for (const DrawRecord& draw : {nan, huge, negative, infinite, lonely}) {
        draws.push_back(draw);
    }
    const StructuralPayoutModel model = Learnt(draws);
    for (const double payout : model.ExpectedPayouts()) {
        EXPECT_TRUE(std::isfinite(payout) && payout > 0.0) << payout;
    }
}

// Draws whose numbers almost nobody bought (a prize near 9.2e18 yen) make the units of their
// kind run to nothing; no prediction goes past what the learnt draws really paid.
TEST(StructuralPayoutModel, PredictionsStayWithinWhatWasPaid) {
    std::vector<DrawRecord> draws = EvenlyBoughtDraws(1);
    for (int i = 0; i < 40; ++i) {
        DrawRecord rare = DrawWithTickets(1001 + i, 100 * (i % 10) + 11 * (i % 9), 1, 0, 1);
        rare.prize(PrizeKind::Straight).payout = 9.2e18;
        draws.push_back(rare);
    }
    double lowest = draws.front().prize(PrizeKind::Straight).payout;
    double highest = lowest;
    for (const DrawRecord& draw : draws) {
        lowest = std::min(lowest, draw.prize(PrizeKind::Straight).payout);
        highest = std::max(highest, draw.prize(PrizeKind::Straight).payout);
    }
    const StructuralPayoutModel model = Learnt(draws);
    for (const double payout : model.ExpectedPayouts()) {
        EXPECT_TRUE(payout >= lowest && payout <= highest) << payout;
    }
}

// Weights grow as the draws age the older ones; a long history scales them down on the way.
TEST(StructuralPayoutModel, AVeryLongHistoryKeepsItsFigures) {
    const StructuralPayoutModel model = Learnt(EvenlyBoughtDraws(40));
    for (const double payout : model.ExpectedPayouts()) {
        EXPECT_TRUE(std::isfinite(payout)) << payout;
    }
    // Bought evenly, numbers of three different digits pay about the same.
    EXPECT_NEAR(model.ExpectedPayouts()[123] / model.ExpectedPayouts()[567], 1.0, 0.05);
}

}  // namespace
}  // namespace tessimo
