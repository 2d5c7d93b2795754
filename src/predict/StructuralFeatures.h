// SPDX-License-Identifier: MIT
#pragma once
// The fixed features the structural payout model learns on: of each number, each digit set
// and each ending, what makes it bought more or less (dates, pairs, runs, a leading 0, its
// digits by place, ...), and which numbers share a digit set. Every feature has a name; every
// entity's row gives the same names in the same order, which building the table checks.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/DrawRecord.h"

namespace tessimo::structural {

// Fixed features of a part's entities, row by row; most are zero, so each row also lists
// where its others are.
struct FeatureTable {
    std::vector<std::string> names;  // one a column, in the rows' order
    std::vector<double> values;
    std::vector<std::uint8_t> nonZero;    // feature indices, row after row
    std::vector<std::uint32_t> rowStart;  // where each row's indices begin, and one past the end

    // Features per entity.
    std::int32_t count() const { return static_cast<std::int32_t>(names.size()); }
    std::size_t rows() const { return rowStart.empty() ? 0 : rowStart.size() - 1; }
    std::span<const std::uint8_t> NonZero(std::size_t entity) const {
        return {nonZero.data() + rowStart[entity], rowStart[entity + 1] - rowStart[entity]};
    }
    const double* Row(std::size_t entity) const { return values.data() + entity * names.size(); }
};

// A feature's name: a text, and for one of a numbered family ("units digit" 0–9) its number.
struct FeatureName {
    std::string_view text;
    int index = -1;

    std::string Whole() const {
        return index < 0 ? std::string(text) : std::string(text) + " " + std::to_string(index);
    }
    friend bool operator==(const FeatureName&, const FeatureName&) = default;
};

// One entity's row of named features, as the table's builder takes it.
class FeatureRow {
  public:
    void Add(std::string_view name, double value) { Add(FeatureName{name}, value); }
    void AddFlag(std::string_view name, bool value) { Add(name, value ? 1.0 : 0.0); }
    // `count` features of one family, numbered 0 … count − 1.
    template <typename Value>
    void AddEach(std::string_view family, int count, Value value) {
        for (int i = 0; i < count; ++i) {
            Add(FeatureName{family, i}, value(i));
        }
    }

    const std::vector<FeatureName>& names() const { return names_; }
    const std::vector<double>& values() const { return values_; }

  private:
    void Add(FeatureName name, double value) {
        names_.push_back(name);
        values_.push_back(value);
    }

    std::vector<FeatureName> names_;
    std::vector<double> values_;
};

// The table of the rows in entity order. The first row names the columns; a later row of
// another width or names, or a table of other than `entities` rows, is a fault of this code:
// it stops the program (once, on first use) rather than let a model learn on shifted columns.
FeatureTable BuildFeatureTable(const std::vector<FeatureRow>& rows, std::size_t entities);

struct DigitSets {
    std::array<std::int32_t, kStraightNumberCount> setOf{};
    std::array<std::array<std::int32_t, 3>, kDigitSetCount> digits{};  // ascending
    std::array<std::vector<std::int32_t>, kDigitSetCount> numbers;     // the set's permutations
};

// The 220 digit sets: each number's, their digits and their permutations.
const DigitSets& Sets();
// The features of each number 000–999, apart from its digit set's and ending's.
const FeatureTable& NumberFeatures();
// The features of each digit set.
const FeatureTable& SetFeatures();
// The features of each ending 00–99.
const FeatureTable& EndingFeatures();

}  // namespace tessimo::structural
