// SPDX-License-Identifier: MIT
// The figures the help and the documents quote are the program's own: each is computed here as
// the benchmark computes it, on the shipped history, and must stand in each text that quotes it
// as it is written there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "backtest/Backtest.h"
#include "backtest/BacktestReport.h"
#include "common/TextFormat.h"
#include "predict/PayoutRange.h"
#include "support/PayoutFigures.h"
#include "support/RangeCoverage.h"
#include "support/TempFolder.h"
#include "support/TestHistories.h"
#include "views/HelpWindow.h"

namespace tessimo {
namespace {

// A percentage, not a fraction: 450 paid out on purchases of 1000 gives 45. The rates in
// testing::Figures and the coverages are fractions, so they are multiplied by 100 where they are
// used.
double ReturnRate(const BacktestResult& result) {
    return result.payoutAmount * 100 / result.purchaseAmount;
}

// The texts are searched for exactly this string, so the single decimal and the space before the
// sign are part of what a document must write.
std::string Percent(double figure) {
    return FormatFixed(figure, 1) + " %";
}

// A text of the source tree, its line breaks and indents made single spaces (a wrapped
// sentence of a document still reads as the program writes it).
std::string SourceText(const std::string& file) {
    const std::string raw = testing::ReadFile(std::filesystem::path(TESSIMO_SOURCE_DIR) / file);
    std::string text;
    bool blank = false;
    for (const char c : raw) {
        // A carriage return counts as blank too, so a file with Windows line ends gives the same
        // text as one without.
        const bool space = c == ' ' || c == '\n' || c == '\r';
        if (!space) {
            text += c;
        } else if (!blank) {
            text += ' ';
        }
        // Only the first blank of a run adds a space: "a", a line break, two spaces and "b" come
        // out as "a b". Padding that aligns the columns of a table shrinks the same way, which
        // lets the rows built below match.
        blank = space;
    }
    return text;
}

TEST(QuotedFigures, AreThoseTheProgramMeasures) {
    const DrawHistory real = testing::RealHistory();
    const ExclusionFlags defaults{true, true, true};
    const BacktestRuns standard = RunBacktests(real, {false, defaults});
    // Only the straight model differs from the run above; the mini figures are taken from the
    // standard run.
    const BacktestRuns structural =
        RunBacktests(real, {false, defaults, StraightModel::Structural});
    // The bounds are fixed and start after 3000, where the span measured for the kept settings'
    // criterion ends, so the two spans share no draw.
    const auto coverage = [&real](const PayoutWalk& walk, const PayoutRangeSettings& settings) {
        return testing::MeasureRangeCoverage(real, walk.errors, settings, 3001, 7054);
    };
    const testing::RangeCoverage standardRange =
        coverage(WalkStraightPayouts(real, StraightModel::Standard), kStraightRangeSettings);
    const testing::RangeCoverage structuralRange =
        coverage(WalkStraightPayouts(real, StraightModel::Structural), kStraightRangeSettings);
    const testing::RangeCoverage miniRange = coverage(WalkMiniPayouts(real), kMiniRangeSettings);
    const QString help = HelpHtml(QStringLiteral("data"), QStringLiteral("Tessimo.ini"));
    // The names only label a failure. Each figure is checked with EXPECT, so one run reports every
    // stale one.
    for (const auto& [what, figure] : std::vector<std::pair<std::string, double>>{
             {"standard model's return", ReturnRate(standard.model)},
             {"structural model's return", ReturnRate(structural.model)},
             {"mini's return", ReturnRate(standard.mini)},
             {"the uniform return", kPayoutRatio * 100},
             {"standard range's coverage", 100 * standardRange.all},
             {"structural range's coverage", 100 * structuralRange.all},
             {"mini range's coverage", 100 * miniRange.all}}) {
        EXPECT_TRUE(help.contains(QString::fromStdString(Percent(figure))))
            << "help, " << what << ": " << Percent(figure);
    }

    // The documents: the models' table, the ranges' coverage, the report's own sentences.
    const testing::Trace standardTrace = testing::StandardTrace(real);
    const testing::Trace structuralTrace = testing::StructuralTrace(real, {});
    // The names bind by position, so their order must follow the result's members.
    const auto [s, t, lateS, lateT] = testing::MeasureModels(real, standardTrace, structuralTrace);
    // The trace and the backtest reach the same return by separate calls. Comparing the printed
    // forms asks for agreement in the digit shown, not in the last bits of a double.
    EXPECT_EQ(Percent(s.rate * 100), Percent(ReturnRate(standard.model)));
    EXPECT_EQ(Percent(t.rate * 100), Percent(ReturnRate(structural.model)));
    // The cells after the model's name, which the caller puts in front. An amount per hit of 812.6
    // is rounded first and reads "813 yen".
    const auto row = [](const testing::Figures& f) {
        return "| " + Percent(f.rate * 100) + " | " + std::to_string(f.hits) + " | " +
               FormatGrouped(std::round(f.perHit)) + " yen | " + Percent(f.HitNormalised() * 100) +
               " | " + FormatFixed(f.spearman, 3) + " |";
    };
    const auto late = [](const testing::Figures& a, const testing::Figures& b) {
        return FormatGrouped(std::round(a.perHit)) + " against " +
               FormatGrouped(std::round(b.perHit));
    };
    // The closing bar is left off, so the match ends with the second figure, whatever follows it
    // in the row.
    const auto coverageRow = [](const testing::RangeCoverage& c, bool counts) {
        const auto count = [counts](int n) {
            return counts ? " (" + FormatGrouped(n) + " draws)" : std::string();
        };
        return "| " + Percent(100 * c.all) + count(c.allCount) + " | " + Percent(100 * c.top) +
               count(c.topCount);
    };
    // The options repeat those of the standard run, whose results are handed over with them.
    const std::string report = BuildBacktestReport(real, {false, defaults}, standard);
    const std::string returnSentence = FormatReplayReturnSentence(ReturnRate(standard.model));
    const std::size_t luckAt = report.find("約 ±");
    const std::string points = " ポイント";
    // Cuts from the "約 ±" through the end of the first " ポイント" after it. Positions are in bytes:
    // with the sign at 200 and the unit at 210, 13 bytes long in UTF-8, the length is 210 + 13 -
    // 200 = 23.
    const std::string luck =
        report.substr(luckAt, report.find(points, luckAt) + points.size() - luckAt);
    // Each quote carries enough of its row or sentence to tie the figure to its model. A change of
    // wording or column order in a document therefore has to be made here as well.
    const struct {
        std::string file;
        std::vector<std::string> quoted;
    } texts[] = {
        {"README.md", {FormatFixed(kPayoutRatio * 100, 0) + " %"}},
        {"docs/models.md",
         {"| standard " + row(s), "| structural " + row(t), late(lateS, lateT),
          "| standard " + coverageRow(standardRange, false),
          "| structural " + coverageRow(structuralRange, false),
          "| mini " + coverageRow(miniRange, false)}},
        {"docs/structural-model.md",
         {"| standard " + row(s) + " " + FormatFixed(lateS.spearman, 3),
          "| structural " + row(t) + " " + FormatFixed(lateT.spearman, 3),
          // the kept settings' criterion, on the draws they were chosen on
          "| 20 draws | " +
              FormatFixed(testing::Measure(real, structuralTrace, 501, 3000).logPearson, 4) +
              " |"}},
        {"docs/payout-range.md",
         {"| standard " + coverageRow(standardRange, true),
          "| structural " + coverageRow(structuralRange, true),
          "| mini " + coverageRow(miniRange, true)}},
        {"docs/manual.md", {returnSentence.substr(returnSentence.find("約")), luck}},
    };
    for (const auto& text : texts) {
        const std::string shown = SourceText(text.file);
        for (const std::string& figure : text.quoted) {
            EXPECT_NE(shown.find(figure), std::string::npos) << text.file << ": " << figure;
        }
    }
}

}  // namespace
}  // namespace tessimo
