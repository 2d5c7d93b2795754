#include "storage/ImportLock.h"

#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace tessimo {
namespace {

constexpr std::chrono::milliseconds kRetryEvery{50};

// Tries once; a descriptor that holds the lock, or -1.
#ifdef _WIN32
// A lock file that nobody else may open while we hold it, removed when it is closed.
int TryLock(const std::filesystem::path& downloadFile) {
    std::filesystem::path lockFile = downloadFile;
    lockFile += L".lock";
    int descriptor = -1;
    _wsopen_s(&descriptor, lockFile.c_str(), _O_RDWR | _O_CREAT | _O_TEMPORARY | _O_BINARY,
              _SH_DENYRW, _S_IREAD | _S_IWRITE);
    return descriptor;
}
void Unlock(int descriptor) {
    _close(descriptor);
}
#else
// An advisory lock on the folder itself: nothing is left beside the data files.
int TryLock(const std::filesystem::path& downloadFile) {
    const std::filesystem::path folder =
        downloadFile.has_parent_path() ? downloadFile.parent_path() : std::filesystem::path(".");
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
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

std::unique_ptr<ImportLock> ImportLock::Acquire(const std::filesystem::path& downloadFile,
                                                std::chrono::milliseconds wait) {
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int descriptor = TryLock(downloadFile);
        if (descriptor >= 0) {
            return std::unique_ptr<ImportLock>(new ImportLock(descriptor));
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            return nullptr;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

ImportLock::~ImportLock() {
    Unlock(descriptor_);
}

}  // namespace tessimo
