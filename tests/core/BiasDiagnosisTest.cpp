// SPDX-License-Identifier: MIT
#include "backtest/BiasDiagnosis.h"

#include <gtest/gtest.h>

#include "support/TestHistories.h"

namespace tessimo {
namespace {

// 600 draws whose digits in each place follow the given counts (each list sums to 600).
DrawHistory HistoryWithCounts(const std::array<std::array<int, 10>, 3>& counts) {
    std::array<std::vector<int>, 3> digits;
    for (std::size_t place = 0; place < 3; ++place) {
        for (int digit = 0; digit < 10; ++digit) {
            // Appends each digit as often as its count says, so a place becomes a sorted run such
            // as sixty 0s, then sixty 1s. The order does not matter to the tests here, which look
            // at counts alone.
            digits[place].insert(digits[place].end(),
                                 static_cast<std::size_t>(counts[place][digit]), digit);
        }
    }
    std::vector<DrawRecord> draws;
    // Row i takes entry i of each place. A count list with a sum below 600 would make this read
    // past the end of its vector.
    for (std::size_t i = 0; i < 600; ++i) {
        draws.push_back(
            testing::MakeDraw(static_cast<int>(i) + 1, digits[0][i], digits[1][i], digits[2][i]));
    }
    DrawHistory history;
    MergeDraws(history, draws);
    return history;
}

// 600 draws over ten digits make 60 the expected count, so this list deviates nowhere.
constexpr std::array<int, 10> kUniform = {60, 60, 60, 60, 60, 60, 60, 60, 60, 60};

TEST(DrawBias, UniformDrawsShowNothing) {
    const DrawBiasDiagnosis d = DiagnoseDrawBias(HistoryWithCounts({kUniform, kUniform, kUniform}));
    EXPECT_EQ(d.drawCount, 600);
    EXPECT_EQ(d.totalChiSquare, 0.0);
    EXPECT_EQ(JudgeBias(d), BiasVerdict::NotSignificant);
    const LargestDeviation largest = FindLargestDeviation(d);
    // With every deviation at zero, the first place and the first digit are reported.
    EXPECT_EQ(largest.place, 0);
    EXPECT_EQ(largest.digit, 0);
    EXPECT_EQ(largest.sharePercent, 10.0);
}

TEST(DrawBias, DeviationsAndTheirTies) {
    std::array<int, 10> hundreds = kUniform;
    hundreds[3] = 70;
    hundreds[8] = 50;
    const DrawBiasDiagnosis d = DiagnoseDrawBias(HistoryWithCounts({hundreds, kUniform, kUniform}));
    // Digit 3 is 10 above and digit 8 is 10 below the expected 60: (10² + 10²) / 60.
    EXPECT_DOUBLE_EQ(d.placeChiSquare[0], 200.0 / 60.0);
    EXPECT_EQ(d.totalChiSquare, d.placeChiSquare[0]);
    const LargestDeviation largest = FindLargestDeviation(d);
    EXPECT_EQ(largest.place, 0);
    EXPECT_EQ(largest.digit, 3);  // +10 met before −10
    EXPECT_DOUBLE_EQ(largest.sharePercent, 70 * 100.0 / 600);

    std::array<int, 10> tens = kUniform, units = kUniform;
    tens[4] = 72;
    tens[5] = 48;
    units[2] = 48;
    units[6] = 72;
    // Four digits deviate by 12. The places are searched before the digits, so digit 4 of the tens
    // wins over digit 2 of the units, although 2 is the smaller digit.
    const LargestDeviation tie =
        FindLargestDeviation(DiagnoseDrawBias(HistoryWithCounts({kUniform, tens, units})));
    EXPECT_EQ(tie.place, 1);
    EXPECT_EQ(tie.digit, 4);
}

TEST(DrawBias, OnlyTheTotalIsJudged) {
    DrawBiasDiagnosis d;
    // The limit itself already counts as above: 40.1 is judged significant, 40.0999 is not.
    d.totalChiSquare = 40.1;
    EXPECT_EQ(JudgeBias(d), BiasVerdict::SlightlyAboveCritical);
    d.totalChiSquare = 40.0999;
    EXPECT_EQ(JudgeBias(d), BiasVerdict::NotSignificant);
    d.placeChiSquare[0] = 30.0;  // above the one-place critical value
    EXPECT_EQ(JudgeBias(d), BiasVerdict::NotSignificant);
}

TEST(DrawBias, EmptyHistory) {
    const DrawBiasDiagnosis d = DiagnoseDrawBias(DrawHistory{});
    EXPECT_EQ(d.drawCount, 0);
    EXPECT_EQ(d.totalChiSquare, 0.0);
    const LargestDeviation largest = FindLargestDeviation(d);
    EXPECT_EQ(largest.place, 0);
    EXPECT_EQ(largest.digit, 0);
    // Without draws there is no share to compute, and 0 / 0 would be NaN; the even share of 10
    // percent is reported instead.
    EXPECT_EQ(largest.sharePercent, 10.0);
}

}  // namespace
}  // namespace tessimo
