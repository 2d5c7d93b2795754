// SPDX-License-Identifier: MIT
#include "storage/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessimo {
namespace {

constexpr std::string_view kTemporarySuffix = ".part";

// The system calls, one set each for POSIX and Windows; each returns an errno value or 0.
#ifdef _WIN32
int CreateExclusive(const std::filesystem::path& path, int& descriptor) {
    return _wsopen_s(&descriptor, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                     _SH_DENYRW, _S_IREAD | _S_IWRITE);
}
int WriteSome(int descriptor, const char* data, std::size_t size, std::size_t& written) {
    const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
    const int result = _write(descriptor, data, chunk);
    if (result < 0) {
        return errno;
    }
    written = static_cast<std::size_t>(result);
    return 0;
}
int SyncToDisk(int descriptor) {
    return _commit(descriptor) == 0 ? 0 : errno;
}
int CloseFile(int descriptor) {
    return _close(descriptor) == 0 ? 0 : errno;
}
int OpenExisting(const std::filesystem::path& path, int& descriptor) {
    return _wsopen_s(&descriptor, path.c_str(), _O_WRONLY | _O_BINARY, _SH_DENYNO, 0);
}
int TakeOverAttributes(int, const std::filesystem::path&) {
    return 0;  // a new file inherits its folder's permissions; attributes follow at the rename
}
// The attributes the user gave the replaced file (hidden, archive, not indexed) go to the new one.
void TakeOverFileAttributes(const std::filesystem::path& replaced,
                            const std::filesystem::path& replacement) {
    const DWORD attributes = GetFileAttributesW(replaced.c_str());
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        const DWORD kept = attributes & kKept;
        SetFileAttributesW(replacement.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
    }
}
bool UserMayWrite(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}
int WhyReplacingWasDenied(const std::filesystem::path& target) {
    std::error_code ignored;
    if (std::filesystem::is_directory(target, ignored)) {
        return EISDIR;
    }
    // Asking for the file alone, shared with nobody, fails only while someone has it open.
    const HANDLE handle = CreateFileW(target.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION ? EBUSY : EACCES;
    }
    CloseHandle(handle);
    return EACCES;
}
int ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    switch (GetLastError()) {
        case ERROR_ACCESS_DENIED:
            // Windows says "access denied" for a folder in the way and for a file another
            // program holds open, too; tell those apart for the message.
            return WhyReplacingWasDenied(to);
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}
#else
int CreateExclusive(const std::filesystem::path& path, int& descriptor) {
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return descriptor < 0 ? errno : 0;
}
int OpenExisting(const std::filesystem::path& path, int& descriptor) {
    do {
        descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor < 0 ? errno : 0;
}
// Gives the new file the permissions, owner and group of the one it replaces. The owner and
// group only where the process may (root, or its own group); the permissions always, so a
// private file never becomes readable by others.
int TakeOverAttributes(int descriptor, const std::filesystem::path& replaced) {
    struct stat old {};
    if (::stat(replaced.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        return 0;  // nothing replaced: the new file has the usual permissions
    }
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int ignored =
            ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
    }
    return ::fchmod(descriptor, old.st_mode & 07777) == 0 ? 0 : errno;
}
int WriteSome(int descriptor, const char* data, std::size_t size, std::size_t& written) {
    ssize_t result;
    do {
        result = ::write(descriptor, data, size);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
        return errno;
    }
    written = static_cast<std::size_t>(result);
    return 0;
}
int SyncToDisk(int descriptor) {
    return ::fsync(descriptor) == 0 ? 0 : errno;
}
int CloseFile(int descriptor) {
    return ::close(descriptor) == 0 ? 0 : errno;
}
int ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    // The rename itself reaches the disk only with its folder: a finished save survives a
    // crash. Best effort: some file systems cannot sync a folder, and the file is in place.
    const std::filesystem::path folder = to.has_parent_path() ? to.parent_path() : ".";
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
    return 0;
}
bool UserMayWrite(const std::filesystem::path& file) {
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES;
}
void TakeOverFileAttributes(const std::filesystem::path&, const std::filesystem::path&) {
    // The permissions went over when the file was created.
}
#endif

// Eight hex digits that stand for the saved file's name in its temporary files' names.
std::string NameTag(const std::filesystem::path& target) {
    std::uint32_t hash = 2166136261u;  // FNV-1a over the name's code units
    const std::filesystem::path name = target.filename();
    for (const auto unit : name.native()) {
        hash = (hash ^ static_cast<std::uint32_t>(unit)) * 16777619u;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string tag;
    for (int shift = 28; shift >= 0; shift -= 4) {
        tag.push_back(kHex[(hash >> shift) & 0xFu]);
    }
    return tag;
}

std::string RandomTag() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string tag;
    for (int i = 0; i < 8; ++i) {
        tag.push_back(kHex[random() % 16]);
    }
    return tag;
}

// The temporary files of saves under way, for a stop signal to remove: the one piece of state
// the whole process shares, since a signal handler can reach nothing else. Each slot's path is
// written before it is marked ready and read only when ready.
struct PendingTemporary {
    std::atomic<bool> taken{false};
    std::atomic<bool> ready{false};
    char path[4096] = {};
};
constexpr int kPendingSlots = 8;
PendingTemporary pendingTemporaries[kPendingSlots];

int RememberPending(const std::filesystem::path& path) {
#ifdef _WIN32
    (void)path;
    return -1;
#else
    const std::string& name = path.native();
    if (name.size() >= sizeof(PendingTemporary::path)) {
        return -1;
    }
    for (int slot = 0; slot < kPendingSlots; ++slot) {
        PendingTemporary& pending = pendingTemporaries[slot];
        bool expected = false;
        if (pending.taken.compare_exchange_strong(expected, true)) {
            std::memcpy(pending.path, name.c_str(), name.size() + 1);
            pending.ready.store(true);
            return slot;
        }
    }
    return -1;  // more saves at once than slots: that one is cleared at the next save instead
#endif
}

void ForgetPending(int slot) {
    if (slot >= 0) {
        pendingTemporaries[slot].ready.store(false);
        pendingTemporaries[slot].taken.store(false);
    }
}

#ifndef _WIN32
extern "C" void RemovePendingAndStop(int signal) {
    for (PendingTemporary& pending : pendingTemporaries) {
        if (pending.ready.load()) {
            ::unlink(pending.path);
        }
    }
    // Ended by the signal as if there were no handler, so the parent sees the true cause.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
}
#endif

}  // namespace

void RemoveTemporaryFilesOnStopSignals() {
#ifndef _WIN32
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;  // nohup and friends keep their meaning
        }
        struct sigaction cleanup {};
        cleanup.sa_handler = RemovePendingAndStop;
        sigemptyset(&cleanup.sa_mask);
        ::sigaction(signal, &cleanup, nullptr);
    }
#endif
}

void LetWritesFailAtTheFileSizeLimit() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

std::string FileErrorText(int errorCode) {
    switch (errorCode) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "ディスクの空き容量が足りません。";
        case EFBIG:
            return "ファイルの大きさが上限を超えます。";
        case EACCES:
        case EPERM:
            return "フォルダーに書き込む権限がありません。";
        case EROFS:
            return "フォルダーが読み取り専用です。";
        case EISDIR:
            return "同じ名前のフォルダーがあるため置き換えられません。";
        case EBUSY:
            return "ほかのプログラムがファイルを開いています。閉じてからもう一度お試しください。";
        case ENOENT:
        case ENOTDIR:
            return "フォルダーが見つかりません。";
        default: {
            std::string text = "書き込みに失敗しました (";
            text += std::generic_category().message(errorCode);
            text += ")。";
            return text;
        }
    }
}

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Open(const std::filesystem::path& attributesFrom) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name(1, '.');
        name.append(NameTag(target_)).append(1, '.').append(RandomTag()).append(kTemporarySuffix);
        temporary_ = target_.parent_path() / name;
        int error = CreateExclusive(temporary_, descriptor_);
        if (error == 0) {
            pendingSlot_ = RememberPending(temporary_);
            error =
                TakeOverAttributes(descriptor_, attributesFrom.empty() ? target_ : attributesFrom);
            if (error != 0) {
                Fail(error);
                Discard();
                return false;
            }
            return true;
        }
        descriptor_ = -1;
        if (error != EEXIST) {
            temporary_.clear();
            Fail(error);
            return false;
        }
    }
    temporary_.clear();
    Fail(EEXIST);
    return false;
}

bool AtomicFile::Write(std::string_view bytes) {
    if (descriptor_ < 0) {
        return false;
    }
    while (!bytes.empty()) {
        std::size_t written = 0;
        const int error = WriteSome(descriptor_, bytes.data(), bytes.size(), written);
        if (error != 0 || written == 0) {
            Fail(error != 0 ? error : ENOSPC);
            Discard();
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool AtomicFile::Finish() {
    if (finished_) {
        return true;
    }
    if (descriptor_ < 0) {
        return false;
    }
    int error = SyncToDisk(descriptor_);
    const int closeError = CloseFile(descriptor_);
    descriptor_ = -1;
    if (error == 0) {
        error = closeError;
    }
    if (error != 0) {
        Fail(error);
        Discard();
        return false;
    }
    finished_ = true;
    return true;
}

bool AtomicFile::Commit() {
    if (!Finish()) {
        return false;
    }
    TakeOverFileAttributes(target_, temporary_);
    const int error = ReplaceFile(temporary_, target_);
    if (error != 0) {
        Fail(error);
        Discard();
        return false;
    }
    ForgetPending(pendingSlot_);
    pendingSlot_ = -1;
    temporary_.clear();
    finished_ = false;
    return true;
}

void AtomicFile::Fail(int errorCode) {
    if (failure_.empty()) {
        failure_ = FileErrorText(errorCode);
    }
}

void AtomicFile::Discard() {
    if (descriptor_ >= 0) {
        CloseFile(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        temporary_.clear();
    }
    ForgetPending(pendingSlot_);
    pendingSlot_ = -1;
    finished_ = false;
}

namespace {

// Writes into a device or a pipe the user named, as a shell's redirection would.
std::string WriteInPlace(const std::filesystem::path& path, std::string_view bytes) {
    int descriptor = -1;
    int error = OpenExisting(path, descriptor);
    while (error == 0 && !bytes.empty()) {
        std::size_t written = 0;
        error = WriteSome(descriptor, bytes.data(), bytes.size(), written);
        if (error == 0 && written == 0) {
            error = EIO;
        }
        bytes.remove_prefix(error == 0 ? written : 0);
    }
    if (descriptor >= 0) {
        const int closeError = CloseFile(descriptor);
        error = error != 0 ? error : closeError;
    }
    return error == 0 ? std::string() : FileErrorText(error);
}

}  // namespace

ResolvedFile ResolveFile(const std::filesystem::path& path) {
    ResolvedFile file;
    std::filesystem::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code code;
        // The folder as the system reaches it, its own links followed first.
        const std::filesystem::path folder =
            current.has_parent_path() ? current.parent_path() : std::filesystem::path(".");
        std::filesystem::path realFolder = std::filesystem::weakly_canonical(folder, code);
        if (code) {
            realFolder = std::filesystem::absolute(folder, code);
        }
        current = realFolder / current.filename();
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, code))) {
            file.real = current;
            return file;
        }
        const std::filesystem::path link = std::filesystem::read_symlink(current, code);
        if (code) {
            file.real = current;
            return file;
        }
        current = link.is_absolute() ? link : realFolder / link;
    }
    file.real = current;
    file.error = ELOOP;
    return file;
}

std::string ReadOnlyFileText() {
    return "ファイルが読み取り専用か、書き込む権限がないため置き換えません。";
}

std::string SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                               SpecialFiles special, const std::filesystem::path& attributesFrom) {
    return SaveFileAtomically(ResolveFile(target), bytes, special, attributesFrom);
}

std::string SaveFileAtomically(const ResolvedFile& target, std::string_view bytes,
                               SpecialFiles special, const std::filesystem::path& attributesFrom) {
    if (target.error != 0) {
        return FileErrorText(target.error);
    }
    const std::filesystem::path& real = target.real;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(real, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (std::filesystem::is_directory(status)) {
            return FileErrorText(EISDIR);
        }
        if (special == SpecialFiles::WriteInto &&
            (std::filesystem::is_character_file(status) || std::filesystem::is_fifo(status))) {
            return WriteInPlace(real, bytes);
        }
        return NotARegularFileText();
    }
    if (std::filesystem::exists(status) && !UserMayWrite(real)) {
        return ReadOnlyFileText();
    }
    AtomicFile file(real);
    const bool anew = !std::filesystem::exists(status);
    std::error_code ignored;
    const bool attributesKnown = anew && !attributesFrom.empty() &&
                                 std::filesystem::is_regular_file(attributesFrom, ignored);
    if (file.Open(attributesKnown ? attributesFrom : std::filesystem::path()) &&
        file.Write(bytes) && file.Commit()) {
        return {};
    }
    return file.failure();
}

std::string RemoveWritableFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
        return {};
    }
    if (!UserMayWrite(file)) {
        return ReadOnlyFileText();
    }
    if (!std::filesystem::remove(file, error) && error) {
        return FileErrorText(error.value());
    }
    return {};
}

std::string NotARegularFileText() {
    return "通常のファイルではない (デバイスや特殊なファイルの) ため保存できません。";
}

void RemoveLeftoverTemporaryFiles(const std::filesystem::path& target) {
    using Name = std::filesystem::path::string_type;
    const auto text = [](std::string_view ascii) { return Name(ascii.begin(), ascii.end()); };
    const Name suffix = text(kTemporarySuffix);
    // Only names a save of this program makes: ".TTTTTTTT.RRRRRRRR.part", and
    // "NAME.RRRRRRRR.part" of earlier versions, R a lower-case hex digit. Another program's
    // "NAME.zip.part" (a browser's partial download) is not ours to remove.
    const auto isRandomTag = [](const Name& name, std::size_t at) {
        if (name.size() < at + 8) {
            return false;
        }
        for (std::size_t k = at; k < at + 8; ++k) {
            const auto c = name[k];
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
                return false;
            }
        }
        return true;
    };
    std::string tag(1, '.');
    tag.append(NameTag(target)).append(1, '.');
    const Name prefix = text(tag);
    const Name oldPrefix = target.filename().native() + Name(1, '.');
    // A path without a folder part is a file of the working folder.
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const Name name = entry->path().filename().native();
        const auto ourForm = [&](const Name& start) {
            return name.size() == start.size() + 8 + suffix.size() && name.starts_with(start) &&
                   name.ends_with(suffix) && isRandomTag(name, start.size());
        };
        if ((ourForm(prefix) || ourForm(oldPrefix)) && entry->is_regular_file(error)) {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

}  // namespace tessimo
