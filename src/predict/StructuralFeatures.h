// SPDX-License-Identifier: MIT
#pragma once
// The fixed features the structural payout model learns on: of each number, each digit set
// and each ending, what makes it bought more or less (dates, pairs, runs, a leading 0, its
// digits by place, ...), and which numbers share a digit set.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tessimo::structural {

// Fixed features of a part's entities, row by row; most are zero, so each row also lists
// where its others are.
struct FeatureTable {
    std::int32_t count = 0;  // features per entity
    std::vector<double> values;
    std::vector<std::uint8_t> nonZero;    // feature indices, row after row
    std::vector<std::uint32_t> rowStart;  // where each row's indices begin, and one past the end

    std::span<const std::uint8_t> NonZero(std::size_t entity) const {
        return {nonZero.data() + rowStart[entity], rowStart[entity + 1] - rowStart[entity]};
    }
    const double* Row(std::size_t entity) const {
        return values.data() + entity * static_cast<std::size_t>(count);
    }
    void IndexNonZero() {
        const auto width = static_cast<std::size_t>(count);
        rowStart.push_back(0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] != 0.0) {
                nonZero.push_back(static_cast<std::uint8_t>(i % width));
            }
            if ((i + 1) % width == 0) {
                rowStart.push_back(static_cast<std::uint32_t>(nonZero.size()));
            }
        }
    }
};

struct DigitSets {
    std::array<std::int32_t, 1000> setOf{};
    std::array<std::array<std::int32_t, 3>, 220> digits{};  // ascending
    std::array<std::vector<std::int32_t>, 220> numbers;     // the set's permutations
};

// The 220 digit sets: each number's, their digits and their permutations.
const DigitSets& Sets();
// 57 features of each number 0–999.
const FeatureTable& NumberFeatures();
// 16 features of each digit set.
const FeatureTable& SetFeatures();
// 25 features of each ending 00–99.
const FeatureTable& EndingFeatures();

}  // namespace tessimo::structural
