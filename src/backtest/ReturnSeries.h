// SPDX-License-Identifier: MIT
#pragma once
// How the return of each replay built up, tested draw by tested draw: for the chart and for
// people who plot elsewhere.

#include <cstdint>
#include <string>
#include <vector>

#include "backtest/Backtest.h"
#include "data/DrawHistory.h"

namespace tessimo {

// The share of the stake that every uniform bet returns in the long run, in percent.
inline constexpr double kTheoreticalReturnRate = kPayoutRatio * 100;

struct ReturnSeries {
    std::vector<std::int32_t> drawNumbers;  // the tested draws
    // Cumulative return rate (払戻率, %) after each tested draw.
    std::vector<double> model;
    std::vector<double> recentDigits;
    std::vector<double> mini;
    std::vector<double> box;
    StraightModel straightModel = StraightModel::Standard;  // of the `model` replay
};

// Paid so far × 100 / bought so far after each draw, added up in draw order as the report's
// totals are, so the last value is the report's rate to the bit.
std::vector<double> CumulativeReturnRates(const std::vector<double>& payouts,
                                          std::int32_t ticketsPerDraw);

ReturnSeries BuildReturnSeries(const DrawHistory& history, const BacktestRuns& runs,
                               StraightModel model = StraightModel::Standard);

// One line a tested draw: the draw number, then for the model, the recent digits, the mini and
// the box replay what it was paid that draw and its cumulative return rate. A header line first;
// LF line ends.
std::string FormatReturnSeriesCsv(const DrawHistory& history, const BacktestRuns& runs);

}  // namespace tessimo
