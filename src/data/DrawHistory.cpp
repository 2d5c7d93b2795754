// SPDX-License-Identifier: MIT
#include "data/DrawHistory.h"

#include <algorithm>
#include <iterator>

#include "data/DrawCsvReader.h"

namespace tessimo {

// Brings draw records into one ascending order without repeated draw numbers and answers small
// questions about the result. Merging relies on that order: incoming records are sorted and
// thinned first, then walked side by side with the held ones, which are in order from earlier
// merges. Where both sides have a draw, the incoming record takes over after filling the prizes it
// lacks from the held one. Files are read into a history through the same merge.
std::vector<DrawRecord> SortUniqueByDrawNumber(std::vector<DrawRecord> records) {
    // What the reader gives is in order already: nothing to move.
    const auto notAfter = [](const DrawRecord& a, const DrawRecord& b) {
        return a.drawNumber >= b.drawNumber;
    };
    // The test is >=, so a repeated number counts as out of order too: 5, 5 goes on to the sort,
    // while 5, 6 returns here, as does an empty or single-record list.
    if (std::adjacent_find(records.begin(), records.end(), notAfter) == records.end()) {
        return records;
    }
    // A stable sort keeps file order within a draw number, so the last of a run is the one
    // that came last.
    std::stable_sort(records.begin(), records.end(), [](const DrawRecord& a, const DrawRecord& b) {
        return a.drawNumber < b.drawNumber;
    });
    std::vector<DrawRecord> unique;
    unique.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The end test comes first, so records[i + 1] is not read past the last record. From 7
        // (old), 7 (new), 8 this keeps the new 7 and 8.
        const bool lastOfRun =
            i + 1 == records.size() || records[i + 1].drawNumber != records[i].drawNumber;
        if (lastOfRun) {
            unique.push_back(std::move(records[i]));
        }
    }
    return unique;
}

void KeepMissingPrizes(DrawRecord& incoming, const DrawRecord& held) {
    if (incoming.digits != held.digits) {
        return;  // a corrected number: the old number's prizes are not this one's
    }
    // With 2 kinds given and 5 held, kinds 2, 3 and 4 are copied. The count is raised only
    // afterwards, because the loop starts from it.
    for (int kind = incoming.givenPrizes; kind < held.givenPrizes; ++kind) {
        incoming.prizes[static_cast<std::size_t>(kind)] =
            held.prizes[static_cast<std::size_t>(kind)];
    }
    incoming.givenPrizes = std::max(incoming.givenPrizes, held.givenPrizes);
}

void MergeDraws(DrawHistory& history, std::vector<DrawRecord> incoming) {
    if (incoming.empty()) {
        return;
    }
    std::vector<DrawRecord> sorted = SortUniqueByDrawNumber(std::move(incoming));
    if (history.records_.empty()) {
        history.records_ = std::move(sorted);
        return;
    }
    std::vector<DrawRecord>& held = history.records_;
    std::vector<DrawRecord> merged;
    merged.reserve(held.size() + sorted.size());
    auto h = held.begin();
    auto s = sorted.begin();
    while (h != held.end() && s != sorted.end()) {
        if (h->drawNumber < s->drawNumber) {
            // Records are moved out of the held list, which is replaced as a whole at the end.
            merged.push_back(std::move(*h++));
        } else {
            if (h->drawNumber == s->drawNumber) {
                KeepMissingPrizes(*s, *h);
                ++h;  // the incoming record wins, but for the prizes it lacks
            }
            merged.push_back(std::move(*s++));
        }
    }
    // At most one of the two lists still has records here, all numbered above those already
    // merged.
    std::move(h, held.end(), std::back_inserter(merged));
    std::move(s, sorted.end(), std::back_inserter(merged));
    held = std::move(merged);
}

DrawHistory ReadHistoryFile(const std::filesystem::path& path) {
    DrawHistory history;
    if (!path.empty()) {
        // The error and the skipped count are dropped, so an unreadable file and one without
        // usable rows both give an empty history.
        CsvReadResult read = ReadDrawCsv(path);
        MergeDraws(history, std::move(read.records));
    }
    return history;
}

DrawHistory WithStoredDraws(DrawHistory shipped, std::vector<DrawRecord> stored) {
    MergeDraws(shipped, std::move(stored));
    return shipped;
}

std::int32_t LatestDrawNumber(const DrawHistory& history) {
    return history.empty() ? 0 : history.last().drawNumber;
}

std::int32_t CountDrawsWithPayout(const DrawHistory& history) {
    std::int32_t count = 0;
    for (const DrawRecord& record : history) {
        if (record.prize(PrizeKind::Straight).payout > 0.0) {
            ++count;
        }
    }
    return count;
}

std::array<std::int32_t, 10> CountRecentDigits(const DrawHistory& history, int place) {
    std::array<std::int32_t, 10> counts{};
    if (place < 0 || place > 2) {
        return counts;
    }
    constexpr std::size_t kWindow = 100;
    // Counts records, not draw numbers: 250 records start at index 150. The comparison keeps the
    // unsigned subtraction from wrapping on short histories.
    const std::size_t start = history.size() > kWindow ? history.size() - kWindow : 0;
    for (std::size_t i = start; i < history.size(); ++i) {
        const std::int32_t digit = history[i].digits[static_cast<std::size_t>(place)];
        if (digit >= 0 && digit <= 9) {
            ++counts[static_cast<std::size_t>(digit)];
        }
    }
    return counts;
}

}  // namespace tessimo
