// SPDX-License-Identifier: MIT
#pragma once
// A main window over a fresh program folder holding the given files, with recorded messages,
// a fixed clock (`now`) and download limits far from any a test meets by accident (30 s stall, 120
// s in all, 1 MiB). A test whose subject is a time limit sets `downloadLimits` and calls Open().

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindow.h"
#include "support/RecordingDialogs.h"
#include "support/TempFolder.h"

namespace tessimo::testing {

inline QString FolderOf(const TempFolder& temp) {
    return QString::fromStdU16String(temp.path().u16string()) + QLatin1Char('/');
}

struct MainWindowFixture {
    using Files = std::vector<std::pair<std::string, std::string>>;

    explicit MainWindowFixture(const Files& files = {}) {
        for (const auto& [name, bytes] : files) {
            temp.Write(name, bytes);
        }
        Open();
    }

    // A new main window over the folder as it is now.
    void Open() {
        window.reset();
        MainWindowServices services;
        services.locations = FindDataLocations(temp.path());
        services.dialogs = &messages;
        services.now = [this] { return now; };
        services.downloadLimits = downloadLimits;
        window = std::make_unique<MainWindow>(std::move(services));
    }

    // A button of the main window, by its object name, clicked as the user would.
    void Click(const char* buttonName) {
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(buttonName));
        ASSERT_NE(button, nullptr) << buttonName;
        button->click();
        WaitForWork();
    }

    // Until a download or a backtest the window started has come to its end.
    void WaitForWork() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->WorkRunning(); }, 120'000));
    }

    // A menu item of the main window, by its text.
    void ChooseMenuItem(const QString& text) {
        for (QAction* action : window->findChildren<QAction*>()) {
            if (action->text() == text) {
                action->trigger();
                WaitForWork();
                return;
            }
        }
        FAIL() << "no menu item " << text.toStdString();
    }

    QString LastText() const {
        return messages.shown.empty() ? QString() : messages.shown.back().text;
    }

    static TransferLimits GenerousLimits() {
        TransferLimits limits;
        limits.stallTimeout = std::chrono::seconds(30);
        limits.deadline = std::chrono::seconds(120);
        limits.maxBytes = 1024 * 1024;
        return limits;
    }

    TempFolder temp;
    QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(9, 5, 7));  // the window's clock
    TransferLimits downloadLimits = GenerousLimits();
    RecordingDialogs messages;  // every message, question and file choice
    std::unique_ptr<MainWindow> window;
};

}  // namespace tessimo::testing
