#pragma once
// Names of the data files that live in the program's folder, in the order they are read.

#include <string_view>

namespace tessimo {

inline constexpr std::string_view kHistoryFileName = "Numbers3data_all.csv";  // placed by the user
inline constexpr std::string_view kDownloadFileName = "numbers3jnb.csv";      // written by import

}  // namespace tessimo
