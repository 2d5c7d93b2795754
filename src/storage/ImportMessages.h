// SPDX-License-Identifier: MIT
#pragma once
// What the program and tessimo-cli say when an import, an undo or a file fails: the data
// folder, the settings file (Tessimo.ini) and the system's reasons (errno values), in Japanese.
// Each failure of an import says that the data files were left as they were.

#include <cstdint>
#include <string>

namespace tessimo {

// "NUMBERS3 サイトから CSV ファイルをダウンロードできませんでした。…"
std::string DownloadFailedText();
// The import's other failures; each says that the data files were left as they were.
std::string DownloadTooLargeText(std::int64_t limitBytes);
std::string DownloadTimedOutText(std::int64_t seconds);
std::string ImportCancelledText();
// A data file that could not be saved, where it is, and why (`reason` is a sentence).
// `oldFileKept`: a file was there before, and stays as it was.
std::string SaveFailedText(const std::string& path, const std::string& reason,
                           bool oldFileKept = true);
// A CSV file the user chose to import: not readable, too large, or no winning-numbers CSV.
// `reason` from ReadErrorText, empty when unknown.
std::string FileUnreadableText(const std::string& path, const std::string& reason = {});
// Another import (the program's or tessimo-cli's) kept the data folder for too long.
std::string ImportBusyText();
// Where a data file could not be written because its folder may not be: what the player can do.
std::string WritableFolderHint();
// The data folder of `path` could not be opened to take the import lock; `reason` says why.
std::string DataFolderUnusableText(const std::string& path, const std::string& reason);
// The copy the undo would put back is no winning-numbers CSV or cannot be read: refused.
std::string UndoCopyUnusableText(const std::string& copyPath, const std::string& reason = {});
// The files changed between the question and the undo: nothing was done.
std::string UndoChangedMeanwhileText();
// The import or undo is stored, but the copy that would undo it could not be kept.
std::string UndoCopyNotKeptText(const std::string& failure);
// A file to import whose last line has no end: cut short, or still being written.
std::string FileCutText(const std::string& path);
std::string FileTooLargeText(const std::string& path, std::int64_t limitBytes);
std::string NotWinningNumbersFileText(const std::string& path);
// A download that is no winning-numbers CSV: the address, what came (`received`, from
// DescribeWebPage or the like; empty: no row of draws), and that no data file changed.
std::string NotWinningNumbersDownloadText(const std::string& url, const std::string& received);
// The stored download could not be read, so it was not replaced.
std::string StoredFileUnreadableText(const std::string& path, const std::string& reason = {});
// Why a file could not be read whole: it grew or shrank while it was read.
std::string FileChangedWhileReadText();
// Why a file could not be opened for reading, for an errno value (0: not a regular file).
std::string ReadErrorText(int errorCode);
// The load failure of a file that is not a winning-numbers CSV, naming it.
std::string LoadFailedText(const std::string& path);

}  // namespace tessimo
