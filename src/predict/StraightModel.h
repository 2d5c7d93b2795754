// SPDX-License-Identifier: MIT
#pragma once
// Which model estimates the straight payouts: the standard one (past payouts of each number,
// shrunk toward its type) or the structural one (the three parts of the winning units).

#include <optional>
#include <string_view>

namespace tessimo {

enum class StraightModel { Standard, Structural };

// "標準モデル" or "構造モデル".
inline std::string_view StraightModelName(StraightModel model) {
    return model == StraightModel::Structural ? "構造モデル" : "標準モデル";
}
// The word for settings files and command lines: "standard" or "structural".
inline std::string_view StraightModelKey(StraightModel model) {
    return model == StraightModel::Structural ? "structural" : "standard";
}
inline std::optional<StraightModel> ParseStraightModelKey(std::string_view key) {
    if (key == "standard") {
        return StraightModel::Standard;
    }
    if (key == "structural") {
        return StraightModel::Structural;
    }
    return std::nullopt;
}

}  // namespace tessimo
