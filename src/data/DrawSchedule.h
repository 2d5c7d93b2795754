// SPDX-License-Identifier: MIT
#pragma once
// When NUMBERS3 is drawn, so that the program can tell, without asking the network, that a
// history is missing draws made since its newest one.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessimo {

// Monday to Friday at 18:45 Japan time (UTC+9 all year, no daylight saving), except over the
// new-year holidays, 31 December to 3 January. `day` is a calendar date in Japan.
bool IsDrawDay(std::chrono::sys_days day);
inline constexpr std::chrono::minutes kDrawTimeInJapan{18 * 60 + 45};
inline constexpr std::chrono::hours kJapanFromUtc{9};

// A draw date as the files write it, year/month/day ("2026/08/21", "2026/8/1"); nothing for
// anything else, or a date the calendar does not have.
std::optional<std::chrono::sys_days> ParseDrawDate(std::string_view text);

// How many draws have been made after the one dated `newestDrawDate`, up to `now` (any zone:
// the count is taken in Japan time). Nothing when the date cannot be read; 0 when none.
std::optional<std::int32_t> DrawsMadeSince(std::string_view newestDrawDate,
                                           std::chrono::system_clock::time_point now);

}  // namespace tessimo
