// SPDX-License-Identifier: MIT
#pragma once
// A whole file read into memory, within a size the caller allows: the one way the storage code
// reads a file it then keeps, parses or puts back. Only regular files are read; a pipe or a
// device could block for ever.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace tessimo {

enum class FileReadStatus { Read, Missing, NotRegular, TooLarge, Failed };

struct FileBytes {
    FileReadStatus status = FileReadStatus::Failed;
    std::string bytes;  // when Read
    int error = 0;      // the errno value of Missing or Failed (0: changed while being read)
};

// Whether a symbolic link at the path itself is followed. A name the program owns (the undo
// copy) is never read through a link: a link there is NotRegular.
enum class LinkPolicy { Follow, NoFollow };

FileBytes ReadFileBytes(const std::filesystem::path& path,
                        std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max(),
                        LinkPolicy links = LinkPolicy::Follow);

}  // namespace tessimo
