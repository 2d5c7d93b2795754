// SPDX-License-Identifier: MIT
#pragma once
// Digit probabilities per place, estimated with more weight on recent draws.

#include <array>
#include <cstdint>
#include <span>

#include "data/DrawHistory.h"

namespace tessimo {

using DigitProbabilities = std::array<double, 10>;

// Rows: 0 hundreds, 1 tens, 2 units; each row sums to 1.
struct PlaceProbabilities {
    std::array<DigitProbabilities, 3> rows{};
};

inline constexpr std::int32_t kRecentDecayLength = 200;  // draws, when weighting is on
inline constexpr double kDigitPriorCount = 1.0;

// Posterior mean with a uniform prior and exponentially decaying weights, oldest entry first.
// A decay length of 0 or below gives 0.1 for every digit.
DigitProbabilities EstimatePlaceProbabilities(std::span<const std::int32_t> digits,
                                              std::int32_t decayLength, double prior);

// The three places estimated from the first `drawCount` draws of the history.
PlaceProbabilities EstimateHistoryProbabilities(const DrawHistory& history, std::size_t drawCount,
                                                std::int32_t decayLength, double prior);

// Finishes an estimate from the ten accumulated weights (shared with the fast replays).
DigitProbabilities ProbabilitiesFromWeights(const std::array<double, 10>& weights, double prior);

}  // namespace tessimo
