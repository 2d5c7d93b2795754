// SPDX-License-Identifier: MIT
#include "predict/NumberType.h"

#include <array>

namespace tessimo {
namespace {

// Sorts a three-digit number into one of five patterns by testing rules in a fixed order, the
// first match winning: 112 repeats a digit but reads as 1 and 12, so it is DateLike, not Pair. The
// rules run once for each of the 1,000 numbers to fill a table indexed by number. ClassifyNumber
// checks its digits, then looks the answer up there.
NumberType ClassifyByRules(int h, int t, int u) {
    if (h == t && t == u) {
        return NumberType::Triple;
    }
    // Digits don't wrap: 012 and 210 match, 890 doesn't.
    if ((t == h + 1 && u == t + 1) || (t == h - 1 && u == t - 1)) {
        return NumberType::Consecutive;
    }
    const int lastTwo = 10 * t + u;
    const int firstTwo = 10 * h + t;
    if ((h >= 1 && h <= 9 && lastTwo >= 1 && lastTwo <= 31) ||
        (firstTwo >= 10 && firstTwo <= 12 && u >= 1 && u <= 9)) {
        return NumberType::DateLike;
    }
    if (h == t || t == u || h == u) {
        return NumberType::Pair;
    }
    return NumberType::Other;
}

}  // namespace

// Built once, on first use; a function-local static is initialised thread-safely.
const std::array<NumberType, kStraightNumberCount>& StraightNumberTypes() {
    static const std::array<NumberType, kStraightNumberCount> table = [] {
        std::array<NumberType, kStraightNumberCount> built{};
        for (int n = 0; n < 1000; ++n) {
            built[static_cast<std::size_t>(n)] = ClassifyByRules(n / 100, (n / 10) % 10, n % 10);
        }
        return built;
    }();
    return table;
}

NumberType ClassifyNumber(std::int32_t hundreds, std::int32_t tens, std::int32_t units) {
    // Checked before the index is formed: digits 0, 12, 0 would otherwise pass as 120.
    if (hundreds < 0 || hundreds > 9 || tens < 0 || tens > 9 || units < 0 || units > 9) {
        return NumberType::Other;
    }
    const std::int32_t number = 100 * hundreds + 10 * tens + units;
    return StraightNumberTypes()[static_cast<std::size_t>(number)];
}

std::string_view NumberTypeLabel(NumberType type) {
    switch (type) {
        case NumberType::Triple:
            return "ゾロ目";
        case NumberType::Consecutive:
            return "連番";
        case NumberType::DateLike:
            return "日付型";
        case NumberType::Pair:
            return "AAB";
        default:
            return "全部違う";
    }
}

}  // namespace tessimo
