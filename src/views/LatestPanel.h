// SPDX-License-Identifier: MIT
#pragma once
// The painted panel of the newest draw: its number, date, balls and the five prize categories,
// painted and read by a screen reader from one layout.

#include <QWidget>
#include <vector>

#include "data/DrawRecord.h"
#include "views/AccessibleItems.h"

class QPainter;

namespace tessimo {

// Paints the panel of the newest draw (or the no-data text) into the area above the note.
void PaintLatestPanel(QPainter& painter, int clientWidth, int noteTop,
                      const std::vector<DrawRecord>& newest);
// What the panel says, for a screen reader: 第N回, the date, the winning number and each prize
// line, where each is painted.
std::vector<AccessibleItem> LatestPanelTexts(int clientWidth, int noteTop,
                                             const std::vector<DrawRecord>& newest);
// Height of one prize row of a panel from pt to pb: at least 24 pixels.
int LatestPrizeRowHeight(int panelTop, int panelBottom);

// The panel above the note, in the window's coordinates from its top left.
class LatestPanel : public QWidget, public AccessibleItemsSource {
  public:
    // `newest` is the window's, which outlives the panel.
    LatestPanel(const std::vector<DrawRecord>& newest, QWidget* parent);
    std::vector<AccessibleItem> AccessibleItems() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const std::vector<DrawRecord>& newest_;
};

}  // namespace tessimo
