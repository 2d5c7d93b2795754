// SPDX-License-Identifier: MIT
#pragma once
// The backtest as a picture: the cumulative return rate of each replay after every tested draw,
// with the theoretical 45 % line, draw numbers along the bottom and a legend of final values.

#include <QDialog>
#include <QWidget>

#include "backtest/ReturnSeries.h"
#include "views/AccessibleItems.h"

class QPainter;

namespace tessimo {

// A round step for about `parts` intervals over `span`: 1, 2 or 5 times a power of ten (1 for
// an empty or broken span).
double NiceStep(double span, int parts);
// What the chart says, for a screen reader: its title, the span, and each legend line with its
// final rate ("構造モデル  60.0 %").
std::vector<AccessibleItem> ReturnChartTexts(QSize size, const ReturnSeries& series);
// Paints the chart over the whole rectangle (0, 0, size).
void PaintReturnChart(QPainter& painter, QSize size, const ReturnSeries& series);

class ReturnChart : public QWidget, public AccessibleItemsSource {
    Q_OBJECT

  public:
    ReturnChart(ReturnSeries series, QWidget* parent);
    const ReturnSeries& series() const { return series_; }
    std::vector<AccessibleItem> AccessibleItems() const override {
        return ReturnChartTexts(size(), series_);
    }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ReturnSeries series_;
};

// The modal window that shows the chart, opened from the report window.
class ReturnChartWindow : public QDialog {
    Q_OBJECT

  public:
    ReturnChartWindow(ReturnSeries series, QWidget* owner);
};

}  // namespace tessimo
