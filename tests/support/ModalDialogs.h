// SPDX-License-Identifier: MIT
#pragma once
// Modal windows in tests: what a test checks while one is up must never leave it open, or the
// test would hang until its time-out instead of failing.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tessimo::testing {

// Runs `open`, which shows a modal window (at once, or when work it started is done) and
// returns, and calls `check` with that window while it is up. The window is closed afterwards
// on every path, also when a failed ASSERT left `check` early. Returns whether a modal window
// appeared at all before `open` returned.
inline bool WithModalWindow(const std::function<void()>& open,
                            const std::function<void(QWidget* window)>& check) {
    bool seen = false;
    // Looks each time the event loop turns until the window is there.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr) {
            return;
        }
        look.stop();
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
    look.start(0);
    open();
    return seen;
}

}  // namespace tessimo::testing
