// SPDX-License-Identifier: MIT
#include "views/Balls.h"

#include <QPainter>

#include "views/Painting.h"

namespace tessimo {

void DrawBall(QPainter& painter, const QRect& rect, const QColor& fill, int digit,
              const QFont& font) {
    painting::RoundRect(painter, rect, 8, fill, Qt::white, 1);
    // The font and pen set here end at restore(), so the painter goes back to the caller as it was
    // before the digit was drawn.
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::white);
    painting::Text(painter, rect, Qt::AlignCenter, QString::number(digit));
    painter.restore();
}

}  // namespace tessimo
