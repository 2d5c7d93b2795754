// SPDX-License-Identifier: MIT
// The main window's imports: a download, a file chosen or dropped on it, and their undo.

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

#include "app/MainWindow.h"
#include "commands/ImportCommands.h"
#include "commands/UserDialogs.h"
#include "qtsupport/PathConversion.h"
#include "storage/SettingsFile.h"

namespace tessimo {

// Brings draw results in by download or from a CSV file, and takes the last import back. Download,
// file dialog and drop all end in FinishImport, which stops if the import is not accepted and
// otherwise updates the check and the status before announcing the result. A download reports
// later through a callback, with importRunning_ barring a second one meanwhile; a file is imported
// within one call.
ImportTarget MainWindow::Target() const {
    return {locations_.historyFile, locations_.downloadFile, services_.downloadLimits};
}

void MainWindow::OnImportData() {
    if (importRunning_) {
        return;
    }
    // The returned value becomes the flag, so the callback must run after this call returns, or
    // its false would be overwritten.
    importRunning_ = StartDownloadingWinningNumbers(SettingsFile(locations_.settingsFile), Target(),
                                                    *network_, this, *services_.dialogs,
                                                    [this](const ImportResult& result) {
                                                        importRunning_ = false;
                                                        FinishImport(result, {});
                                                    });
}

void MainWindow::OnImportFile() {
    const std::filesystem::path path = ChooseCsvFileToImport(this, *services_.dialogs);
    if (!path.empty()) {
        ImportCsvFile(path);
    }
}

void MainWindow::ImportCsvFile(const std::filesystem::path& path) {
    FinishImport(ImportWinningNumbersFile(path, Target()), path);
}

void MainWindow::OnUndoImport() {
    if (const std::optional<std::string> closing =
            UndoLastImportCommand(Target(), this, *services_.dialogs)) {
        // Loaded before the status and the announcement, so both describe the data after the undo.
        LoadStartupData();
        UpdateDataStatus();
        AnnounceUndo(LatestDrawNumber(history_), *closing, this, *services_.dialogs);
    }
}

void MainWindow::FinishImport(const ImportResult& result, const std::filesystem::path& source) {
    std::optional<ImportClosing> closing =
        AcceptImport(result, Target(), source, history_, this, *services_.dialogs);
    if (!closing) {
        return;
    }
    loadedStamps_ = DataFileStamps();  // the history is what the files now hold
    // Set before the announcement, because OpenLatestResultsWindow passes lastCheck_ on.
    lastCheck_ = CheckImportedDraws(*closing, history_, SelectedOptions());
    UpdateDataStatus();
    if (AnnounceImport(*closing, this, *services_.dialogs)) {
        OpenLatestResultsWindow();
    }
}

namespace {

// The one local .csv file a drag carries, or nothing.
QString DroppedCsvFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().front();
    // An address that is not a local file becomes an empty path, which fails the .csv test below.
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? path : QString();
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedCsvFile(event->mimeData()).isEmpty()) {
        // Without this acceptance Qt would deliver no drop here.
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = DroppedCsvFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // After the drop has finished, so the source application is not kept waiting.
    QTimer::singleShot(0, this, [this, path] { ImportCsvFile(ToFilesystemPath(path)); });
}

}  // namespace tessimo
