// SPDX-License-Identifier: MIT
#pragma once
// What a straight win of each number type actually paid over the whole history.

#include <array>
#include <cstdint>

#include "data/DrawHistory.h"
#include "predict/NumberType.h"

namespace tessimo {

struct TypeResultRow {
    NumberType type = NumberType::Other;
    std::int32_t count = 0;
    double averageStraightPayout = 0.0;
    double uniformTicketReturn = 0.0;  // average / 1000 / 200
};

struct TypeResults {
    std::int32_t knownPayoutDraws = 0;
    std::array<TypeResultRow, kNumberTypeCount> rows{};  // Triple … Other
};

TypeResults TabulateTypeResults(const DrawHistory& history);

}  // namespace tessimo
