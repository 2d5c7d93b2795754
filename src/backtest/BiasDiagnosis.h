// SPDX-License-Identifier: MIT
#pragma once
// Chi-square test of the drawn digits against a fair, uniform drawing.

#include <array>
#include <cstdint>
#include <string_view>

#include "data/DrawHistory.h"

namespace tessimo {

// The 5 % points of the chi-square test: one place (ten digits, 9 degrees of freedom) and the
// three places together (27).
inline constexpr double kPlaceCriticalValue = 16.9;
inline constexpr int kPlaceDegreesOfFreedom = 9;
inline constexpr double kCombinedCriticalValue = 40.1;
inline constexpr int kCombinedDegreesOfFreedom = 27;

struct DrawBiasDiagnosis {
    std::array<std::array<std::int32_t, 10>, 3> digitCounts{};  // [place][digit]
    std::array<double, 3> placeChiSquare{};
    double totalChiSquare = 0.0;
    std::int32_t drawCount = 0;
};

struct LargestDeviation {
    int place = 0;
    int digit = 0;
    double sharePercent = 10.0;
};

enum class BiasVerdict { NotSignificant, SlightlyAboveCritical };

DrawBiasDiagnosis DiagnoseDrawBias(const DrawHistory& history);
// The count farthest from its expectation; ties keep the first in place, then digit order.
LargestDeviation FindLargestDeviation(const DrawBiasDiagnosis& diagnosis);
BiasVerdict JudgeBias(const DrawBiasDiagnosis& diagnosis);
// The report's sentence for a verdict.
std::string_view BiasVerdictSentence(BiasVerdict verdict);

}  // namespace tessimo
