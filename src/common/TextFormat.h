// SPDX-License-Identifier: MIT
#pragma once
// Display texts shared by the windows, the report and the command-line tool (UTF-8).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessimo {

// Weekday names, Sunday first.
inline constexpr std::array<std::string_view, 7> kWeekdayNames = {"日", "月", "火", "水",
                                                                  "木", "金", "土"};

// Digit place names: 0 hundreds, 1 tens, 2 units.
inline constexpr std::array<std::string_view, 3> kPlaceNames = {"百の位", "十の位", "一の位"};

// The name of weekday index 0 (Sunday) to 6; empty for any other index.
std::string_view WeekdayNames(int index);

// Rounds half away from zero and groups digits by three with commas ("-1,235").
std::string FormatGrouped(double value);
// "90,000円", or "該当なし" when the payout is not above zero.
std::string FormatPayout(double payout);
// "1,234口", or "-" when the payout (not the count) is not above zero.
std::string FormatWinners(double payout, std::int32_t winners);
// "90,000円 (123口)", or "該当なし" when the payout is not above zero.
std::string FormatPayoutWithWinners(double payout, std::int32_t winners);
// The stored date text, with "(曜)" appended when it reads as a real calendar date.
std::string FormatDrawDate(std::string_view drawDate);

// Weekday (0 = Sunday) of a proleptic Gregorian date, or -1 when the date does not exist.
int GregorianWeekday(std::int64_t year, std::int64_t month, std::int64_t day);

// printf-like fixed and general notation that ignores the process locale.
std::string FormatFixed(double value, int precision);    // "%.Nf"
std::string FormatGeneral(double value, int precision);  // "%.Ng"
// "a, b or c": the words a command line accepts, for its help and errors.
std::string JoinAsAlternatives(std::span<const std::string_view> words);
// The same of the `key` of each entry of a list (the models, the bets).
template <typename Entries>
std::string JoinKeysAsAlternatives(const Entries& entries) {
    std::vector<std::string_view> keys;
    keys.reserve(std::size(entries));
    for (const auto& entry : entries) {
        keys.push_back(entry.key);
    }
    return JoinAsAlternatives(keys);
}

}  // namespace tessimo
