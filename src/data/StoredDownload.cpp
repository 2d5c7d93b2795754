#include "data/StoredDownload.h"

#include <algorithm>

#include "data/DrawHistory.h"

namespace tessimo {

StoredDownload PlanStoredDownload(std::vector<DrawRecord> stored,
                                  const std::vector<DrawRecord>& downloaded) {
    const auto byDrawNumber = [](const DrawRecord& a, const DrawRecord& b) {
        return a.drawNumber < b.drawNumber;
    };
    StoredDownload plan;
    if (std::includes(downloaded.begin(), downloaded.end(), stored.begin(), stored.end(),
                      byDrawNumber)) {
        return plan;
    }
    plan.downloadAsIs = false;
    DrawHistory history;
    MergeDraws(history, std::move(stored));
    MergeDraws(history, downloaded);
    plan.merged = history.records();
    return plan;
}

}  // namespace tessimo
