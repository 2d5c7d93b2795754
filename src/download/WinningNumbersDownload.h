// SPDX-License-Identifier: MIT
#pragma once
// The import from the web: fetch the winning-numbers CSV within the limits, then store it as
// a file import is stored.

#include <QUrl>
#include <filesystem>

#include "download/CsvTransfer.h"
#include "storage/WinningNumbersStore.h"

namespace tessimo {

// What a finished transfer makes of the download file at `target`: stored when it is a whole
// winning-numbers CSV, else the failure, the file left as it was.
ImportResult ImportDownloaded(const TransferResult& transfer, const std::filesystem::path& target);

// The transfer and the store in one, for a program without windows: waits for the transfer in
// an event loop of its own.
ImportResult ImportFromUrl(QNetworkAccessManager& network, const QUrl& url,
                           const std::filesystem::path& target, const TransferLimits& limits,
                           const TransferHooks& hooks = {});

}  // namespace tessimo
