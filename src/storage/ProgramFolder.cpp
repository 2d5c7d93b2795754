// SPDX-License-Identifier: MIT
#include "storage/ProgramFolder.h"

#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>

#include <cstdint>
#include <string>
#endif

namespace tessimo {

// Asks the system for the running executable's path and returns its folder. On failure the result
// is empty on Windows, and the working directory where /proc is used.
std::filesystem::path ExecutableFolder() {
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    return std::filesystem::path(std::wstring(buffer, length)).parent_path();
#elif defined(__APPLE__)
    std::uint32_t size = 0;
    // This call is meant to fail: with no room given, it sets `size` to the bytes needed.
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) {
        return {};
    }
    std::error_code error;
    // Links are resolved to reach the real folder; c_str() stops at the first NUL, leaving out
    // padding.
    const std::filesystem::path executable = std::filesystem::canonical(buffer.c_str(), error);
    return error ? std::filesystem::path(buffer.c_str()).parent_path() : executable.parent_path();
#else
    // Linux and the BSDs with a Linux-style /proc; without it, the working directory.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : executable.parent_path();
#endif
}

}  // namespace tessimo
