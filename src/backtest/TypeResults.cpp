// SPDX-License-Identifier: MIT
#include "backtest/TypeResults.h"

#include "backtest/Backtest.h"

namespace tessimo {

// Averages the straight payouts of the history by number type, using only draws whose payout is
// above zero. Sums and counts are gathered in arrays indexed by the NumberType value, and the rows
// are then filled in that same order.
TypeResults TabulateTypeResults(const DrawHistory& history) {
    TypeResults results;
    results.knownPayoutDraws = CountDrawsWithPayout(history);
    std::array<double, kNumberTypeCount> sums{};
    std::array<std::int32_t, kNumberTypeCount> counts{};
    for (const DrawRecord& draw : history) {
        const double payout = draw.prize(PrizeKind::Straight).payout;
        if (!(payout > 0.0)) {
            continue;
        }
        const auto type = static_cast<std::size_t>(
            ClassifyNumber(draw.digits[0], draw.digits[1], draw.digits[2]));
        sums[type] += payout;
        ++counts[type];
    }
    for (std::size_t t = 0; t < results.rows.size(); ++t) {
        TypeResultRow& row = results.rows[t];
        row.type = static_cast<NumberType>(t);
        row.count = counts[t];
        // A type that never paid keeps the row's zeros, which avoids dividing by zero.
        if (row.count >= 1) {
            row.averageStraightPayout = sums[t] / row.count;
            // An average of 90,000 yen gives 90,000 / 1000 / 200 = 0.45 of the stake.
            row.uniformTicketReturn = row.averageStraightPayout / kStraightNumbers / kTicketPrice;
        }
    }
    return results;
}

}  // namespace tessimo
