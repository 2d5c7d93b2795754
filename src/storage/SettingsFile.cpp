#include "storage/SettingsFile.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "common/IniText.h"
#include "storage/AtomicFile.h"

namespace tessimo {
namespace {

constexpr std::string_view kSection = "Download";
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
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        return std::string();
    }
    if (!std::filesystem::is_regular_file(status)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxSettingsBytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad() || in.peek() != std::ifstream::traits_type::eof()) {
        return std::nullopt;  // unreadable, or it grew meanwhile
    }
    return text;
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
