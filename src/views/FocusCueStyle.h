// SPDX-License-Identifier: MIT
#pragma once
// The platform's style with a focus cue that shows on the yellow background: wherever the style
// marks the focused button or check box, a solid dark frame two pixels wide, drawn whenever
// the control has the focus (not only after a key was pressed), so every window opens with a
// visible focus.

#include <QProxyStyle>

namespace tessimo {

class FocusCueStyle : public QProxyStyle {
  public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    // Push buttons: some styles (Fusion) mark a focused button only by a faint outline, and
    // only after a key was pressed; the frame is drawn inside the button's face.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace tessimo
