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

// With room on the screen the new window stands beside the main window, or at least clear of
// its controls, so they stay in sight; without room it is centred over it as before.
TEST(PlaceBesideWindow, ClearOfTheOwnersControlsWhereThereIsRoom) {
    const QRect workArea(0, 0, 1920, 1040);
    const QRect window(0, 0, 676, 668);
    const QRect owner(100, 200, 820, 560);
    const QRect controls(120, 250, 670, 80);
    EXPECT_EQ(PositionClearOf(window, owner, controls, workArea), QPoint(928, 200));
    EXPECT_EQ(PositionClearOf(window, QRect(1000, 200, 820, 560), QRect(), workArea),
              QPoint(316, 200));
    // Low on the screen: lifted so its bottom stays inside.
    EXPECT_EQ(PositionClearOf(window, QRect(100, 600, 820, 400), QRect(), workArea),
              QPoint(928, 372));
    // A centred main window: no room beside it, but right of its controls there is.
    const QRect centred(550, 240, 820, 560);
    const QRect centredControls(570, 290, 600, 80);
    EXPECT_EQ(PositionClearOf(window, centred, centredControls, workArea), QPoint(1178, 240));
    // Below the controls.
    EXPECT_EQ(PositionClearOf(window, QRect(230, 20, 820, 560), QRect(250, 60, 670, 80),
                              QRect(0, 0, 1280, 1024)),
              QPoint(302, 148));
    // No room anywhere on a small screen.
    EXPECT_EQ(PositionClearOf(window, QRect(230, 200, 820, 560), QRect(250, 250, 670, 80),
                              QRect(0, 0, 1366, 728)),
              std::nullopt);
}

}  // namespace
}  // namespace tessimo
