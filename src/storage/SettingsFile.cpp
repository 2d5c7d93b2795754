#include "storage/SettingsFile.h"

#include <optional>
#include <system_error>

#include "common/IniText.h"
#include "storage/AtomicFile.h"
#include "storage/FileBytes.h"

namespace tessimo {
namespace {

constexpr std::string_view kSection = "Download";
constexpr std::string_view kPredictionSection = "Prediction";
constexpr std::string_view kStraightModelKey = "StraightModel";
// Two addresses fit in a few hundred bytes; a larger file is not ours to read or rewrite.
constexpr std::uintmax_t kMaxSettingsBytes = 1024 * 1024;

#ifdef _WIN32
constexpr std::string_view kNewLine = "\r\n";
#else
constexpr std::string_view kNewLine = "\n";
#endif

// The file's text; nothing when it is there but must not be read or replaced (a folder, pipe or
// device, which could block for ever; a file we may not read; one too large to be ours). A
// missing file reads as empty.
std::optional<std::string> ReadSettingsText(const std::filesystem::path& path) {
    FileBytes file = ReadFileBytes(path, kMaxSettingsBytes);
    if (file.status == FileReadStatus::Missing) {
        return std::string();
    }
    if (file.status != FileReadStatus::Read) {
        return std::nullopt;
    }
    return std::move(file.bytes);
}

// A file the user made read-only stays as it is; its value is still used.
bool MayRewrite(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !std::filesystem::exists(status) ||
           (status.permissions() & std::filesystem::perms::owner_write) !=
               std::filesystem::perms::none;
}

}  // namespace

std::string SettingsFile::DefaultCsvDownloadUrl() {
    return "https://www.japannetbank.co.jp/lottery/co/numbers3jnb.csv";
}

std::string SettingsFile::DefaultOfficialPageUrl() {
    return "https://www.japannetbank.co.jp/lottery/analysis/n3.html";
}

std::string SettingsFile::CsvDownloadUrl() const {
    return ReadWithDefault("Numbers3CsvUrl", DefaultCsvDownloadUrl());
}

std::string SettingsFile::OfficialPageUrl() const {
    return ReadWithDefault("OfficialPageUrl", DefaultOfficialPageUrl());
}

std::string SettingsFile::StraightModelKey() const {
    const std::optional<std::string> text = ReadSettingsText(path_);
    return std::string(TruncateToUtf16Units(
        ReadIniValue(text.value_or(std::string()), kPredictionSection, kStraightModelKey)
            .value_or(std::string()),
        kSettingValueLimit));
}

std::string SettingsFile::SaveStraightModelKey(std::string_view key) const {
    FileBytes file = ReadFileBytes(path_, kMaxSettingsBytes);
    switch (file.status) {
        case FileReadStatus::Read:
        case FileReadStatus::Missing:
            break;
        case FileReadStatus::NotRegular:
            return NotARegularFileText();
        case FileReadStatus::TooLarge:
            return "設定ファイルが大きすぎるため書き換えません。";
        case FileReadStatus::Failed:
            return FileErrorText(file.error);
    }
    if (!MayRewrite(path_)) {
        return "設定ファイルが読み取り専用です。";
    }
    const std::string updated =
        WriteIniValue(file.bytes, kPredictionSection, kStraightModelKey, key, kNewLine);
    if (file.status == FileReadStatus::Read && updated == file.bytes) {
        return {};
    }
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);  // first use
    return SaveFileAtomically(path_, updated);
}

std::string SettingsFile::ReadWithDefault(std::string_view key, const std::string& fallback) const {
    const std::optional<std::string> text = ReadSettingsText(path_);
    std::string value =
        ReadIniValue(text.value_or(std::string()), kSection, key).value_or(fallback);
    if (value.empty()) {
        value = fallback;
    }
    value = std::string(TruncateToUtf16Units(value, kSettingValueLimit));
    if (!text) {
        return value;
    }
    // Written back on every read; replaced whole, so a failed write leaves the old file. The
    // failure itself goes unmentioned: the value in use is right either way.
    const std::string updated = WriteIniValue(*text, kSection, key, value, kNewLine);
    if (updated != *text && MayRewrite(path_)) {
        std::error_code error;
        std::filesystem::create_directories(path_.parent_path(), error);  // first use
        SaveFileAtomically(path_, updated);
    }
    return value;
}

}  // namespace tessimo
