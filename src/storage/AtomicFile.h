#pragma once
// Saves a file so that it is either wholly replaced or left byte for byte as it was: the bytes
// go to a temporary file beside it (".TTTTTTTT.RRRRRRRR.part", TTTTTTTT from the file's name,
// so the name stays short whatever the file's), every write, the flush and the sync to the disk
// are checked, and only then does one rename put it in place. The new file keeps the old one's
// permissions (and owner and group, where the process may set them).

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
    // The temporary file while it is open.
    const std::filesystem::path& temporaryPath() const { return temporary_; }

  private:
    void Fail(int errorCode);
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    std::string failure_;
};

// What a save does where something other than a regular file stands at the path.
enum class SpecialFiles {
    Refuse,     // the program's own data files: nothing but a regular file is replaced
    WriteInto,  // a path the user chose: a character device or a pipe is written into directly
};

// The whole save in one call; returns the failure sentence, empty on success. A symbolic link
// is followed to the file it names, which is replaced; the link stays.
std::string SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                               SpecialFiles special = SpecialFiles::Refuse);

// Why a save refused a path where something other than a file or a folder stands.
std::string NotARegularFileText();

// Removes the temporary files that an interrupted save of `target` left behind.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& target);

// Makes a write beyond the process's file-size limit (ulimit -f) fail with EFBIG, which a save
// reports, instead of ending the program with SIGXFSZ. Each program calls it once at start.
void LetWritesFailAtTheFileSizeLimit();

// The user's sentence for a system error code of a file operation.
std::string FileErrorText(int errorCode);

}  // namespace tessimo
