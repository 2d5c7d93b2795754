// SPDX-License-Identifier: MIT
#pragma once
// A stand-in for the user's dialogs: records every message that would have been shown, answers
// questions from a script (はい when the script runs out) and file choices from the test
// (cancelled unless the test says otherwise).

#include <deque>
#include <functional>
#include <vector>

#include "commands/UserDialogs.h"

namespace tessimo::testing {

enum class MessageButtons { Ok, YesNo };

struct ShownMessage {
    QString title;
    QString text;
    MessageIcon icon;
    MessageButtons buttons;
    bool hasOwner;
    QString details = {};
};

class RecordingDialogs final : public UserDialogs {
  public:
    void Inform(QWidget* owner, const QString& title, const QString& text, MessageIcon icon,
                const QString& details = QString()) override {
        Record({title, text, icon, MessageButtons::Ok, owner != nullptr, details});
    }
    bool Ask(QWidget* owner, const QString& title, const QString& text) override {
        Record({title, text, MessageIcon::None, MessageButtons::YesNo, owner != nullptr});
        if (answers.empty()) {
            return true;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::filesystem::path ChooseFileToOpen(QWidget* owner, const QString&,
                                           const QString&) override {
        return chooseFileToOpen ? chooseFileToOpen(owner) : std::filesystem::path();
    }
    std::filesystem::path ChooseFileToSave(QWidget* owner, const QString&,
                                           const std::filesystem::path& suggested,
                                           const QString&) override {
        return chooseFileToSave ? chooseFileToSave(owner, suggested) : std::filesystem::path();
    }

    std::vector<ShownMessage> shown;
    std::deque<bool> answers;      // for questions, in order
    std::function<void()> onShow;  // runs while a message would be up
    std::function<std::filesystem::path(QWidget* owner)> chooseFileToOpen;
    std::function<std::filesystem::path(QWidget* owner, const std::filesystem::path& suggested)>
        chooseFileToSave;

  private:
    void Record(ShownMessage message) {
        shown.push_back(std::move(message));
        if (onShow) {
            onShow();
        }
    }
};

}  // namespace tessimo::testing
