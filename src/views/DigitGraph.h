// SPDX-License-Identifier: MIT
#pragma once
// The bar graph of how often each digit was drawn in the selected places over the last draws.

#include <QWidget>
#include <array>
#include <cstdint>

#include "views/AccessibleItems.h"

class QPainter;

namespace tessimo {

// How often each digit was drawn in each place: [place][digit], place 0 the hundreds.
using PlaceDigitCounts = std::array<std::array<std::int32_t, 10>, 3>;

struct DigitGraphData {
    PlaceDigitCounts placeCounts{};
    std::array<bool, 3> placeSelected{true, true, true};
    bool hasData = false;
};

// What the graph says, for a screen reader: which places it adds up, then each digit's count
// ("0: 31回") where its bar stands; or the sentence shown instead of bars.
std::vector<AccessibleItem> DigitGraphTexts(QSize size, const DigitGraphData& data);

// The same in one sentence ("出現回数(直近100回)、百の位・一の位の合計。0: 21回、1: 18回、…"),
// for a control that changes what the graph adds up.
QString DigitGraphSummary(const DigitGraphData& data);

// Paints the whole graph into a surface of the given size.
void PaintDigitGraph(QPainter& painter, QSize size, const DigitGraphData& data);
// The top of the scale for a largest total m: the multiple of 4 at or above m, plus 4.
int DigitGraphScaleTop(int largestTotal);

class DigitGraph : public QWidget, public AccessibleItemsSource {
    Q_OBJECT

  public:
    explicit DigitGraph(QWidget* parent = nullptr);

    void ClearCounts();
    void SetCounts(const PlaceDigitCounts& placeCounts);
    void SetPlaceSelection(const std::array<bool, 3>& selected);
    const DigitGraphData& data() const { return data_; }
    std::vector<AccessibleItem> AccessibleItems() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    DigitGraphData data_;
};

}  // namespace tessimo
