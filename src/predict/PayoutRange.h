// SPDX-License-Identifier: MIT
#pragma once
// How far a predicted payout may be off: the range the real payout fell in 8 times out of 10,
// read from the model's own walk-forward errors. Each draw of the history is predicted from the
// draws before it only; the error is ln(actual ÷ predicted) of the number that was drawn. The
// 10th and 90th percentiles of those errors, older draws weighing less, widen a prediction into
// a range. Numbers the model ranks near the top are the ones it over-predicts most (picking the
// highest predictions picks the errors that lean high), so their errors make a band of their
// own. How the settings were chosen: docs/payout-range.md.

#include <cstdint>
#include <span>
#include <vector>

#include "data/DrawHistory.h"
#include "predict/StraightModel.h"

namespace tessimo {

// One draw's walk-forward error.
struct PayoutError {
    std::int32_t drawIndex = 0;  // the draw's position in the history
    std::int32_t rank = 0;       // the drawn number's place by predicted payout (1 the highest)
    double logRatio = 0.0;       // ln(actual payout ÷ predicted payout)
};

// One walk of a model over the history: the error of every draw with a known payout, in
// history order, and then every number's (ending's) payout for the draw after the last, which
// a prediction ranks by.
struct PayoutWalk {
    std::vector<PayoutError> errors;
    std::vector<double> nextPayouts;
    // A straight walk's errors of the tickets whose prizes follow from the straight prize
    // (predict/EveryBet.h): a box or mini ticket on what was drawn, and a set ticket on each of
    // its orders; rank 0. A mini walk leaves them empty.
    std::vector<PayoutError> boxErrors;
    std::vector<PayoutError> setErrors;
    std::vector<PayoutError> miniErrors;
};
// Straight numbers under the given model, and mini endings.
PayoutWalk WalkStraightPayouts(const DrawHistory& history, StraightModel model);
PayoutWalk WalkMiniPayouts(const DrawHistory& history);

struct PayoutRangeSettings {
    double halfLifeDraws = 0.0;  // an error's weight halves over this many draws
    std::int32_t topBand = 0;    // ranks 1 … topBand make a band of their own; 0: one band
    double lowQuantile = 0.1;
    double highQuantile = 0.9;
    std::int32_t minimumErrors = 0;  // fewer errors in a band give no range
};
// Chosen on draws up to 3000 of the shipped history (docs/payout-range.md).
inline constexpr PayoutRangeSettings kStraightRangeSettings{500.0, 100, 0.1, 0.9, 30};
inline constexpr PayoutRangeSettings kMiniRangeSettings{100.0, 0, 0.1, 0.9, 30};

// Factors a predicted payout is multiplied by for the range's ends; 0 where unknown.
struct PayoutBand {
    double lowFactor = 0.0;
    double highFactor = 0.0;
    bool Known() const { return lowFactor > 0.0 && highFactor > 0.0; }
};
struct PayoutBands {
    PayoutBand top;   // numbers ranked 1 … topBand
    PayoutBand rest;  // the others (all numbers where topBand is 0)
    std::int32_t topBand = 0;
    const PayoutBand& For(std::int32_t rank) const {
        return rank >= 1 && rank <= topBand ? top : rest;
    }
};
// The bands for the draw at `drawIndex` from the errors of the draws before it.
PayoutBands EstimatePayoutBands(std::span<const PayoutError> errors, std::int32_t drawIndex,
                                const PayoutRangeSettings& settings);

struct PayoutRange {
    double low = 0.0;  // both 0 where no range is known
    double high = 0.0;
    bool Known() const { return high > 0.0; }
    friend bool operator==(const PayoutRange&, const PayoutRange&) = default;
};
inline PayoutRange RangeOf(double predicted, const PayoutBand& band) {
    if (!band.Known()) {
        return {};
    }
    return {predicted * band.lowFactor, predicted * band.highFactor};
}

// Places by predicted payout, 1 the highest, equal payouts by the smaller number.
std::vector<std::int32_t> RanksByPayout(std::span<const double> payouts);

}  // namespace tessimo
