// SPDX-License-Identifier: MIT
#include "predict/PlaceProbabilities.h"

#include <cmath>
#include <vector>

namespace tessimo {

// Turns the digits drawn at each place into smoothed probabilities. EstimateHistoryProbabilities
// copies one place at a time out of the history, EstimatePlaceProbabilities sums a decaying weight
// per digit, and ProbabilitiesFromWeights adds the prior to each weight and divides by the common
// total, so a row sums to 1 up to rounding. With no usable digits, a positive prior still gives
// 0.1 each.
DigitProbabilities ProbabilitiesFromWeights(const std::array<double, 10>& weights, double prior) {
    // The order of these additions is part of the result.
    double total = weights[0] + 10 * prior;
    for (std::size_t d = 1; d < 10; ++d) {
        total += weights[d];
    }
    DigitProbabilities result{};
    for (std::size_t d = 0; d < 10; ++d) {
        result[d] = (weights[d] + prior) / total;
    }
    return result;
}

DigitProbabilities EstimatePlaceProbabilities(std::span<const std::int32_t> digits,
                                              std::int32_t decayLength, double prior) {
    if (decayLength <= 0) {
        DigitProbabilities uniform{};
        uniform.fill(0.1);
        return uniform;
    }
    std::array<double, 10> weights{};
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t digit = digits[i];
        if (digit < 0 || digit > 9) {
            continue;  // keeps its place, so older entries keep their age
        }
        const std::size_t age = n - 1 - i;
        // The newest entry has age 0 and weighs 1; at a decay length of 200, one 200 entries older
        // weighs exp(-1), about 0.37.
        weights[static_cast<std::size_t>(digit)] +=
            std::exp(-static_cast<double>(age) / static_cast<double>(decayLength));
    }
    return ProbabilitiesFromWeights(weights, prior);
}

PlaceProbabilities EstimateHistoryProbabilities(const DrawHistory& history, std::size_t drawCount,
                                                std::int32_t decayLength, double prior) {
    PlaceProbabilities result;
    // Reused for all three places, as each pass overwrites every element.
    std::vector<std::int32_t> sequence(drawCount);
    for (std::size_t place = 0; place < 3; ++place) {
        for (std::size_t i = 0; i < drawCount; ++i) {
            sequence[i] = history[i].digits[place];
        }
        result.rows[place] = EstimatePlaceProbabilities(sequence, decayLength, prior);
    }
    return result;
}

}  // namespace tessimo
