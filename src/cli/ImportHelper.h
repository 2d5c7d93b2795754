// SPDX-License-Identifier: MIT
#pragma once
// tessimo-cli import runs in a helper program of its own, tessimo-import, the one part of the
// command-line tool that needs Qt (for HTTPS): every other command starts without loading it.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tessimo::cli {

// What tessimo-cli says when the helper cannot load Qt: which packages bring it.
std::string MissingQtText();

// Where tessimo-import stands for a tessimo-cli in `programFolder`: beside it (a build or a
// portable folder), else in the install's libexec folder. Empty when there is none.
std::filesystem::path FindImportHelper(const std::filesystem::path& programFolder);

// Runs the helper with the import's arguments and returns its exit status. Ctrl+C, SIGTERM and
// SIGHUP sent to tessimo-cli are passed on to the helper, which stops cleanly. A helper that
// cannot start, or whose Qt libraries are missing, is a failure with a message saying so.
int RunImportHelper(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::filesystem::path& programFolder);

}  // namespace tessimo::cli
