// SPDX-License-Identifier: MIT
#include "common/TextFormat.h"
#include "common/Utf8.h"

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
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // From 2^52 on every double is whole, and adding 0.5 to an odd one would round up to the
    // next even one.
    constexpr double kTwoTo52 = 4503599627370496.0;
    if (std::fabs(value) >= kTwoTo52) {
        if (value >= kTwoTo63) {
            return std::numeric_limits<std::int64_t>::max();
        }
        if (value < -kTwoTo63) {
            return std::numeric_limits<std::int64_t>::min();
        }
        return static_cast<std::int64_t>(value);
    }
    const double shifted = value >= 0.0 ? value + 0.5 : value - 0.5;
    if (shifted >= kTwoTo63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (shifted < -kTwoTo63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(shifted);
}

bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads one "%d" the way scanf does (blanks, optional sign, digits) without its undefined
// behaviour: a number that does not fit an int gives nothing, like a text that is no number.
std::optional<int> ScanInt(std::string_view text, std::size_t& pos) {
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
        if (!overflow) {
            magnitude = magnitude * 10 + (text[pos] - '0');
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

std::int64_t DaysInMonth(std::int64_t year, std::int64_t month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (any year).
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::string FormatWithCharsFormat(double value, std::chars_format format, int precision) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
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
    char reversed[32];
    int length = 0;
    int digitsTaken = 0;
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
    if (!(payout > 0.0)) {
        return "該当なし";
    }
    return FormatGrouped(payout) + "円 (" + FormatGrouped(winners) + "口)";
}

int GregorianWeekday(std::int64_t year, std::int64_t month, std::int64_t day) {
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return -1;
    }
    const std::int64_t days = DaysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

std::string FormatDrawDate(std::string_view drawDate) {
    std::string result(drawDate);
    std::size_t pos = 0;
    const auto year = ScanInt(drawDate, pos);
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

namespace {

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (length > text.size() - i) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        const std::uint32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::string> DecodeMarkedUtf16(std::string_view bytes) {
    if (bytes.size() < 2) {
        return std::nullopt;
    }
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    bool bigEndian = false;
    if (byte(0) == 0xFE && byte(1) == 0xFF) {
        bigEndian = true;
    } else if (!(byte(0) == 0xFF && byte(1) == 0xFE)) {
        return std::nullopt;
    }
    const auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? (byte(i) << 8) | byte(i + 1) : (byte(i + 1) << 8) | byte(i);
    };
    constexpr char32_t kReplacement = 0xFFFD;
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t first = unit(i);
        if (first >= 0xD800 && first < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t second = unit(i + 2);
            if (second >= 0xDC00 && second < 0xE000) {
                AppendUtf8(text, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(text, first >= 0xD800 && first < 0xE000 ? kReplacement : first);
    }
    if (i < bytes.size()) {
        AppendUtf8(text, kReplacement);
    }
    return text;
}

std::string EncodeMarkedUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    const auto put = [&out, bigEndian](char32_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    };
    put(0xFEFF);
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = NextUtf8Step(text, i);
        char32_t code = static_cast<unsigned char>(text[i]) & (step.bytes == 1   ? 0x7F
                                                               : step.bytes == 2 ? 0x1F
                                                               : step.bytes == 3 ? 0x0F
                                                                                 : 0x07);
        for (std::size_t k = 1; k < step.bytes; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            put(0xD800 + (code >> 10));
            put(0xDC00 + (code & 0x3FF));
        } else {
            put(code);
        }
        i += step.bytes;
    }
    return out;
}

}  // namespace tessimo
