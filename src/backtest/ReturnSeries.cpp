// SPDX-License-Identifier: MIT
#include "backtest/ReturnSeries.h"

#include <algorithm>
#include <utility>

#include "common/TextFormat.h"

namespace tessimo {

// Turns the payouts of each replay into a running return rate and writes the four replays side by
// side as CSV. BuildReturnSeries lists the tested draws and calls CumulativeReturnRates once for
// each replay; FormatReturnSeriesCsv builds on that and adds the raw payouts. All series are
// matched by index alone, entry 0 being the first draw after the warm-up.
std::vector<double> CumulativeReturnRates(const std::vector<double>& payouts,
                                          std::int32_t ticketsPerDraw) {
    const double costPerDraw = kTicketPrice * ticketsPerDraw;
    std::vector<double> rates;
    rates.reserve(payouts.size());
    double bought = 0.0;
    double paid = 0.0;
    for (const double payout : payouts) {
        // The stake counts for losing draws too. At a cost of 2000 a draw, payouts of 0 and 3000
        // give the rates 0 and 3000 * 100 / 4000 = 75.
        bought += costPerDraw;
        if (payout > 0.0) {
            paid += payout;
        }
        // With no tickets nothing is bought, and the rate stays 0 instead of dividing by zero.
        rates.push_back(bought > 0.0 ? paid * 100 / bought : 0.0);
    }
    return rates;
}

ReturnSeries BuildReturnSeries(const DrawHistory& history, const BacktestRuns& runs,
                               StraightModel model) {
    ReturnSeries series;
    series.straightModel = model;
    for (std::size_t i = kWarmUpDraws; i < history.size(); ++i) {
        series.drawNumbers.push_back(history[i].drawNumber);
    }
    series.model = CumulativeReturnRates(runs.perDraw.model, runs.model.ticketsPerDraw);
    series.recentDigits =
        CumulativeReturnRates(runs.perDraw.recentDigits, runs.recentDigits.ticketsPerDraw);
    series.mini = CumulativeReturnRates(runs.perDraw.mini, runs.mini.ticketsPerDraw);
    series.box = CumulativeReturnRates(runs.perDraw.box, runs.box.ticketsPerDraw);
    return series;
}

std::string FormatReturnSeriesCsv(const DrawHistory& history, const BacktestRuns& runs) {
    const ReturnSeries series = BuildReturnSeries(history, runs);
    std::string csv =
        "draw,model_payout,model_return_pct,recent_digits_payout,recent_digits_return_pct,"
        "mini_payout,mini_return_pct,box_payout,box_return_pct\n";
    // The shortest series sets the number of lines, so no index below runs past an end.
    const std::size_t count =
        std::min({series.drawNumbers.size(), series.model.size(), series.recentDigits.size(),
                  series.mini.size(), series.box.size()});
    for (std::size_t i = 0; i < count; ++i) {
        csv += std::to_string(series.drawNumbers[i]);
        // The pairs hold pointers, so no vector is copied for each line; their order must match
        // the header's columns.
        for (const auto& [payouts, rates] :
             {std::pair{&runs.perDraw.model, &series.model},
              std::pair{&runs.perDraw.recentDigits, &series.recentDigits},
              std::pair{&runs.perDraw.mini, &series.mini},
              std::pair{&runs.perDraw.box, &series.box}}) {
            csv += ',';
            csv += FormatFixed((*payouts)[i], 0);
            csv += ',';
            csv += FormatFixed((*rates)[i], 6);
        }
        csv += '\n';
    }
    return csv;
}

}  // namespace tessimo
