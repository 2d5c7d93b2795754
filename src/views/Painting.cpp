// SPDX-License-Identifier: MIT
#include "views/Painting.h"

#include <QFontMetrics>
#include <QPen>
#include <QTextLayout>
#include <algorithm>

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

namespace {

// Lays `text` out in lines of `width`, `lineHeight` apart; returns how many lines it took.
int LayOutLines(QTextLayout& layout, double width, int lineHeight) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, lines * lineHeight));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// Where two lines of `text` are best broken: after the punctuation mark that leaves the
// longer line shortest, both lines fitting `width`; -1 where no mark does.
qsizetype PunctuationBreak(const QString& text, const QFont& font, int width) {
    const QFontMetricsF metrics(font);
    qsizetype best = -1;
    double bestLonger = width + 1.0;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const QChar c = text[i - 1];
        if (c != QChar(0x3001) && c != QChar(0x3002)) {  // 、 and 。
            continue;
        }
        const double longer = std::max(metrics.horizontalAdvance(text.left(i)),
                                       metrics.horizontalAdvance(text.mid(i)));
        if (longer <= width && longer < bestLonger) {
            best = i;
            bestLonger = longer;
        }
    }
    return best;
}

}  // namespace

int WrappedText(QPainter& painter, const QRect& rect, const QString& text, int lineHeight) {
    QTextLayout layout(text, painter.font());
    // The narrowest width that takes no more lines than the whole width does, so the lines
    // come out of even length and no word or "す。" stands alone on the last one; two lines
    // break after a comma or a full stop where one leaves both lines whole.
    const int lines = LayOutLines(layout, rect.width(), lineHeight);
    if (const qsizetype at = lines == 2 ? PunctuationBreak(text, painter.font(), rect.width()) : -1;
        at > 0) {
        layout.setText(text.left(at) + QChar::LineSeparator + text.mid(at));
    }
    int fits = rect.width();
    int tooNarrow = rect.width() / 2;
    while (lines > 1 && fits - tooNarrow > 1) {
        const int middle = (fits + tooNarrow) / 2;
        (LayOutLines(layout, middle, lineHeight) <= lines ? fits : tooNarrow) = middle;
    }
    const int laidOut = LayOutLines(layout, fits, lineHeight);
    painter.save();
    painter.setClipRect(rect);
    // Centre the glyphs of each line in its height.
    const QFontMetrics metrics(painter.font());
    const double shift = (lineHeight - metrics.height()) / 2.0;
    layout.draw(&painter, QPointF(rect.left(), rect.top() + shift));
    painter.restore();
    return laidOut * lineHeight;
}

}  // namespace tessimo::painting
