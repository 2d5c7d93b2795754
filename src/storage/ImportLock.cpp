// SPDX-License-Identifier: MIT
#include "storage/ImportLock.h"

#include <cerrno>
#include <thread>

#include "storage/AtomicFile.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tessimo {
namespace {

constexpr std::chrono::milliseconds kRetryEvery{50};

// Tries once: a descriptor that holds the lock, or -1 with `error` EBUSY (held by another) or
// the reason no lock can be had.
#ifdef _WIN32
// A lock file that nobody else may open while we hold it, removed when it is closed.
int TryLock(const std::filesystem::path& file, int& error) {
    std::filesystem::path lockFile = file;
    lockFile += L".lock";
    int descriptor = -1;
    error = _wsopen_s(&descriptor, lockFile.c_str(), _O_RDWR | _O_CREAT | _O_TEMPORARY | _O_BINARY,
                      _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (descriptor < 0 && error == EACCES) {
        // Denied sharing is another import; a folder we may not write says so by itself.
        std::error_code ignored;
        if (std::filesystem::exists(lockFile, ignored)) {
            error = EBUSY;
        }
    }
    return descriptor;
}
void Unlock(int descriptor) {
    _close(descriptor);
}
#else
// An advisory lock on the file's folder: nothing is left beside the data files.
int TryLock(const std::filesystem::path& file, int& error) {
    const std::filesystem::path folder = file.parent_path();
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
        return -1;
    }
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}
void Unlock(int descriptor) {
    ::close(descriptor);  // closing releases the lock
}
#endif

}  // namespace

ImportLockResult ImportLock::Acquire(const std::filesystem::path& downloadFile,
                                     std::chrono::milliseconds wait) {
    return Acquire(ResolveFile(downloadFile), wait);
}

ImportLockResult ImportLock::Acquire(const ResolvedFile& downloadFile,
                                     std::chrono::milliseconds wait) {
    ImportLockResult result;
    result.error = downloadFile.error;
    if (result.error != 0) {
        return result;
    }
    const std::filesystem::path& file = downloadFile.real;
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int descriptor = TryLock(file, result.error);
        if (descriptor >= 0) {
            result.error = 0;
            result.lock.reset(new ImportLock(descriptor));
            return result;
        }
        if (result.error != EBUSY || std::chrono::steady_clock::now() >= giveUp) {
            return result;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

ImportLock::~ImportLock() {
    Unlock(descriptor_);
}

}  // namespace tessimo
