// SPDX-License-Identifier: MIT
#pragma once
// How often the real payout fell in the range shown before its draw: what the benchmark prints
// and the tests hold the texts' figures to.

#include <cmath>
#include <cstdint>
#include <vector>

#include "data/DrawHistory.h"
#include "predict/PayoutRange.h"

namespace tessimo::testing {

// How often the real payout fell in the range shown before its draw, over the draws numbered
// first..last: for every drawn number, and for drawn numbers the model ranked in its top 50.
struct RangeCoverage {
    double all = 0;
    double top = 0;
    int allCount = 0;
    int topCount = 0;
    double meanWidth = 0;  // mean ln(high ÷ low) over every drawn number
};

inline RangeCoverage MeasureRangeCoverage(const DrawHistory& history,
                                          const std::vector<PayoutError>& errors,
                                          const PayoutRangeSettings& settings, int first, int last,
                                          std::int32_t topRanks = 50) {
    RangeCoverage coverage;
    int allIn = 0, topIn = 0;
    double width = 0;
    for (const PayoutError& error : errors) {
        const int drawNumber = history[static_cast<std::size_t>(error.drawIndex)].drawNumber;
        if (drawNumber < first || drawNumber > last) {
            continue;
        }
        const PayoutBand band =
            EstimatePayoutBands(errors, error.drawIndex, settings).For(error.rank);
        if (!band.Known()) {
            continue;
        }
        const bool in = error.logRatio >= std::log(band.lowFactor) &&
                        error.logRatio <= std::log(band.highFactor);
        ++coverage.allCount;
        allIn += in ? 1 : 0;
        width += std::log(band.highFactor / band.lowFactor);
        if (error.rank <= topRanks) {
            ++coverage.topCount;
            topIn += in ? 1 : 0;
        }
    }
    coverage.all = coverage.allCount > 0 ? static_cast<double>(allIn) / coverage.allCount : 0;
    coverage.top = coverage.topCount > 0 ? static_cast<double>(topIn) / coverage.topCount : 0;
    coverage.meanWidth = coverage.allCount > 0 ? width / coverage.allCount : 0;
    return coverage;
}

}  // namespace tessimo::testing
