// SPDX-License-Identifier: MIT
#include "views/GroupFrame.h"

#include <QPainter>

namespace tessimo {

GroupFrame::GroupFrame(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
    setAccessibleName(title);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int lineY = metrics.height() / 2;
    const QRect frame(0, lineY, width() - 1, height() - lineY - 1);
    // An etched border: a grey line with a white one beside it.
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(frame);
    painter.setPen(Qt::white);
    painter.drawRect(frame.translated(1, 1).adjusted(0, 0, -1, -1));
    const int textWidth = metrics.horizontalAdvance(title_);
    const QRect textRect(7, 0, textWidth + 4, metrics.height());
    painter.fillRect(textRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, title_);
}

}  // namespace tessimo
