// SPDX-License-Identifier: MIT
#pragma once
// Texts of the latest winning numbers view: the note and the cells of the newest draws.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/DrawHistory.h"

namespace tessimo {

inline constexpr std::size_t kLatestDrawCount = 10;

// Copies of the newest draws, newest first (at most `count`).
std::vector<DrawRecord> NewestDraws(const DrawHistory& history,
                                    std::size_t count = kLatestDrawCount);
// The one-line note above the list; `newest` is newest first and may be empty.
std::string FormatLatestNote(const std::vector<DrawRecord>& newest);
// A draw with no prize of any kind known: the file was taken before the prizes were published
// (a real draw always has winners of the mini), so "該当なし" (nobody won) would be untrue.
bool PrizesNotPublished(const DrawRecord& draw);
inline constexpr std::string_view kPrizesNotPublishedText = "配当未発表";
// A prize as the latest results show it: "90,000円 (123口)", "該当なし", or 配当未発表 for a
// draw whose prizes are not known.
std::string FormatLatestPrize(const DrawRecord& draw, PrizeKind kind);

// The eight cells of a list row: 回別, 抽せん日, 番号 and the five prize categories.
std::array<std::string, 8> LatestRowCells(const DrawRecord& draw);

}  // namespace tessimo
