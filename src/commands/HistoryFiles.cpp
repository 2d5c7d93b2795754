// SPDX-License-Identifier: MIT
#include "commands/HistoryFiles.h"

#include <QDir>

#include "commands/UserDialogs.h"
#include "data/ImportSummary.h"
#include "qtsupport/PathConversion.h"
#include "storage/ImportMessages.h"

namespace tessimo {

DrawHistory LoadStartupHistory(const DataLocations& locations) {
    DrawHistory history;
    for (const std::filesystem::path& file : {locations.historyFile, locations.downloadFile}) {
        std::error_code error;
        if (std::filesystem::exists(file, error)) {
            MergeReadFile(history, ReadDrawCsv(file), file, nullptr, nullptr);
        }
    }
    return history;
}

bool MergeReadFile(DrawHistory& history, CsvReadResult read, const std::filesystem::path& path,
                   QWidget* owner, UserDialogs* dialogs) {
    if (!read.ok) {
        if (dialogs != nullptr) {
            dialogs->Inform(owner, QStringLiteral("エラー"),
                            QString::fromStdString(LoadFailedText(
                                QDir::toNativeSeparators(ToQString(path)).toStdString())),
                            MessageIcon::Error);
        }
        return false;
    }
    const auto readCount = static_cast<std::int32_t>(read.records.size());
    MergeDraws(history, std::move(read.records));
    if (read.skipped > 0 && dialogs != nullptr) {
        dialogs->Inform(owner, QStringLiteral("確認"),
                        QString::fromStdString(SkippedRowsText(read.skipped, readCount)),
                        MessageIcon::Warning);
    }
    return true;
}

}  // namespace tessimo
