// SPDX-License-Identifier: MIT
#pragma once
// The one way the commands and windows talk to the user: tell something, ask yes or no, choose
// a file to open or to save. The program shows the system's boxes and file dialogs; tests put
// a recording fake in their place.

#include <QString>
#include <filesystem>

class QWidget;

namespace tessimo {

enum class MessageIcon { None, Information, Warning, Error };

class UserDialogs {
  public:
    virtual ~UserDialogs() = default;
    // A message with OK, modal over `owner` (or on its own when null); `details`, when given,
    // can be opened below it (the technical cause of a failure).
    virtual void Inform(QWidget* owner, const QString& title, const QString& text, MessageIcon icon,
                        const QString& details = QString()) = 0;
    // A question with はい and いいえ (はい the default, Escape いいえ); true for はい.
    virtual bool Ask(QWidget* owner, const QString& title, const QString& text) = 0;
    // A file to read, of the types in `filter`; empty when the user cancels.
    virtual std::filesystem::path ChooseFileToOpen(QWidget* owner, const QString& title,
                                                   const QString& filter) = 0;
    // Where to save, starting from `suggested`; empty when the user cancels.
    virtual std::filesystem::path ChooseFileToSave(QWidget* owner, const QString& title,
                                                   const std::filesystem::path& suggested,
                                                   const QString& filter) = 0;
};

// The caption of messages that have none of their own: the program's name.
inline QString ApplicationTitle() {
    return QStringLiteral("Tessimo");
}

}  // namespace tessimo
