// SPDX-License-Identifier: MIT
#pragma once
// The shared look: colours, font families and the dialog-unit scale of every window.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

namespace tessimo::theme {

inline QColor Background() {
    return {255, 223, 36};
}
inline QColor Accent() {
    return {242, 71, 164};
}
// The focus frame: dark blue, over 8:1 against the yellow background and the light button face.
inline QColor FocusCue() {
    return {0, 51, 153};
}
inline QColor DarkText() {
    return {96, 54, 14};
}
inline QColor Panel() {
    return {255, 248, 230};
}

// Faces tried in order: the window's own face first, then the Japanese faces of this system.
QStringList UiFamilies(const QString& preferred);
// Faces in which a full-width character is exactly two half-width ones.
QStringList ReportFamilies();

// A font of the given point size (dialogs, clock).
QFont PointFont(const QString& preferred, double points, int weight = QFont::Normal);
// A font of the given character height in pixels (painted windows).
QFont PixelFont(const QString& preferred, int pixels, int weight = QFont::Normal);
// The 9-point font of the dialogs.
QFont DialogFont();

// `font` a pixel smaller at a time, from its own size down to `smallestPixels`, until `fits`
// accepts it; the smallest size when nothing larger does.
QFont ShrinkToFit(QFont font, int smallestPixels, const std::function<bool(const QFont&)>& fits);
// The largest size, down to `smallestPixels`, at which `text` is no wider than `width`.
QFont FitToWidth(const QFont& font, const QString& text, int width, int smallestPixels);

// The same words as a tool tip and as what a screen reader says after the control's name.
void Explain(QWidget* control, const QString& words);

// Grows a one-line label or a check box whose box cannot hold its text in the font it is drawn
// with: wider to the right, taller about its middle; never smaller. Boxes are laid out for one
// face, and another (Noto Sans CJK's tall lines) must not be cut.
void GrowToFitText(QWidget* widget);
// Grows a fixed-size window so that every child stands `margin` pixels inside its right edge.
void GrowToHoldChildren(QWidget* window, int margin);

// The program's icon in every size it ships; each size is decoded only when first shown.
QIcon AppIcon();

// Dialog units of the 9-point dialog font at 96 dpi: 1.5 pixels each way.
inline int DialogUnits(int units) {
    return (units * 3 + 1) / 2;
}
inline QRect DialogUnitRect(int x, int y, int width, int height) {
    return {DialogUnits(x), DialogUnits(y), DialogUnits(width), DialogUnits(height)};
}

}  // namespace tessimo::theme
