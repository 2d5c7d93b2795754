// SPDX-License-Identifier: MIT
#pragma once
// One import at a time on a stored file, across processes: the program and every tessimo-cli
// import hold this lock from the read of numbers3jnb.csv to its save, so two imports never lose
// each other's draws or take each other's temporary files for leftovers. The lock belongs to
// the file itself, where its links lead: two data folders linked to one file share it.

#include <chrono>
#include <filesystem>
#include <memory>

#include "storage/AtomicFile.h"

namespace tessimo {

class ImportLock;

struct ImportLockResult {
    std::unique_ptr<ImportLock> lock;  // null when none was had
    // Why not: EBUSY while another import held it for the whole wait, else the system's reason
    // the lock could not be taken at all (the folder is missing, cannot be read, …).
    int error = 0;
};

class ImportLock {
  public:
    // Waits up to `wait` for the lock on the file `downloadFile` names.
    static ImportLockResult Acquire(const std::filesystem::path& downloadFile,
                                    std::chrono::milliseconds wait);
    static ImportLockResult Acquire(const ResolvedFile& downloadFile,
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
