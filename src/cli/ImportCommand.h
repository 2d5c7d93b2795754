// SPDX-License-Identifier: MIT
#pragma once
// tessimo-cli import: the program's download, check and replacement, from a shell.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tessimo::cli {

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const std::filesystem::path& programFolder);

}  // namespace tessimo::cli
