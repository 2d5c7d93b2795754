// SPDX-License-Identifier: MIT
// The figures the help quotes are the program's own: each is computed here as the benchmark
// computes it, on the shipped history, and must stand in the help as it is shown there.
#include <gtest/gtest.h>

#include <string>

#include "backtest/Backtest.h"
#include "common/TextFormat.h"
#include "predict/PayoutRange.h"
#include "support/RangeCoverage.h"
#include "support/TestHistories.h"
#include "views/HelpWindow.h"

namespace tessimo {
namespace {

// Gives the return as a percentage: 450 paid out on 1000 spent is 45. The purchase amount is the
// divisor, so the run must have bought something.
double ReturnRate(const BacktestResult& result) {
    return result.payoutAmount * 100 / result.purchaseAmount;
}

TEST(HelpFigures, AreThoseTheProgramMeasures) {
    const DrawHistory real = testing::RealHistory();
    const ExclusionFlags defaults{true, true, true};
    // This run leaves the model at its default and supplies both the standard and the mini
    // figures; the next differs only in naming the structural model.
    const BacktestRuns standard = RunBacktests(real, {false, defaults});
    const BacktestRuns structural =
        RunBacktests(real, {false, defaults, StraightModel::Structural});
    // Turns the measured fraction into a percentage. The bounds 3001 and 7054 are fixed here so
    // that the three coverages are measured over the same span.
    const auto coverage = [&real](const PayoutWalk& walk, const PayoutRangeSettings& settings) {
        return 100 * testing::MeasureRangeCoverage(real, walk.errors, settings, 3001, 7054).all;
    };
    const struct {
        const char* what;
        double figure;
    } figures[] = {
        {"standard model's return", ReturnRate(standard.model)},
        {"structural model's return", ReturnRate(structural.model)},
        {"mini's return", ReturnRate(standard.mini)},
        {"the uniform return", kPayoutRatio * 100},
        {"standard range's coverage",
         coverage(WalkStraightPayouts(real, StraightModel::Standard), kStraightRangeSettings)},
        {"structural range's coverage",
         coverage(WalkStraightPayouts(real, StraightModel::Structural), kStraightRangeSettings)},
        {"mini range's coverage", coverage(WalkMiniPayouts(real), kMiniRangeSettings)},
    };
    const QString help = HelpHtml(QStringLiteral("data"), QStringLiteral("Tessimo.ini"));
    for (const auto& f : figures) {
        // The help must use this exact form, one decimal and a space before the sign: 45 is sought
        // as "45.0 %".
        const QString shown = QString::fromStdString(FormatFixed(f.figure, 1) + " %");
        // A failed expectation does not end the loop, so one run names every figure missing from
        // the help.
        EXPECT_TRUE(help.contains(shown)) << f.what << ": " << shown.toStdString();
    }
}

}  // namespace
}  // namespace tessimo
