#pragma once
// A stand-in for the message boxes: records what would have been shown and answers from a
// script (Yes when the script runs out).

#include <deque>
#include <vector>

#include "app/UserMessages.h"

namespace tessimo::testing {

struct ShownMessage {
    QString title;
    QString text;
    MessageIcon icon;
    MessageButtons buttons;
    bool hasOwner;
};

class RecordingMessages final : public UserMessages {
  public:
    MessageAnswer Show(QWidget* owner, const QString& title, const QString& text, MessageIcon icon,
                       MessageButtons buttons) override {
        shown.push_back({title, text, icon, buttons, owner != nullptr});
        if (onShow) {
            onShow();
        }
        if (answers.empty()) {
            return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
        }
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<ShownMessage> shown;
    std::deque<MessageAnswer> answers;
    std::function<void()> onShow;  // runs while the message would be up
};

}  // namespace tessimo::testing
