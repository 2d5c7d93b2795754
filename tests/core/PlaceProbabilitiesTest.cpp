#include "predict/PlaceProbabilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace tessimo {
namespace {

DigitProbabilities Estimate(std::vector<std::int32_t> digits, std::int32_t decay) {
    return EstimatePlaceProbabilities(digits, decay, 1.0);
}

TEST(EstimatePlaceProbabilities, UniformWithoutDecayOrData) {
    for (const std::int32_t decay : {0, -5}) {
        for (const double p : Estimate({1, 2, 3, 3, 3}, decay)) {
            EXPECT_EQ(p, 0.1);
        }
    }
    for (const double p : Estimate({}, 200)) {
        EXPECT_DOUBLE_EQ(p, 0.1);
    }
}

TEST(EstimatePlaceProbabilities, WorkedExamples) {
    const DigitProbabilities one = Estimate({7}, 200);
    EXPECT_NEAR(one[7], 2.0 / 11.0, 1e-15);
    EXPECT_NEAR(one[0], 1.0 / 11.0, 1e-15);

    const DigitProbabilities two = Estimate({3, 3}, 200);
    EXPECT_NEAR(two[3], 0.249688, 1e-6);
    EXPECT_NEAR(two[0], 0.083368, 1e-6);

    // The 12 carries no weight but keeps its place, so the 3 is two draws old.
    const DigitProbabilities gap = Estimate({3, 12, 5}, 200);
    EXPECT_NEAR(gap[3], 0.165975, 1e-6);
    EXPECT_NEAR(gap[5], 0.166805, 1e-6);
    EXPECT_NEAR(gap[0], 0.083402, 1e-6);
    EXPECT_NEAR(std::accumulate(gap.begin(), gap.end(), 0.0), 1.0, 1e-15);
}

TEST(EstimatePlaceProbabilities, ExactOrderOfOperations) {
    // A literal reading: weights summed oldest first, the prior added to weight 0 first.
    const std::vector<std::int32_t> digits = {4, 1, 4, 9, 0, 4, 4, 1, 8};
    double w[10] = {};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        w[digits[i]] += std::exp(-static_cast<double>(digits.size() - 1 - i) / 200.0);
    }
    double total = w[0] + 10 * 1.0;
    for (int d = 1; d < 10; ++d) {
        total += w[d];
    }
    const DigitProbabilities p = Estimate(digits, 200);
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(p[d], (w[d] + 1.0) / total) << d;
    }
}

}  // namespace
}  // namespace tessimo
