// SPDX-License-Identifier: MIT
#pragma once
// The coloured number balls shared by the prediction and latest results windows.

#include <QColor>
#include <QFont>
#include <QRect>
#include <array>

class QPainter;

namespace tessimo {

inline const std::array<QColor, 4>& BallColors() {
    static const std::array<QColor, 4> colors = {QColor(66, 170, 255), QColor(45, 185, 79),
                                                 QColor(201, 72, 52), QColor(144, 52, 196)};
    return colors;
}

// A rounded ball with a one-pixel white border and the digit in white.
void DrawBall(QPainter& painter, const QRect& rect, const QColor& fill, int digit,
              const QFont& font);

}  // namespace tessimo
