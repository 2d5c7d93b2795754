// SPDX-License-Identifier: MIT
#include "views/ReturnChart.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/TextFormat.h"
#include "qtsupport/Utf8Text.h"
#include "views/Theme.h"

namespace tessimo {
namespace {

// One line of the chart. `rates` points into the ReturnSeries handed to ChartLines, so a Line is
// usable only while that series stays alive and its vectors are not resized.
struct Line {
    QString name;
    QColor color;
    const std::vector<double>* rates;  // null for the theoretical line
    Qt::PenStyle style;
};

// The order here is both the order of the legend and the order of painting, so where lines cross,
// a later entry covers an earlier one and the dashed theoretical line lies on top.
std::vector<Line> ChartLines(const ReturnSeries& series) {
    return {
        {series.straightModel != StraightModel::Standard
             ? FromUtf8(StraightModelName(series.straightModel))
             : QStringLiteral("期待配当モデル"),
         theme::Accent(), &series.model, Qt::SolidLine},
        {QStringLiteral("直近の出目のみ"), QColor(52, 110, 196), &series.recentDigits,
         Qt::SolidLine},
        {QStringLiteral("ミニ (期待配当モデル)"), QColor(40, 150, 70), &series.mini, Qt::SolidLine},
        {QStringLiteral("ボックス (期待値の高い組)"), QColor(150, 90, 30), &series.box,
         Qt::SolidLine},
        {QStringLiteral("一様買い (理論値)"), QColor(110, 110, 110), nullptr, Qt::DashLine},
    };
}

QString RateText(double rate) {
    return QString::fromStdString(FormatFixed(rate, 1)) + QStringLiteral(" %");
}

// Where the plot stands and what its axes span: draws across, rates up.
struct ChartScale {
    QRect plot;
    double top = 100.0;  // the rate at the top edge
    double first = 0.0;  // the draw at the left edge
    double last = 1.0;   // the draw at the right edge
    // Needs `last` greater than `first`, which ScaleFor ensures. With draws 1000 to 1700 on a plot
    // 700 pixels wide, draw 1350 falls 350 pixels right of the left edge.
    double X(double draw) const {
        return plot.left() + (draw - first) / (last - first) * plot.width();
    }
    // Pixel rows grow downwards, so rate 0 sits on the bottom edge and higher rates are subtracted
    // from it.
    double Y(double rate) const { return plot.bottom() - rate / top * plot.height(); }
};

// `line` points into the vector given to LayOutHeading; that vector must outlive the heading and
// must not grow meanwhile.
struct LegendEntry {
    const Line* line;
    QString text;  // the name and the final rate
    QRect swatch;  // where the line's sample is drawn, as a line through its middle
    QRect textRect;
};

// The title and the legend, flowing onto a second row when the window is narrow.
struct ChartHeading {
    QString title;
    QString span;  // empty without draws
    QRect titleRect;
    std::vector<LegendEntry> legend;
    int lastRowTop = 0;
};

// Only measures and places, without painting, so PaintReturnChart and ReturnChartTexts get the
// same rectangles from the same font and size. `count` must not exceed the length of any series
// vector; PointCount gives such a value.
ChartHeading LayOutHeading(const QFontMetrics& metrics, QSize size, const ReturnSeries& series,
                           const std::vector<Line>& lines, std::size_t count) {
    const int lineHeight = metrics.height();
    ChartHeading heading;
    heading.title = QStringLiteral("払戻率の推移 (各回までの累計)");
    if (count > 0) {
        heading.span = QStringLiteral("第%1回〜第%2回")
                           .arg(series.drawNumbers.front())
                           .arg(series.drawNumbers[count - 1]);
    }
    heading.titleRect = QRect(12, 8, size.width() - 24, lineHeight);
    int x = 12;
    int y = 12 + lineHeight;
    for (const Line& line : lines) {
        // The legend shows the cumulative rate at the last common draw, the theoretical line its
        // constant. Without draws the other lines read 0.0 %, and no vector is indexed.
        const double last = line.rates == nullptr ? kTheoreticalReturnRate
                                                  : (count > 0 ? (*line.rates)[count - 1] : 0.0);
        const QString text = line.name + QStringLiteral("  ") + RateText(last);
        // 22 pixels of sample, 6 of gap, the text, then 18 before the next entry: a text 100
        // pixels wide moves x on by 146.
        const int width = 28 + metrics.horizontalAdvance(text) + 18;
        // In a window 480 wide the limit is 468, so an entry of 170 at x = 312 would end at 482
        // and moves to the next row. The test for x > 12 keeps an entry that is too wide even
        // alone from leaving an empty row before it.
        if (x > 12 && x + width > size.width() - 12) {
            x = 12;
            y += lineHeight + 2;
        }
        heading.legend.push_back(
            {&line, text, QRect(x, y, 22, lineHeight), QRect(x + 28, y, width, lineHeight)});
        x += width;
    }
    heading.lastRowTop = y;
    return heading;
}

// Paints the title and the legend; returns the top of the last legend row.
int PaintTitleAndLegend(QPainter& painter, const ChartHeading& heading) {
    painter.setPen(theme::DarkText());
    painter.drawText(heading.titleRect, Qt::AlignLeft,
                     heading.span.isEmpty() ? heading.title
                                            : heading.title + QStringLiteral("  ") + heading.span);
    for (const LegendEntry& entry : heading.legend) {
        const int middle = entry.swatch.top() + entry.swatch.height() / 2;
        // The sample takes the line's own pen style, so the dashed line is dashed here too, but it
        // is drawn a pixel thicker than in the plot.
        painter.setPen(QPen(entry.line->color, 3, entry.line->style));
        painter.drawLine(entry.swatch.left(), middle, entry.swatch.left() + 22, middle);
        painter.setPen(theme::DarkText());
        painter.drawText(entry.textRect, Qt::AlignLeft | Qt::AlignVCenter, entry.text);
    }
    return heading.lastRowTop;
}

// The shortest vector decides, so any index below the result is valid in all of them. One empty
// vector gives 0, and then no grid or lines are painted.
std::size_t PointCount(const ReturnSeries& series) {
    return std::min({series.drawNumbers.size(), series.model.size(), series.recentDigits.size(),
                     series.mini.size(), series.box.size()});
}

// The first draws swing wildly (one hit is many times the stake); the scale follows the rest,
// and the early swings are cut at the top.
ChartScale ScaleFor(const QRect& plot, const ReturnSeries& series, const std::vector<Line>& lines,
                    std::size_t count) {
    // `count` must be at least 1 here: the unsigned `count - 1` would wrap around at 0, and
    // front() needs an element.
    ChartScale scale;
    scale.plot = plot;
    // The first tenth of the draws, but at least 50, is left out of the scale: 2000 draws start at
    // index 200, and 300 at index 50. With 30 draws the index is held at 29, so the last draw
    // still counts.
    const std::size_t settled =
        std::min<std::size_t>(count - 1, std::max<std::size_t>(count / 10, 50));
    for (const Line& line : lines) {
        if (line.rates != nullptr) {
            for (std::size_t i = settled; i < count; ++i) {
                scale.top = std::max(scale.top, (*line.rates)[i]);
            }
        }
    }
    // Rounds the top up to a whole grid step: 137 gives a step of 50 and a top of 150. PaintGrid
    // works the step out again from the rounded top and gets 50 once more, so the highest grid
    // line meets the top edge.
    const double yStep = NiceStep(scale.top, 5);
    scale.top = std::ceil(scale.top / yStep) * yStep;
    scale.first = series.drawNumbers.front();
    // At least one draw wide, because X() divides by this span and a single draw would make it
    // zero.
    scale.last = std::max(scale.first + 1.0, static_cast<double>(series.drawNumbers[count - 1]));
    return scale;
}

void PaintGrid(QPainter& painter, const ChartScale& scale) {
    const int lineHeight = QFontMetrics(painter.font()).height();
    const QRect& plot = scale.plot;
    const double yStep = NiceStep(scale.top, 5);
    // The small tolerance keeps the top grid line when the added steps land a hair above
    // `scale.top`.
    for (double rate = 0.0; rate <= scale.top + 1e-9; rate += yStep) {
        const double gy = scale.Y(rate);
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(QPointF(plot.left(), gy), QPointF(plot.right(), gy));
        painter.setPen(theme::DarkText());
        painter.drawText(QRectF(0, gy - lineHeight / 2.0, plot.left() - 6, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(rate, 'f', 0) + QStringLiteral(" %"));
    }
    const double xStep = NiceStep(scale.last - scale.first, 6);
    // Starts at the first multiple of the step inside the range: draws 6055 to 7055 give a step of
    // 200 and labels from 6200 to 7000.
    for (double draw = std::ceil(scale.first / xStep) * xStep; draw <= scale.last; draw += xStep) {
        const double gx = scale.X(draw);
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(QPointF(gx, plot.top()), QPointF(gx, plot.bottom()));
        painter.setPen(theme::DarkText());
        painter.drawText(QRectF(gx - 60, plot.bottom() + 4, 120, lineHeight), Qt::AlignCenter,
                         QString::number(draw, 'f', 0));
    }
    painter.drawText(QRect(plot.left(), plot.bottom() + 4 + lineHeight, plot.width(), lineHeight),
                     Qt::AlignCenter, QStringLiteral("回号"));
}

void PaintLines(QPainter& painter, const ChartScale& scale, const ReturnSeries& series,
                const std::vector<Line>& lines, std::size_t count) {
    // Set only after PaintGrid, whose labels stand outside the plot and would be cut away. The
    // clip stays on the painter until PaintReturnChart restores it.
    painter.setClipRect(scale.plot.adjusted(1, 1, 0, 0));
    painter.setBrush(Qt::NoBrush);
    for (const Line& line : lines) {
        painter.setPen(QPen(line.color, 2, line.style));
        if (line.rates == nullptr) {
            painter.drawLine(QPointF(scale.plot.left(), scale.Y(kTheoreticalReturnRate)),
                             QPointF(scale.plot.right(), scale.Y(kTheoreticalReturnRate)));
            continue;
        }
        QPainterPath path;
        for (std::size_t i = 0; i < count; ++i) {
            // An early rate far above the scale is held at twice the top. That is still well
            // outside the clip, so the line visibly leaves the plot, while its coordinates stay
            // moderate.
            const QPointF point(scale.X(series.drawNumbers[i]),
                                scale.Y(std::min((*line.rates)[i], scale.top * 2)));
            if (i == 0) {
                path.moveTo(point);
            } else {
                path.lineTo(point);
            }
        }
        painter.drawPath(path);
    }
}

}  // namespace

// The smallest of 1, 2, 5 or 10 times a power of ten that is not below span / parts, so `parts`
// steps cover the span. For 137 in 5 parts: 27.4 has magnitude 10, 10 and 20 are too small, and
// the result is 50.
double NiceStep(double span, int parts) {
    const double raw = span / parts;
    // Written as a negation so that NaN is caught along with zero and negative spans, before the
    // logarithm.
    if (!(raw > 0.0)) {
        return 1.0;
    }
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= factor * magnitude) {
            return factor * magnitude;
        }
    }
    return 10.0 * magnitude;
}

void PaintReturnChart(QPainter& painter, QSize size, const ReturnSeries& series) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(QPoint(0, 0), size), theme::Panel());
    const std::vector<Line> lines = ChartLines(series);
    const std::size_t count = PointCount(series);
    painter.setFont(theme::DialogFont());
    const int lineHeight = QFontMetrics(painter.font()).height();
    // The legend comes first because the number of rows it wraps to decides where the plot begins.
    const int legendBottom =
        PaintTitleAndLegend(
            painter, LayOutHeading(QFontMetrics(painter.font()), size, series, lines, count)) +
        lineHeight;

    const QString sampleLabel = QStringLiteral("1000 %");
    // The left margin has room for a four-digit percentage, and the bottom one for two lines of
    // text: the draw numbers and the axis title that PaintGrid puts under them.
    const QRect plot(
        QPoint(16 + QFontMetrics(painter.font()).horizontalAdvance(sampleLabel), legendBottom + 12),
        QPoint(size.width() - 18, size.height() - 2 * lineHeight - 12));
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(plot);
    // Without draws, or in a very small window, only the heading and the empty frame are painted.
    // This check also gives ScaleFor the draw it requires.
    if (count > 0 && plot.width() >= 10 && plot.height() >= 10) {
        const ChartScale scale = ScaleFor(plot, series, lines, count);
        PaintGrid(painter, scale);
        PaintLines(painter, scale, series, lines, count);
    }
    painter.restore();
}

std::vector<AccessibleItem> ReturnChartTexts(QSize size, const ReturnSeries& series) {
    const std::vector<Line> lines = ChartLines(series);
    const ChartHeading heading =
        LayOutHeading(QFontMetrics(theme::DialogFont()), size, series, lines, PointCount(series));
    // Title and span are painted as one string, so as separate items they share its rectangle.
    std::vector<AccessibleItem> items = {{heading.title, heading.titleRect}};
    if (!heading.span.isEmpty()) {
        items.push_back({heading.span, heading.titleRect});
    }
    for (const LegendEntry& entry : heading.legend) {
        items.push_back({entry.text, entry.swatch.united(entry.textRect)});
    }
    return items;
}

ReturnChart::ReturnChart(ReturnSeries series, QWidget* parent)
    : QWidget(parent), series_(std::move(series)) {
    EnableAccessibleItems();
    setAccessibleName(QStringLiteral("払戻率の推移グラフ"));
    setMinimumSize(480, 320);
}

void ReturnChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintReturnChart(painter, size(), series_);
}

ReturnChartWindow::ReturnChartWindow(ReturnSeries series, QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("払戻率の推移"));
    setFont(theme::DialogFont());
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* chart = new ReturnChart(std::move(series), this);
    chart->setObjectName(QStringLiteral("returnChart"));
    // The stretch factor gives the chart all extra height; the button keeps its own.
    layout->addWidget(chart, 1);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(800, 520);
}

}  // namespace tessimo
