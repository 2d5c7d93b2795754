// SPDX-License-Identifier: MIT
#include "predict/NumberType.h"

#include <gtest/gtest.h>

#include <array>

#include "support/LiteralBacktest.h"

namespace tessimo {
namespace {

// Pins the type of each number from 000 to 999 through totals per type, chosen numbers where rules
// overlap, and a comparison with a second implementation. The totals alone would miss two numbers
// trading types, which the comparison catches. Impossible digits and the label texts are checked
// apart.
NumberType Classify(int n) {
    return ClassifyNumber(n);
}

TEST(ClassifyNumber, CountsOverAllNumbers) {
    std::array<int, kNumberTypeCount> counts{};
    for (int n = 0; n < 1000; ++n) {
        ++counts[static_cast<std::size_t>(Classify(n))];
    }
    // The date-like total can be worked out: months 1 to 9 with days 01 to 31 give 279, less the
    // triples 111 and 222 and the runs 123, 210 and 321, which leaves 274.
    EXPECT_EQ(counts, (std::array<int, kNumberTypeCount>{10, 16, 274, 208, 492}));
}

TEST(ClassifyNumber, RulesAndTheirPrecedence) {
    using enum NumberType;
    // Triple wins over Consecutive, then DateLike, then Pair: 122 has a pair but reads as 1/22,
    // while 232 is past day 31 and stays a Pair. Day 31 is allowed in every month, so 231 is
    // date-like, and runs do not wrap from 9 to 0, so 890 is Other.
    const struct {
        int number;
        NumberType type;
    } cases[] = {
        {0, Triple},        {999, Triple},      {111, Triple},      {222, Triple},
        {12, Consecutive},  {123, Consecutive}, {789, Consecutive}, {210, Consecutive},
        {987, Consecutive}, {321, Consecutive}, {890, Other},       {901, DateLike},
        {100, Pair},        {110, DateLike},    {120, DateLike},    {130, DateLike},
        {131, DateLike},    {132, Other},       {101, DateLike},    {109, DateLike},
        {99, Pair},         {909, DateLike},    {990, Pair},        {229, DateLike},
        {230, DateLike},    {231, DateLike},    {232, Pair},        {931, DateLike},
        {122, DateLike},    {311, DateLike},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Classify(c.number), c.type) << c.number;
    }
}

TEST(ClassifyNumber, DigitsOutsideTheRangeAreOther) {
    EXPECT_EQ(ClassifyNumber(10, 1, 1), NumberType::Other);
    EXPECT_EQ(ClassifyNumber(1, -1, 1), NumberType::Other);
    EXPECT_EQ(ClassifyNumber(1, 1, 10), NumberType::Other);
}

// The table against the rules written out plainly (the oracle the replay tests use), number
// by number.
TEST(ClassifyNumber, AgreesWithThePlainRulesForEveryNumber) {
    for (int n = 0; n < 1000; ++n) {
        EXPECT_EQ(static_cast<int>(Classify(n)), literal::Classify(n / 100, n / 10 % 10, n % 10))
            << n;
    }
}

TEST(NumberTypeLabel, LabelsAndFallback) {
    EXPECT_EQ(NumberTypeLabel(NumberType::Triple), "ゾロ目");
    EXPECT_EQ(NumberTypeLabel(NumberType::Consecutive), "連番");
    EXPECT_EQ(NumberTypeLabel(NumberType::DateLike), "日付型");
    EXPECT_EQ(NumberTypeLabel(NumberType::Pair), "AAB");
    EXPECT_EQ(NumberTypeLabel(NumberType::Other), "全部違う");
    // 7 matches no enumerator, so the label must fall back to the text for Other.
    EXPECT_EQ(NumberTypeLabel(static_cast<NumberType>(7)), "全部違う");
}

}  // namespace
}  // namespace tessimo
