#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

namespace tessimo {
namespace {

TEST(PlaceBesideWindow, SideBySideOverlapAndCascade) {
    const QRect window(0, 0, 700, 500);
    const QRect other(100, 80, 660, 400);
    const struct {
        int workWidth;
        std::optional<QPoint> other;
        QPoint window;
    } cases[] = {
        {1920, QPoint(276, 80), QPoint(944, 80)},
        {1280, QPoint(0, 80), QPoint(580, 80)},
        {1024, std::nullopt, QPoint(148, 128)},
    };
    for (const auto& c : cases) {
        const BesidePlacement placement =
            ComputeBesidePlacement(window, other, QRect(0, 0, c.workWidth, 1040));
        EXPECT_EQ(placement.other, c.other) << c.workWidth;
        EXPECT_EQ(placement.window, c.window) << c.workWidth;
    }
}

TEST(PlaceBesideWindow, LowWindowsMoveUpIntoTheWorkArea) {
    const BesidePlacement placement = ComputeBesidePlacement(
        QRect(0, 0, 700, 500), QRect(100, 700, 660, 300), QRect(0, 0, 1920, 1040));
    EXPECT_EQ(placement.window.y(), 540);
}

TEST(PlaceBesideWindow, CentredOverTheOwnerWithoutOtherWindow) {
    EXPECT_EQ(
        CentredPosition(QRect(0, 0, 200, 100), QRect(100, 100, 600, 400), QRect(0, 0, 1920, 1040)),
        QPoint(300, 250));
    EXPECT_EQ(
        CentredPosition(QRect(0, 0, 800, 600), QRect(0, 0, 200, 100), QRect(0, 0, 1920, 1040)),
        QPoint(0, 0));
}

}  // namespace
}  // namespace tessimo
