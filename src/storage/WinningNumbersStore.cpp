#include "storage/WinningNumbersStore.h"

#include <optional>

#include "data/DrawCsvWriter.h"
#include "data/ImportSummary.h"
#include "data/StoredDownload.h"
#include "storage/AtomicFile.h"
#include "storage/FileBytes.h"
#include "storage/ImportLock.h"

namespace tessimo {
namespace {

// A stored file that cannot be read (no permission, no memory) must not be written over: what
// it held is unknown. A missing file or one without draws holds nothing to keep.
bool StoredFileUnreadable(const CsvReadResult& stored, const std::filesystem::path& target) {
    if (stored.ok || stored.error == CsvReadError::EmptyFile ||
        stored.error == CsvReadError::NoValidRows) {
        return false;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(target, error);
}

// A regular file's bytes; nothing when there is none or it cannot be read whole.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    FileBytes file = ReadFileBytes(path);
    if (file.status != FileReadStatus::Read) {
        return std::nullopt;
    }
    return std::move(file.bytes);
}

}  // namespace

ImportResult StoreWinningNumbers(std::string_view bytes, const std::filesystem::path& target,
                                 std::chrono::milliseconds lockWait) {
    ImportResult result;
    result.read = ParseDrawCsv(bytes);
    if (!result.read.ok) {
        if (result.read.error == CsvReadError::OutOfMemory) {
            result.status = ImportStatus::SaveFailed;
            result.saveFailure = "メモリが足りません。";
            std::error_code ignored;
            result.oldFileKept = std::filesystem::exists(target, ignored);
        } else {
            result.status = ImportStatus::NotWinningNumbers;
        }
        return result;
    }
    // The user's data folder of an installed program is made on its first save; a folder that
    // cannot be made is the reason the save fails (a read-only home, say).
    std::error_code folderError;
    std::filesystem::create_directories(target.parent_path(), folderError);
    if (folderError) {
        result.status = ImportStatus::SaveFailed;
        result.saveFailure = FileErrorText(folderError.value());
        return result;
    }
    // From here to the save, no other import may read, merge or clear leftovers beside it.
    const std::unique_ptr<ImportLock> lock = ImportLock::Acquire(target, lockWait);
    if (lock == nullptr) {
        result.status = ImportStatus::Busy;
        return result;
    }
    RemoveLeftoverTemporaryFiles(target);
    // The stored file is read once: its rows for the merge, its bytes for the undo. Only when
    // it cannot be read whole does the reader say why (or that there is none).
    const std::optional<std::string> previous = ReadWholeFile(target);
    CsvReadResult stored = previous ? ParseDrawCsv(*previous) : ReadDrawCsv(target);
    if (StoredFileUnreadable(stored, target)) {
        result.status = ImportStatus::StoredFileUnreadable;
        result.systemError = stored.systemError;
        return result;
    }
    std::error_code ignored;
    result.oldFileKept = std::filesystem::exists(target, ignored);
    const StoredDownload plan = PlanStoredDownload(std::move(stored.records), result.read.records);
    const std::string merged = plan.downloadAsIs ? std::string() : FormatDrawCsv(plan.merged);
    const std::string_view updated = plan.downloadAsIs ? bytes : std::string_view(merged);
    // The file as it was stays beside it, one generation, so the import can be undone.
    if (previous && *previous != updated) {
        result.saveFailure = SaveFileAtomically(PreviousImportPath(target), *previous);
    }
    if (result.saveFailure.empty()) {
        result.saveFailure = SaveFileAtomically(target, updated);
    }
    result.status = result.saveFailure.empty() ? ImportStatus::Imported : ImportStatus::SaveFailed;
    return result;
}

std::filesystem::path PreviousImportPath(const std::filesystem::path& target) {
    std::filesystem::path backup = target;
    backup += ".previous";
    return backup;
}

UndoResult UndoLastImport(const std::filesystem::path& target, std::chrono::milliseconds lockWait) {
    UndoResult result;
    const std::unique_ptr<ImportLock> lock = ImportLock::Acquire(target, lockWait);
    if (lock == nullptr) {
        result.status = UndoStatus::Busy;
        return result;
    }
    const std::filesystem::path backup = PreviousImportPath(target);
    const std::optional<std::string> previous = ReadWholeFile(backup);
    if (!previous) {
        result.status = UndoStatus::NothingToUndo;
        return result;
    }
    result.saveFailure = SaveFileAtomically(target, *previous);
    if (!result.saveFailure.empty()) {
        result.status = UndoStatus::SaveFailed;
        return result;
    }
    std::error_code ignored;
    std::filesystem::remove(backup, ignored);  // one generation: undone once
    result.status = UndoStatus::Restored;
    return result;
}

ImportResult ImportFromFile(const std::filesystem::path& source,
                            const std::filesystem::path& target, std::int64_t maxBytes) {
    ImportResult result;
    FileBytes file = ReadFileBytes(source, static_cast<std::uintmax_t>(maxBytes));
    if (file.status != FileReadStatus::Read) {
        result.status = file.status == FileReadStatus::TooLarge ? ImportStatus::FileTooLarge
                                                                : ImportStatus::FileUnreadable;
        // The reason to show: not a regular file (0), an errno value, or none (-1) for a file
        // that changed while it was read.
        result.systemError = file.status == FileReadStatus::NotRegular ? 0
                             : file.error != 0                         ? file.error
                                                                       : -1;
        return result;
    }
    const std::string bytes = std::move(file.bytes);
    if (EndsInCutLine(bytes)) {
        result.status = ImportStatus::FileCut;
        return result;
    }
    result = StoreWinningNumbers(bytes, target);
    return result;
}

std::string ImportFailureText(const ImportResult& result, const std::string& shownPath,
                              const TransferLimits& limits, const std::string& sourcePath) {
    switch (result.status) {
        case ImportStatus::Imported:
            return {};
        case ImportStatus::TransferFailed:
            return DownloadFailedText();
        case ImportStatus::TooLarge:
            return DownloadTooLargeText(limits.maxBytes);
        case ImportStatus::TimedOut:
            return DownloadTimedOutText(
                std::chrono::duration_cast<std::chrono::seconds>(limits.deadline).count());
        case ImportStatus::Cancelled:
            return ImportCancelledText();
        case ImportStatus::NotWinningNumbers:
            return sourcePath.empty() ? LoadFailedText(shownPath)
                                      : NotWinningNumbersFileText(sourcePath);
        case ImportStatus::FileUnreadable:
            return FileUnreadableText(
                sourcePath, result.systemError >= 0 ? ReadErrorText(result.systemError) : "");
        case ImportStatus::Busy:
            return ImportBusyText();
        case ImportStatus::FileCut:
            return FileCutText(sourcePath);
        case ImportStatus::FileTooLarge:
            return FileTooLargeText(sourcePath, limits.maxBytes);
        case ImportStatus::StoredFileUnreadable:
            return StoredFileUnreadableText(
                shownPath, result.systemError > 0 ? ReadErrorText(result.systemError) : "");
        case ImportStatus::SaveFailed:
            return SaveFailedText(shownPath, result.saveFailure, result.oldFileKept);
    }
    return {};
}

}  // namespace tessimo
