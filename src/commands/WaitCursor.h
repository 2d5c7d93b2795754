// SPDX-License-Identifier: MIT
#pragma once
// Shows the busy cursor for as long as it lives, on every way out of a scope.

#include <QApplication>

namespace tessimo {

class WaitCursor {
  public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor) {
        QApplication::setOverrideCursor(shape);
    }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace tessimo
