// SPDX-License-Identifier: MIT
#pragma once
// Storing an imported winning-numbers CSV, shared by the program and tessimo-cli: check it with
// the reader, and store it as the download file without ever losing a draw the file held.
// Plain C++; the download that fetches the bytes is in download/.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DrawCsvReader.h"
#include "storage/ImportLock.h"

namespace tessimo {

enum class ImportStatus {
    Imported,  // the file is saved (or already held every row); `read` holds its checked rows
    TransferFailed,
    TooLarge,
    TimedOut,
    Cancelled,
    NotWinningNumbers,     // a complete body that is no winning-numbers CSV
    StoredFileUnreadable,  // the download file is there but cannot be read, so it stays
    SaveFailed,            // `saveFailure` says why
    FileUnreadable,        // the CSV file to import could not be opened or read
    FileTooLarge,          // the CSV file to import is beyond the size limit
    FileCut,               // its last line has no end: cut, or still being written
    Busy,                  // another import held the file for too long
    FolderUnusable,        // no lock could be had in the data folder: `systemError` says why
};

struct ImportResult {
    ImportStatus status = ImportStatus::TransferFailed;
    CsvReadResult read;  // the rows that came in
    // The stored file's draws as the import found them under the lock, and as it left them:
    // what the import really changed, whatever another process did before it.
    std::vector<DrawRecord> storedBefore;
    std::vector<DrawRecord> storedAfter;
    std::string saveFailure;    // why the save failed, a sentence
    std::string transferCause;  // why a download failed, for the message's details
    // The address a download was asked from, and where a redirect took it ("a → b"); empty for
    // a file.
    std::string sourceUrl;
    int systemError = -1;  // why a file could not be read (errno; 0 not a regular file)
    // The limit a TooLarge or FileTooLarge passed (bytes), or a TimedOut's deadline (seconds).
    std::int64_t limitPassed = 0;
    bool oldFileKept = false;  // a SaveFailed left a stored file as it was (there was one)
    // The import is stored, but the copy that would undo it could not be kept: why, naming
    // the file. The undo then has nothing to put back.
    std::string undoCopyFailure;
};

// Checks `bytes` and saves them at `target` (the download file): as they are when they hold
// every draw the file held, else merged with the file's draws and written in the same layout.
// Holds the import lock from the read of the stored file to the save, waiting up to `lockWait`
// for another import to finish. When the stored file changes, what it held is kept for the
// undo, once the save has succeeded.
ImportResult StoreWinningNumbers(std::string_view bytes, const std::filesystem::path& target,
                                 std::chrono::milliseconds lockWait = kImportLockWait);

// Where an import keeps the file as it was before it changed it: "numbers3jnb.csv.previous".
// The program owns the name: a link there is replaced, never followed.
std::filesystem::path PreviousImportPath(const std::filesystem::path& target);
// Beside it, what the undo needs to know: whether there was a file before the last import,
// and what that import wrote: "numbers3jnb.csv.undo".
std::filesystem::path UndoRecordPath(const std::filesystem::path& target);

enum class UndoStatus {
    Ready,     // PlanUndo: the undo can be done as planned
    Restored,  // ApplyUndo: done
    NothingToUndo,
    Busy,            // another import held the file for too long
    FolderUnusable,  // no lock could be had: `systemError` says why
    CopyUnusable,    // the kept copy is no winning-numbers CSV (or cannot be read): refused
    StoredFileUnreadable,
    ChangedMeanwhile,  // the files changed between the question and the undo
    SaveFailed,
};

// Why an undo cannot vouch that it loses nothing: the player is asked first (the command line
// wants --force).
enum class UndoDoubt {
    None,
    ChangedSince,  // the stored file is not what the last import (or undo) wrote
    NoRecord,      // the import's record is missing or unreadable: nothing says whether it is
    Interrupted,   // an undo stopped after its first rename: the file already holds the copy
};
// The doubt in a sentence; empty for None.
std::string UndoDoubtText(UndoDoubt doubt);

// What an undo would do, found under the lock and without changing anything.
struct UndoPlan {
    UndoStatus status = UndoStatus::NothingToUndo;
    int systemError = 0;
    std::vector<DrawRecord> current;   // the stored file's draws now
    std::vector<DrawRecord> restored;  // the draws it will hold (none when it is removed)
    bool removesFile = false;          // undoing the first import: the file did not exist
    // Whether a change made since the last import, by hand or by an older version of the
    // program, could be lost too, and why: then ask first.
    UndoDoubt doubt = UndoDoubt::None;
    // What was read, so that the undo does nothing when either file changed meanwhile.
    std::string currentBytes;
    bool currentExists = false;
    std::string copyBytes;
};
UndoPlan PlanUndo(const std::filesystem::path& target,
                  std::chrono::milliseconds lockWait = kImportLockWait);

struct UndoResult {
    UndoStatus status = UndoStatus::NothingToUndo;
    std::string saveFailure;
    int systemError = 0;
    // Done, but the copy that would go forward again could not be kept: why.
    std::string undoCopyFailure;
};
// Puts back what the plan found, when neither file changed since: the stored file becomes the
// kept copy (or is removed, for the first import), and what it held becomes the kept copy, so
// that a second undo goes forward again.
UndoResult ApplyUndo(const std::filesystem::path& target, const UndoPlan& plan,
                     std::chrono::milliseconds lockWait = kImportLockWait);

// Why an undo was not done, naming the stored file as `shownPath`.
std::string UndoFailureText(const UndoResult& result, const std::string& shownPath);

// What came in (a download, a file) as the text the reader takes: UTF-16 with its mark becomes
// UTF-8. Nothing, with `why` set to what it is, for what is no CSV at all: a gzip stream, which
// a server sends compressed without saying so, or a web page (DescribeWebPage).
std::optional<std::string> ImportText(std::string bytes, std::string& why);

// The one door for imported bytes (a download's body, a file's content): what ImportText finds
// no CSV is NotWinningNumbers with `transferCause` saying what it is; text whose last line is
// cut short (a transfer that ended early, a file still being written) is FileCut; the rest is
// stored by StoreWinningNumbers.
ImportResult ImportBytes(std::string bytes, const std::filesystem::path& target);

// "Web ページ (HTML)「ログイン」" for text that is an HTML page (its title where it has one in
// UTF-8); nothing for anything else.
std::optional<std::string> DescribeWebPage(std::string_view text);

// The same from a CSV file on disk (a regular file of at most `maxBytes`).
ImportResult ImportFromFile(const std::filesystem::path& source,
                            const std::filesystem::path& target, std::int64_t maxBytes);

// The text of a failed import, naming the file as `shownPath`. NotWinningNumbers is the load
// failure text, shown under its own title; the others go under the import's title. A file
// import names its source file as `sourcePath`.
std::string ImportFailureText(const ImportResult& result, const std::string& shownPath,
                              const std::string& sourcePath = {});
// The reason to show beside that text, for the curious (the HTTP status, the certificate
// error); empty where the text already says it.
std::string ImportFailureDetails(const ImportResult& result);

}  // namespace tessimo
