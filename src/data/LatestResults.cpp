// SPDX-License-Identifier: MIT
#include "data/LatestResults.h"

#include "common/TextFormat.h"

namespace tessimo {

// Turns the newest end of a draw history into display text. NewestDraws supplies a newest-first
// list, FormatLatestNote takes the front of it as the latest draw, and LatestRowCells lays one
// draw out as a row, sending each prize through FormatLatestPrize so that unpublished prizes read
// the same in each prize cell.
std::vector<DrawRecord> NewestDraws(const DrawHistory& history, std::size_t count) {
    std::vector<DrawRecord> newest;
    // Counts down from size() and reads i - 1, so the unsigned index cannot wrap and an empty
    // history gives an empty list.
    for (std::size_t i = history.size(); i > 0 && newest.size() < count; --i) {
        newest.push_back(history[i - 1]);
    }
    return newest;
}

std::string FormatLatestNote(const std::vector<DrawRecord>& newest) {
    if (newest.empty()) {
        return "当せんデータがありません。「データ取り込み」で取得してください。";
    }
    const DrawRecord& draw = newest.front();
    return "取り込み済みデータの最新回を表示しています(第" + std::to_string(draw.drawNumber) +
           "回 " + FormatDrawDate(draw.drawDate) +
           " まで)。新しい回は「データ取り込み」で取得できます。";
}

bool PrizesNotPublished(const DrawRecord& draw) {
    for (const PrizeResult& prize : draw.prizes) {
        if (prize.payout > 0.0) {
            return false;
        }
    }
    return true;
}

std::string FormatLatestPrize(const DrawRecord& draw, PrizeKind kind) {
    if (PrizesNotPublished(draw)) {
        return std::string(kPrizesNotPublishedText);
    }
    const PrizeResult& prize = draw.prize(kind);
    return FormatPayoutWithWinners(prize.payout, prize.winners);
}

std::array<std::string, 8> LatestRowCells(const DrawRecord& draw) {
    std::array<std::string, 8> cells;
    cells[0] = "第" + std::to_string(draw.drawNumber) + "回";
    cells[1] = FormatDrawDate(draw.drawDate);
    cells[2] = std::to_string(draw.digits[0]) + std::to_string(draw.digits[1]) +
               std::to_string(draw.digits[2]);
    for (std::size_t kind = 0; kind < kPrizeKindCount; ++kind) {
        // Kinds 0 to 4 land in cells 3 to 7, which fills the array exactly.
        cells[3 + kind] = FormatLatestPrize(draw, static_cast<PrizeKind>(kind));
    }
    return cells;
}

}  // namespace tessimo
