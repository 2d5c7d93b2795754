// SPDX-License-Identifier: MIT
#pragma once
// The rule that keeps an import from losing draws: the download file afterwards holds every
// draw it held before plus the new download's, the download winning for the same draw number.

#include <vector>

#include "data/DrawRecord.h"

namespace tessimo {

struct StoredDownload {
    // The download holds every draw the file held, with every prize column the file had: the
    // file becomes the download, byte for byte.
    bool downloadAsIs = true;
    // Otherwise the draws to write: the stored ones merged with the download's.
    std::vector<DrawRecord> merged;
};

// `stored` and `downloaded` are as the reader gives them: ascending, one per draw number.
StoredDownload PlanStoredDownload(std::vector<DrawRecord> stored,
                                  const std::vector<DrawRecord>& downloaded);

}  // namespace tessimo
