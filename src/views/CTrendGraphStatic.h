#pragma once
// The bar graph of how often each digit was drawn in the selected places over the last draws.

#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace tessimo {

struct TrendGraphData {
    // [place][digit]: the count of a digit is the sum of its entry's integers.
    std::array<std::vector<std::vector<std::int32_t>>, 3> placeCounts;
    std::array<bool, 3> placeSelected{true, true, true};
    bool hasData = false;
};

// Paints the whole graph into a surface of the given size.
void PaintTrendGraph(QPainter& painter, QSize size, const TrendGraphData& data);
// The top of the scale for a largest total m: the multiple of 4 at or above m, plus 4.
int TrendGraphScaleTop(int largestTotal);

class CTrendGraphStatic : public QWidget {
    Q_OBJECT

  public:
    explicit CTrendGraphStatic(QWidget* parent = nullptr);

    void ClearCounts();
    void SetCounts(const std::array<std::vector<std::vector<std::int32_t>>, 3>& placeCounts);
    void SetPlaceSelection(const std::array<bool, 3>& selected);
    const TrendGraphData& data() const { return data_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TrendGraphData data_;
};

}  // namespace tessimo
