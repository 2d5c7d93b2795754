// SPDX-License-Identifier: MIT
#include "backtest/BiasDiagnosis.h"

#include <cmath>

namespace tessimo {

// Tallies how often each digit came up in each of the three places and measures the gap from an
// even spread as chi-square sums. DiagnoseDrawBias fills the counts and sums that
// FindLargestDeviation and JudgeBias read, and BiasVerdictSentence turns the verdict into report
// text.
DrawBiasDiagnosis DiagnoseDrawBias(const DrawHistory& history) {
    DrawBiasDiagnosis diagnosis;
    diagnosis.drawCount = static_cast<std::int32_t>(history.size());
    for (const DrawRecord& draw : history) {
        // The digits serve as array indexes below, so a record without valid ones must not reach
        // the count.
        if (!draw.hasValidDigits()) {
            continue;
        }
        for (std::size_t place = 0; place < 3; ++place) {
            ++diagnosis.digitCounts[place][static_cast<std::size_t>(draw.digits[place])];
        }
    }
    // With no draws the expected count would be 0 and the division below would give NaN.
    if (diagnosis.drawCount == 0) {
        return diagnosis;
    }
    const double expected = diagnosis.drawCount / 10.0;
    for (std::size_t place = 0; place < 3; ++place) {
        double statistic = 0.0;
        for (std::size_t digit = 0; digit < 10; ++digit) {
            // With 100 draws 10 are expected; a digit seen 15 times adds 5 * 5 / 10 = 2.5.
            const double difference = diagnosis.digitCounts[place][digit] - expected;
            statistic += difference * difference / expected;
        }
        diagnosis.placeChiSquare[place] = statistic;
        diagnosis.totalChiSquare += statistic;
    }
    return diagnosis;
}

LargestDeviation FindLargestDeviation(const DrawBiasDiagnosis& diagnosis) {
    const double expected = diagnosis.drawCount / 10.0;
    double bestDeviation = 0.0;
    LargestDeviation largest;
    for (int place = 0; place < 3; ++place) {
        for (int digit = 0; digit < 10; ++digit) {
            const double deviation =
                diagnosis
                    .digitCounts[static_cast<std::size_t>(place)][static_cast<std::size_t>(digit)] -
                expected;
            // The sign is kept but magnitudes are compared, so a digit drawn too rarely can win as
            // well.
            if (std::fabs(deviation) > std::fabs(bestDeviation)) {
                bestDeviation = deviation;
                largest.place = place;
                largest.digit = digit;
            }
        }
    }
    if (diagnosis.drawCount > 0) {
        const std::int32_t count = diagnosis.digitCounts[static_cast<std::size_t>(largest.place)]
                                                        [static_cast<std::size_t>(largest.digit)];
        largest.sharePercent = count * 100.0 / diagnosis.drawCount;
    } else {
        largest.sharePercent = 10.0;
    }
    return largest;
}

BiasVerdict JudgeBias(const DrawBiasDiagnosis& diagnosis) {
    // A total equal to the critical value counts as above it.
    return kCombinedCriticalValue > diagnosis.totalChiSquare ? BiasVerdict::NotSignificant
                                                             : BiasVerdict::SlightlyAboveCritical;
}

std::string_view BiasVerdictSentence(BiasVerdict verdict) {
    return verdict == BiasVerdict::NotSignificant
               ? "統計的に有意な偏りはありません。"
               : "5%水準はわずかに超えますが、この程度のずれでは的中確率はほとんど変わりません。";
}

}  // namespace tessimo
