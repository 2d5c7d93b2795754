// SPDX-License-Identifier: MIT
#include "backtest/ReturnSeries.h"

#include <gtest/gtest.h>

#include <bit>
#include <sstream>

#include "backtest/BacktestReport.h"
#include "cli/CliCommands.h"
#include "common/TextFormat.h"
#include "support/TempFolder.h"
#include "support/TestHistories.h"

namespace tessimo {
namespace {

// The bit pattern, so that a 1-ulp drift fails.
std::uint64_t Bits(double value) {
    // EXPECT_EQ on the doubles themselves would take 0.0 and -0.0 as equal and could never match a
    // NaN; comparing the integers has neither exception.
    return std::bit_cast<std::uint64_t>(value);
}

// The per-draw outcomes are the replays' own: added up in draw order they give the report's
// totals to the bit, and the last cumulative rate is the report's 払戻率.
TEST(ReturnSeries, EndsOnTheReportsTotals) {
    const DrawHistory history = testing::RealHistory();
    // Both settings of the flag are run, since each one gives its own replays and so its own
    // totals to match.
    for (const bool bayes : {false, true}) {
        // One set of runs feeds both the series and the report, so any difference found below
        // comes from how they add up, not from a second replay.
        const BacktestRuns runs = RunBacktests(history, {bayes, {true, true, true}});
        const ReturnSeries series = BuildReturnSeries(history, runs);
        // The draws before the first tested one only warm the replays up: the first row is draw
        // 501, so 7054 draws leave 6554 rows.
        const std::size_t tested = history.size() - kWarmUpDraws;
        ASSERT_EQ(series.drawNumbers.size(), tested);
        EXPECT_EQ(series.drawNumbers.front(), 501);
        EXPECT_EQ(series.drawNumbers.back(), 7054);
        const std::string report = BuildBacktestReport(history, {bayes, {true, true, true}}, runs);
        // The tuples hold pointers, so no replay or payout list is copied. The box replay is
        // compared in the CSV test below.
        for (const auto& [result, payouts, rates] :
             {std::tuple{&runs.model, &runs.perDraw.model, &series.model},
              std::tuple{&runs.recentDigits, &runs.perDraw.recentDigits, &series.recentDigits},
              std::tuple{&runs.mini, &runs.perDraw.mini, &series.mini}}) {
            ASSERT_EQ(payouts->size(), tested);
            ASSERT_EQ(rates->size(), tested);
            double paid = 0.0;
            std::int32_t hits = 0;
            // Floating-point sums depend on the order of adding, so the payouts are taken oldest
            // first; another order could change the last bits.
            for (const double payout : *payouts) {
                paid += payout;
                // A hit is recognised by a payout above zero, so the count agrees only while each
                // hit in the history has a published prize.
                hits += payout > 0.0 ? 1 : 0;
            }
            EXPECT_EQ(Bits(paid), Bits(result->payoutAmount));
            EXPECT_EQ(hits, result->hits);
            // Multiplying by 100 before dividing matters: dividing first can round differently and
            // fail the bit comparison.
            const double rate = result->payoutAmount * 100 / result->purchaseAmount;
            EXPECT_EQ(Bits(rates->back()), Bits(rate));
            EXPECT_NE(report.find(FormatFixed(rates->back(), 1) + " %"), std::string::npos);
        }
    }
}

TEST(ReturnSeries, CumulativeRates) {
    // Ten tickets a draw cost 2,000 yen: a 90,000-yen hit in the second of four draws.
    const std::vector<double> rates = CumulativeReturnRates({0, 90000, 0, 0}, 10);
    // The rate divides all paid so far by all spent so far: 0 / 2,000, then 90,000 / 4,000 = 2250
    // %, 90,000 / 6,000 = 1500 % and 90,000 / 8,000 = 1125 %.
    EXPECT_EQ(rates, (std::vector<double>{0.0, 2250.0, 1500.0, 1125.0}));
    // No draws give no rates, rather than a division by a zero cost.
    EXPECT_TRUE(CumulativeReturnRates({}, 10).empty());
}

TEST(ReturnSeries, CsvForPlottingElsewhere) {
    // 620 draws less the 500 of warm-up leave the 120 rows counted below.
    const DrawHistory history = testing::SyntheticHistory(620);
    const BacktestRuns runs = RunBacktests(history, {false, {true, true, true}});
    const std::string csv = FormatReturnSeriesCsv(history, runs);
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line,
              "draw,model_payout,model_return_pct,recent_digits_payout,recent_digits_return_pct,"
              "mini_payout,mini_return_pct,box_payout,box_return_pct");
    int rows = 0;
    std::string last;
    while (std::getline(lines, line)) {
        ++rows;
        // The getline that ends the loop clears `line`, so the last row has to be kept apart.
        last = line;
    }
    EXPECT_EQ(rows, 120);
    const ReturnSeries series = BuildReturnSeries(history, runs);
    EXPECT_TRUE(last.starts_with(std::to_string(history.last().drawNumber) + ","));
    // The box replay last, its rate the report's to the bit.
    std::string boxTail = ",";
    // The comma before the rate makes the whole field match; without it 12.500000 would also fit
    // the end of 112.500000.
    boxTail += FormatFixed(series.box.back(), 6);
    EXPECT_TRUE(last.ends_with(boxTail)) << last;
    EXPECT_EQ(series.box.back(), runs.box.payoutAmount * 100 / runs.box.purchaseAmount);
}

TEST(ReturnSeries, CliWritesTheSeriesBesideTheReport) {
    testing::TempFolder temp;
    const std::filesystem::path file = temp.path() / "series.csv";
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunCli({"backtest", "--series", file.string(), testing::RealHistoryPath()}, out,
                          err, {}),
              0);
    std::ostringstream plain, ignored;
    cli::RunCli({"backtest", testing::RealHistoryPath()}, plain, ignored, {});
    EXPECT_EQ(out.str(), plain.str());  // the report is unchanged
    const DrawHistory history = testing::RealHistory();
    // Run without other options, the command must use these same settings: no bayes and all three
    // exclusions on.
    EXPECT_EQ(testing::ReadFile(file),
              FormatReturnSeriesCsv(history, RunBacktests(history, {false, {true, true, true}})));

    // A file that cannot be written: the reason, exit 1.
    std::ostringstream out2, err2;
    // The target is the temporary folder itself, a path that exists but cannot be opened as a file
    // to write.
    EXPECT_EQ(
        cli::RunCli({"backtest", "--series", temp.path().string(), testing::RealHistoryPath()},
                    out2, err2, {}),
        1);
    EXPECT_NE(err2.str().find("同じ名前のフォルダー"), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace tessimo
