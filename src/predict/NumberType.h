// SPDX-License-Identifier: MIT
#pragma once
// The five patterns buyers favour differently, used by the payout model and the reports.

#include <array>
#include <cstdint>
#include <string_view>

#include "data/DrawRecord.h"

namespace tessimo {

enum class NumberType : int { Triple = 0, Consecutive = 1, DateLike = 2, Pair = 3, Other = 4 };
inline constexpr int kNumberTypeCount = 5;

// The type of a three-digit number; a digit outside 0–9 gives Other.
NumberType ClassifyNumber(std::int32_t hundreds, std::int32_t tens, std::int32_t units);
// The same for a straight number 0–999.
inline NumberType ClassifyNumber(std::int32_t number) {
    return ClassifyNumber(number / 100, (number / 10) % 10, number % 10);
}
// The type of every straight number, 000 to 999.
const std::array<NumberType, kStraightNumberCount>& StraightNumberTypes();
// "ゾロ目", "連番", "日付型", "AAB", or "全部違う" for Other and any unknown value.
std::string_view NumberTypeLabel(NumberType type);

}  // namespace tessimo
