// SPDX-License-Identifier: MIT
#pragma once
// Names of the data files that live in the program's folder, in the order they are read.

#include <filesystem>
#include <string>
#include <string_view>

namespace tessimo {

inline constexpr std::string_view kHistoryFileName = "Numbers3data_all.csv";  // shipped history
inline constexpr std::string_view kDownloadFileName = "numbers3jnb.csv";      // written by import
inline constexpr std::string_view kSettingsFileName = "Tessimo.ini";  // the addresses, the model

// A path as UTF-8 text for messages, on every system.
inline std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A path from UTF-8 text (a command-line argument), on every system.
inline std::filesystem::path PathFromText(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace tessimo
