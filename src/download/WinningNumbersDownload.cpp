// SPDX-License-Identifier: MIT
#include "download/WinningNumbersDownload.h"

namespace tessimo {
namespace {

// "asked", or "asked → where the redirects ended" where that is elsewhere.
std::string DownloadSource(const TransferResult& transfer) {
    // finalUrl is filled only for a Complete transfer; without it the address asked for stands
    // alone.
    if (transfer.finalUrl.empty() || transfer.finalUrl == transfer.url) {
        return transfer.url;
    }
    return transfer.url + " → " + transfer.finalUrl;
}

}  // namespace

// Maps the way a transfer ended onto an ImportStatus. Only Complete reaches ImportBytes, so the
// other endings do not touch the target.
ImportResult ImportDownloaded(const TransferResult& transfer, const std::filesystem::path& target) {
    ImportResult result;
    switch (transfer.status) {
        case TransferStatus::Complete: {
            ImportResult stored = ImportBytes(transfer.body.toStdString(), target);
            // The address is added for this status so that the message can show where the
            // unexpected content came from, including a redirect that ended elsewhere.
            if (stored.status == ImportStatus::NotWinningNumbers) {
                stored.sourceUrl = DownloadSource(transfer);
            } else if (stored.status == ImportStatus::FileCut) {
                // A transfer that ended early: a short length, no length and a closed
                // connection, a broken chunked reply.
                stored.status = ImportStatus::TransferFailed;
                stored.transferCause = "受信したデータの最後の行が途中で終わっています";
            }
            return stored;
        }
        case TransferStatus::Failed:
            result.status = ImportStatus::TransferFailed;
            result.transferCause = transfer.cause;
            break;
        case TransferStatus::TooLarge:
            result.status = ImportStatus::TooLarge;
            // The unit follows the status: bytes for TooLarge, seconds for TimedOut.
            result.limitPassed = transfer.limitPassed;
            break;
        case TransferStatus::TimedOut:
            result.status = ImportStatus::TimedOut;
            result.limitPassed = transfer.limitPassed;
            break;
        case TransferStatus::Cancelled:
            result.status = ImportStatus::Cancelled;
            break;
    }
    return result;
}

// FetchCsv returns only after the transfer has finished, and its temporary result lives until
// ImportDownloaded returns, so passing it by reference holds. A cancelled or failed fetch comes
// back as an ImportResult like any other.
ImportResult ImportFromUrl(QNetworkAccessManager& network, const QUrl& url,
                           const std::filesystem::path& target, const TransferLimits& limits,
                           const TransferHooks& hooks) {
    return ImportDownloaded(FetchCsv(network, url, limits, hooks), target);
}

}  // namespace tessimo
