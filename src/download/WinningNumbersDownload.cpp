// SPDX-License-Identifier: MIT
#include "download/WinningNumbersDownload.h"

namespace tessimo {

ImportResult ImportDownloaded(const TransferResult& transfer, const std::filesystem::path& target) {
    ImportResult result;
    switch (transfer.status) {
        case TransferStatus::Complete: {
            const std::optional<std::string> body =
                ImportText(transfer.body.toStdString(), result.transferCause);
            if (!body) {
                result.status = ImportStatus::NotWinningNumbers;
                return result;
            }
            // A transfer that ended early (a short length, no length and a closed connection, a
            // broken chunked reply) leaves its last row cut; that row would overwrite a good
            // stored one.
            if (EndsInCutLine(*body)) {
                result.status = ImportStatus::TransferFailed;
                result.transferCause = "受信したデータの最後の行が途中で終わっています";
                return result;
            }
            return StoreWinningNumbers(*body, target);
        }
        case TransferStatus::Failed:
            result.status = ImportStatus::TransferFailed;
            result.transferCause = transfer.cause;
            break;
        case TransferStatus::TooLarge:
            result.status = ImportStatus::TooLarge;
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

ImportResult ImportFromUrl(QNetworkAccessManager& network, const QUrl& url,
                           const std::filesystem::path& target, const TransferLimits& limits,
                           const TransferHooks& hooks) {
    return ImportDownloaded(FetchCsv(network, url, limits, hooks), target);
}

}  // namespace tessimo
