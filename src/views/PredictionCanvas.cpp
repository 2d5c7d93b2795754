// SPDX-License-Identifier: MIT
#include "views/PredictionCanvas.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <utility>

namespace tessimo {

// Shows a prediction view as one painted widget of fixed size and lets the keyboard walk its
// items. The view yields the payout sizes for painting and the item list, whose rectangles place
// both the focus frame and the scrolling. Members initialise in declared order, so view_ must stay
// before sizes_ and items_, and current_ after both. Key presses and gained focus all end in
// MoveTo.
PredictionCanvas::PredictionCanvas(PredictionView view, QScrollArea* area)
    : QWidget(area),
      view_(std::move(view)),
      sizes_(ChoosePayoutSizes(PredictionClientSize(view_), view_)),
      items_(PredictionTexts(PredictionClientSize(view_), view_)),
      area_(area) {
    EnableAccessibleItems();  // before anything asks for its interface
    setFixedSize(PredictionClientSize(view_));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("予想結果"));
}

void PredictionCanvas::SetView(PredictionView view) {
    view_ = std::move(view);
    sizes_ = ChoosePayoutSizes(size(), view_);
    items_ = PredictionTexts(size(), view_);
    // The new list can be shorter, for instance without a drawn note: index 15 of a list now 15
    // long becomes 14. The list is never empty, so the index stays valid.
    current_ = std::min(current_, static_cast<int>(items_.size()) - 1);
    update();
    AnnounceAccessibleItemsChanged(this);
}

void PredictionCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPredictionResult(painter, size(), view_, sizes_);
    if (hasFocus()) {
        QStyleOptionFocusRect cue;
        cue.initFrom(this);
        cue.rect = items_[static_cast<std::size_t>(current_)].rect.adjusted(-3, -3, 3, 3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &cue, &painter, this);
    }
}

void PredictionCanvas::keyPressEvent(QKeyEvent* event) {
    const int last = static_cast<int>(items_.size()) - 1;
    int next = current_;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            next = std::max(0, current_ - 1);
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            // Stops at the last item instead of wrapping round.
            next = std::min(last, current_ + 1);
            break;
        case Qt::Key_Home:
            next = 0;
            break;
        case Qt::Key_End:
            next = last;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    MoveTo(next);
}

void PredictionCanvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // After the framework has said that the list has the focus, the item it is on.
    QMetaObject::invokeMethod(
        this, [this] { MoveTo(current_); }, Qt::QueuedConnection);
}

void PredictionCanvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The frame is painted only while focused, so losing focus needs a repaint to erase it.
    update();
}

void PredictionCanvas::MoveTo(int index) {
    current_ = index;
    const QRect at = items_[static_cast<std::size_t>(index)].rect;
    // Margins reach from the centre past the item's edges, leaving room for the frame 3 pixels
    // outside: a row 44 high gets 26.
    area_->ensureVisible(at.center().x(), at.center().y(), at.width() / 2 + 4, at.height() / 2 + 4);
    update();
    AnnounceAccessibleFocus(this, index);
}

}  // namespace tessimo
