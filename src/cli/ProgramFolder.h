// SPDX-License-Identifier: MIT
#pragma once
// The folder of the running executable, where the data files live beside the program.

#include <filesystem>

namespace tessimo::cli {

std::filesystem::path ExecutableFolder();

}  // namespace tessimo::cli
