/*
 * Finds the folder of the running executable, from the module's path on Windows and the
 * /proc/self/exe link elsewhere, falling back to the working folder when that link cannot be read.
 */
#include "cli/ProgramFolder.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tessimo::cli {

std::filesystem::path ExecutableFolder() {
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    return std::filesystem::path(std::wstring(buffer, length)).parent_path();
#else
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : executable.parent_path();
#endif
}

}  // namespace tessimo::cli
