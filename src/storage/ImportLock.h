#pragma once
// One import at a time on a data folder, across processes: the program and every tessimo-cli
// import hold this lock for the whole read, merge and save of numbers3jnb.csv, so two imports
// never lose each other's draws or take each other's temporary files for leftovers.

#include <chrono>
#include <filesystem>
#include <memory>

namespace tessimo {

class ImportLock {
  public:
    // Waits up to `wait` for the lock on the folder of `downloadFile`; null when another import
    // still holds it then (or no lock can be had there at all).
    static std::unique_ptr<ImportLock> Acquire(const std::filesystem::path& downloadFile,
                                               std::chrono::milliseconds wait);
    ~ImportLock();
    ImportLock(const ImportLock&) = delete;
    ImportLock& operator=(const ImportLock&) = delete;

  private:
    explicit ImportLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

// How long an import waits for another one before it gives up.
inline constexpr std::chrono::milliseconds kImportLockWait{5000};

}  // namespace tessimo
