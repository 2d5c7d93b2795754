#include "app/SettingsFile.h"

#include <QFile>
#include <QSaveFile>

#include "common/IniText.h"

namespace tessimo {
namespace {

constexpr const char* kSection = "Download";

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
    if (file.open(QIODevice::ReadOnly)) {
        text = file.readAll().toStdString();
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

    // Written back on every read; replaced whole, so a failed write leaves the old file.
    const std::string updated = WriteIniValue(text, kSection, key, value, kNewLine);
    if (readable && writable && updated != text) {
        QSaveFile save(path_);
        if (save.open(QIODevice::WriteOnly)) {
            save.write(updated.data(), static_cast<qint64>(updated.size()));
            save.commit();
        }
    }
    return QString::fromStdString(value);
}

}  // namespace tessimo
