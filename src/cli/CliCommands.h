#pragma once
// The commands of tessimo-cli, kept apart from main() so tests can run them.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tessimo::cli {

// Exit statuses: 0 success, 1 the command could not produce its result, 2 usage error.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const std::filesystem::path& programFolder);

}  // namespace tessimo::cli
