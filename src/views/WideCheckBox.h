// SPDX-License-Identifier: MIT
#pragma once
// A check box that reacts to a click anywhere in its rectangle, not only on the box and the
// text's own width.

#include <QCheckBox>

namespace tessimo {

class WideCheckBox : public QCheckBox {
    Q_OBJECT

  public:
    using QCheckBox::QCheckBox;

  protected:
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};

}  // namespace tessimo
