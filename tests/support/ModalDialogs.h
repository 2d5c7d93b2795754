// SPDX-License-Identifier: MIT
#pragma once
// Modal windows in tests: what a test checks while one is up must never leave it open, or the
// test would hang until its time-out instead of failing.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tessimo::testing {

// Runs `open`, which shows a modal window and returns when it closes, and calls `check` with
// that window while it is up. The window is closed afterwards on every path, also when a
// failed ASSERT left `check` early. Returns whether a modal window appeared at all.
inline bool WithModalWindow(const std::function<void()>& open,
                            const std::function<void(QWidget* window)>& check) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr) {
            return;
        }
        seen = true;
        check(window);
        // Whatever `check` left open, from the innermost out.
        while (QWidget* open = QApplication::activeModalWidget()) {
            open->close();
            if (QApplication::activeModalWidget() == open) {
                break;
            }
        }
    });
    open();
    return seen;
}

}  // namespace tessimo::testing
