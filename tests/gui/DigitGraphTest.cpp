// SPDX-License-Identifier: MIT
#include "views/DigitGraph.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace tessimo {
namespace {

// Paints the digit graph into an off-screen image and probes single pixels, so layout and colours
// are checked without a widget. The tests fill a DigitGraphData, render it at the default 672 by
// 314 size and compare colours at positions worked out from the graph's margins. A change to those
// margins or colours must be repeated in the constants here.
QImage Render(const DigitGraphData& data, QSize size = {672, 314}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    PaintDigitGraph(painter, size, data);
    return image;
}

// Sets hasData as well as the counts, because without it the painter shows its no-data message
// whatever the counts hold.
DigitGraphData WithCounts(const PlaceDigitCounts& counts) {
    DigitGraphData data;
    data.placeCounts = counts;
    data.hasData = true;
    return data;
}

bool HasColor(const QImage& image, const QRect& area, QColor color) {
    // QRect's bottom and right are the last pixels inside it, hence the inclusive bounds.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

TEST(DigitGraph, ScaleTop) {
    // The cases fit rounding up to a multiple of 4 and adding 4, with 8 as the least: 5 goes to 8,
    // then 12; 33 goes to 36, then 40.
    const std::pair<int, int> cases[] = {{0, 8}, {1, 8}, {4, 8}, {5, 12}, {12, 16}, {33, 40}};
    for (const auto& [largest, top] : cases) {
        EXPECT_EQ(DigitGraphScaleTop(largest), top) << largest;
    }
}

TEST(DigitGraph, BarsFollowTheScale) {
    // One place selected, digit 3 counted 12 times: S = 16, PH = 314 − 40 − 50 = 224.
    PlaceDigitCounts counts{};
    counts[0] = {0, 0, 0, 12, 0, 0, 0, 0, 0, 6};
    // Large counts for a place left unselected: if they leaked in, they would raise the scale and
    // give digit 0 a bar.
    counts[1] = {50, 50, 0, 0, 0, 0, 0, 0, 0, 0};
    DigitGraphData data = WithCounts(counts);
    data.placeSelected = {true, false, false};
    const QImage image = Render(data);
    const QColor bar(86, 132, 191);
    // Each column is 590 / 10 = 59 wide, so the middle of bar 3 is at x = 54 + 177 + 29 = 260.
    const int x0 = 54, y1 = 314 - 40, cw = (672 - 28 - 54) / 10;
    // Bar 3: height round(224 × 12 / 16) = 168.
    EXPECT_EQ(image.pixelColor(x0 + 3 * cw + cw / 2, y1 - 1), bar);
    // A bar of height h fills rows y1 - h to y1 - 1, so 168 is its top row and 169 the first above
    // it.
    EXPECT_EQ(image.pixelColor(x0 + 3 * cw + cw / 2, y1 - 168), bar);
    EXPECT_NE(image.pixelColor(x0 + 3 * cw + cw / 2, y1 - 169), bar);
    // Bar 9: round(224 × 6 / 16) = 84.
    EXPECT_EQ(image.pixelColor(x0 + 9 * cw + cw / 2, y1 - 84), bar);
    EXPECT_NE(image.pixelColor(x0 + 9 * cw + cw / 2, y1 - 85), bar);
    // Zero bars draw nothing; the tens place is not selected.
    EXPECT_NE(image.pixelColor(x0 + cw / 2, y1 - 2), bar);
    // The frames: outer grey, inner black, and the shaded first column.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(120, 120, 120));
    EXPECT_EQ(image.pixelColor(14, 34), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(x0 + 2, 60), QColor(219, 238, 252));
}

TEST(DigitGraph, MessageStates) {
    DigitGraphData empty;
    const QImage noData = Render(empty);
    EXPECT_EQ(noData.pixelColor(14, 34), QColor(Qt::white));  // no inner frame
    // Glyph positions depend on the font, so the message is looked for by its colour within a
    // band.
    EXPECT_TRUE(HasColor(noData, QRect(20, 20, 632, 40), QColor(170, 170, 170)));

    DigitGraphData none = WithCounts({});
    // There is data but no place to add up, which gives a different message, lower down and in a
    // darker grey.
    none.placeSelected = {false, false, false};
    const QImage noPlace = Render(none);
    EXPECT_EQ(noPlace.pixelColor(14, 34), QColor(Qt::white));
    EXPECT_EQ(noPlace.pixelColor(0, 0), QColor(120, 120, 120));
    EXPECT_TRUE(HasColor(noPlace, QRect(100, 140, 472, 34), QColor(150, 150, 150)));
}

TEST(DigitGraph, ZeroCountsStillDrawTheScale) {
    const QImage image = Render(WithCounts({}));
    // All-zero counts are still data, so the inner frame appears; the least scale top of 8 keeps
    // bar heights from being divided by zero.
    EXPECT_EQ(image.pixelColor(14, 34), QColor(0, 0, 0));
    EXPECT_EQ(DigitGraphScaleTop(0), 8);
}

}  // namespace
}  // namespace tessimo
