#pragma once
// データ取り込み and CSVファイルから取り込み: the download from the address in the settings
// behind a progress window, or a CSV file the user has; both checked, merged into the download
// file and announced the same way.

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "data/DrawHistory.h"
#include "storage/SettingsFile.h"
#include "storage/WinningNumbersStore.h"

class QWidget;

namespace tessimo {

class UserDialogs;

// Where an import goes and what it accepts.
struct ImportTarget {
    std::filesystem::path downloadFile;  // numbers3jnb.csv
    TransferLimits limits;
};

// Asks first, then downloads from the address in `settings` behind a modal progress window with
// キャンセル. Nothing when the user said no (and the settings file is left untouched).
std::optional<ImportResult> DownloadWinningNumbers(const SettingsFile& settings,
                                                   const ImportTarget& target, QWidget* owner,
                                                   UserDialogs& dialogs);

// The file to import, chosen by the user; empty when cancelled.
std::filesystem::path ChooseCsvFileToImport(QWidget* owner, UserDialogs& dialogs);
// Imports the CSV file at `source`.
ImportResult ImportWinningNumbersFile(const std::filesystem::path& source,
                                      const ImportTarget& target);

// The end of an import: on failure tells why and returns nothing (the files and the history
// stay as they were); else merges the checked rows into `history` and returns what they changed
// beyond new draws, in words (empty when nothing). `source` is the imported file, empty for a
// download.
std::optional<std::string> AcceptImport(ImportResult result, const ImportTarget& target,
                                        const std::filesystem::path& source, DrawHistory& history,
                                        QWidget* owner, UserDialogs& dialogs);

// Tells what came in since `latestBefore`, and the `changes` AcceptImport found; true when new
// draws came.
bool AnnounceImport(std::int32_t latestBefore, const DrawHistory& history,
                    const std::string& changes, QWidget* owner, UserDialogs& dialogs);

// ﾌｧｲﾙ → 直前の取り込みを元に戻す: asks, then puts back the file the last import replaced; says
// why not when it cannot. True when the file was put back (the history must be read again).
bool UndoLastImportCommand(const ImportTarget& target, QWidget* owner, UserDialogs& dialogs);
// Tells that the undo is done, the data now reaching `latest`.
void AnnounceUndo(std::int32_t latest, QWidget* owner, UserDialogs& dialogs);

}  // namespace tessimo
