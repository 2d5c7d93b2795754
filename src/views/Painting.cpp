#include "views/Painting.h"

#include <QFontMetrics>
#include <QPen>
#include <QTextLayout>

#include "views/Theme.h"

namespace tessimo::painting {

void Outline(QPainter& painter, const QRect& rect, const QColor& color) {
    if (rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1));
    painter.restore();
}

void Line(QPainter& painter, QPoint from, QPoint to, const QColor& color) {
    if (from == to) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 1));
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    painter.drawLine(from, to - step);
    painter.restore();
}

void RoundRect(QPainter& painter, const QRect& rect, int ellipse, const QColor& fill,
               const QColor& border, int penWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double inset = penWidth / 2.0;
    const QRectF shape = QRectF(rect).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(border, penWidth));
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, ellipse / 2.0, ellipse / 2.0);
    painter.restore();
}

int RoundedDivide(long long numerator, long long denominator) {
    const long long d = denominator < 0 ? -denominator : denominator;
    if (d == 0) {
        return 0;
    }
    const long long n = numerator < 0 ? -numerator : numerator;
    const long long q = (2 * n + d) / (2 * d);
    const bool negative = (numerator < 0) != (denominator < 0);
    return static_cast<int>(negative ? -q : q);
}

void Text(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text) {
    painter.drawText(rect, static_cast<int>(alignment) | Qt::TextSingleLine, text);
}

void FittedText(QPainter& painter, const QRect& rect, Qt::Alignment alignment,
                const QString& text) {
    painter.save();
    painter.setFont(theme::FitToWidth(painter.font(), text, rect.width(), 8));
    Text(painter, rect, alignment, text);
    painter.restore();
}

void WrappedText(QPainter& painter, const QRect& rect, const QString& text, int lineHeight) {
    QTextLayout layout(text, painter.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
        y += lineHeight;
    }
    layout.endLayout();
    painter.save();
    painter.setClipRect(rect);
    // Centre the glyphs of each line in its height.
    const QFontMetrics metrics(painter.font());
    const double shift = (lineHeight - metrics.height()) / 2.0;
    layout.draw(&painter, QPointF(rect.left(), rect.top() + shift));
    painter.restore();
}

}  // namespace tessimo::painting
