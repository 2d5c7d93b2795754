// SPDX-License-Identifier: MIT
#include "storage/FileBytes.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessimo {

#ifdef _WIN32
// The checks go from cheap to costly: type, size, then the read. A return that sets no status
// leaves it at Failed, the default.
FileBytes ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes,
                        LinkPolicy links) {
    FileBytes file;
    std::error_code error;
    const std::filesystem::file_status status = links == LinkPolicy::Follow
                                                    ? std::filesystem::status(path, error)
                                                    : std::filesystem::symlink_status(path, error);
    if (!std::filesystem::exists(status)) {
        file.status = FileReadStatus::Missing;
        // The test above also fails when the status could not be had, so another error code is
        // kept for the caller; ENOENT fills in where none was given.
        file.error = error && error.value() != ENOENT ? error.value() : ENOENT;
        return file;
    }
    if (!std::filesystem::is_regular_file(status)) {
        file.status = FileReadStatus::NotRegular;
        return file;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        file.error = error.value();
        return file;
    }
    if (size > maxBytes) {
        file.status = FileReadStatus::TooLarge;
        return file;
    }
    // Cleared first, so that a failed open does not report an errno left by an earlier call.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        file.error = errno;
        return file;
    }
    file.bytes.resize(static_cast<std::size_t>(size));
    // The read must deliver exactly the size measured above, and the peek must then find the end:
    // a shorter file fails the first test, a longer one the second. An empty file passes both and
    // gives Read with no bytes.
    if (!in.read(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size())) ||
        in.peek() != std::ifstream::traits_type::eof()) {
        file.bytes.clear();  // unreadable, or it changed meanwhile
        return file;
    }
    file.status = FileReadStatus::Read;
    return file;
}
#else
// Opens first and then judges the open descriptor, so type, size and bytes all belong to the same
// file. The status stays Failed until a branch names another, and each return after the open
// closes the descriptor.
FileBytes ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes,
                        LinkPolicy links) {
    FileBytes file;
    // Non-blocking, so that opening a pipe does not wait for a writer; the type is checked on
    // what was opened, so nothing can be swapped in between.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // This concerns only the last part of the path; links among its folders are still followed.
    if (links == LinkPolicy::NoFollow) {
        flags |= O_NOFOLLOW;
    }
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        const int error = errno;
        // ENOTDIR means that a part of the path meant as a folder is something else, so no file
        // can exist under it.
        if (error == ENOENT || error == ENOTDIR) {
            file.status = FileReadStatus::Missing;
        } else if ((error == ELOOP && links == LinkPolicy::NoFollow) || error == ENXIO) {
            // A link where none is followed; a socket or a pipe without a writer.
            file.status = FileReadStatus::NotRegular;
        }
        file.error = error;
        return file;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        file.error = errno;
        ::close(descriptor);
        return file;
    }
    if (!S_ISREG(info.st_mode)) {
        file.status = FileReadStatus::NotRegular;
        ::close(descriptor);
        return file;
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > maxBytes) {
        file.status = FileReadStatus::TooLarge;
        ::close(descriptor);
        return file;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    for (;;) {
        // One byte more than the size, to see a file that grew meanwhile.
        char extra = 0;
        // For a 10-byte file the reads fill bytes 0 to 9, then one more asks for a single byte
        // into `extra`. Getting 0 there confirms the end; getting 1 means the file grew, and the
        // result is Failed with error 0.
        char* into = done < bytes.size() ? bytes.data() + done : &extra;
        const std::size_t want = done < bytes.size() ? bytes.size() - done : 1;
        const ssize_t got = ::read(descriptor, into, want);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            file.error = errno;
            ::close(descriptor);
            return file;
        }
        if (got == 0) {
            break;
        }
        if (done >= bytes.size()) {
            ::close(descriptor);
            return file;  // it grew while being read
        }
        // A read may return less than was asked for, so the next one continues after the bytes
        // already there.
        done += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    if (done != bytes.size()) {
        return file;  // it shrank while being read
    }
    // Handed over only once complete, so a failed read never leaves part of a file in the result.
    file.bytes = std::move(bytes);
    file.status = FileReadStatus::Read;
    return file;
}
#endif

}  // namespace tessimo
