// SPDX-License-Identifier: MIT
#include "predict/PlaceProbabilities.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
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

// The exact doubles of one estimate, pinned once: any change to the order of the additions
// (which the replays' bit-identity rests on) changes some of them.
TEST(EstimatePlaceProbabilities, ExactDoubles) {
    const DigitProbabilities p = Estimate({4, 1, 4, 9, 0, 4, 4, 1, 8}, 200);
    const std::uint64_t expected[10] = {
        0x3fbaeea0d49105a0, 0x3fc4221e7fdc2cbd, 0x3fab33927d85d194, 0x3fab33927d85d194,
        0x3fd0aec18a31eab2, 0x3fab33927d85d194, 0x3fab33927d85d194, 0x3fab33927d85d194,
        0x3fbb33927d85d194, 0x3fbadd9b4b9a9894,
    };
    for (std::size_t d = 0; d < 10; ++d) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(p[d]), expected[d]) << d;
    }
}

}  // namespace
}  // namespace tessimo
