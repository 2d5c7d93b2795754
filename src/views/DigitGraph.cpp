// SPDX-License-Identifier: MIT
#include "views/DigitGraph.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "views/Painting.h"
#include "views/Theme.h"

namespace tessimo {
namespace {

const QString kNoDataText =
    QStringLiteral("Select a CSV file to display the occurrence-count graph here.");
const QString kNoPlaceText = QStringLiteral("Select at least one digit place.");

// The ten bars over the plot from (x0, y0) to (x1, y1), each with its count above it and its
// digit below.
struct PlotEdges {
    int x0, y0, x1, y1;
};

void PaintBars(QPainter& painter, PlotEdges plot, int h, const std::array<long long, 10>& totals,
               int scaleTop) {
    const auto [x0, y0, x1, y1] = plot;
    const int plotWidth = x1 - x0;
    const int plotHeight = y1 - y0;
    const int columnWidth = plotWidth / 10;
    const QColor barColor(86, 132, 191);
    for (int d = 0; d < 10; ++d) {
        const long long value = totals[static_cast<std::size_t>(d)];
        const int barHeight =
            painting::RoundedDivide(static_cast<long long>(plotHeight) * value, scaleTop);
        const int top = y1 - barHeight;
        const QRect bar =
            painting::Rect(x0 + d * columnWidth + 4, top, x0 + (d + 1) * columnWidth - 4, y1);
        painter.fillRect(bar, barColor);
        painting::Outline(painter, bar, barColor);
        painter.setPen(QColor(80, 80, 80));
        painting::Text(painter,
                       painting::Rect(x0 + d * columnWidth - 2, top - 18,
                                      x0 + (d + 1) * columnWidth + 2, top - 2),
                       Qt::AlignCenter, QString::number(value));
        painting::Text(
            painter,
            painting::Rect(x0 + d * columnWidth - 6, y1 + 8, x0 + (d + 1) * columnWidth + 6, h + 2),
            Qt::AlignHCenter | Qt::AlignTop, QString::number(d));
    }
}

std::array<long long, 10> DigitTotals(const DigitGraphData& data) {
    std::array<long long, 10> totals{};
    for (std::size_t digit = 0; digit < 10; ++digit) {
        for (std::size_t place = 0; place < 3; ++place) {
            if (data.placeSelected[place]) {
                totals[digit] += data.placeCounts[place][digit];
            }
        }
    }
    return totals;
}

bool NoPlaceSelected(const DigitGraphData& data) {
    return !data.placeSelected[0] && !data.placeSelected[1] && !data.placeSelected[2];
}

// The plot's edges in a graph of width w and height h.
PlotEdges PlotIn(int w, int h) {
    return {54, 50, w - 28, h - 40};
}

}  // namespace

std::vector<AccessibleItem> DigitGraphTexts(QSize size, const DigitGraphData& data) {
    const QRect whole(QPoint(0, 0), size);
    if (!data.hasData) {
        return {{kNoDataText, whole}};
    }
    if (NoPlaceSelected(data)) {
        return {{kNoPlaceText, whole}};
    }
    static const std::array<QString, 3> kPlaces = {
        QStringLiteral("百の位"), QStringLiteral("十の位"), QStringLiteral("一の位")};
    QStringList places;
    for (std::size_t place = 0; place < 3; ++place) {
        if (data.placeSelected[place]) {
            places.append(kPlaces[place]);
        }
    }
    const PlotEdges plot = PlotIn(size.width(), size.height());
    std::vector<AccessibleItem> items;
    items.push_back({QStringLiteral("出現回数(直近100回)、") + places.join(QStringLiteral("・")) +
                         QStringLiteral("の合計"),
                     painting::Rect(14, 14, size.width() - 14, plot.y0)});
    const std::array<long long, 10> totals = DigitTotals(data);
    const int columnWidth = (plot.x1 - plot.x0) / 10;
    for (int d = 0; d < 10; ++d) {
        items.push_back({QStringLiteral("%1: %2回").arg(d).arg(totals[static_cast<std::size_t>(d)]),
                         painting::Rect(plot.x0 + d * columnWidth, plot.y0,
                                        plot.x0 + (d + 1) * columnWidth, size.height() - 12)});
    }
    return items;
}

QString DigitGraphSummary(const DigitGraphData& data) {
    const std::vector<AccessibleItem> items = DigitGraphTexts(QSize(400, 300), data);
    QString summary = items.front().text;
    for (std::size_t i = 1; i < items.size(); ++i) {
        summary += (i == 1 ? QStringLiteral("。") : QStringLiteral("、")) + items[i].text;
    }
    return summary;
}

int DigitGraphScaleTop(int largestTotal) {
    const int m = std::max(largestTotal, 1);
    return 4 * ((m + 3) / 4) + 4;
}

void PaintDigitGraph(QPainter& painter, QSize size, const DigitGraphData& data) {
    const int w = size.width();
    const int h = size.height();
    painter.save();
    painter.fillRect(QRect(0, 0, w, h), Qt::white);
    painting::Outline(painter, painting::Rect(0, 0, w, h), QColor(120, 120, 120));

    if (!data.hasData) {
        painter.setFont(theme::PointFont(QStringLiteral("Meiryo UI"), 9.5));
        painter.setPen(QColor(170, 170, 170));
        painter.drawText(painting::Rect(20, 20, w - 20, h - 20),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, kNoDataText);
        painter.restore();
        return;
    }

    const std::array<long long, 10> totals = DigitTotals(data);
    if (NoPlaceSelected(data)) {
        painter.setPen(QColor(150, 150, 150));
        painting::Text(painter, painting::Rect(0, 0, w, h), Qt::AlignCenter, kNoPlaceText);
        painter.restore();
        return;
    }

    const long long largest = *std::max_element(totals.begin(), totals.end());
    const int scaleTop =
        DigitGraphScaleTop(static_cast<int>(std::min<long long>(largest, INT32_MAX - 8)));
    painting::Outline(painter, painting::Rect(14, 34, w - 14, h - 12), Qt::black);

    const auto [x0, y0, x1, y1] = PlotIn(w, h);
    const int plotWidth = x1 - x0;
    const int plotHeight = y1 - y0;
    for (int i = 0; i < 10; i += 2) {
        painter.fillRect(
            painting::Rect(x0 + plotWidth * i / 10, y0, x0 + plotWidth * (i + 1) / 10, y1),
            QColor(219, 238, 252));
    }

    const QColor gridColor(220, 220, 220);
    painter.setFont(theme::PointFont(QStringLiteral("Meiryo UI"), 8));
    painter.setPen(QColor(80, 80, 80));
    for (int k = 0; k <= 4; ++k) {
        const int y = y1 - painting::RoundedDivide(static_cast<long long>(plotHeight) * k, 4);
        painting::Line(painter, {x0, y}, {x1, y}, gridColor);
        const QRect box =
            k == 4 ? painting::Rect(18, y - 6, 46, y + 14) : painting::Rect(18, y - 10, 46, y + 10);
        painter.fillRect(box, Qt::white);
        painter.setPen(QColor(80, 80, 80));
        painting::Text(painter, box, Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(static_cast<long long>(k) * scaleTop / 4));
    }
    painting::Line(painter, {x0, y0}, {x0, y1}, gridColor);
    painting::Line(painter, {x0, y1}, {x1, y1}, gridColor);

    PaintBars(painter, {x0, y0, x1, y1}, h, totals, scaleTop);
    painter.restore();
}

DigitGraph::DigitGraph(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    EnableAccessibleItems();
}

std::vector<AccessibleItem> DigitGraph::AccessibleItems() const {
    return DigitGraphTexts(size(), data_);
}

void DigitGraph::ClearCounts() {
    data_.placeCounts = {};
    data_.hasData = false;
    update();
    AnnounceAccessibleItemsChanged(this);
}

void DigitGraph::SetCounts(const PlaceDigitCounts& placeCounts) {
    data_.placeCounts = placeCounts;
    data_.hasData = true;
    update();
    AnnounceAccessibleItemsChanged(this);
}

void DigitGraph::SetPlaceSelection(const std::array<bool, 3>& selected) {
    data_.placeSelected = selected;
    update();
    AnnounceAccessibleItemsChanged(this);
}

void DigitGraph::paintEvent(QPaintEvent*) {
    // Drawn off screen first and shown in one step.
    QImage image(size() * devicePixelRatioF(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatioF());
    {
        QPainter offscreen(&image);
        PaintDigitGraph(offscreen, size(), data_);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

}  // namespace tessimo
