// SPDX-License-Identifier: MIT
#include "app/KeyboardMenus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWindow>

namespace tessimo {

void FocusMenuBar(QMenuBar* menuBar) {
    if (menuBar == nullptr || !menuBar->isVisible() || menuBar->actions().isEmpty()) {
        return;
    }
    menuBar->setActiveAction(menuBar->actions().front());
}

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event) {
#ifndef Q_OS_WIN
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QWidget* focus = QApplication::focusWidget();
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier &&
            focus != nullptr && focus->window()->windowHandle() != nullptr) {
            // The window hands a keyboard request to its focused control, placed at its caret,
            // exactly as for the Menu key.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint(),
                                      key->modifiers());
            QCoreApplication::sendEvent(focus->window()->windowHandle(), &request);
            return true;
        }
    }
#endif
    return QObject::eventFilter(watched, event);
}

}  // namespace tessimo
