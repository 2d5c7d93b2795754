#include "storage/FileBytes.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace tessimo {

FileBytes ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    FileBytes file;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        file.status = FileReadStatus::Missing;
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
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        file.error = errno;
        return file;
    }
    file.bytes.resize(static_cast<std::size_t>(size));
    if (!in.read(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size())) ||
        in.peek() != std::ifstream::traits_type::eof()) {
        file.bytes.clear();  // unreadable, or it changed meanwhile
        return file;
    }
    file.status = FileReadStatus::Read;
    return file;
}

}  // namespace tessimo
