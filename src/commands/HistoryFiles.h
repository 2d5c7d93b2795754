// SPDX-License-Identifier: MIT
#pragma once
// The loaded history: the two data files read into it, and what a read adds to it.

#include <filesystem>

#include "data/DrawCsvReader.h"
#include "data/DrawHistory.h"
#include "storage/DataLocations.h"

class QWidget;

namespace tessimo {

class UserDialogs;

// The history of the two data files, the shipped history first; silently, a missing or
// unreadable file adding nothing.
DrawHistory LoadStartupHistory(const DataLocations& locations);

// Merges what the reader made of the file at `path` into `history`. With `dialogs`, tells the
// user of skipped rows and of a file that gave nothing. False when it gave nothing.
bool MergeReadFile(DrawHistory& history, CsvReadResult read, const std::filesystem::path& path,
                   QWidget* owner, UserDialogs* dialogs);

}  // namespace tessimo
