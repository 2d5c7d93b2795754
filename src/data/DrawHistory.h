// SPDX-License-Identifier: MIT
#pragma once
// The ordered history of draws: strictly ascending draw numbers, gaps allowed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "data/DrawRecord.h"

namespace tessimo {

class DrawHistory {
  public:
    DrawHistory() = default;

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    const DrawRecord& first() const { return records_.front(); }
    const DrawRecord& last() const { return records_.back(); }
    const DrawRecord& at(std::size_t position) const { return records_.at(position); }
    const DrawRecord& operator[](std::size_t position) const { return records_[position]; }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }
    const std::vector<DrawRecord>& records() const { return records_; }

    void clear() { records_.clear(); }

    // Merges incoming records in any order; an incoming record replaces a held one with the
    // same draw number (keeping the held prizes its row had no columns for), and among incoming
    // duplicates the last one wins.
    friend void MergeDraws(DrawHistory& history, std::vector<DrawRecord> incoming);

  private:
    std::vector<DrawRecord> records_;
};

void MergeDraws(DrawHistory& history, std::vector<DrawRecord> incoming);
// The draws of one data file; empty when it is missing or gives none.
DrawHistory ReadHistoryFile(const std::filesystem::path& path);
// The history the two data files make: `shipped`, with the stored file's draws merged in.
DrawHistory WithStoredDraws(DrawHistory shipped, std::vector<DrawRecord> stored);
// Gives `incoming` the prizes of `held` (the same draw) that its row had no columns for, when
// both name the same winning number; a corrected number's prizes stay unknown.
void KeepMissingPrizes(DrawRecord& incoming, const DrawRecord& held);

// Draw number of the latest record, 0 when empty.
std::int32_t LatestDrawNumber(const DrawHistory& history);
// Records whose Straight payout is above zero.
std::int32_t CountDrawsWithPayout(const DrawHistory& history);
// How often each digit stands in a place (0 hundreds, 1 tens, 2 units) in the last 100 draws.
std::array<std::int32_t, 10> CountRecentDigits(const DrawHistory& history, int place);

// Sorts records by draw number, keeping the last of each draw number.
std::vector<DrawRecord> SortUniqueByDrawNumber(std::vector<DrawRecord> records);

}  // namespace tessimo
