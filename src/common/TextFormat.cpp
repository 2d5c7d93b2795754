// SPDX-License-Identifier: MIT
#include "common/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace tessimo {
namespace {

// Half away from zero, then truncation, saturating where the value leaves the 64-bit range.
std::int64_t RoundHalfAwayFromZero(double value) {
    // NaN fails each comparison below and would reach the final cast, which is undefined for it,
    // so it is settled first as 0.
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // From 2^52 on every double is whole, and adding 0.5 to an odd one would round up to the
    // next even one.
    constexpr double kTwoTo52 = 4503599627370496.0;
    if (std::fabs(value) >= kTwoTo52) {
        // 2^63 is one above the largest int64, which a double cannot hold exactly, so this bound
        // takes "at or above". -2^63 does fit, so the lower bound is strict.
        if (value >= kTwoTo63) {
            return std::numeric_limits<std::int64_t>::max();
        }
        if (value < -kTwoTo63) {
            return std::numeric_limits<std::int64_t>::min();
        }
        return static_cast<std::int64_t>(value);
    }
    // The cast drops the fraction, so moving half a unit away from zero rounds: 2.5 becomes 3.0
    // and gives 3, -2.5 gives -3, and -2.4 becomes -2.9 and gives -2.
    const double shifted = value >= 0.0 ? value + 0.5 : value - 0.5;
    if (shifted >= kTwoTo63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (shifted < -kTwoTo63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(shifted);
}

// Spelled out instead of calling isspace, whose answer depends on the locale and which is
// undefined for negative char values.
bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads one "%d" the way scanf does (blanks, optional sign, digits) without its undefined
// behaviour: a number that does not fit an int gives nothing, like a text that is no number.
std::optional<int> ScanInt(std::string_view text, std::size_t& pos) {
    // `pos` moves over whatever is read, even when the result is nothing, so the caller can go on
    // from where the number stopped.
    while (pos < text.size() && IsScanSpace(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t digitsStart = pos;
    std::int64_t magnitude = 0;
    bool overflow = false;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Once too large, the magnitude is frozen so it cannot overflow 64 bits, while the
        // remaining digits are still passed over.
        if (!overflow) {
            magnitude = magnitude * 10 + (text[pos] - '0');
            // One above the largest int is let through because -2147483648 needs that magnitude;
            // the range check after the sign is applied refuses it for a positive number.
            overflow = magnitude > std::int64_t{std::numeric_limits<int>::max()} + 1;
        }
        ++pos;
    }
    if (pos == digitsStart || overflow) {
        return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

bool IsLeapYear(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// `month` must be 1 to 12, as it indexes the table directly.
std::int64_t DaysInMonth(std::int64_t year, std::int64_t month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (any year).
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its counted year and shifts no later month.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are lowered first to get the floor: year
    // -1 gives era -1 and year 399 of that era, keeping yearOfEra within 0 to 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1970-01-01 itself the era is 4 and dayOfEra 135080, so 584388 + 135080 - 719468 is 0.
    return era * 146097 + dayOfEra - 719468;
}

std::string FormatWithCharsFormat(double value, std::chars_format format, int precision) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    // A result that does not fit the buffer gives an empty string, not a shortened number. The
    // largest doubles take 309 digits before the point in fixed notation.
    if (result.ec != std::errc{}) {
        return {};
    }
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string_view WeekdayNames(int index) {
    if (index < 0 || index >= static_cast<int>(kWeekdayNames.size())) {
        return {};
    }
    return kWeekdayNames[static_cast<std::size_t>(index)];
}

std::string FormatGrouped(double value) {
    const std::int64_t rounded = RoundHalfAwayFromZero(value);
    // The magnitude as unsigned, so the most negative value has one too.
    std::uint64_t magnitude =
        rounded < 0 ? 0 - static_cast<std::uint64_t>(rounded) : static_cast<std::uint64_t>(rounded);
    // Enough for the longest case, 19 digits and 6 commas.
    char reversed[32];
    int length = 0;
    int digitsTaken = 0;
    // Digits come out units first, with a comma before the fourth, seventh and so on: 1235 is
    // stored as "532,1" and turned round below. The body runs at least once, so 0 gives "0".
    do {
        if (digitsTaken > 0 && digitsTaken % 3 == 0) {
            reversed[length++] = ',';
        }
        reversed[length++] = static_cast<char>('0' + magnitude % 10);
        ++digitsTaken;
        magnitude /= 10;
    } while (magnitude != 0);
    std::string result;
    result.reserve(static_cast<std::size_t>(length) + 1);
    // The sign follows the rounded value, so -0.4 shows as "0" and not "-0".
    if (rounded < 0) {
        result.push_back('-');
    }
    for (int i = length - 1; i >= 0; --i) {
        result.push_back(reversed[i]);
    }
    return result;
}

std::string FormatPayout(double payout) {
    return payout > 0.0 ? FormatGrouped(payout) + "円" : std::string("該当なし");
}

std::string FormatWinners(double payout, std::int32_t winners) {
    return payout > 0.0 ? FormatGrouped(winners) + "口" : std::string("-");
}

std::string FormatPayoutWithWinners(double payout, std::int32_t winners) {
    // Written as a negation so that NaN also counts as no payout.
    if (!(payout > 0.0)) {
        return "該当なし";
    }
    return FormatGrouped(payout) + "円 (" + FormatGrouped(winners) + "口)";
}

int GregorianWeekday(std::int64_t year, std::int64_t month, std::int64_t day) {
    // The month is checked before DaysInMonth is called, which relies on it.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return -1;
    }
    // The count is negative before 1970, and so may be its remainder; the second + 7 and % 7 bring
    // it back to 0 to 6. Five days before the epoch, (-5 + 4) % 7 is -1, which becomes 6, a
    // Saturday.
    const std::int64_t days = DaysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

std::string FormatDrawDate(std::string_view drawDate) {
    // Starts as the stored text, so each early return below hands it back unchanged.
    std::string result(drawDate);
    std::size_t pos = 0;
    const auto year = ScanInt(drawDate, pos);
    // The slash must follow the digits directly, though blanks before a number are accepted.
    if (!year || pos >= drawDate.size() || drawDate[pos] != '/') {
        return result;
    }
    ++pos;
    const auto month = ScanInt(drawDate, pos);
    if (!month || pos >= drawDate.size() || drawDate[pos] != '/') {
        return result;
    }
    ++pos;
    const auto day = ScanInt(drawDate, pos);
    // Text after the day is not looked at; the weekday goes at the very end, as in "2024/1/5(金)".
    if (!day) {
        return result;
    }
    const int weekday = GregorianWeekday(*year, *month, *day);
    if (weekday < 0) {
        return result;
    }
    result += "(";
    result += WeekdayNames(weekday);
    result += ")";
    return result;
}

std::string FormatFixed(double value, int precision) {
    return FormatWithCharsFormat(value, std::chars_format::fixed, precision);
}

std::string FormatGeneral(double value, int precision) {
    return FormatWithCharsFormat(value, std::chars_format::general, precision);
}

std::string JoinAsAlternatives(std::span<const std::string_view> words) {
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The first word is tested before the last, so a single word, being both, gets no
        // separator; two words give "a or b".
        joined += i == 0 ? "" : i + 1 == words.size() ? " or " : ", ";
        joined += words[i];
    }
    return joined;
}

}  // namespace tessimo
