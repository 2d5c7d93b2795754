// SPDX-License-Identifier: MIT
#pragma once
// Paths between Qt and the standard library, by UTF-16, so no name is lost on any system.

#include <QString>
#include <filesystem>

namespace tessimo {

inline std::filesystem::path ToFilesystemPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

inline QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

}  // namespace tessimo
