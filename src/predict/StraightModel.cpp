// SPDX-License-Identifier: MIT
#include "predict/StraightModel.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/TextFormat.h"
#include "predict/PayoutModel.h"
#include "predict/StructuralPayoutModel.h"

namespace tessimo {

namespace {

// Keeps the straight payout models in one list and answers every lookup from it. At compile time
// Entries pairs each line of kListed with a StraightModel made from its position, giving kEntries,
// which the public functions read by index or search by key. Make turns a model class into a plain
// function, so the constant table can hold a way to create a model without holding one.
template <typename Model>
std::unique_ptr<StraightPayoutModel> Make() {
    return std::make_unique<Model>();
}

// The models, in their order; a model's place is its StraightModel.
struct ListedModel {
    std::string_view key;
    std::string_view name;
    std::string_view summary;
    std::unique_ptr<StraightPayoutModel> (*make)();
};
constexpr auto kListed = std::to_array<ListedModel>({
    {"standard", "標準モデル", "past payouts of each number", Make<StandardPayoutModel>},
    {"structural", "構造モデル", "who buys the number, its digit set and its ending",
     Make<StructuralPayoutModel>},
});

constexpr std::array<StraightModelEntry, kListed.size()> Entries() {
    std::array<StraightModelEntry, kListed.size()> entries{};
    for (std::size_t i = 0; i < kListed.size(); ++i) {
        // The position i becomes the model's identity, so moving a line in kListed changes which
        // model an index means.
        entries[i] = {StraightModel(i), kListed[i].key, kListed[i].name, kListed[i].summary,
                      kListed[i].make};
    }
    return entries;
}
constexpr std::array<StraightModelEntry, kListed.size()> kEntries = Entries();
// Ties the two named constants to their positions; reordering the list without changing them stops
// the build.
static_assert(kEntries[StraightModel::Standard.index()].key == "standard" &&
              kEntries[StraightModel::Structural.index()].key == "structural");

// An index past the list falls back to the first entry, so the name, key and factory all agree on
// the default: with two models, index 5 acts as index 0.
const StraightModelEntry& EntryOf(StraightModel model) {
    return model.index() < kEntries.size() ? kEntries[model.index()] : kEntries.front();
}

}  // namespace

// constinit guarantees initialisation before any code runs, so static initialisers in other files
// can read the list.
constinit const std::span<const StraightModelEntry> kStraightModels = kEntries;

std::string StraightModelKeyList() {
    return JoinKeysAsAlternatives(kEntries);
}

std::unique_ptr<StraightPayoutModel> MakeStraightPayoutModel(StraightModel model) {
    return EntryOf(model).make();
}

std::string_view StraightModelName(StraightModel model) {
    return EntryOf(model).name;
}

std::string_view StraightModelKey(StraightModel model) {
    return EntryOf(model).key;
}

// Matches the whole key exactly, case included, so "Standard" gives nullopt; choosing a fallback
// is left to the caller.
std::optional<StraightModel> ParseStraightModelKey(std::string_view key) {
    for (const StraightModelEntry& entry : kStraightModels) {
        if (entry.key == key) {
            return entry.model;
        }
    }
    return std::nullopt;
}

}  // namespace tessimo
