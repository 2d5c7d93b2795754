// SPDX-License-Identifier: MIT
#pragma once
// 答え合わせ: how the ranking the program would have shown before each newly imported draw did
// on it, walk-forward (learnt from the earlier draws only), and what buying its ten picks on
// each of those draws would have cost and returned.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/DrawHistory.h"
#include "predict/Prediction.h"

namespace tessimo {

// How many of the newest added draws are checked: each is a whole ranking to learn.
inline constexpr std::size_t kCheckedDrawsAtMost = 10;
inline constexpr std::int32_t kPicksBought = 10;  // the straight ranking's ten, 200 yen each

struct DrawCheck {
    std::int32_t drawNumber = 0;
    std::array<std::int32_t, 3> digits{};
    bool ranked = false;        // enough earlier draws to rank from
    std::int32_t rank = 0;      // among 1,000 under the options; 0 where they exclude its type
    std::string type;           // its number type's label, for an excluded one
    double straightPayout = 0;  // as stored; 0 when not published (yet)
    bool InPicks() const { return ranked && rank >= 1 && rank <= kPicksBought; }
};

struct RankingCheck {
    std::vector<DrawCheck> draws;  // ascending
    std::size_t addedCount = 0;    // the draws added, of which `draws` are the newest
    std::int32_t boughtDraws = 0;  // draws whose picks could be bought (ranked)
    std::int32_t hits = 0;
    double cost = 0;          // yen
    double returned = 0;      // yen
    bool returnKnown = true;  // false when a hit's prize is not published yet
};

// The newest `kCheckedDrawsAtMost` of `added` (draw numbers of `history`), each ranked from the
// draws of `history` before it under `options`.
RankingCheck CheckRankingOnDraws(const DrawHistory& history, const std::vector<std::int32_t>& added,
                                 const PredictionOptions& options);

// Where a checked draw stood, short, for a table cell: "3位 ★" (one of the ten picks),
// "417位", "除外" (its type excluded), "-" (too few earlier draws to rank).
std::string FormatCheckedRank(const DrawCheck& draw);
// "第7051回 409  予想 3位 / 1,000 ★10点に的中  配当 93,000円", a line a checked draw.
std::vector<std::string> FormatRankingCheckLines(const RankingCheck& check);
// "予想の 10 点を 10 回買うと: 購入 20,000円、払戻 93,000円 (的中 1回)"; empty when nothing
// was bought.
std::string FormatRankingCheckTotal(const RankingCheck& check);
// The import's closing sentence, on two lines: "答え合わせ: 予想の 10 点は新しい 10 回で的中 1
// 回、\n購入 20,000円に払戻 93,000円でした。"; empty when nothing was bought.
std::string FormatRankingCheckSentence(const RankingCheck& check);
// The heading of the whole: "答え合わせ (取り込んだ回を、その回の前までのデータで予想した順位)".
std::string FormatRankingCheckHeading(const RankingCheck& check, const PredictionOptions& options);

// The whole, for a terminal: the heading, a line a draw and the total, LF between lines.
std::string FormatRankingCheckReport(const RankingCheck& check, const PredictionOptions& options);

}  // namespace tessimo
