// SPDX-License-Identifier: MIT
#include "views/ReturnChart.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <optional>

#include "views/Theme.h"

namespace tessimo {
namespace {

TEST(ReturnChart, AxisStepsAreOneTwoOrFiveTimesAPowerOfTen) {
    const struct {
        double span;
        int parts;
        double step;
    } cases[] = {
        {100, 5, 20},    {150, 5, 50}, {45, 5, 10}, {1, 5, 0.2}, {6553, 6, 2000},
        {6000, 6, 1000}, {0, 5, 1},    {-10, 5, 1}, {NAN, 5, 1}, {1e9, 4, 5e8},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(NiceStep(c.span, c.parts), c.step) << c.span << " / " << c.parts;
    }
}

// The first row, from the top, in column x whose colour is near `color` (antialiased lines).
std::optional<int> RowOf(const QImage& image, int x, QColor color) {
    for (int y = 0; y < image.height(); ++y) {
        const QColor pixel = image.pixelColor(x, y);
        if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green()) +
                std::abs(pixel.blue() - color.blue()) <
            30) {
            return y;
        }
    }
    return std::nullopt;
}

// Each line stands at its rate on one linear scale, and the wild first draws do not set the
// scale: a line at 80 % stays in the upper part of the chart although it began at 5,000 %.
TEST(ReturnChart, LinesStandAtTheirRatesOnOneScale) {
    ReturnSeries series;
    for (int draw = 501; draw <= 1000; ++draw) {
        series.drawNumbers.push_back(draw);
        series.model.push_back(draw < 511 ? 5000.0 : 80.0);
        series.recentDigits.push_back(20.0);
        series.mini.push_back(60.0);
        series.box.push_back(70.0);
    }
    const QSize size(640, 480);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintReturnChart(painter, size, series);
    painter.end();

    const int x = size.width() / 2;
    const std::optional<int> model = RowOf(image, x, theme::Accent());
    const std::optional<int> mini = RowOf(image, x, QColor(40, 150, 70));
    const std::optional<int> uniform = RowOf(image, x, QColor(110, 110, 110));
    const std::optional<int> recent = RowOf(image, x, QColor(52, 110, 196));
    const std::optional<int> box = RowOf(image, x, QColor(150, 90, 30));
    ASSERT_TRUE(model && mini && uniform && recent && box);
    EXPECT_LT(*model, *box);
    EXPECT_LT(*box, *mini);
    EXPECT_LT(*mini, *uniform);
    EXPECT_LT(*uniform, *recent);
    // Rates 80, 70, 60, 45 and 20 on a linear scale: the gaps keep their proportions.
    EXPECT_NEAR(static_cast<double>(*recent - *model) / (*recent - *uniform), 60.0 / 25.0, 0.15);
    EXPECT_NEAR(static_cast<double>(*recent - *mini) / (*recent - *uniform), 40.0 / 25.0, 0.15);
    EXPECT_NEAR(static_cast<double>(*recent - *box) / (*recent - *uniform), 50.0 / 25.0, 0.15);
    EXPECT_LT(*model, size.height() / 2);
}

}  // namespace
}  // namespace tessimo
