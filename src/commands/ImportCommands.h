// SPDX-License-Identifier: MIT
#pragma once
// データ取り込み and CSVファイルから取り込み: the download from the address in the settings
// behind a progress window, or a CSV file the user has; both checked, merged into the download
// file and announced the same way.

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "data/DrawHistory.h"
#include "data/ImportSummary.h"
#include "download/TransferLimits.h"
#include "predict/RankingCheck.h"
#include "storage/SettingsFile.h"
#include "storage/WinningNumbersStore.h"

class QNetworkAccessManager;
class QWidget;

namespace tessimo {

class UserDialogs;

// Where an import goes and what it accepts.
struct ImportTarget {
    std::filesystem::path historyFile;   // Numbers3data_all.csv, read beside it
    std::filesystem::path downloadFile;  // numbers3jnb.csv
    TransferLimits limits;
};

// Asks first, then starts the download from the address in `settings` behind a modal progress
// window with キャンセル, and returns. `done` gets what the download brought once it is stored
// (or why not). False, with nothing started, when the user said no (the settings file is left
// untouched).
bool StartDownloadingWinningNumbers(const SettingsFile& settings, const ImportTarget& target,
                                    QNetworkAccessManager& network, QWidget* owner,
                                    UserDialogs& dialogs,
                                    std::function<void(const ImportResult&)> done);

// The file to import, chosen by the user; empty when cancelled.
std::filesystem::path ChooseCsvFileToImport(QWidget* owner, UserDialogs& dialogs);
// Imports the CSV file at `source`.
ImportResult ImportWinningNumbersFile(const std::filesystem::path& source,
                                      const ImportTarget& target);

// The end of an import: on failure tells why and returns nothing (the files and the history
// stay as they were); else makes `history` what the data files now hold (the stored file as the
// import left it, whatever the window held before) and returns the closing message. `source` is
// the imported file, empty for a download.
std::optional<ImportClosing> AcceptImport(const ImportResult& result, const ImportTarget& target,
                                          const std::filesystem::path& source, DrawHistory& history,
                                          QWidget* owner, UserDialogs& dialogs);

// 答え合わせ of the draws the import added (the newest ten at most), each ranked under `options`
// from the draws of `history` before it; its sentence joins the closing message. Nothing when
// the import added no draw.
std::optional<RankingCheck> CheckImportedDraws(ImportClosing& closing, const DrawHistory& history,
                                               const PredictionOptions& options);

// Tells what the import brought; true when new draws came.
bool AnnounceImport(const ImportClosing& closing, QWidget* owner, UserDialogs& dialogs);

// ﾌｧｲﾙ → 直前の取り込みを元に戻す: says which draws it removes or changes and asks, then puts
// back the file the last import replaced (a second undo goes forward again); says why not when
// it cannot. The closing message when the file was put back (the history must be read again).
std::optional<std::string> UndoLastImportCommand(const ImportTarget& target, QWidget* owner,
                                                 UserDialogs& dialogs);
// Tells that the undo is done, the data now reaching `latest`, with `closing` from the command.
void AnnounceUndo(std::int32_t latest, const std::string& closing, QWidget* owner,
                  UserDialogs& dialogs);

}  // namespace tessimo
