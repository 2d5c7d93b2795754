// SPDX-License-Identifier: MIT
#pragma once
// The import from the web: fetch the winning-numbers CSV within the limits, then store it as
// a file import is stored.

#include <QUrl>
#include <filesystem>

#include "download/CsvTransfer.h"
#include "storage/WinningNumbersStore.h"

namespace tessimo {

ImportResult ImportFromUrl(const QUrl& url, const std::filesystem::path& target,
                           const TransferLimits& limits, const TransferHooks& hooks = {});

}  // namespace tessimo
