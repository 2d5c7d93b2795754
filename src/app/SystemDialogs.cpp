// SPDX-License-Identifier: MIT
#include "app/SystemDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

#include "qtsupport/PathConversion.h"
#include "views/Painting.h"

namespace tessimo {
namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Some glyphs (a path's leading "/" in Noto Sans CJK) reach left of where their text begins; a
// pixel of margin keeps their ink inside the message's own box.
void KeepInkInside(QMessageBox& box) {
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setMargin(1);
    }
}

}  // namespace

namespace {

// What a screen reader reads of the box's text: the text itself, without the joiners that keep
// its words on one line.
void ReadAsWritten(QMessageBox& box, const QString& text) {
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setAccessibleName(text);
    }
}

}  // namespace

void SystemDialogs::Inform(QWidget* owner, const QString& title, const QString& text,
                           MessageIcon icon, const QString& details) {
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(painting::KeepWordsWhole(text));  // no line breaks inside a word
    ReadAsWritten(box, text);
    box.setDetailedText(details);
    box.setIcon(BoxIcon(icon));
    box.setStandardButtons(QMessageBox::Ok);
    KeepInkInside(box);
    box.exec();
}

bool SystemDialogs::Ask(QWidget* owner, const QString& title, const QString& text) {
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(painting::KeepWordsWhole(text));
    ReadAsWritten(box, text);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    KeepInkInside(box);
    return box.exec() == QMessageBox::Yes;
}

std::filesystem::path SystemDialogs::ChooseFileToOpen(QWidget* owner, const QString& title,
                                                      const QString& filter) {
    return ToFilesystemPath(QFileDialog::getOpenFileName(owner, title, QDir::homePath(), filter));
}

std::filesystem::path SystemDialogs::ChooseFileToSave(QWidget* owner, const QString& title,
                                                      const std::filesystem::path& suggested,
                                                      const QString& filter) {
    return ToFilesystemPath(
        QFileDialog::getSaveFileName(owner, title, ToQString(suggested), filter));
}

}  // namespace tessimo
