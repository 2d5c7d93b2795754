// SPDX-License-Identifier: MIT
#pragma once
// One NUMBERS3 draw: its number, date text, winning digits and the five prize categories.

#include <array>
#include <cstdint>
#include <string>

namespace tessimo {

// The lottery's shape: 1,000 straight numbers (000–999), 220 digit sets (what a box ticket
// names: a number's digits in any order) and 100 endings (the last two digits, the mini's).
inline constexpr std::size_t kStraightNumberCount = 1000;
inline constexpr std::size_t kDigitSetCount = 220;
inline constexpr std::size_t kMiniEndingCount = 100;
// A ticket costs 200 yen, and 45 % of the stakes are paid back as prizes.
inline constexpr double kTicketPrice = 200.0;
inline constexpr double kPayoutRatio = 0.45;
// What a winning ticket pays when every number (ending) is bought alike: the prizes' share of
// all stakes over the tickets that win. 90,000 yen for a straight number, 9,000 for an ending.
inline constexpr double kUniformStraightPayout =
    kTicketPrice * static_cast<double>(kStraightNumberCount) * kPayoutRatio;
inline constexpr double kUniformMiniPayout =
    kTicketPrice * static_cast<double>(kMiniEndingCount) * kPayoutRatio;
static_assert(kUniformStraightPayout == 90000.0 && kUniformMiniPayout == 9000.0);

// The prize categories, in the order of the CSV payout columns.
enum class PrizeKind : int { Straight = 0, Box = 1, SetStraight = 2, SetBox = 3, Mini = 4 };
inline constexpr int kPrizeKindCount = 5;

// Payout per winning ticket (yen) and number of winning tickets of one category.
struct PrizeResult {
    double payout = 0.0;
    std::int32_t winners = 0;

    friend bool operator==(const PrizeResult&, const PrizeResult&) = default;
};

struct DrawRecord {
    std::int32_t drawNumber = 0;
    std::string drawDate;                  // exactly as the file gives it
    std::array<std::int32_t, 3> digits{};  // hundreds, tens, units
    std::array<PrizeResult, kPrizeKindCount> prizes{};
    // How many prize kinds, from the first, the row had columns for: a file of results alone
    // gives none. What a row lacks is unknown, not 該当なし, and a merge keeps the stored value.
    int givenPrizes = kPrizeKindCount;

    const PrizeResult& prize(PrizeKind kind) const {
        return prizes[static_cast<std::size_t>(kind)];
    }
    PrizeResult& prize(PrizeKind kind) { return prizes[static_cast<std::size_t>(kind)]; }
    // 100 × hundreds + 10 × tens + units.
    std::int32_t winningNumber() const { return 100 * digits[0] + 10 * digits[1] + digits[2]; }
    // 10 × tens + units.
    std::int32_t miniNumber() const { return 10 * digits[1] + digits[2]; }
    bool hasValidDigits() const {
        return digits[0] >= 0 && digits[0] <= 9 && digits[1] >= 0 && digits[1] <= 9 &&
               digits[2] >= 0 && digits[2] <= 9;
    }

    friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
};

}  // namespace tessimo
