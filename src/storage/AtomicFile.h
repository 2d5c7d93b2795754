#pragma once
// Saves a file so that it is either wholly replaced or left byte for byte as it was: the bytes
// go to a temporary file beside it ("NAME.XXXXXXXX.part"), every write, the flush and the sync
// to the disk are checked, and only then does one rename put it in place.

#include <filesystem>
#include <string>
#include <string_view>

namespace tessimo {

class AtomicFile {
  public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();  // an uncommitted temporary file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open();
    bool Write(std::string_view bytes);
    // Syncs, closes and renames; false leaves the target untouched.
    bool Commit();

    // Why the save failed, as a sentence for the user (empty while nothing failed).
    const std::string& failure() const { return failure_; }

  private:
    void Fail(int errorCode);
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    std::string failure_;
};

// The whole save in one call; returns the failure sentence, empty on success.
std::string SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Removes the temporary files that an interrupted save of `target` left behind.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& target);

// The user's sentence for a system error code of a file operation.
std::string FileErrorText(int errorCode);

}  // namespace tessimo
