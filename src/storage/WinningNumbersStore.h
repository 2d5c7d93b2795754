#pragma once
// Storing an imported winning-numbers CSV, shared by the program and tessimo-cli: check it with
// the reader, and store it as the download file without ever losing a draw the file held.
// Plain C++; the download that fetches the bytes is in download/.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/DrawCsvReader.h"
#include "storage/ImportLock.h"

namespace tessimo {

// What an import accepts: a download within a stall time-out, a deadline and a size, a file
// within the size.
struct TransferLimits {
    std::chrono::milliseconds stallTimeout{30'000};  // no byte for this long fails
    std::chrono::milliseconds deadline{600'000};     // the whole transfer
    std::int64_t maxBytes = 32 * 1024 * 1024;        // the whole history is under 1 MiB
};

enum class ImportStatus {
    Imported,  // the file is saved; `read` holds its checked rows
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
    Busy,                  // another import held the folder for too long
};

struct ImportResult {
    ImportStatus status = ImportStatus::TransferFailed;
    CsvReadResult read;
    std::string saveFailure;
    std::string transferCause;  // why a download failed, for the message's details
    int systemError = -1;       // why a file could not be read (errno; 0 not a regular file)
    bool oldFileKept = false;   // a SaveFailed left a stored file as it was (there was one)
};

// Checks `bytes` and saves them at `target` (the download file): as they are when they hold
// every draw the file held, else merged with the file's draws and written in the same layout.
// Holds the import lock for the read, the merge and the save, waiting up to `lockWait` for
// another import to finish. When the stored file changes, its earlier bytes are kept at
// PreviousImportPath first.
ImportResult StoreWinningNumbers(std::string_view bytes, const std::filesystem::path& target,
                                 std::chrono::milliseconds lockWait = kImportLockWait);

// Where an import keeps the file as it was before it changed it: "numbers3jnb.csv.previous".
std::filesystem::path PreviousImportPath(const std::filesystem::path& target);

enum class UndoStatus { Restored, NothingToUndo, Busy, SaveFailed };
struct UndoResult {
    UndoStatus status = UndoStatus::NothingToUndo;
    std::string saveFailure;
};
// Puts the file the last import replaced back in place (under the import lock), once.
UndoResult UndoLastImport(const std::filesystem::path& target,
                          std::chrono::milliseconds lockWait = kImportLockWait);

// The same from a CSV file on disk (a regular file of at most `maxBytes`).
ImportResult ImportFromFile(const std::filesystem::path& source,
                            const std::filesystem::path& target, std::int64_t maxBytes);

// The text of a failed import, naming the file as `shownPath`. NotWinningNumbers is the load
// failure text, shown under its own title; the others go under the import's title. A file
// import names its source file as `sourcePath`.
std::string ImportFailureText(const ImportResult& result, const std::string& shownPath,
                              const TransferLimits& limits, const std::string& sourcePath = {});

}  // namespace tessimo
