// SPDX-License-Identifier: MIT
#include "data/DrawSchedule.h"

#include <charconv>

namespace tessimo {
namespace {

// The whole of `text` as a number of 1 to `maxDigits` ASCII digits.
std::optional<int> WholeNumber(std::string_view text, std::size_t maxDigits) {
    int value = 0;
    if (text.empty() || text.size() > maxDigits) {
        return std::nullopt;
    }
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "8a" fails the end test. It
    // does accept a minus sign, which has to be turned away separately.
    if (parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size() || text[0] == '-' ||
        text[0] == '+') {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool IsDrawDay(std::chrono::sys_days day) {
    using namespace std::chrono;
    const weekday dayOfWeek{day};
    // Only weekends and the new-year days are left out; a public holiday on another weekday counts
    // as a draw day.
    if (dayOfWeek == Saturday || dayOfWeek == Sunday) {
        return false;
    }
    const year_month_day date{day};
    const bool newYearHolidays = (date.month() == December && date.day() == 31d) ||
                                 (date.month() == January && date.day() <= 3d);
    return !newYearHolidays;
}

std::optional<std::chrono::sys_days> ParseDrawDate(std::string_view text) {
    using namespace std::chrono;
    const std::size_t first = text.find('/');
    const std::size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
    // For "2026/8/1" the slashes are at 4 and 6. A third slash ends up in the day text, which then
    // fails as a number.
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> y = WholeNumber(text.substr(0, first), 4);
    const std::optional<int> m = WholeNumber(text.substr(first + 1, second - first - 1), 2);
    const std::optional<int> d = WholeNumber(text.substr(second + 1), 2);
    // WholeNumber also takes shorter years, so "26/8/1" is refused here by its length.
    if (!y || !m || !d || text.substr(0, first).size() != 4) {
        return std::nullopt;
    }
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)},
                              day{static_cast<unsigned>(*d)}};
    // The parts are only known to be numbers so far; this turns away dates such as 2026/2/30
    // before the conversion to days.
    if (!date.ok()) {
        return std::nullopt;
    }
    return sys_days{date};
}

std::optional<std::int32_t> DrawsMadeSince(std::string_view newestDrawDate,
                                           std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    const std::optional<sys_days> newest = ParseDrawDate(newestDrawDate);
    if (!newest) {
        return std::nullopt;
    }
    // The last day whose draw time has passed, as a date in Japan.
    const sys_days lastDrawn = floor<days>(floor<minutes>(now) + kJapanFromUtc - kDrawTimeInJapan);
    std::int32_t count = 0;
    // At most 10,000 years of days: a file's date is never trusted to be near.
    for (sys_days day = *newest + days{1}; day <= lastDrawn; day += days{1}) {
        count += IsDrawDay(day) ? 1 : 0;
    }
    return count;
}

}  // namespace tessimo
