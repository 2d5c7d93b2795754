// SPDX-License-Identifier: MIT
#include "predict/StructuralPayoutModel.h"

#include "predict/StructuralFeatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "support/TestHistories.h"

namespace tessimo {
namespace {

// Every number drawn in turn, each bought as often as the average number.
std::vector<DrawRecord> EvenlyBoughtDraws(int rounds) {
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 1000 * rounds; ++i) {
        draws.push_back(testing::DrawWithTickets(i + 1, (i * 7) % 1000, 460, 420, 1100));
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
            draws.push_back(testing::DrawWithTickets(3001 + i, 123, c.straight, c.box, c.mini));
            draws.push_back(testing::DrawWithTickets(3101 + i, 456, 460, 420, 1100));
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
    DrawRecord nan = testing::DrawWithTickets(2001, 111, 460, 0, 1100);
    nan.prize(PrizeKind::Straight).payout = std::nan("");
    DrawRecord huge = testing::DrawWithTickets(2002, 222, 460, 420, 1100);
    huge.prize(PrizeKind::Box) = {1e308, std::numeric_limits<std::int32_t>::max()};
    DrawRecord negative = testing::DrawWithTickets(2003, 333, -5, 420, 1100);
    DrawRecord infinite = testing::DrawWithTickets(2004, 444, 460, 420, 1100);
    infinite.prize(PrizeKind::Mini).payout = kInf;
    DrawRecord lonely =
        testing::DrawWithTickets(2005, 555, 1, 0, 0);  // one ticket in the whole pool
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
        DrawRecord rare =
            testing::DrawWithTickets(1001 + i, 100 * (i % 10) + 11 * (i % 9), 1, 0, 1);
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

// The model's rule, a straight prize is the pool over the drawn number's winning units, holds
// on the real draws: it gives back every prize of the shipped history within 1 % (prizes are
// rounded down to whole hundreds of yen).
TEST(StructuralPayoutModel, ItsRuleGivesBackTheRealPrizes) {
    std::size_t measured = 0;
    for (const DrawRecord& draw : testing::RealHistory()) {
        const std::optional<WinningUnits> units = MeasureWinningUnits(draw);
        if (!units || !(units->straight > 0.0)) {
            continue;
        }
        ++measured;
        const double rule = units->pool / (units->straight + units->box + units->mini);
        const double paid = draw.prize(PrizeKind::Straight).payout;
        EXPECT_NEAR(rule / paid, 1.0, 0.01) << "第" << draw.drawNumber << "回";
    }
    EXPECT_GT(measured, 6800u);  // every draw since winners counts were published
}

// Draws made by that rule from known tickets: popularity on the number's own features (a
// leading 0, its last two digits alike, a leading 1), on its digit set (holding a 7) and on its
// ending (ending in 3). Having learnt them, the model predicts the prize each number
// would pay within 2 %.
TEST(StructuralPayoutModel, LearnsThePrizesOfDrawsMadeByItsRule) {
    const auto straightTickets = [](std::int32_t n) {
        const int h = n / 100;
        const int t = (n / 10) % 10;
        const int u = n % 10;
        return 400.0 * (h == 0 ? 0.6 : 1.0) * (t == u && h != t ? 1.8 : 1.0) * (h == 1 ? 1.5 : 1.0);
    };
    const auto boxTicketsPerPermutation = [](std::int32_t n) {
        const std::string digits = std::to_string(n + 1000);
        return 70.0 * (digits.find('7', 1) != std::string::npos ? 2.0 : 1.0);
    };
    const auto miniTickets = [](std::int32_t ending) {
        return 1000.0 * (ending % 10 == 3 ? 1.7 : 1.0);
    };
    const auto units = [&](std::int32_t n) {
        const int h = n / 100;
        const int t = (n / 10) % 10;
        const int u = n % 10;
        const bool triple = h == t && t == u;
        return straightTickets(n) + (triple ? 0.0 : boxTicketsPerPermutation(n)) +
               miniTickets(n % 100) / 10.0;
    };
    const double pool = 90'000.0 * 600.0;
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 6000; ++i) {
        const std::int32_t n = (i * 7) % 1000;
        const int h = n / 100;
        const int t = (n / 10) % 10;
        const int u = n % 10;
        const bool triple = h == t && t == u;
        const bool pair = !triple && (h == t || t == u || h == u);
        const double permutations = triple ? 1.0 : pair ? 3.0 : 6.0;
        const double prize = pool / units(n);
        DrawRecord draw = testing::MakeDraw(i + 1, h, t, u);
        draw.prize(PrizeKind::Straight) = {prize, static_cast<std::int32_t>(straightTickets(n))};
        const double box = triple ? 0.0 : boxTicketsPerPermutation(n) * permutations;
        draw.prize(PrizeKind::Box) = {prize / permutations, static_cast<std::int32_t>(box)};
        draw.prize(PrizeKind::Mini) = {prize / 10, static_cast<std::int32_t>(miniTickets(n % 100))};
        draws.push_back(draw);
    }
    const StructuralPayoutModel model = Learnt(draws);
    double worst = 0.0;
    for (std::int32_t n = 0; n < 1000; ++n) {
        const double truth = pool / units(n);
        worst = std::max(
            worst,
            std::abs(std::log(model.ExpectedPayouts()[static_cast<std::size_t>(n)] / truth)));
    }
    EXPECT_LT(worst, 0.02);
}

// Every row of a feature table names the same features, one column each.
TEST(StructuralFeatures, TablesHaveOneNamedColumnPerFeature) {
    const struct {
        const structural::FeatureTable& table;
        std::size_t rows;
        std::size_t width;
    } cases[] = {{structural::NumberFeatures(), kStraightNumberCount, 57},
                 {structural::SetFeatures(), kDigitSetCount, 16},
                 {structural::EndingFeatures(), kMiniEndingCount, 25}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.table.rows(), c.rows);
        EXPECT_EQ(c.table.names.size(), c.width);
        EXPECT_EQ(c.table.values.size(), c.rows * c.width);
        std::vector<std::string> names = c.table.names;
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name twice";
        EXPECT_EQ(c.table.names.front(), "intercept");
    }
    // Number 131 is a date (1/31) with its outer digits alike, and holds 1 twice.
    const structural::FeatureTable& numbers = structural::NumberFeatures();
    const auto value = [&numbers](std::size_t n, const std::string& name) {
        const auto column = std::find(numbers.names.begin(), numbers.names.end(), name);
        EXPECT_NE(column, numbers.names.end()) << name;
        return numbers.Row(n)[column - numbers.names.begin()];
    };
    EXPECT_EQ(value(131, "month and day (m/dd: 131)"), 1.0);
    EXPECT_EQ(value(131, "outer two alike (727)"), 1.0);
    EXPECT_EQ(value(131, "times the number holds digit 1"), 2.0);
    EXPECT_EQ(value(131, "units digit 1"), 1.0);
    EXPECT_EQ(value(131, "units digit 3"), 0.0);
    EXPECT_EQ(value(999, "leading 0"), 0.0);
}

// A row of other names than the first one's is a fault that stops the program.
TEST(StructuralFeaturesDeathTest, ARowOfOtherFeaturesStopsTheBuild) {
    std::vector<structural::FeatureRow> rows(2);
    rows[0].Add("intercept", 1.0);
    rows[0].AddFlag("leading 0", true);
    rows[1].Add("intercept", 1.0);
    EXPECT_DEATH(structural::BuildFeatureTable(rows, 2), "differ");
    rows[1].AddFlag("leading 0", false);
    EXPECT_EQ(structural::BuildFeatureTable(rows, 2).count(), 2);
    EXPECT_DEATH(structural::BuildFeatureTable(rows, 3), "one row an entity");
}

}  // namespace
}  // namespace tessimo
