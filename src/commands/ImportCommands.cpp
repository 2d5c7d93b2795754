#include "commands/ImportCommands.h"

#include <QDir>
#include <QProgressDialog>
#include <QUrl>
#include <algorithm>

#include "commands/HistoryFiles.h"
#include "commands/UserDialogs.h"
#include "commands/WaitCursor.h"
#include "common/TextFormat.h"
#include "data/ImportSummary.h"
#include "download/PathConversion.h"
#include "download/WinningNumbersDownload.h"

namespace tessimo {
namespace {

const QString kImportTitle = QStringLiteral("データ取り込み");
const QString kUndoTitle = QStringLiteral("直前の取り込みを元に戻す");

// "受信済み 123 KB / 750 KB", the total only when the server announced it.
QString DownloadProgressText(std::int64_t received, std::int64_t total) {
    const auto kilobytes = [](std::int64_t bytes) -> QString {
        const std::int64_t rounded = (bytes + 1023) / 1024;  // whole KB, a started one counts
        return QString::fromStdString(FormatGrouped(static_cast<double>(rounded))) +
               QStringLiteral(" KB");
    };
    QString text =
        QStringLiteral("公式サイトから当せんデータをダウンロードしています。\n受信済み ") +
        kilobytes(received);
    if (total > 0) {
        text += QStringLiteral(" / ") + kilobytes(total);
    }
    return text;
}

std::string NativePath(const std::filesystem::path& path) {
    return path.empty() ? std::string() : QDir::toNativeSeparators(ToQString(path)).toStdString();
}

}  // namespace

std::optional<ImportResult> DownloadWinningNumbers(const SettingsFile& settings,
                                                   const ImportTarget& target, QWidget* owner,
                                                   UserDialogs& dialogs) {
    if (!dialogs.Ask(
            owner, kImportTitle,
            QStringLiteral("公式サイトから最新の当せんデータを取り込みます。\nよろしいですか?"))) {
        return std::nullopt;
    }
    const QUrl url(QString::fromStdString(settings.CsvDownloadUrl()));
    // The transfer keeps the windows alive: a modal progress window with キャンセル.
    QProgressDialog progress(owner);
    progress.setObjectName(QStringLiteral("importProgress"));
    progress.setWindowTitle(kImportTitle);
    progress.setLabelText(DownloadProgressText(0, -1));
    progress.setCancelButtonText(QStringLiteral("キャンセル"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setRange(0, 0);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.show();
    const WaitCursor busy(Qt::BusyCursor);
    TransferHooks hooks;
    hooks.progress = [&progress](std::int64_t received, std::int64_t total) {
        progress.setLabelText(DownloadProgressText(received, total));
        if (total > 0) {
            // Per mille, so sizes beyond an int still move the bar.
            progress.setRange(0, 1000);
            progress.setValue(
                static_cast<int>(std::min<std::int64_t>(received, total) * 1000 / total));
        }
    };
    hooks.cancelRequested = [&progress] { return progress.wasCanceled(); };
    return ImportFromUrl(url, target.downloadFile, target.limits, hooks);
}

std::filesystem::path ChooseCsvFileToImport(QWidget* owner, UserDialogs& dialogs) {
    return dialogs.ChooseFileToOpen(
        owner, QStringLiteral("CSVファイルから取り込み"),
        QStringLiteral("CSV ファイル (*.csv *.CSV);;すべてのファイル (*)"));
}

ImportResult ImportWinningNumbersFile(const std::filesystem::path& source,
                                      const ImportTarget& target) {
    const WaitCursor busy;
    return ImportFromFile(source, target.downloadFile, target.limits.maxBytes);
}

std::optional<std::string> AcceptImport(ImportResult result, const ImportTarget& target,
                                        const std::filesystem::path& source, DrawHistory& history,
                                        QWidget* owner, UserDialogs& dialogs) {
    const WaitCursor busy;
    // A download that is no winning-numbers CSV gets the load failure under its own title, as
    // a load does.
    if (result.status != ImportStatus::Imported) {
        const bool notCsv = result.status == ImportStatus::NotWinningNumbers;
        dialogs.Inform(
            owner, notCsv ? QStringLiteral("エラー") : kImportTitle,
            QString::fromStdString(ImportFailureText(result, NativePath(target.downloadFile),
                                                     target.limits, NativePath(source))),
            result.status == ImportStatus::Cancelled ? MessageIcon::Information
                                                     : MessageIcon::Error,
            QString::fromStdString(result.transferCause));
        return std::nullopt;
    }
    std::string changes = DescribeImportChanges(history, result.read.records, result.read.skipped);
    // The file was read once to check it; that reading is the load. Skipped rows are told in
    // the closing message.
    MergeReadFile(history, std::move(result.read), target.downloadFile, owner, nullptr);
    return changes;
}

bool AnnounceImport(std::int32_t latestBefore, const DrawHistory& history,
                    const std::string& changes, QWidget* owner, UserDialogs& dialogs) {
    const ImportClosing closing = DescribeImport(latestBefore, history);
    QString text = QString::fromStdString(closing.text);
    if (!changes.empty()) {
        text += QLatin1Char('\n') + QString::fromStdString(changes);
    }
    if (closing.newDraws) {
        text += QStringLiteral("\n続けて最新当せん番号を表示します。");
    }
    dialogs.Inform(owner, kImportTitle, text, MessageIcon::Information);
    return closing.newDraws;
}

bool UndoLastImportCommand(const ImportTarget& target, QWidget* owner, UserDialogs& dialogs) {
    if (!dialogs.Ask(owner, kUndoTitle,
                     QStringLiteral("直前のデータ取り込みで変わる前の当せんデータに戻します。\n"
                                    "よろしいですか?"))) {
        return false;
    }
    UndoResult undo;
    {
        const WaitCursor busy;
        undo = UndoLastImport(target.downloadFile);
    }
    switch (undo.status) {
        case UndoStatus::Restored:
            return true;
        case UndoStatus::NothingToUndo:
            dialogs.Inform(owner, kUndoTitle, QString::fromStdString(NothingToUndoText()),
                           MessageIcon::Information);
            break;
        case UndoStatus::Busy:
            dialogs.Inform(owner, kUndoTitle, QString::fromStdString(ImportBusyText()),
                           MessageIcon::Error);
            break;
        case UndoStatus::SaveFailed:
            dialogs.Inform(owner, kUndoTitle,
                           QString::fromStdString(
                               SaveFailedText(NativePath(target.downloadFile), undo.saveFailure)),
                           MessageIcon::Error);
            break;
    }
    return false;
}

void AnnounceUndo(std::int32_t latest, QWidget* owner, UserDialogs& dialogs) {
    dialogs.Inform(owner, kUndoTitle, QString::fromStdString(UndoneText(latest)),
                   MessageIcon::Information);
}

}  // namespace tessimo
