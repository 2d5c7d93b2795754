// SPDX-License-Identifier: MIT
#include "storage/WinningNumbersStore.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

#include "common/IniText.h"
#include "common/Utf8.h"
#include "data/DrawCsvWriter.h"
#include "data/ImportSummary.h"
#include "data/StoredDownload.h"
#include "storage/AtomicFile.h"
#include "storage/FileBytes.h"
#include "storage/ImportLock.h"
#include "storage/ImportMessages.h"

namespace tessimo {
namespace {

// The stored file as found under the lock: its bytes when there is one, its draws.
struct StoredFile {
    bool exists = false;
    bool unreadable = false;
    int systemError = -1;
    std::string bytes;
    std::vector<DrawRecord> records;
};

StoredFile ReadStoredFile(const std::filesystem::path& target) {
    StoredFile stored;
    FileBytes file = ReadFileBytes(target);
    // Missing, or no file at all: nothing to keep (the save says what stands in the way).
    if (file.status == FileReadStatus::Missing || file.status == FileReadStatus::NotRegular) {
        return stored;
    }
    // A file that cannot be read (no permission, no memory) must not be written over: what it
    // held is unknown. One without draws holds nothing to keep.
    stored.exists = true;
    CsvReadResult read;
    if (file.status == FileReadStatus::Read) {
        read = ParseDrawCsv(file.bytes);
    }
    if (file.status != FileReadStatus::Read || read.error == CsvReadError::OutOfMemory) {
        stored.unreadable = true;
        stored.systemError = file.status != FileReadStatus::Read ? file.error : ENOMEM;
        return stored;
    }
    stored.bytes = std::move(file.bytes);
    stored.records = std::move(read.records);
    return stored;
}

// Which file the undo record says the stored file is: a checksum of its bytes and their number.
std::string Fingerprint(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (int shift = 60; shift >= 0; shift -= 4) {
        text.push_back(kHex[(hash >> shift) & 0xFu]);
    }
    return text + "-" + std::to_string(bytes.size());
}

constexpr std::string_view kRecordHeader = "Tessimo undo 1";

// What the undo record holds: whether the kept copy is there to put back (else the undo removes
// the file), and the fingerprint of what the last import or undo left (empty: no file).
struct UndoRecord {
    bool copyKept = false;
    std::string left;
};

std::string FormatRecord(const UndoRecord& record) {
    return std::string(kRecordHeader) + "\nprevious=" + (record.copyKept ? "file" : "none") +
           "\ncurrent=" + (record.left.empty() ? "none" : record.left) + "\n";
}

// Nothing when there is no record or it is not one the program wrote.
std::optional<UndoRecord> ReadRecord(const std::filesystem::path& path) {
    const FileBytes file = ReadFileBytes(path, 4096, LinkPolicy::NoFollow);
    if (file.status != FileReadStatus::Read) {
        return std::nullopt;
    }
    UndoRecord record;
    const std::string& text = file.bytes;
    const std::string copyLine = "\nprevious=";
    const std::string leftLine = "\ncurrent=";
    const std::size_t copyAt = text.find(copyLine);
    const std::size_t leftAt = text.find(leftLine);
    if (!text.starts_with(kRecordHeader) || copyAt == std::string::npos ||
        leftAt == std::string::npos) {
        return std::nullopt;
    }
    const auto value = [&text](std::size_t from) {
        const std::size_t end = text.find('\n', from);
        return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    };
    const std::string copy = value(copyAt + copyLine.size());
    const std::string left = value(leftAt + leftLine.size());
    if ((copy != "file" && copy != "none") || left.empty()) {
        return std::nullopt;
    }
    record.copyKept = copy == "file";
    record.left = left == "none" ? std::string() : left;
    return record;
}

// Saves one of the program's own files beside the data (the kept copy, the record): a link at
// the name is replaced, never followed; the permissions are those of `like` where it exists.
std::string SaveOwnFile(const std::filesystem::path& path, std::string_view bytes,
                        const std::filesystem::path& like) {
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
        return FileErrorText(EISDIR);
    }
    AtomicFile file(path);
    std::error_code ignored;
    if (file.Open(std::filesystem::exists(like, ignored) ? like : path) && file.Write(bytes) &&
        file.Commit()) {
        return {};
    }
    return file.failure();
}

// Removes one of the program's own files (a link there itself, not what it names).
void RemoveOwnFile(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// "where: why", for a file the user did not name and would not otherwise know of.
std::string OwnFileFailure(const std::filesystem::path& path, const std::string& reason) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end()) + "\n" + reason;
}

// The lock, or why there is none, as an import's or an undo's status.
struct LockOutcome {
    std::unique_ptr<ImportLock> lock;
    bool busy = false;
    int error = 0;
};
LockOutcome LockStoredFile(const ResolvedFile& target, std::chrono::milliseconds wait) {
    ImportLockResult acquired = ImportLock::Acquire(target, wait);
    LockOutcome outcome;
    outcome.lock = std::move(acquired.lock);
    outcome.busy = outcome.lock == nullptr && acquired.error == EBUSY;
    outcome.error = acquired.error;
    return outcome;
}

// Leftovers of interrupted saves beside the stored file, where its links lead, and beside the
// program's own files in the data folder.
void RemoveLeftovers(const std::filesystem::path& target, const ResolvedFile& file) {
    RemoveLeftoverTemporaryFiles(file.real);
    RemoveLeftoverTemporaryFiles(PreviousImportPath(target));
    RemoveLeftoverTemporaryFiles(UndoRecordPath(target));
}

// Makes the stored file `updated` (or removes it when nothing), keeping `replaced` (what it
// held, or nothing when there was no file) for the undo, and the record to match. The copy is
// written first but takes its name only once the stored file is saved: a failed save changes
// nothing, the kept copy included. Returns the save's failure, empty on success; a copy or
// record that could not be kept goes to `copyFailure`, and then no undo is offered.
std::string ReplaceStoredFile(const std::filesystem::path& target, const ResolvedFile& file,
                              const std::optional<std::string>& updated,
                              const std::optional<std::string>& replaced,
                              std::string& copyFailure) {
    const std::filesystem::path& real = file.real;
    const std::filesystem::path copyPath = PreviousImportPath(target);
    const std::filesystem::path recordPath = UndoRecordPath(target);
    AtomicFile copy(copyPath);
    bool copyReady = false;
    if (replaced) {
        std::error_code error;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(copyPath, error))) {
            copyFailure = OwnFileFailure(copyPath, FileErrorText(EISDIR));
        } else {
            copyReady = copy.Open(real) && copy.Write(*replaced) && copy.Finish();
            if (!copyReady) {
                copyFailure = OwnFileFailure(copyPath, copy.failure());
            }
        }
    }
    if (updated) {
        // A file put back where there was none (the undo of an undo) takes the permissions of
        // the kept copy, which took them from the file: a private file stays private.
        std::string failure = SaveFileAtomically(file, *updated, SpecialFiles::Refuse, copyPath);
        if (!failure.empty()) {
            copyFailure.clear();
            return failure;  // the temporary copy goes with `copy`
        }
    } else if (std::string failure = RemoveWritableFile(real); !failure.empty()) {
        copyFailure.clear();  // a file the player may not write is not removed either
        return failure;
    }
    if (copyReady && !copy.Commit()) {
        copyFailure = OwnFileFailure(copyPath, copy.failure());
        copyReady = false;
    }
    if (!replaced) {
        RemoveOwnFile(copyPath);  // no earlier file: nothing from before may pass for it
    }
    if (replaced && !copyReady) {
        RemoveOwnFile(recordPath);  // a record must never point at an older copy
        RemoveOwnFile(copyPath);
        return {};
    }
    UndoRecord record;
    record.copyKept = replaced.has_value();
    record.left = updated ? Fingerprint(*updated) : std::string();
    const std::string recordFailure = SaveOwnFile(recordPath, FormatRecord(record), real);
    if (!recordFailure.empty()) {
        copyFailure = OwnFileFailure(recordPath, recordFailure);
        RemoveOwnFile(recordPath);
        RemoveOwnFile(copyPath);
    }
    return {};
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
    // From the read of the stored file to its save, no other import may read, merge or clear
    // leftovers beside it. Its links are followed once, for the lock, the leftovers and the save.
    const ResolvedFile file = ResolveFile(target);
    const LockOutcome lock = LockStoredFile(file, lockWait);
    if (lock.lock == nullptr) {
        result.status = lock.busy ? ImportStatus::Busy : ImportStatus::FolderUnusable;
        result.systemError = lock.error;
        return result;
    }
    RemoveLeftovers(target, file);
    StoredFile stored = ReadStoredFile(target);
    if (stored.unreadable) {
        result.status = ImportStatus::StoredFileUnreadable;
        result.systemError = stored.systemError;
        return result;
    }
    std::error_code ignored;
    result.oldFileKept = std::filesystem::exists(target, ignored);
    result.storedBefore = stored.records;
    const StoredDownload plan = PlanStoredDownload(std::move(stored.records), result.read.records);
    const std::string merged = plan.downloadAsIs ? std::string() : FormatDrawCsv(plan.merged);
    const std::string_view updated = plan.downloadAsIs ? bytes : std::string_view(merged);
    result.storedAfter = plan.downloadAsIs ? result.read.records : plan.merged;
    if (stored.exists && (stored.bytes == updated || result.storedAfter == result.storedBefore)) {
        result.status = ImportStatus::Imported;  // no draw changes: the file and its copy stay
        return result;
    }
    std::optional<std::string> replaced;
    if (stored.exists) {
        replaced = std::move(stored.bytes);
    }
    result.saveFailure =
        ReplaceStoredFile(target, file, std::string(updated), replaced, result.undoCopyFailure);
    result.status = result.saveFailure.empty() ? ImportStatus::Imported : ImportStatus::SaveFailed;
    return result;
}

std::filesystem::path PreviousImportPath(const std::filesystem::path& target) {
    std::filesystem::path backup = target;
    backup += ".previous";
    return backup;
}

std::filesystem::path UndoRecordPath(const std::filesystem::path& target) {
    std::filesystem::path record = target;
    record += ".undo";
    return record;
}

namespace {

// The plan, read under a lock the caller holds.
UndoPlan PlanUndoLocked(const std::filesystem::path& target) {
    UndoPlan plan;
    const std::optional<UndoRecord> record = ReadRecord(UndoRecordPath(target));
    StoredFile stored = ReadStoredFile(target);
    if (stored.unreadable) {
        plan.status = UndoStatus::StoredFileUnreadable;
        plan.systemError = stored.systemError;
        return plan;
    }
    plan.currentExists = stored.exists;
    plan.currentBytes = std::move(stored.bytes);
    plan.current = std::move(stored.records);
    // Without a record (an older version's copy), the copy alone is there to put back, and
    // nothing says whether the file changed since.
    const bool copyKept = record ? record->copyKept : true;
    if (!copyKept) {
        if (!plan.currentExists) {
            return plan;  // the first import's file is already gone
        }
        plan.removesFile = true;
    } else {
        FileBytes copy =
            ReadFileBytes(PreviousImportPath(target), std::numeric_limits<std::uintmax_t>::max(),
                          LinkPolicy::NoFollow);
        if (copy.status == FileReadStatus::Missing) {
            return plan;
        }
        if (copy.status != FileReadStatus::Read) {
            plan.status = UndoStatus::CopyUnusable;
            plan.systemError = copy.status == FileReadStatus::NotRegular ? 0 : copy.error;
            return plan;
        }
        CsvReadResult read = ParseDrawCsv(copy.bytes);
        if (!read.ok) {
            plan.status = UndoStatus::CopyUnusable;
            plan.systemError = -1;
            return plan;
        }
        plan.copyBytes = std::move(copy.bytes);
        plan.restored = std::move(read.records);
    }
    const std::string now = plan.currentExists ? Fingerprint(plan.currentBytes) : std::string();
    if (!record) {
        plan.doubt = UndoDoubt::NoRecord;
    } else if (record->left != now) {
        // The copy already in the file's place, the copy itself not yet renamed: an undo was
        // stopped between its renames, not a change by hand.
        const bool interrupted =
            plan.currentExists && record->copyKept && plan.currentBytes == plan.copyBytes;
        plan.doubt = interrupted ? UndoDoubt::Interrupted : UndoDoubt::ChangedSince;
    }
    plan.status = UndoStatus::Ready;
    return plan;
}

UndoStatus LockFailure(const LockOutcome& lock, int& systemError) {
    if (lock.busy) {
        return UndoStatus::Busy;
    }
    if (lock.error == ENOENT) {
        return UndoStatus::NothingToUndo;  // no data folder yet: no import to undo
    }
    systemError = lock.error;
    return UndoStatus::FolderUnusable;
}

}  // namespace

UndoPlan PlanUndo(const std::filesystem::path& target, std::chrono::milliseconds lockWait) {
    const LockOutcome lock = LockStoredFile(ResolveFile(target), lockWait);
    if (lock.lock == nullptr) {
        UndoPlan plan;
        plan.status = LockFailure(lock, plan.systemError);
        return plan;
    }
    return PlanUndoLocked(target);
}

UndoResult ApplyUndo(const std::filesystem::path& target, const UndoPlan& plan,
                     std::chrono::milliseconds lockWait) {
    UndoResult result;
    if (plan.status != UndoStatus::Ready) {
        result.status = plan.status;
        return result;
    }
    const ResolvedFile file = ResolveFile(target);
    const LockOutcome lock = LockStoredFile(file, lockWait);
    if (lock.lock == nullptr) {
        result.status = LockFailure(lock, result.systemError);
        return result;
    }
    RemoveLeftovers(target, file);
    const UndoPlan now = PlanUndoLocked(target);
    if (now.status != UndoStatus::Ready || now.currentExists != plan.currentExists ||
        now.currentBytes != plan.currentBytes || now.copyBytes != plan.copyBytes ||
        now.removesFile != plan.removesFile) {
        result.status = UndoStatus::ChangedMeanwhile;
        return result;
    }
    std::optional<std::string> updated;
    if (!plan.removesFile) {
        updated = plan.copyBytes;
    }
    std::optional<std::string> replaced;
    if (plan.currentExists) {
        replaced = plan.currentBytes;
    }
    result.saveFailure = ReplaceStoredFile(target, file, updated, replaced, result.undoCopyFailure);
    result.status = result.saveFailure.empty() ? UndoStatus::Restored : UndoStatus::SaveFailed;
    return result;
}

std::string UndoDoubtText(UndoDoubt doubt) {
    switch (doubt) {
        case UndoDoubt::None:
            return {};
        case UndoDoubt::ChangedSince:
            return "当せんデータのファイルは直前の取り込みのあとで変更されています。その変更も元に"
                   "戻ります。";
        case UndoDoubt::NoRecord:
            return "取り込みの記録 (numbers3jnb.csv.undo) がないか読めないため、直前の取り込みの"
                   "あとでファイルが変更されたかどうか分かりません。変更されていれば、その変更も"
                   "元に戻ります。";
        case UndoDoubt::Interrupted:
            return "前回の「元に戻す」が途中で止まったため、ファイルはすでに直前の取り込みの前の"
                   "内容です。";
    }
    return {};
}

std::optional<std::string> ImportText(std::string bytes, std::string& why) {
    if (bytes.size() >= 2 && bytes[0] == '\x1F' && bytes[1] == '\x8B') {
        why = "gzip で圧縮されたデータです (展開した CSV を取り込んでください)";
        return std::nullopt;
    }
    std::optional<std::string> text = DecodeMarkedUtf16(bytes);
    if (!text) {
        text = std::move(bytes);
    }
    // A web page in the file's place (a maintenance notice, a login page): said as what it is,
    // before its last line could be taken for a cut transfer.
    if (std::optional<std::string> page = DescribeWebPage(*text)) {
        why = std::move(*page);
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> DescribeWebPage(std::string_view text) {
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' ||
                                   text[start] == '\r' || text[start] == '\n')) {
        ++start;
    }
    if (start >= text.size() || text[start] != '<') {
        return std::nullopt;
    }
    // Its first few kilobytes, in lower case, are enough to know a page and find its title.
    std::string head(text.substr(start, 8 * 1024));
    std::transform(head.begin(), head.end(), head.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (head.find("<html") == std::string::npos &&
        head.find("<!doctype html") == std::string::npos &&
        head.find("<body") == std::string::npos) {
        return std::nullopt;
    }
    std::string description = "Web ページ (HTML)";
    const std::size_t open = head.find("<title");
    const std::size_t titleStart = open == std::string::npos ? open : head.find('>', open);
    const std::size_t close =
        titleStart == std::string::npos ? titleStart : head.find("</title", titleStart);
    if (close != std::string::npos) {
        // The title as the page wrote it, on one line and short; only when it is UTF-8, the
        // one encoding a message can show as it is.
        std::string title;
        for (char c : text.substr(start + titleStart + 1, close - titleStart - 1)) {
            const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
            if (!blank) {
                title += c;
            } else if (!title.empty() && title.back() != ' ') {
                title += ' ';
            }
        }
        while (!title.empty() && title.back() == ' ') {
            title.pop_back();
        }
        constexpr std::size_t kShownTitleUnits = 60;
        if (!title.empty() && IsValidUtf8(title)) {
            const std::string_view shown = TruncateToUtf16Units(title, kShownTitleUnits);
            description +=
                "「" + std::string(shown) + (shown.size() < title.size() ? "…" : "") + "」";
        }
    }
    return description;
}

ImportResult ImportFromFile(const std::filesystem::path& source,
                            const std::filesystem::path& target, std::int64_t maxBytes) {
    ImportResult result;
    FileBytes file = ReadFileBytes(source, static_cast<std::uintmax_t>(maxBytes));
    if (file.status != FileReadStatus::Read) {
        result.status = file.status == FileReadStatus::TooLarge ? ImportStatus::FileTooLarge
                                                                : ImportStatus::FileUnreadable;
        result.limitPassed = maxBytes;
        // The reason to show: not a regular file (0), an errno value, or none (-1) for a file
        // that changed while it was read.
        result.systemError = file.status == FileReadStatus::NotRegular ? 0
                             : file.error != 0                         ? file.error
                                                                       : -1;
        return result;
    }
    return ImportBytes(std::move(file.bytes), target);
}

ImportResult ImportBytes(std::string bytes, const std::filesystem::path& target) {
    ImportResult result;
    const std::optional<std::string> text = ImportText(std::move(bytes), result.transferCause);
    if (!text) {
        result.status = ImportStatus::NotWinningNumbers;
        return result;
    }
    // Its last row, cut inside a field, could read as a whole row with a wrong number and
    // overwrite a good stored one.
    if (EndsInCutLine(*text)) {
        result.status = ImportStatus::FileCut;
        return result;
    }
    return StoreWinningNumbers(*text, target);
}

std::string UndoFailureText(const UndoResult& result, const std::string& shownPath) {
    switch (result.status) {
        case UndoStatus::Ready:
        case UndoStatus::Restored:
            return {};
        case UndoStatus::NothingToUndo:
            return NothingToUndoText();
        case UndoStatus::Busy:
            return ImportBusyText();
        case UndoStatus::FolderUnusable:
            return DataFolderUnusableText(shownPath, ReadErrorText(result.systemError));
        case UndoStatus::CopyUnusable:  // the name PreviousImportPath gives
            return UndoCopyUnusableText(
                shownPath + ".previous",
                result.systemError >= 0 ? ReadErrorText(result.systemError) : std::string());
        case UndoStatus::StoredFileUnreadable:
            return StoredFileUnreadableText(
                shownPath, result.systemError > 0 ? ReadErrorText(result.systemError) : "");
        case UndoStatus::ChangedMeanwhile:
            return UndoChangedMeanwhileText();
        case UndoStatus::SaveFailed:
            return SaveFailedText(shownPath, result.saveFailure);
    }
    return {};
}

std::string ImportFailureText(const ImportResult& result, const std::string& shownPath,
                              const std::string& sourcePath) {
    switch (result.status) {
        case ImportStatus::Imported:
            return {};
        case ImportStatus::TransferFailed:
            return DownloadFailedText();
        case ImportStatus::TooLarge:
            return DownloadTooLargeText(result.limitPassed);
        case ImportStatus::TimedOut:
            return DownloadTimedOutText(result.limitPassed);
        case ImportStatus::Cancelled:
            return ImportCancelledText();
        case ImportStatus::NotWinningNumbers:
            if (!result.sourceUrl.empty()) {
                return NotWinningNumbersDownloadText(result.sourceUrl, result.transferCause);
            }
            return sourcePath.empty() ? LoadFailedText(shownPath)
                                      : NotWinningNumbersFileText(sourcePath);
        case ImportStatus::FileUnreadable:
            return FileUnreadableText(sourcePath, result.systemError >= 0
                                                      ? ReadErrorText(result.systemError)
                                                      : FileChangedWhileReadText());
        case ImportStatus::Busy:
            return ImportBusyText();
        case ImportStatus::FolderUnusable:
            return DataFolderUnusableText(shownPath, ReadErrorText(result.systemError));
        case ImportStatus::FileCut:
            return FileCutText(sourcePath);
        case ImportStatus::FileTooLarge:
            return FileTooLargeText(sourcePath, result.limitPassed);
        case ImportStatus::StoredFileUnreadable:
            return StoredFileUnreadableText(
                shownPath, result.systemError > 0 ? ReadErrorText(result.systemError) : "");
        case ImportStatus::SaveFailed: {
            // A folder that may not be written (a portable folder made read-only): say what helps.
            const bool folderLocked = result.saveFailure == FileErrorText(EACCES) ||
                                      result.saveFailure == FileErrorText(EROFS);
            return SaveFailedText(shownPath,
                                  folderLocked ? result.saveFailure + "\n" + WritableFolderHint()
                                               : result.saveFailure,
                                  result.oldFileKept);
        }
    }
    return {};
}

std::string ImportFailureDetails(const ImportResult& result) {
    const bool told = result.status == ImportStatus::NotWinningNumbers && !result.sourceUrl.empty();
    return told ? std::string() : result.transferCause;
}

}  // namespace tessimo
