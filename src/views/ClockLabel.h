// SPDX-License-Identifier: MIT
#pragma once
// The main window's clock: a label whose accessible name is always the time it shows, read when
// asked for; it sends no event when the time changes each second, which would flood a screen
// reader.

#include <QLabel>

namespace tessimo {

class ClockLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ClockLabel(QWidget* parent = nullptr);
};

}  // namespace tessimo
