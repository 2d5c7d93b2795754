// SPDX-License-Identifier: MIT
#include "commands/HistoryFiles.h"

namespace tessimo {

// Merges the history file first and the download file second into one history; exists() gets an
// error code, so a path that cannot be checked is skipped, not thrown about.
DrawHistory LoadStartupHistory(const DataLocations& locations) {
    DrawHistory history;
    for (const std::filesystem::path& file : {locations.historyFile, locations.downloadFile}) {
        std::error_code error;
        if (std::filesystem::exists(file, error)) {
            if (CsvReadResult read = ReadDrawCsv(file); read.ok) {
                MergeDraws(history, std::move(read.records));
            }
        }
    }
    return history;
}

}  // namespace tessimo
