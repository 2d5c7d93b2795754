// SPDX-License-Identifier: MIT
#include "data/StoredDownload.h"

#include <algorithm>

#include "data/DrawHistory.h"

namespace tessimo {
namespace {

// True when no downloaded row lacks prize columns its stored draw has; both sorted by draw.
bool HasEveryStoredPrize(const std::vector<DrawRecord>& stored,
                         const std::vector<DrawRecord>& downloaded) {
    // The cursor moves only forward, so one pass is enough, but only while both lists ascend by
    // draw number.
    auto d = downloaded.begin();
    for (const DrawRecord& record : stored) {
        while (d != downloaded.end() && d->drawNumber < record.drawNumber) {
            ++d;
        }
        if (d != downloaded.end() && d->drawNumber == record.drawNumber &&
            d->givenPrizes < record.givenPrizes) {
            return false;
        }
    }
    return true;
}

}  // namespace

StoredDownload PlanStoredDownload(std::vector<DrawRecord> stored,
                                  const std::vector<DrawRecord>& downloaded) {
    const auto byDrawNumber = [](const DrawRecord& a, const DrawRecord& b) {
        return a.drawNumber < b.drawNumber;
    };
    StoredDownload plan;
    // Both ranges must be sorted by this same order. Only draw numbers are compared, so differing
    // digits do not force a merge. Stored 1, 2, 3 against downloaded 2, 3, 4 lacks draw 1 and goes
    // on to the merge; an empty stored list takes the download as it is.
    if (std::includes(downloaded.begin(), downloaded.end(), stored.begin(), stored.end(),
                      byDrawNumber) &&
        HasEveryStoredPrize(stored, downloaded)) {
        return plan;
    }
    plan.downloadAsIs = false;
    DrawHistory history;
    MergeDraws(history, std::move(stored));
    // Merged second, so that the download's record wins where both have the draw.
    MergeDraws(history, downloaded);
    plan.merged = history.records();
    return plan;
}

}  // namespace tessimo
