// SPDX-License-Identifier: MIT
#include "storage/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

#include "common/IniText.h"
#include "common/Utf8.h"
#include "storage/AtomicFile.h"
#include "storage/FileBytes.h"
#include "storage/ImportLock.h"
#include "storage/ImportMessages.h"

namespace tessimo {
namespace {

constexpr std::string_view kSection = "Download";
constexpr std::string_view kPredictionSection = "Prediction";
constexpr std::string_view kStraightModelKey = "StraightModel";
// The retailer's addresses before it renamed itself (2021): every Tessimo.ini written before this
// holds them, because the defaults are written back on reading. A value that is exactly one of
// them is read as today's default; any other value is the player's and stays.
constexpr std::string_view kRetiredCsvDownloadUrl =
    "https://www.japannetbank.co.jp/lottery/co/numbers3jnb.csv";
constexpr std::string_view kRetiredOfficialPageUrl =
    "https://www.japannetbank.co.jp/lottery/analysis/n3.html";

// Two addresses fit in a few hundred bytes; a larger file is not ours to read or rewrite.
constexpr std::uintmax_t kMaxSettingsBytes = 1024 * 1024;

#ifdef _WIN32
constexpr std::string_view kNewLine = "\r\n";
#else
constexpr std::string_view kNewLine = "\n";
#endif

// How the file's text was stored, so that a rewrite keeps it: Notepad's "Unicode" (UTF-16 with
// its mark) and line ends of CR alone are read as the text they are and written back the same.
struct SettingsEncoding {
    bool utf16 = false;
    bool bigEndian = false;
    bool crLines = false;
};

struct SettingsText {
    FileBytes file;    // as read; status Missing reads as empty
    std::string text;  // UTF-8, lines ending in LF (or CR LF)
    SettingsEncoding encoding;
};

SettingsText ReadSettings(const std::filesystem::path& path) {
    SettingsText settings;
    settings.file = ReadFileBytes(path, kMaxSettingsBytes);
    if (settings.file.status != FileReadStatus::Read) {
        return settings;
    }
    const std::string& bytes = settings.file.bytes;
    if (std::optional<std::string> decoded = DecodeMarkedUtf16(bytes)) {
        settings.encoding.utf16 = true;
        settings.encoding.bigEndian = bytes[0] == '\xFE';
        settings.text = std::move(*decoded);
    } else {
        settings.text = bytes;
    }
    if (settings.text.find('\n') == std::string::npos &&
        settings.text.find('\r') != std::string::npos) {
        settings.encoding.crLines = true;
        std::replace(settings.text.begin(), settings.text.end(), '\r', '\n');
    }
    return settings;
}

std::string EncodeSettings(std::string text, const SettingsEncoding& encoding) {
    if (encoding.crLines) {
        std::replace(text.begin(), text.end(), '\n', '\r');
    }
    return encoding.utf16 ? EncodeMarkedUtf16(text, encoding.bigEndian) : text;
}

// Text split after each line end ('\n'); the last piece may have none.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// The raw UTF-16 bytes after the mark, split after each code unit that ends a line in the
// decoded text (LF, or CR where CR alone ends lines): one piece for each of its lines, an odd
// last byte staying with the last.
std::vector<std::string_view> Utf16LinesOf(std::string_view bytes,
                                           const SettingsEncoding& encoding) {
    std::vector<std::string_view> lines;
    std::size_t start = 2;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto high = static_cast<unsigned char>(bytes[encoding.bigEndian ? i : i + 1]);
        const auto low = static_cast<unsigned char>(bytes[encoding.bigEndian ? i + 1 : i]);
        const char end = encoding.crLines ? '\r' : '\n';
        if (high == 0 && low == static_cast<unsigned char>(end)) {
            lines.push_back(bytes.substr(start, i + 2 - start));
            start = i + 2;
        }
    }
    if (start < bytes.size()) {
        lines.push_back(bytes.substr(start));
    }
    return lines;
}

// The file's new bytes for an edit of its text: a UTF-16 file keeps the bytes of every line the
// edit left alone (a lone surrogate, an odd last byte), so only the key's line is written anew.
std::string EncodeEdit(const std::string& bytes, const std::string& text,
                       const std::string& updated, const SettingsEncoding& encoding) {
    if (!encoding.utf16) {
        return EncodeSettings(updated, encoding);
    }
    const std::vector<std::string_view> before = LinesOf(text);
    const std::vector<std::string_view> after = LinesOf(updated);
    const std::vector<std::string_view> raw = Utf16LinesOf(bytes, encoding);
    if (raw.size() != before.size()) {
        return EncodeSettings(updated, encoding);  // not split alike: the whole file anew
    }
    std::size_t same = 0;  // lines alike at the start, then at the end
    while (same < before.size() && same < after.size() && before[same] == after[same]) {
        ++same;
    }
    std::size_t sameEnd = 0;
    while (sameEnd < before.size() - same && sameEnd < after.size() - same &&
           before[before.size() - 1 - sameEnd] == after[after.size() - 1 - sameEnd]) {
        ++sameEnd;
    }
    std::string changed;
    for (std::size_t i = same; i < after.size() - sameEnd; ++i) {
        changed += after[i];
    }
    std::string out = bytes.substr(0, 2);  // the mark
    for (std::size_t i = 0; i < same; ++i) {
        out += raw[i];
    }
    out += EncodeSettings(changed, encoding).substr(2);
    for (std::size_t i = before.size() - sameEnd; i < before.size(); ++i) {
        out += raw[i];
    }
    return out;
}

// The file's text; nothing when it is there but must not be read or replaced (a folder, pipe or
// device, which could block for ever; a file we may not read; one too large to be ours). A
// missing file reads as empty.
std::optional<std::string> ReadSettingsText(const std::filesystem::path& path) {
    SettingsText settings = ReadSettings(path);
    if (settings.file.status == FileReadStatus::Missing) {
        return std::string();
    }
    if (settings.file.status != FileReadStatus::Read) {
        return std::nullopt;
    }
    return std::move(settings.text);
}

// A file the user made read-only stays as it is; its value is still used.
bool MayRewrite(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !std::filesystem::exists(status) ||
           (status.permissions() & std::filesystem::perms::owner_write) !=
               std::filesystem::perms::none;
}

// Writes `key` of `section` under the lock that serializes every write of the file (the
// program's, tessimo-cli's, an import's defaults), reading the file again under it, so that no
// write loses another's change. The failure sentence, empty on success; `quiet` writes give up
// at once when the file cannot be read as ours.
std::string WriteSetting(const std::filesystem::path& path, std::string_view section,
                         std::string_view key, std::string_view value) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);  // first use
    const ImportLockResult lock = ImportLock::Acquire(path, kImportLockWait);
    if (lock.lock == nullptr) {
        return lock.error == EBUSY ? "ほかの処理が設定ファイルを書き換え中です。"
                                   : FileErrorText(lock.error);
    }
    RemoveLeftoverTemporaryFiles(path);  // of a write a signal or a crash cut short
    SettingsText settings = ReadSettings(path);
    switch (settings.file.status) {
        case FileReadStatus::Read:
        case FileReadStatus::Missing:
            break;
        case FileReadStatus::NotRegular:
            return NotARegularFileText();
        case FileReadStatus::TooLarge:
            return "設定ファイルが大きすぎるため書き換えません。";
        case FileReadStatus::Failed:
            return SettingsUnreadableText(path, settings.file.error);
    }
    if (!MayRewrite(path)) {
        return "設定ファイルが読み取り専用です。";
    }
    const std::string updated = WriteIniValue(settings.text, section, key, value, kNewLine);
    if (settings.file.status == FileReadStatus::Read && updated == settings.text) {
        return {};
    }
    return SaveFileAtomically(
        path, EncodeEdit(settings.file.bytes, settings.text, updated, settings.encoding));
}

}  // namespace

std::string SettingsUnreadableText(const std::filesystem::path& path, int errorCode) {
    return SettingsUnusableText(path, ReadErrorText(errorCode));
}

std::string SettingsUnusableText(const std::filesystem::path& path, const std::string& reason) {
    const std::u8string name = path.u8string();
    return "設定ファイルを読み込めないため、組み込みの設定を使います。\n" +
           std::string(name.begin(), name.end()) + "\n" + reason;
}

std::string SettingsFile::DefaultCsvDownloadUrl() {
    return "https://login.paypay-bank.co.jp/lottery/co/numbers3jnb.csv";
}

std::string SettingsFile::DefaultOfficialPageUrl() {
    return "https://www.paypay-bank.co.jp/lottery/numbers/n3recent.html";
}

std::string SettingsFile::CsvDownloadUrl() const {
    return ReadWithDefault("Numbers3CsvUrl", DefaultCsvDownloadUrl(), kRetiredCsvDownloadUrl);
}

std::string SettingsFile::OfficialPageUrl() const {
    return ReadWithDefault("OfficialPageUrl", DefaultOfficialPageUrl(), kRetiredOfficialPageUrl);
}

std::string SettingsFile::StraightModelKey() const {
    const std::optional<std::string> text = ReadSettingsText(path_);
    return std::string(TruncateToUtf16Units(
        ReadIniValue(text.value_or(std::string()), kPredictionSection, kStraightModelKey)
            .value_or(std::string()),
        kSettingValueLimit));
}

std::string SettingsFile::SaveStraightModelKey(std::string_view key) const {
    return WriteSetting(path_, kPredictionSection, kStraightModelKey, key);
}

std::string SettingsFile::ReadProblem() const {
    const FileBytes file = ReadFileBytes(path_, kMaxSettingsBytes);
    switch (file.status) {
        case FileReadStatus::Read:
        case FileReadStatus::Missing:
            return {};
        case FileReadStatus::NotRegular:  // a folder, a pipe, a device
            return SettingsUnreadableText(path_, 0);
        case FileReadStatus::TooLarge:
            return SettingsUnusableText(path_,
                                        "1 MiB を超える大きさのため、設定ファイルとして"
                                        "扱いません。");
        case FileReadStatus::Failed:
            return SettingsUnreadableText(path_, file.error);
    }
    return {};
}

std::string SettingsFile::ReadWithDefault(std::string_view key, const std::string& fallback,
                                          std::string_view retiredDefault) const {
    const std::optional<std::string> text = ReadSettingsText(path_);
    std::string value =
        ReadIniValue(text.value_or(std::string()), kSection, key).value_or(fallback);
    if (value.empty() || value == retiredDefault) {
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
        WriteSetting(path_, kSection, key, value);
    }
    return value;
}

}  // namespace tessimo
