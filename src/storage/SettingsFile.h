#pragma once
// The two web addresses kept in Tessimo.ini. Each read writes the effective value back, so the
// file always shows the user what to edit.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessimo {

inline constexpr std::size_t kSettingValueLimit = 1023;  // UTF-16 code units kept of a value

class SettingsFile {
  public:
    explicit SettingsFile(std::filesystem::path file) : path_(std::move(file)) {}

    const std::filesystem::path& path() const { return path_; }
    // "Download"/"Numbers3CsvUrl": where the import downloads the winning-numbers CSV.
    std::string CsvDownloadUrl() const;
    // "Download"/"OfficialPageUrl": the results page opened in the browser.
    std::string OfficialPageUrl() const;

    static std::string DefaultCsvDownloadUrl();
    static std::string DefaultOfficialPageUrl();

  private:
    std::string ReadWithDefault(std::string_view key, const std::string& fallback) const;

    std::filesystem::path path_;
};

}  // namespace tessimo
