// SPDX-License-Identifier: MIT
#pragma once
// The folder of the running executable, where the data files live beside the program: from the
// bytes the system gives its name (the folder of an archive unzipped with Shift_JIS names is no
// UTF-8), never through a decoding that could lose them.

#include <filesystem>

namespace tessimo {

std::filesystem::path ExecutableFolder();

}  // namespace tessimo
