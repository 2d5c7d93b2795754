// SPDX-License-Identifier: MIT
#pragma once
// The loaded history: the two data files read into it.

#include <filesystem>

#include "data/DrawCsvReader.h"
#include "data/DrawHistory.h"
#include "storage/DataLocations.h"

namespace tessimo {

// The history of the two data files, the shipped history first; silently, a missing or
// unreadable file adding nothing.
DrawHistory LoadStartupHistory(const DataLocations& locations);

}  // namespace tessimo
