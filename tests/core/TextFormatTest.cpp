// SPDX-License-Identifier: MIT
#include "common/TextFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessimo {
namespace {

// Pins the exact strings that the number, prize, date and weekday formatters return, by comparing
// literal input with literal output. Grouped numbers round halves away from zero, so 2.5 gives 3
// and -0.5 gives -1, while -0.4 and -0.0 both give a 0 without a minus sign. The tables stream
// their input on failure, so a broken row can be told from its neighbours.
TEST(FormatGrouped, RoundsHalfAwayFromZeroAndGroupsByThree) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999.49, "999"},
        {999.5, "1,000"},
        {1234567, "1,234,567"},
        {12345678.9, "12,345,679"},
        {2.5, "3"},
        {-0.4, "0"},
        {-0.5, "-1"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {-1234.5, "-1,235"},
        {-123, "-123"},
        {-123456, "-123,456"},
        {123456789, "123,456,789"},
        {0.5, "1"},
        {1.4999, "1"},
        {-0.0, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGrouped(c.value), c.expected) << c.value;
    }
}

TEST(FormatGrouped, SaturatesOutsideTheIntegerRangeInsteadOfOverflowing) {
    // Converting a double outside the 64-bit range to an integer is undefined in C++, so such
    // values must be caught before the conversion: they end at the nearest limit, and NaN, which
    // has no nearest limit, becomes 0.
    EXPECT_EQ(FormatGrouped(1e30), "9,223,372,036,854,775,807");
    EXPECT_EQ(FormatGrouped(-1e30), "-9,223,372,036,854,775,808");
    EXPECT_EQ(FormatGrouped(std::numeric_limits<double>::infinity()), "9,223,372,036,854,775,807");
    EXPECT_EQ(FormatGrouped(std::numeric_limits<double>::quiet_NaN()), "0");
}

// Whole numbers from 2^52 on show every digit as they are (adding 0.5 there would round an odd
// number up to the next even one).
TEST(FormatGrouped, LargeWholeNumbersExactly) {
    EXPECT_EQ(FormatGrouped(4503599627370497.0), "4,503,599,627,370,497");
    EXPECT_EQ(FormatGrouped(-4503599627370497.0), "-4,503,599,627,370,497");
    EXPECT_EQ(FormatGrouped(4503599627370495.5), "4,503,599,627,370,496");  // still half up
    // This is 2^63 - 1024, the largest double below 2^63, so it must print exactly and not
    // saturate.
    EXPECT_EQ(FormatGrouped(9223372036854774784.0), "9,223,372,036,854,774,784");
}

// A payout of zero or less reads as no prize whatever the winner count says: 55 winners with
// payout 0 still give a dash. With a positive payout, a count of zero is printed as a real count.
TEST(PrizeTexts, DecideOnThePayoutAlone) {
    EXPECT_EQ(FormatPayout(90000), "90,000円");
    EXPECT_EQ(FormatPayout(0), "該当なし");
    EXPECT_EQ(FormatPayout(-5), "該当なし");
    EXPECT_EQ(FormatWinners(90000, 1234), "1,234口");
    EXPECT_EQ(FormatWinners(90000, 0), "0口");
    EXPECT_EQ(FormatWinners(0, 0), "-");
    EXPECT_EQ(FormatWinners(0, 55), "-");
    EXPECT_EQ(FormatPayoutWithWinners(90000, 123), "90,000円 (123口)");
    EXPECT_EQ(FormatPayoutWithWinners(0, 5), "該当なし");
}

// The input is kept as written, without padding, and the weekday goes at its very end, even after
// trailing text. Anything that doesn't scan as a real calendar date comes back unchanged.
TEST(FormatDrawDate, AppendsTheWeekdayOfRealDatesOnly) {
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"2024/05/01", "2024/05/01(水)"},
        {"2024/5/1", "2024/5/1(水)"},
        {"2024/02/29", "2024/02/29(木)"},
        {"2023/02/29", "2023/02/29"},
        {"2024/13/01", "2024/13/01"},
        {"2024/00/10", "2024/00/10"},
        {"2024/05/00", "2024/05/00"},
        {"2024/05/01 x", "2024/05/01 x(水)"},
        {"", ""},
        {"not a date", "not a date"},
        {"2024/05", "2024/05"},
        {"2024-05-01", "2024-05-01"},
        {"1994/10/07", "1994/10/07(金)"},
        {"2000/02/29", "2000/02/29(火)"},      // divisible by 400
        {"1900/02/29", "1900/02/29"},          // divisible by 100 only
        {" 2024/ 5/ +1", " 2024/ 5/ +1(水)"},  // blanks and a sign before each number, as scanf
        {"2024 /5/1", "2024 /5/1"},            // but not before the slash
        {"1/1/1", "1/1/1(月)"},
        {"0/3/1", "0/3/1(水)"},  // proleptic Gregorian year 0
        {"-1/12/31", "-1/12/31(金)"},
        {"99999999999999999999/1/1", "99999999999999999999/1/1"},  // too large to scan
        {"2024/4294967301/1", "2024/4294967301/1"},  // would wrap to 5 if it overflowed
        {"2147483647/12/31", "2147483647/12/31(火)"},
    };
    for (const auto& c : cases) {
        // The quotes make the empty input and leading blanks visible in a failure message.
        EXPECT_EQ(FormatDrawDate(c.input), c.expected) << '"' << c.input << '"';
    }
}

TEST(WeekdayNames, SundayFirstAndEmptyOutsideTheWeek) {
    EXPECT_EQ(WeekdayNames(0), "日");
    EXPECT_EQ(WeekdayNames(6), "土");
    EXPECT_EQ(WeekdayNames(-1), "");
    EXPECT_EQ(WeekdayNames(7), "");
}

TEST(LocaleFreeNumbers, MatchPrintf) {
    // 45.25 is exact in binary, so this is a true tie; FormatGrouped would round such a tie away
    // from zero instead.
    EXPECT_EQ(FormatFixed(45.25, 1), "45.2");  // ties to even, as printf
    EXPECT_EQ(FormatFixed(51.46, 1), "51.5");
    EXPECT_EQ(FormatFixed(45, 0), "45");
    // The second argument counts significant digits, not decimals, and trailing zeros are dropped:
    // 0.00100000000000 becomes 0.001.
    EXPECT_EQ(FormatGeneral(0.0010000000000000002, 12), "0.001");
    EXPECT_EQ(FormatGeneral(124.62795471899999, 12), "124.627954719");
}

}  // namespace
}  // namespace tessimo
