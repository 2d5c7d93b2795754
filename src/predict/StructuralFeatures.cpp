// SPDX-License-Identifier: MIT
#include "predict/StructuralFeatures.h"

#include <algorithm>

namespace tessimo::structural {
namespace {

bool IsDate(int month, int day) {
    static constexpr std::array<int, 13> kDays = {0,  31, 29, 31, 30, 31, 30,
                                                  31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 && day <= kDays[static_cast<std::size_t>(month)];
}

double Flag(bool value) {
    return value ? 1.0 : 0.0;
}

}  // namespace

const DigitSets& Sets() {
    static const DigitSets sets = [] {
        DigitSets built;
        std::int32_t next = 0;
        for (int a = 0; a < 10; ++a) {
            for (int b = a; b < 10; ++b) {
                for (int c = b; c < 10; ++c) {
                    built.digits[static_cast<std::size_t>(next++)] = {a, b, c};
                }
            }
        }
        for (int n = 0; n < 1000; ++n) {
            std::array<std::int32_t, 3> d = {n / 100, (n / 10) % 10, n % 10};
            std::sort(d.begin(), d.end());
            const auto found = std::find(built.digits.begin(), built.digits.end(), d);
            const auto set = static_cast<std::int32_t>(found - built.digits.begin());
            built.setOf[static_cast<std::size_t>(n)] = set;
            built.numbers[static_cast<std::size_t>(set)].push_back(n);
        }
        return built;
    }();
    return sets;
}

// What makes a number bought more or less, apart from its digit set and ending.
const FeatureTable& NumberFeatures() {
    static const FeatureTable table = [] {
        FeatureTable built;
        built.count = 57;
        for (int n = 0; n < 1000; ++n) {
            const int h = n / 100;
            const int t = (n / 10) % 10;
            const int u = n % 10;
            const std::array<int, 3> d = {h, t, u};
            const int sum = h + t + u;
            const int spread = std::max({h, t, u}) - std::min({h, t, u});
            const std::array<int, 3> sorted = Sets().digits[Sets().setOf[n]];
            std::vector<double> row = {
                1.0,
                Flag(h == t && t == u),
                Flag(h == t && t != u),
                Flag(h == u && h != t),
                Flag(t == u && h != t),
                Flag(t == h + 1 && u == t + 1),
                Flag(t == h - 1 && u == t - 1),
                Flag(sorted[1] == sorted[0] + 1 && sorted[2] == sorted[1] + 1),
                Flag(IsDate(h, 10 * t + u)),
                Flag(IsDate(10 * h + t, u)),
                Flag(h == 0),
                Flag(t == 0 && u == 0),
                Flag(h == 0 && u == 0),
                Flag(h == 0 && t == 0),
                sum / 27.0,
                (sum / 27.0) * (sum / 27.0),
                spread / 9.0,
            };
            for (int digit = 0; digit < 10; ++digit) {
                row.push_back(static_cast<double>(std::count(d.begin(), d.end(), digit)));
            }
            for (int place = 0; place < 3; ++place) {
                for (int digit = 0; digit < 10; ++digit) {
                    row.push_back(Flag(d[static_cast<std::size_t>(place)] == digit));
                }
            }
            built.values.insert(built.values.end(), row.begin(), row.end());
        }
        built.IndexNonZero();
        return built;
    }();
    return table;
}

const FeatureTable& SetFeatures() {
    static const FeatureTable table = [] {
        FeatureTable built;
        built.count = 16;
        for (const std::array<std::int32_t, 3>& d : Sets().digits) {
            std::vector<double> row = {
                1.0,
                Flag(d[0] == d[2]),
                Flag(d[0] != d[2] && (d[0] == d[1] || d[1] == d[2])),
                Flag(d[1] == d[0] + 1 && d[2] == d[1] + 1),
                (d[0] + d[1] + d[2]) / 27.0,
                (d[2] - d[0]) / 9.0,
            };
            for (int digit = 0; digit < 10; ++digit) {
                row.push_back(static_cast<double>(std::count(d.begin(), d.end(), digit)));
            }
            built.values.insert(built.values.end(), row.begin(), row.end());
        }
        built.IndexNonZero();
        return built;
    }();
    return table;
}

const FeatureTable& EndingFeatures() {
    static const FeatureTable table = [] {
        FeatureTable built;
        built.count = 25;
        for (int e = 0; e < 100; ++e) {
            const int t = e / 10;
            const int u = e % 10;
            std::vector<double> row = {
                1.0,
                Flag(t == u),
                Flag(u == t + 1 || u == t - 1),
                (t + u) / 18.0,
                Flag(e >= 1 && e <= 31),
            };
            for (int digit = 0; digit < 10; ++digit) {
                row.push_back(Flag(t == digit));
            }
            for (int digit = 0; digit < 10; ++digit) {
                row.push_back(Flag(u == digit));
            }
            built.values.insert(built.values.end(), row.begin(), row.end());
        }
        built.IndexNonZero();
        return built;
    }();
    return table;
}

}  // namespace tessimo::structural
