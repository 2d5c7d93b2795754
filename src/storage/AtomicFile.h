// SPDX-License-Identifier: MIT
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

    // `attributesFrom`: the file whose permissions the new one takes (the target when empty).
    bool Open(const std::filesystem::path& attributesFrom = {});
    bool Write(std::string_view bytes);
    // Syncs and closes, so that only the rename is left; false leaves the target untouched.
    bool Finish();
    // Finishes, renames and makes the rename durable; false leaves the target untouched.
    bool Commit();

    // Why the save failed, as a sentence for the user (empty while nothing failed).
    const std::string& failure() const { return failure_; }

  private:
    void Fail(int errorCode);
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    int pendingSlot_ = -1;  // where a stop signal finds the temporary file to remove
    bool finished_ = false;
    std::string failure_;
};

// What a save does where something other than a regular file stands at the path.
enum class SpecialFiles {
    Refuse,     // the program's own data files: nothing but a regular file is replaced
    WriteInto,  // a path the user chose: a character device or a pipe is written into directly
};

// The file a path names, every symbolic link followed the way the system follows it (a link's
// folder resolved before its ".." applies); the path made absolute when it is no link. The one
// answer to "which file is this" for reads, saves and the import lock, found once for the
// several steps of an import.
struct ResolvedFile {
    std::filesystem::path real;
    int error = 0;  // ELOOP for a circle of links
};
ResolvedFile ResolveFile(const std::filesystem::path& path);

// The whole save in one call; returns the failure sentence, empty on success. A symbolic link
// is followed to the file it names, which is replaced; the link stays. A file the user may not
// write (read-only, another user's) is not replaced, even where the folder would allow it.
// A file made anew takes the permissions of `attributesFrom` where given (a kept copy of the file
// it stands for), else the folder's defaults.
std::string SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                               SpecialFiles special = SpecialFiles::Refuse,
                               const std::filesystem::path& attributesFrom = {});
std::string SaveFileAtomically(const ResolvedFile& target, std::string_view bytes,
                               SpecialFiles special = SpecialFiles::Refuse,
                               const std::filesystem::path& attributesFrom = {});

// Removes a file the user may write; a read-only file, or another user's, stays (as a save
// would not replace it). The failure sentence, empty on success or when it is not there.
std::string RemoveWritableFile(const std::filesystem::path& file);

// Why a save refused to replace a file the user may not write.
std::string ReadOnlyFileText();

// Why a save refused a path where something other than a file or a folder stands.
std::string NotARegularFileText();

// Removes the temporary files that an interrupted save of `target` left behind.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& target);

// Removes the temporary files of saves under way when SIGINT, SIGTERM or SIGHUP ends the
// process, then lets the signal end it as before (a signal the process ignores stays ignored).
// Each program calls it once at start; a handler installed later for a while (the download's
// stop request) takes its place and puts it back.
void RemoveTemporaryFilesOnStopSignals();

// Makes a write beyond the process's file-size limit (ulimit -f) fail with EFBIG, which a save
// reports, instead of ending the program with SIGXFSZ. Each program calls it once at start.
void LetWritesFailAtTheFileSizeLimit();

// The user's sentence for a system error code of a file operation.
std::string FileErrorText(int errorCode);

}  // namespace tessimo
