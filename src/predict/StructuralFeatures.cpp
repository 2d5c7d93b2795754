// SPDX-License-Identifier: MIT
#include "predict/StructuralFeatures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tessimo::structural {
namespace {

// Builds the fixed feature tables for numbers, digit sets and two-digit endings. Each builder
// fills one FeatureRow per entity, in entity order, and BuildFeatureTable checks that the rows
// agree and flattens them into dense values plus an index of the non-zero ones. The tables and the
// digit sets are function-local statics: made on first use, then shared by reference and not
// changed. NumberFeatures draws on Sets while it is being built, so Sets must not come to depend
// on it in turn.
bool IsDate(int month, int day) {
    // The leading 0 lets the month index the table directly, and the month range is tested before
    // the read. February has 29 days, so 229 counts as a date.
    static constexpr std::array<int, 13> kDays = {0,  31, 29, 31, 30, 31, 30,
                                                  31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 && day <= kDays[static_cast<std::size_t>(month)];
}

[[noreturn]] void TableFault(const char* what, std::size_t row) {
    std::fprintf(stderr, "structural feature table: %s (row %zu)\n", what, row);
    std::abort();
}

}  // namespace

FeatureTable BuildFeatureTable(const std::vector<FeatureRow>& rows, std::size_t entities) {
    // Also guards rows.front() below, which needs at least one row.
    if (rows.size() != entities || rows.empty()) {
        TableFault("not one row an entity", rows.size());
    }
    const std::vector<FeatureName>& names = rows.front().names();
    // Indices of non-zero features are kept in a byte.
    if (names.empty() || names.size() > 256) {
        TableFault("width outside 1 to 256", 0);
    }
    FeatureTable table;
    for (const FeatureName& name : names) {
        table.names.push_back(name.Whole());
    }
    // Each row's end is the next row's start, so the leading 0 gives one entry more than there are
    // rows: rows with 2 and 3 non-zero features give 0, 2, 5.
    table.rowStart.push_back(0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Compares texts, family numbers and order. Equal names also mean equal width, which keeps
        // the index within a byte and lets a row be found by multiplying its number by the width.
        if (rows[r].names() != names) {
            TableFault("a row's features differ from the first row's", r);
        }
        const std::vector<double>& values = rows[r].values();
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] != 0.0) {
                table.nonZero.push_back(static_cast<std::uint8_t>(i));
            }
        }
        table.values.insert(table.values.end(), values.begin(), values.end());
        table.rowStart.push_back(static_cast<std::uint32_t>(table.nonZero.size()));
    }
    return table;
}

const DigitSets& Sets() {
    static const DigitSets sets = [] {
        DigitSets built;
        std::size_t next = 0;
        // Starting b at a and c at b yields each ascending triple once, from 000 to 999 in order:
        // 10 · 11 · 12 / 6 = 220 sets, so next stays within the array.
        for (int a = 0; a < 10; ++a) {
            for (int b = a; b < 10; ++b) {
                for (int c = b; c < 10; ++c) {
                    built.digits[next++] = {a, b, c};
                }
            }
        }
        for (std::size_t n = 0; n < kStraightNumberCount; ++n) {
            const auto number = static_cast<std::int32_t>(n);
            std::array<std::int32_t, 3> d = {number / 100, (number / 10) % 10, number % 10};
            std::sort(d.begin(), d.end());
            // The search always succeeds, because the digits were sorted and every ascending
            // triple is listed: 727 becomes 2, 7, 7.
            const auto found = std::find(built.digits.begin(), built.digits.end(), d);
            const auto set = static_cast<std::int32_t>(found - built.digits.begin());
            built.setOf[n] = set;
            // Numbers arrive in ascending order, so each set's permutations do too: 2, 7, 7
            // receives 277, 727, 772.
            built.numbers[static_cast<std::size_t>(set)].push_back(number);
        }
        return built;
    }();
    return sets;
}

// What makes a number bought more or less, apart from its digit set and ending.
const FeatureTable& NumberFeatures() {
    static const FeatureTable table = [] {
        std::vector<FeatureRow> rows(kStraightNumberCount);
        for (std::size_t n = 0; n < kStraightNumberCount; ++n) {
            const auto number = static_cast<int>(n);
            const int h = number / 100;
            const int t = (number / 10) % 10;
            const int u = number % 10;
            const std::array<int, 3> d = {h, t, u};
            const int sum = h + t + u;
            const std::array<int, 3> sorted =
                Sets().digits[static_cast<std::size_t>(Sets().setOf[n])];
            FeatureRow& row = rows[n];
            row.Add("intercept", 1.0);
            row.AddFlag("triple (777)", h == t && t == u);
            // The second condition in each pair flag keeps triples out, so 777 sets only the
            // triple flag and a number sets at most one of these four.
            row.AddFlag("first two alike (772)", h == t && t != u);
            row.AddFlag("outer two alike (727)", h == u && h != t);
            row.AddFlag("last two alike (277)", t == u && h != t);
            row.AddFlag("rising run (345)", t == h + 1 && u == t + 1);
            row.AddFlag("falling run (543)", t == h - 1 && u == t - 1);
            // Works on the sorted digits, so 345 and 543 set this flag as well as their own run
            // flag, while 435 sets this one alone.
            row.AddFlag("a run in any order (435)",
                        sorted[1] == sorted[0] + 1 && sorted[2] == sorted[1] + 1);
            // Both splits are tried independently: 123 is 1/23 and 12/3 and sets both flags, 131
            // only the first, as there is no month 13. A leading 0 fails here as month 0, but 015
            // passes the next test as 1/5.
            row.AddFlag("month and day (m/dd: 131)", IsDate(h, 10 * t + u));
            row.AddFlag("month and day (mm/d: 123)", IsDate(10 * h + t, u));
            // These zero flags overlap: 000 sets all four, and 100 only the one for ending in 00.
            row.AddFlag("leading 0", h == 0);
            row.AddFlag("ends in 00", t == 0 && u == 0);
            row.AddFlag("0 at both ends", h == 0 && u == 0);
            row.AddFlag("starts with 00", h == 0 && t == 0);
            // The largest sum is 9 + 9 + 9 = 27, so the value runs from 0 to 1; 345 gives 12 / 27,
            // about 0.44, and about 0.20 squared.
            row.Add("digit sum / 27", sum / 27.0);
            row.Add("(digit sum / 27)²", (sum / 27.0) * (sum / 27.0));
            row.Add("spread / 9", (std::max({h, t, u}) - std::min({h, t, u})) / 9.0);
            // The ten counts of a number add up to 3: 727 gives 2 for digit 7 and 1 for digit 2.
            // The lambda may hold d by reference because AddEach calls it at once.
            row.AddEach("times the number holds digit", 10, [&d](int digit) {
                return static_cast<double>(std::count(d.begin(), d.end(), digit));
            });
            // One column per place and digit, exactly one set in each place, so 277 and 772 differ
            // here though their digit counts are the same.
            for (const auto& place : {std::pair{"hundreds digit", h}, std::pair{"tens digit", t},
                                      std::pair{"units digit", u}}) {
                const int digit = place.second;
                row.AddEach(place.first, 10,
                            [digit](int value) { return digit == value ? 1.0 : 0.0; });
            }
        }
        return BuildFeatureTable(rows, kStraightNumberCount);
    }();
    return table;
}

const FeatureTable& SetFeatures() {
    static const FeatureTable table = [] {
        std::vector<FeatureRow> rows(kDigitSetCount);
        for (std::size_t s = 0; s < kDigitSetCount; ++s) {
            const std::array<std::int32_t, 3>& d = Sets().digits[s];  // ascending
            FeatureRow& row = rows[s];
            row.Add("intercept", 1.0);
            // The digits ascend, so equal ends mean all three are equal; the next flag rules that
            // case out before looking for a pair.
            row.AddFlag("one digit thrice", d[0] == d[2]);
            row.AddFlag("one digit twice", d[0] != d[2] && (d[0] == d[1] || d[1] == d[2]));
            row.AddFlag("a run (345)", d[1] == d[0] + 1 && d[2] == d[1] + 1);
            row.Add("digit sum / 27", (d[0] + d[1] + d[2]) / 27.0);
            // Ascending order makes last minus first the spread, with no need for a maximum and
            // minimum.
            row.Add("spread / 9", (d[2] - d[0]) / 9.0);
            row.AddEach("times the set holds digit", 10, [&d](int digit) {
                return static_cast<double>(std::count(d.begin(), d.end(), digit));
            });
        }
        return BuildFeatureTable(rows, kDigitSetCount);
    }();
    return table;
}

const FeatureTable& EndingFeatures() {
    static const FeatureTable table = [] {
        std::vector<FeatureRow> rows(kMiniEndingCount);
        for (std::size_t e = 0; e < kMiniEndingCount; ++e) {
            const auto ending = static_cast<int>(e);
            // An ending below 10 has tens digit 0, so 7 is treated as 07.
            const int t = ending / 10;
            const int u = ending % 10;
            FeatureRow& row = rows[e];
            row.Add("intercept", 1.0);
            row.AddFlag("both digits alike (77)", t == u);
            // Digits do not wrap round: 89 and 98 are neighbours, 09 and 90 are not.
            row.AddFlag("neighbouring digits (34, 43)", u == t + 1 || u == t - 1);
            row.Add("digit sum / 18", (t + u) / 18.0);
            // Tests the ending as a whole number, so 00 and 32 fall outside and 01 and 31 inside.
            row.AddFlag("a day of the month (01–31)", ending >= 1 && ending <= 31);
            row.AddEach("tens digit", 10, [t](int digit) { return t == digit ? 1.0 : 0.0; });
            row.AddEach("units digit", 10, [u](int digit) { return u == digit ? 1.0 : 0.0; });
        }
        return BuildFeatureTable(rows, kMiniEndingCount);
    }();
    return table;
}

}  // namespace tessimo::structural
