// SPDX-License-Identifier: MIT
#include "commands/ImportCommands.h"

#include <QDir>
#include <QProgressDialog>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "commands/HistoryFiles.h"
#include "commands/UserDialogs.h"
#include "commands/WaitCursor.h"
#include "common/TextFormat.h"
#include "data/ImportSummary.h"
#include "download/WinningNumbersDownload.h"
#include "qtsupport/PathConversion.h"
#include "storage/ImportMessages.h"

namespace tessimo {
namespace {

// Carries an import from the user's yes to the closing message, and takes the last import back. A
// download and a chosen file both give an ImportResult; AcceptImport turns it into a new history
// and an ImportClosing, CheckImportedDraws may add a sentence to that text, and AnnounceImport
// shows it, so they run in that order. An undo is planned, asked about and applied within one
// command, and AnnounceUndo follows once the caller knows the latest draw. The data files
// themselves are the shared state: each step reads or replaces them through the storage functions.
const QString kImportTitle = QStringLiteral("データ取り込み");
const QString kUndoTitle = QStringLiteral("直前の取り込みを元に戻す");

// "受信済み 123 KB / 750 KB", the total only when the server announced it.
QString DownloadProgressText(std::int64_t received, std::int64_t total) {
    const auto kilobytes = [](std::int64_t bytes) -> QString {
        // Integer division after adding 1023 rounds up: 1 byte and 1024 bytes both give 1, 1025
        // bytes give 2, and only 0 gives 0.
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

// An empty path stays empty, so a download, which has no source file, passes through to the
// failure text as such.
std::string NativePath(const std::filesystem::path& path) {
    return path.empty() ? std::string() : QDir::toNativeSeparators(ToQString(path)).toStdString();
}

}  // namespace

bool StartDownloadingWinningNumbers(const SettingsFile& settings, const ImportTarget& target,
                                    QNetworkAccessManager& network, QWidget* owner,
                                    UserDialogs& dialogs,
                                    std::function<void(const ImportResult&)> done) {
    // A settings file that cannot be read is said, not silently passed over.
    const std::string problem = settings.ReadProblem();
    // Empty when the settings were read without trouble; else the problem stands above the
    // question in the same box, and the user can still say yes.
    const QString unreadable =
        problem.empty() ? QString() : QString::fromStdString(problem) + QStringLiteral("\n\n");
    if (!dialogs.Ask(owner, kImportTitle,
                     unreadable + QStringLiteral("公式サイトから最新の当せんデータを取り込みます。"
                                                 "\nよろしいですか?"))) {
        return false;
    }
    const QUrl url(QString::fromStdString(settings.CsvDownloadUrl()));
    // The windows stay alive while the transfer runs: a modal progress window with キャンセル
    // keeps the user from starting anything else meanwhile.
    auto* progress = new QProgressDialog(owner);
    progress->setObjectName(QStringLiteral("importProgress"));
    progress->setWindowTitle(kImportTitle);
    // No total is known yet: -1 keeps the part after the slash out of the text.
    progress->setLabelText(DownloadProgressText(0, -1));
    progress->setCancelButtonText(QStringLiteral("キャンセル"));
    progress->setWindowModality(Qt::ApplicationModal);
    // Equal ends make the bar a busy indicator, which it stays unless a total arrives.
    progress->setRange(0, 0);
    progress->setMinimumDuration(0);
    // With these two left on, reaching 1000 would reset and hide the window while the import is
    // still to be stored.
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->show();
    auto* transfer = new CsvTransfer(network, url, target.limits, progress);
    QObject::connect(
        transfer, &CsvTransfer::progressed, progress, [progress](qint64 received, qint64 total) {
            progress->setLabelText(DownloadProgressText(received, total));
            if (total > 0) {
                // Per mille, so sizes beyond an int still move the bar.
                progress->setRange(0, 1000);
                // 500,000 of 2,000,000 bytes give 250. The smaller of the two counts is taken, so
                // more bytes than announced stop at 1000.
                progress->setValue(
                    static_cast<int>(std::min<std::int64_t>(received, total) * 1000 / total));
            }
        });
    QObject::connect(progress, &QProgressDialog::canceled, transfer, &CsvTransfer::Cancel);
    // Busy until the import is stored (or the window that started it goes).
    QObject::connect(transfer, &CsvTransfer::finished, progress,
                     [transfer, progress, busy = std::make_shared<WaitCursor>(Qt::BusyCursor),
                      target, done = std::move(done)]() mutable {
                         // Cut first, so that nothing the window still emits can call Cancel on a
                         // transfer that has finished.
                         QObject::disconnect(progress, nullptr, transfer, nullptr);
                         progress->hide();
                         // Not a plain delete: this runs inside a signal of the transfer, whose
                         // Result() is still read below.
                         progress->deleteLater();  // the transfer with it
                         ImportResult result;
                         {
                             // Override cursors stack: this one lies over the busy cursor and goes
                             // at the end of the block, before the busy one is dropped in its
                             // turn.
                             const WaitCursor storing;
                             result = ImportDownloaded(transfer->Result(), target.downloadFile);
                         }
                         busy.reset();  // the messages that follow are no wait
                         done(result);
                     });
    return true;
}

std::filesystem::path ChooseCsvFileToImport(QWidget* owner, UserDialogs& dialogs) {
    return dialogs.ChooseFileToOpen(
        owner, QStringLiteral("CSVファイルから取り込み"),
        QStringLiteral("CSV ファイル (*.csv *.CSV);;すべてのファイル (*)"));
}

// Returns only when the import is done, unlike the download, and passes on the byte limit from the
// same target.
ImportResult ImportWinningNumbersFile(const std::filesystem::path& source,
                                      const ImportTarget& target) {
    const WaitCursor busy;
    return ImportFromFile(source, target.downloadFile, target.limits.maxBytes);
}

std::optional<ImportClosing> AcceptImport(const ImportResult& result, const ImportTarget& target,
                                          const std::filesystem::path& source, DrawHistory& history,
                                          QWidget* owner, UserDialogs& dialogs) {
    const WaitCursor busy;
    // A download that is no winning-numbers CSV gets the load failure under its own title, as
    // a load does.
    if (result.status != ImportStatus::Imported) {
        const bool notCsv = result.status == ImportStatus::NotWinningNumbers;
        dialogs.Inform(owner, notCsv ? QStringLiteral("エラー") : kImportTitle,
                       QString::fromStdString(ImportFailureText(
                           result, NativePath(target.downloadFile), NativePath(source))),
                       result.status == ImportStatus::Cancelled ? MessageIcon::Information
                                                                : MessageIcon::Error,
                       QString::fromStdString(ImportFailureDetails(result)));
        return std::nullopt;
    }
    // Before and after as the stored file was under the import's lock, beside the history.
    const DrawHistory shipped = ReadHistoryFile(target.historyFile);
    // Both sides start from the one reading of the history file, so what DescribeImport finds
    // different between them comes from the stored file alone.
    const DrawHistory before = WithStoredDraws(shipped, result.storedBefore);
    history = WithStoredDraws(shipped, result.storedAfter);
    ImportClosing closing = DescribeImport(before, history, result.read.skipped);
    // The import itself went through; a copy for undo that could not be kept only adds a line to
    // the message.
    if (!result.undoCopyFailure.empty()) {
        closing.text.append("\n").append(UndoCopyNotKeptText(result.undoCopyFailure));
    }
    return closing;
}

std::optional<RankingCheck> CheckImportedDraws(ImportClosing& closing, const DrawHistory& history,
                                               const PredictionOptions& options) {
    if (closing.added.empty()) {
        return std::nullopt;
    }
    const WaitCursor busy;  // a ranking learnt for each draw
    RankingCheck check = CheckRankingOnDraws(history, closing.added, options);
    // An empty sentence leaves the text alone, the hint about the column included; the check is
    // returned all the same.
    if (const std::string sentence = FormatRankingCheckSentence(check); !sentence.empty()) {
        closing.text.append("\n").append(sentence).append(
            "\n各回の順位は最新当せん番号の「予想順位」の列にあります。");
    }
    return check;
}

bool AnnounceImport(const ImportClosing& closing, QWidget* owner, UserDialogs& dialogs) {
    QString text = QString::fromStdString(closing.text);
    // This line promises that the newest draws follow; the same flag is returned, so the caller's
    // next step can agree with it.
    if (closing.newDraws) {
        text += QStringLiteral("\n続けて最新当せん番号を表示します。");
    }
    dialogs.Inform(owner, kImportTitle, text, MessageIcon::Information);
    return closing.newDraws;
}

std::optional<std::string> UndoLastImportCommand(const ImportTarget& target, QWidget* owner,
                                                 UserDialogs& dialogs) {
    UndoPlan plan;
    HistoryChange change;
    {
        // Held only for the planning, so the cursor is normal again while the question is open.
        const WaitCursor busy;
        plan = PlanUndo(target.downloadFile);
        if (plan.status == UndoStatus::Ready) {
            const DrawHistory shipped = ReadHistoryFile(target.historyFile);
            // Current first, restored second: the change tells what the undo will do, not what the
            // import did. It serves both the question and the closing message.
            change = CompareHistories(WithStoredDraws(shipped, plan.current),
                                      WithStoredDraws(shipped, plan.restored));
        }
    }
    // A plan that is not Ready asks nothing and goes on to the failure message at the end.
    if (plan.status == UndoStatus::Ready &&
        !dialogs.Ask(owner, kUndoTitle,
                     QString::fromStdString(UndoQuestionText(change, UndoDoubtText(plan.doubt))))) {
        return std::nullopt;
    }
    UndoResult undo;
    if (plan.status == UndoStatus::Ready) {
        const WaitCursor busy;
        // Gets the very plan the question described, and can still fail with a status of its own.
        undo = ApplyUndo(target.downloadFile, plan);
    } else {
        // Carries the plan's reason into an UndoResult, so one message serves both a plan that was
        // not Ready and an ApplyUndo that did not restore.
        undo.status = plan.status;
        undo.systemError = plan.systemError;
    }
    if (undo.status == UndoStatus::Restored) {
        std::string closing = DescribeUndo(change, true);
        if (!undo.undoCopyFailure.empty()) {
            // DescribeUndo's text may be empty; the line break is then left out, so the message
            // does not start with a blank line.
            closing.append(closing.empty() ? "" : "\n")
                .append(UndoCopyNotKeptText(undo.undoCopyFailure));
        }
        // The text may be empty even here. Callers must test for a value, not for text, to know
        // that the file was put back.
        return closing;
    }
    const bool nothing = undo.status == UndoStatus::NothingToUndo;
    dialogs.Inform(owner, kUndoTitle,
                   QString::fromStdString(UndoFailureText(undo, NativePath(target.downloadFile))),
                   nothing ? MessageIcon::Information : MessageIcon::Error);
    return std::nullopt;
}

void AnnounceUndo(std::int32_t latest, const std::string& closing, QWidget* owner,
                  UserDialogs& dialogs) {
    std::string text = UndoneText(latest);
    // An undo with nothing to describe is still announced, by the first line alone.
    if (!closing.empty()) {
        text.append("\n").append(closing);
    }
    dialogs.Inform(owner, kUndoTitle, QString::fromStdString(text), MessageIcon::Information);
}

}  // namespace tessimo
