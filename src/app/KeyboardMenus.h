// SPDX-License-Identifier: MIT
#pragma once
// The keys that reach menus without a mouse, as in other desktop programs: F10 opens the menu
// bar's first menu (Alt alone, the style's own, puts the keyboard on the bar); Shift+F10 opens
// the focused control's context menu, as the Menu key does.

#include <QObject>

class QMenuBar;

namespace tessimo {

// Opens `menuBar`'s first menu; the arrows go on from there to the other menus, Escape closes.
void FocusMenuBar(QMenuBar* menuBar);

// Installed on the application, turns Shift+F10 into the context menu request the Menu key
// makes. Windows makes it by itself, so there it lets the key pass.
class ContextMenuKey : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tessimo
