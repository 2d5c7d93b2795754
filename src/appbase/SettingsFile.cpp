#include "appbase/SettingsFile.h"

#include <QFile>
#include <filesystem>

#include "appbase/AtomicFile.h"
#include "appbase/PathConversion.h"
#include "common/IniText.h"

namespace tessimo {
namespace {

constexpr const char* kSection = "Download";
// Two addresses fit in a few hundred bytes; a larger file is not ours to read or rewrite.
constexpr qint64 kMaxSettingsBytes = 1024 * 1024;

#ifdef Q_OS_WIN
constexpr const char* kNewLine = "\r\n";
#else
constexpr const char* kNewLine = "\n";
#endif

}  // namespace

SettingsFile::SettingsFile(const QString& folder) : path_(folder + QStringLiteral("Tessimo.ini")) {}

QString SettingsFile::DefaultCsvDownloadUrl() {
    return QStringLiteral("https://www.japannetbank.co.jp/lottery/co/numbers3jnb.csv");
}

QString SettingsFile::DefaultOfficialPageUrl() {
    return QStringLiteral("https://www.japannetbank.co.jp/lottery/analysis/n3.html");
}

QString SettingsFile::CsvDownloadUrl() const {
    return ReadWithDefault("Numbers3CsvUrl", DefaultCsvDownloadUrl());
}

QString SettingsFile::OfficialPageUrl() const {
    return ReadWithDefault("OfficialPageUrl", DefaultOfficialPageUrl());
}

QString SettingsFile::ReadWithDefault(const char* key, const QString& fallback) const {
    std::string text;
    QFile file(path_);
    bool readable = true;
    std::error_code error;
    const std::filesystem::path where = ToFilesystemPath(path_);
    if (std::filesystem::exists(where, error) && !std::filesystem::is_regular_file(where, error)) {
        readable = false;  // a folder, pipe or device: opening it could block for ever
    } else if (file.open(QIODevice::ReadOnly)) {
        if (file.size() <= kMaxSettingsBytes) {
            const QByteArray bytes = file.read(kMaxSettingsBytes + 1);
            readable = bytes.size() <= kMaxSettingsBytes;
            if (readable) {
                text = bytes.toStdString();
            }
        } else {
            readable = false;
        }
        file.close();
    } else {
        // A file that is there but cannot be read must not be replaced by our two lines.
        readable = !file.exists();
    }
    // A file the user made read-only stays as it is; the value is still used.
    const bool writable = !file.exists() || (file.permissions() & QFileDevice::WriteOwner) != 0;
    std::string value = ReadIniValue(text, kSection, key).value_or(fallback.toStdString());
    if (value.empty()) {
        value = fallback.toStdString();
    }
    value = std::string(TruncateToUtf16Units(value, kSettingValueLimit));

    if (!readable) {
        return QString::fromStdString(value);
    }
    // Written back on every read; replaced whole, so a failed write leaves the old file. The
    // failure itself goes unmentioned: the value in use is right either way.
    const std::string updated = WriteIniValue(text, kSection, key, value, kNewLine);
    if (writable && updated != text) {
        std::filesystem::create_directories(where.parent_path(), error);  // first use
        SaveFileAtomically(where, updated);
    }
    return QString::fromStdString(value);
}

}  // namespace tessimo
