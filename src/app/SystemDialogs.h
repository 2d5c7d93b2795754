// SPDX-License-Identifier: MIT
#pragma once
// The system's message boxes and file dialogs behind UserDialogs.

#include "commands/UserDialogs.h"

namespace tessimo {

// Holds no state of its own, so one object made after the application object can serve every
// caller by reference. Run passes a null owner before the main window exists. Calls made through
// UserDialogs take that class's default for `details`, not this one.
class SystemDialogs final : public UserDialogs {
  public:
    void Inform(QWidget* owner, const QString& title, const QString& text, MessageIcon icon,
                const QString& details = QString()) override;
    bool Ask(QWidget* owner, const QString& title, const QString& text) override;
    std::filesystem::path ChooseFileToOpen(QWidget* owner, const QString& title,
                                           const QString& filter) override;
    std::filesystem::path ChooseFileToSave(QWidget* owner, const QString& title,
                                           const std::filesystem::path& suggested,
                                           const QString& filter) override;
};

}  // namespace tessimo
