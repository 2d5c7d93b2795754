// SPDX-License-Identifier: MIT
#pragma once
// What Tessimo.ini keeps: the two web addresses, each read writing the effective value back so
// the file always shows the user what to edit; and the user's choice of straight model.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessimo {

// "設定ファイルを読み込めません", where and why (an errno value).
std::string SettingsUnreadableText(const std::filesystem::path& path, int errorCode);
// The same with the reason as a sentence (a file too large to be ours).
std::string SettingsUnusableText(const std::filesystem::path& path, const std::string& reason);

inline constexpr std::size_t kSettingValueLimit = 1023;  // UTF-16 code units kept of a value

class SettingsFile {
  public:
    explicit SettingsFile(std::filesystem::path file) : path_(std::move(file)) {}

    const std::filesystem::path& path() const { return path_; }
    // "Download"/"Numbers3CsvUrl": where the import downloads the winning-numbers CSV.
    std::string CsvDownloadUrl() const;
    // "Download"/"OfficialPageUrl": the results page opened in the browser.
    std::string OfficialPageUrl() const;

    // "Prediction"/"StraightModel" as written ("standard", "structural"); empty when missing
    // or the file cannot be read. Never written back on reading: an unknown value stays.
    std::string StraightModelKey() const;
    // Sets it, keeping every other line of the file. The failure sentence, empty on success.
    std::string SaveStraightModelKey(std::string_view key) const;

    // Why the file is there but cannot be used (unreadable, too large, a folder or a pipe: its
    // values then fall back to the built-in ones), a sentence naming it; empty when it reads
    // or is missing.
    std::string ReadProblem() const;

    static std::string DefaultCsvDownloadUrl();
    static std::string DefaultOfficialPageUrl();

  private:
    // The key's value, else `fallback` (also for the old default `retiredDefault`), written
    // back when the file does not say it yet.
    std::string ReadWithDefault(std::string_view key, const std::string& fallback,
                                std::string_view retiredDefault) const;

    std::filesystem::path path_;
};

}  // namespace tessimo
