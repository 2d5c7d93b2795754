// SPDX-License-Identifier: MIT
#include "commands/BacktestCommand.h"

#include <QDir>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <memory>

#include "backtest/BacktestReport.h"
#include "backtest/ReturnSeries.h"
#include "commands/UserDialogs.h"
#include "commands/WaitCursor.h"
#include "qtsupport/PathConversion.h"
#include "storage/AtomicFile.h"
#include "storage/DataLocations.h"
#include "views/BacktestReportWindow.h"

namespace tessimo {

namespace {

// Blocks until the user closes the report. The history must hold more than kWarmUpDraws draws,
// because the element at that index is read as the first tested draw.
void ShowBacktestReport(const DrawHistory& history, const BacktestOptions& options,
                        const BacktestRuns& runs,
                        const std::vector<std::filesystem::path>& programFiles, QWidget* owner,
                        UserDialogs& dialogs, const std::function<void(QWidget*)>& place) {
    const std::string report = BuildBacktestReport(history, options, runs);
    const QString suggestedName = SuggestedReportFileName(
        history[static_cast<std::size_t>(kWarmUpDraws)].drawNumber, history.last().drawNumber);
    BacktestReportWindow window(QString::fromStdString(report),
                                BuildReturnSeries(history, runs, options.straightModel), owner);
    // The captured references stay valid because exec() below returns only after the window
    // closes, and the connection ends with the window.
    QObject::connect(&window, &BacktestReportWindow::saveRequested, &window, [&] {
        const std::filesystem::path saved =
            SaveBacktestReport(report, suggestedName, programFiles, &window, dialogs);
        // An empty path means the user cancelled or the save failed; a failure has already been
        // shown by then, so nothing is added here.
        if (!saved.empty()) {
            window.Confirm(QStringLiteral("保存しました: ") + ToQString(saved.filename()));
        }
    });
    // Has to come before exec(), which does not return while the window is open.
    if (place) {
        place(&window);
    }
    window.exec();
}

}  // namespace

// Returns at once: true means the replays have started, false that there were too few draws, in
// which case no callback runs. The rest happens in the finished handler, so the owner's thread
// needs a running event loop. The options and programFiles are copied into that handler, but
// dialogs is held by reference and must outlive the run. computed must be callable, as it is
// called unchecked; reportClosed and placeReport may be empty.
bool StartBacktestCommand(const DrawHistory& history, const BacktestOptions& options,
                          const std::vector<std::filesystem::path>& programFiles, QWidget* owner,
                          UserDialogs& dialogs, std::function<void()> computed,
                          std::function<void()> reportClosed,
                          std::function<void(QWidget* report)> placeReport) {
    const auto drawCount = static_cast<std::int32_t>(history.size());
    if (drawCount < kMinimumBacktestDraws) {
        dialogs.Inform(owner, QStringLiteral("エラー"),
                       QString::fromStdString(FormatTooFewDrawsForBacktest(drawCount)),
                       MessageIcon::Error);
        return false;
    }
    // The replays read their own copy, so the window may load or import meanwhile.
    const auto replayed = std::make_shared<const DrawHistory>(history);
    // Closing the program (the window that started them goes) ends the replays at once: the
    // program's last thread pool would otherwise wait for them, windowless.
    const auto stop = std::make_shared<std::atomic<bool>>(false);
    // The lambda shares ownership of the flag, so it can still be set after this function has
    // returned.
    QObject::connect(owner, &QObject::destroyed, [stop] { stop->store(true); });
    auto* watcher = new QFutureWatcher<BacktestRuns>(owner);
    auto busy = std::make_shared<WaitCursor>(Qt::BusyCursor);  // the windows still answer
    // With owner as the context, the handler runs in the owner's thread and is dropped if the
    // owner is destroyed first, so it never opens a report on a window that is gone.
    QObject::connect(
        watcher, &QFutureWatcherBase::finished, owner,
        [=, &dialogs, computed = std::move(computed), reportClosed = std::move(reportClosed),
         placeReport = std::move(placeReport)]() mutable {
            // Releases the handler's hold on the busy cursor before the report opens; otherwise it
            // would last until the report was closed.
            busy.reset();
            const BacktestRuns runs = watcher->result();
            watcher->deleteLater();
            computed();
            ShowBacktestReport(*replayed, options, runs, programFiles, owner, dialogs, placeReport);
            if (reportClosed) {
                reportClosed();
            }
        });
    // Set only after the handler is connected, so that a run that finishes quickly is not missed.
    // The task holds the history and the flag through shared pointers, which keeps both alive even
    // if the owner and the watcher go first.
    watcher->setFuture(QtConcurrent::run(
        [replayed, options, stop] { return RunBacktests(*replayed, options, stop.get()); }));
    return true;
}

// Draws 101 to 250 give backtest-101-250.txt.
QString SuggestedReportFileName(std::int32_t firstTested, std::int32_t lastTested) {
    return QStringLiteral("backtest-%1-%2.txt").arg(firstTested).arg(lastTested);
}

// Returns the path written, or an empty path both when the user cancels and when nothing could be
// saved; only the second shows an error.
std::filesystem::path SaveBacktestReport(const std::string& report, const QString& suggestedName,
                                         const std::vector<std::filesystem::path>& programFiles,
                                         QWidget* owner, UserDialogs& dialogs) {
    // The user's documents folder where there is one (the file dialog would fall back to the
    // working folder for a missing one), else the home folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    std::filesystem::path path =  // returned, so not const
        dialogs.ChooseFileToSave(owner, QStringLiteral("レポートを保存"),
                                 ToFilesystemPath(QDir(folder).filePath(suggestedName)),
                                 QStringLiteral("テキスト ファイル (*.txt);;すべてのファイル (*)"));
    if (path.empty()) {
        return {};
    }
    // The program's own files are ruled out first, so for them the save is never attempted. Either
    // way the result is a message for the dialog below, and an empty one means the report was
    // written.
    const std::string failure =
        IsOneOfFiles(path, programFiles) || HasProgramFileName(path)
            ? std::string("Tessimo が使うデータファイルです。別のファイル名を選んでください。")
            : SaveFileAtomically(path, report, SpecialFiles::WriteInto);
    if (failure.empty()) {
        return path;
    }
    dialogs.Inform(owner, QStringLiteral("エラー"),
                   QStringLiteral("レポートを保存できませんでした。\n") +
                       QDir::toNativeSeparators(ToQString(path)) + QStringLiteral("\n\n") +
                       QString::fromStdString(failure),
                   MessageIcon::Error);
    return {};
}

}  // namespace tessimo
