// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <algorithm>
#include <vector>

#include "views/AccessibleItems.h"
#include "views/PredictionPainting.h"

class QScrollArea;

namespace tessimo {

// The painted rows, at the full client size, inside the window's scroll area. A screen reader
// reads them item by item; with the focus here the arrow keys walk the items, framed.
class PredictionCanvas : public QWidget, public AccessibleItemsSource {
  public:
    PredictionCanvas(PredictionView view, QScrollArea* area);

    // Another ranking in the wide column: the rows, their sizes and what is heard follow it;
    // the item under the focus stays where it was.
    void SetView(PredictionView view);

    std::vector<AccessibleItem> AccessibleItems() const override { return items_; }
    int FocusedAccessibleItem() const override { return current_; }
    QAccessible::Role AccessibleRole() const override { return QAccessible::List; }
    QAccessible::Role AccessibleItemRole() const override { return QAccessible::ListItem; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void MoveTo(int index);

    PredictionView view_;
    PayoutSizes sizes_;  // measured once: every repaint and scroll step uses them
    std::vector<AccessibleItem> items_;
    QScrollArea* area_;
    // The ranking's first row: what a player and a screen reader meet when the window opens.
    int current_ = std::min(FirstRankingItem(view_), static_cast<int>(items_.size()) - 1);
};

}  // namespace tessimo
