// SPDX-License-Identifier: MIT
#pragma once
// Texts of the latest winning numbers view: the note and the cells of the newest draws.

#include <array>
#include <string>
#include <vector>

#include "data/DrawHistory.h"

namespace tessimo {

inline constexpr std::size_t kLatestDrawCount = 10;

// Copies of the newest draws, newest first (at most `count`).
std::vector<DrawRecord> NewestDraws(const DrawHistory& history,
                                    std::size_t count = kLatestDrawCount);
// The one-line note above the list; `newest` is newest first and may be empty.
std::string FormatLatestNote(const std::vector<DrawRecord>& newest);
// The eight cells of a list row: 回別, 抽せん日, 番号 and the five prize categories.
std::array<std::string, 8> LatestRowCells(const DrawRecord& draw);

}  // namespace tessimo
