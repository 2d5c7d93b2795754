#pragma once
// Downloads the winning-numbers CSV so that a failed or wrong download can never cost the data
// already there: the body goes to a temporary file beside the target, and only a complete
// download that the CSV reader accepts replaces the target, in one atomic step.

#include <QString>
#include <QUrl>
#include <chrono>

#include "data/DrawCsvReader.h"

namespace tessimo {

enum class DownloadOutcome {
    Replaced,           // the target now holds the new file
    TransferFailed,     // no connection, an HTTP error, a stall, or nothing could be written
    NotWinningNumbers,  // a complete download that is no winning-numbers CSV
};

inline constexpr std::chrono::milliseconds kDownloadStallTimeout{30000};

struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::TransferFailed;
    CsvReadResult read;  // what the reader made of the file, when it was Replaced
};

// Runs the transfer to its end; the calling thread keeps handling events meanwhile except user
// input, so windows keep painting.
DownloadResult DownloadWinningNumbers(
    const QUrl& url, const QString& targetPath,
    std::chrono::milliseconds stallTimeout = kDownloadStallTimeout);

}  // namespace tessimo
