#pragma once
// How the main window tells the user something and asks for an answer; tests put a recording
// fake in place of the real message boxes.

#include <QString>

class QWidget;

namespace tessimo {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

class UserMessages {
  public:
    virtual ~UserMessages() = default;
    // Shows a modal message over `owner` (or on its own when null) and returns the answer.
    virtual MessageAnswer Show(QWidget* owner, const QString& title, const QString& text,
                               MessageIcon icon, MessageButtons buttons = MessageButtons::Ok) = 0;
};

// Real message boxes.
class MessageBoxes final : public UserMessages {
  public:
    MessageAnswer Show(QWidget* owner, const QString& title, const QString& text, MessageIcon icon,
                       MessageButtons buttons) override;
};

// The caption of message boxes that have none of their own: the program's name.
inline QString ApplicationTitle() {
    return QStringLiteral("Tessimo");
}

}  // namespace tessimo
