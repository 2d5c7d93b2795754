#include "storage/AtomicFile.h"

#include <cerrno>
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
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
#endif

std::string RandomTag() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string tag;
    for (int i = 0; i < 8; ++i) {
        tag.push_back(kHex[random() % 16]);
    }
    return tag;
}

}  // namespace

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

bool AtomicFile::Open() {
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary_ = target_;
        temporary_ += ".";
        temporary_ += RandomTag();
        temporary_ += kTemporarySuffix;
        const int error = CreateExclusive(temporary_, descriptor_);
        if (error == 0) {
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

bool AtomicFile::Commit() {
    if (descriptor_ < 0) {
        return false;
    }
    int error = SyncToDisk(descriptor_);
    const int closeError = CloseFile(descriptor_);
    descriptor_ = -1;
    if (error == 0) {
        error = closeError;
    }
    if (error == 0) {
        error = ReplaceFile(temporary_, target_);
    }
    if (error != 0) {
        Fail(error);
        Discard();
        return false;
    }
    temporary_.clear();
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
}

std::string SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    AtomicFile file(target);
    if (file.Open() && file.Write(bytes) && file.Commit()) {
        return {};
    }
    return file.failure();
}

void RemoveLeftoverTemporaryFiles(const std::filesystem::path& target) {
    using Name = std::filesystem::path::string_type;
    const Name prefix = target.filename().native() + Name(1, '.');
    const Name suffix(kTemporarySuffix.begin(), kTemporarySuffix.end());
    std::error_code error;
    for (std::filesystem::directory_iterator entry(target.parent_path(), error), end;
         !error && entry != end; entry.increment(error)) {
        const Name name = entry->path().filename().native();
        if (name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
            name.ends_with(suffix) && entry->is_regular_file(error)) {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

}  // namespace tessimo
