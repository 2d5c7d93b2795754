#pragma once
// The two web addresses kept in Tessimo.ini beside the program. Each read writes the effective
// value back, so the file always shows the user what to edit.

#include <QString>

namespace tessimo {

inline constexpr int kSettingValueLimit = 1023;  // UTF-16 code units kept of a value

class SettingsFile {
  public:
    // `folder` ends with a separator.
    explicit SettingsFile(const QString& folder);

    QString path() const { return path_; }
    // "Download"/"Numbers3CsvUrl": where the import downloads the winning-numbers CSV.
    QString CsvDownloadUrl() const;
    // "Download"/"OfficialPageUrl": the results page opened in the browser.
    QString OfficialPageUrl() const;

    static QString DefaultCsvDownloadUrl();
    static QString DefaultOfficialPageUrl();

  private:
    QString ReadWithDefault(const char* key, const QString& fallback) const;

    QString path_;
};

}  // namespace tessimo
