// SPDX-License-Identifier: MIT
#pragma once
// The program's own help (ヘルプ → 使い方, F1): what Tessimo does and does not promise, every
// figure it shows, and where its files live; read-only text a keyboard and a screen reader can
// walk, select and copy.

#include <QDialog>
#include <QString>

class QTextBrowser;
class QPushButton;

namespace tessimo {

// The help as HTML; `dataFolder` and `settingsFile` are where this copy keeps its files.
QString HelpHtml(const QString& dataFolder, const QString& settingsFile);

class HelpWindow : public QDialog {
    Q_OBJECT

  public:
    HelpWindow(const QString& html, QWidget* owner);
    QTextBrowser* text() const { return text_; }
    QPushButton* closeButton() const { return closeButton_; }

  private:
    QTextBrowser* text_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace tessimo
