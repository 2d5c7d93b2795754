// SPDX-License-Identifier: MIT
#include "predict/StraightModel.h"

#include <algorithm>

#include "predict/PayoutModel.h"
#include "predict/StructuralPayoutModel.h"

namespace tessimo {

namespace {

template <typename Model>
std::unique_ptr<StraightPayoutModel> Make() {
    return std::make_unique<Model>();
}

const StraightModelEntry& EntryOf(StraightModel model) {
    const auto entry =
        std::find_if(kStraightModels.begin(), kStraightModels.end(),
                     [model](const StraightModelEntry& e) { return e.model == model; });
    return entry != kStraightModels.end() ? *entry : kStraightModels.front();
}

}  // namespace

const std::array<StraightModelEntry, 2> kStraightModels = {{
    {StraightModel::Standard, "standard", "標準モデル", Make<StandardPayoutModel>},
    {StraightModel::Structural, "structural", "構造モデル", Make<StructuralPayoutModel>},
}};

std::unique_ptr<StraightPayoutModel> MakeStraightPayoutModel(StraightModel model) {
    return EntryOf(model).make();
}

std::string_view StraightModelName(StraightModel model) {
    return EntryOf(model).name;
}

std::string_view StraightModelKey(StraightModel model) {
    return EntryOf(model).key;
}

std::optional<StraightModel> ParseStraightModelKey(std::string_view key) {
    for (const StraightModelEntry& entry : kStraightModels) {
        if (entry.key == key) {
            return entry.model;
        }
    }
    return std::nullopt;
}

}  // namespace tessimo
