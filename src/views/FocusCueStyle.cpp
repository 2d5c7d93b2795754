// SPDX-License-Identifier: MIT
#include "views/FocusCueStyle.h"

#include <QPainter>
#include <QStyleOption>

#include "views/Theme.h"

namespace tessimo {

namespace {

void DrawCue(QPainter* painter, const QRect& rect) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(theme::FocusCue(), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

}  // namespace

void FocusCueStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || button == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Drawn without the focus, then with this style's frame inside the face.
    QStyleOptionButton unfocused = *button;
    unfocused.state &= ~State_HasFocus;
    QProxyStyle::drawControl(element, &unfocused, painter, widget);
    if ((button->state & State_HasFocus) != 0) {
        DrawCue(painter, button->rect.adjusted(2, 2, -2, -2));
    }
}

void FocusCueStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    DrawCue(painter, option->rect);
}

}  // namespace tessimo
