// SPDX-License-Identifier: MIT
#pragma once
// What each row of 予想結果 says, for the painting, a screen reader and the copy alike.

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "views/PredictionPainting.h"

namespace tessimo {

// What a row says beside its balls: the expected payout and, in grey, what the row was ranked
// by.
struct RowText {
    QString amount;  // "124,628円"
    QString label;   // may be empty
    QString range;   // "範囲 72,461〜140,948円"; empty where unknown
    QString weight;  // "×1.06" beside the payout, where the recent draws weighed in (ベイズ)
    QString chance;  // a box or set ticket's "3/1,000", beside the payout
};

// Row `row` of the wide column (straight numbers, or the box or set tickets shown).
RowText StraightRowText(const PredictionView& view, std::size_t row);
// Its digits.
std::vector<int> StraightRowDigits(const PredictionView& view, std::size_t row);
RowText MiniRowText(const PredictionView& view, std::size_t row);
// "第 7055 回  期待配当順の候補  ストレート 10 口 / ミニ 5 口" for the bet shown.
std::string ShownHeading(const PredictionView& view);

}  // namespace tessimo
