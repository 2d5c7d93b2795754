// SPDX-License-Identifier: MIT
#pragma once
// The commands of tessimo-cli, kept apart from main() so tests can run them.

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "data/DrawHistory.h"
#include "storage/DataLocations.h"

namespace tessimo::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the command could not produce its result
inline constexpr int kExitUsage = 2;

// A command that needs more than the core (the import needs the network).
using CliCommand =
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const std::filesystem::path& programFolder)>;

// What time it is; the system clock where not given (tests give their own).
using CliClock = std::function<std::chrono::system_clock::time_point()>;

// Exit statuses: 0 success, 1 the command could not produce its result, 2 usage error.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const std::filesystem::path& programFolder, const CliCommand& importCommand = {},
           const CliClock& clock = {});

}  // namespace tessimo::cli
