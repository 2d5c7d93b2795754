// SPDX-License-Identifier: MIT
#include "predict/PayoutRange.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/TestHistories.h"

namespace tessimo {
namespace {

using testing::MakeDraw;

// Each draw's error comes from the draws before it only: the errors of a history cut after
// any draw are the first errors of the whole history, for both straight models and the mini.
TEST(PayoutErrors, AreWalkForward) {
    const DrawHistory whole = testing::SyntheticHistory(260);
    DrawHistory cut;
    MergeDraws(cut, std::vector<DrawRecord>(whole.begin(), whole.begin() + 150));
    const auto same = [](const std::vector<PayoutError>& prefix,
                         const std::vector<PayoutError>& all) {
        ASSERT_GT(prefix.size(), 100u);
        ASSERT_GT(all.size(), prefix.size());
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            EXPECT_EQ(prefix[i].drawIndex, all[i].drawIndex);
            EXPECT_EQ(prefix[i].rank, all[i].rank);
            EXPECT_EQ(prefix[i].logRatio, all[i].logRatio);
        }
    };
    for (const StraightModel model : testing::AllStraightModels()) {
        same(WalkStraightPayouts(cut, model).errors, WalkStraightPayouts(whole, model).errors);
    }
    same(WalkMiniPayouts(cut).errors, WalkMiniPayouts(whole).errors);
}

// Before any draw every number is predicted at the uniform payout, so the first error is the
// log of the prize over it and the drawn number's rank its place among equals; a draw with no
// known prize gives no error, and learning from the first draw moves the second's prediction.
TEST(PayoutErrors, FirstDrawsByHand) {
    DrawHistory history;
    MergeDraws(history, {MakeDraw(1, 1, 2, 3, 120000, 12000), MakeDraw(2, 4, 5, 6, 0, 0),
                         MakeDraw(3, 1, 2, 3, 60000, 6000)});
    for (const StraightModel model : testing::AllStraightModels()) {
        const std::vector<PayoutError> errors = WalkStraightPayouts(history, model).errors;
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0].drawIndex, 0);
        EXPECT_EQ(errors[0].rank, 124);  // 000 … 123 share the first place
        EXPECT_DOUBLE_EQ(errors[0].logRatio, std::log(120000.0 / 90000.0));
        EXPECT_EQ(errors[1].drawIndex, 2);
    }
    // The standard model learnt 120,000 yen for every number from the first draw.
    EXPECT_DOUBLE_EQ(WalkStraightPayouts(history, StraightModel::Standard).errors[1].logRatio,
                     std::log(0.5));
    const std::vector<PayoutError> mini = WalkMiniPayouts(history).errors;
    ASSERT_EQ(mini.size(), 2u);
    EXPECT_EQ(mini[0].rank, 24);
    EXPECT_DOUBLE_EQ(mini[0].logRatio, std::log(12000.0 / 9000.0));
    EXPECT_DOUBLE_EQ(mini[1].logRatio, std::log(6000.0 / 12000.0));  // 23 paid 12,000 before
}

std::vector<PayoutError> Errors(std::initializer_list<double> logRatios, std::int32_t rank = 500) {
    std::vector<PayoutError> errors;
    for (const double value : logRatios) {
        errors.push_back({static_cast<std::int32_t>(errors.size()), rank, value});
    }
    return errors;
}

// The range's ends are the 10th and 90th percentiles of the earlier errors, older ones
// weighing less; errors of the draw itself and later ones are not looked at.
TEST(PayoutBands, DecayedPercentilesOfEarlierErrors) {
    const std::vector<PayoutError> ten =
        Errors({0.5, -0.1, 0.3, -0.4, 0.0, 0.2, -0.2, 0.1, -0.3, 0.4, 9.0});
    // Quantiles between two errors' steps, so nearly equal weights cannot tip them.
    const PayoutRangeSettings flat{1e12, 0, 0.15, 0.85, 1};
    const PayoutBands bands = EstimatePayoutBands(ten, 10, flat);  // the 9.0 is not yet drawn
    EXPECT_DOUBLE_EQ(bands.rest.lowFactor, std::exp(-0.3));
    EXPECT_DOUBLE_EQ(bands.rest.highFactor, std::exp(0.4));
    EXPECT_EQ(bands.For(1).lowFactor, bands.rest.lowFactor);  // one band for every rank

    // Twenty old errors of -1 and twenty recent ones of +0.5: with a short half-life the recent
    // ones decide both ends, with a long one the old ones still set the low end.
    std::vector<PayoutError> shift = Errors({});
    for (int i = 0; i < 40; ++i) {
        shift.push_back({i, 500, i < 20 ? -1.0 : 0.5});
    }
    const PayoutBands recent = EstimatePayoutBands(shift, 40, {2.0, 0, 0.1, 0.9, 1});
    EXPECT_DOUBLE_EQ(recent.rest.lowFactor, std::exp(0.5));
    const PayoutBands longer = EstimatePayoutBands(shift, 40, {1000.0, 0, 0.1, 0.9, 1});
    EXPECT_DOUBLE_EQ(longer.rest.lowFactor, std::exp(-1.0));
    EXPECT_DOUBLE_EQ(longer.rest.highFactor, std::exp(0.5));

    // Too few errors: no range.
    EXPECT_FALSE(EstimatePayoutBands(ten, 10, {1e12, 0, 0.15, 0.85, 11}).rest.Known());
    EXPECT_FALSE(RangeOf(100000.0, PayoutBand{}).Known());
    EXPECT_EQ(RangeOf(100000.0, {0.5, 1.5}), (PayoutRange{50000.0, 150000.0}));
}

// Numbers ranked near the top keep a band of their own once there are enough of their errors;
// before that every number shares the band of all errors.
TEST(PayoutBands, TopRankedNumbersKeepTheirOwnBand) {
    std::vector<PayoutError> errors;
    for (int i = 0; i < 60; ++i) {
        const bool top = i % 3 == 0;  // 20 errors of top-ranked numbers, all low
        errors.push_back({i, top ? 5 : 400, top ? -0.5 : 0.1 * (i % 5) - 0.2});
    }
    const PayoutRangeSettings settings{1e12, 50, 0.1, 0.9, 20};
    const PayoutBands bands = EstimatePayoutBands(errors, 60, settings);
    EXPECT_DOUBLE_EQ(bands.For(5).lowFactor, std::exp(-0.5));
    EXPECT_DOUBLE_EQ(bands.For(5).highFactor, std::exp(-0.5));
    EXPECT_DOUBLE_EQ(bands.For(51).lowFactor, std::exp(-0.2));
    EXPECT_DOUBLE_EQ(bands.For(51).highFactor, std::exp(0.2));

    const PayoutBands early = EstimatePayoutBands(errors, 45, settings);  // 15 top errors
    EXPECT_DOUBLE_EQ(early.For(5).lowFactor, std::exp(-0.5));
    EXPECT_DOUBLE_EQ(early.For(5).highFactor, early.For(51).highFactor);
    EXPECT_DOUBLE_EQ(early.For(51).highFactor, std::exp(0.2));
}

TEST(RanksByPayout, HighestFirstTiesByTheSmallerNumber) {
    const std::vector<double> payouts = {5.0, 9.0, 5.0, 7.0};
    EXPECT_EQ(RanksByPayout(payouts), (std::vector<std::int32_t>{3, 1, 4, 2}));
}

}  // namespace
}  // namespace tessimo
