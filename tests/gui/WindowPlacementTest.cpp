// SPDX-License-Identifier: MIT
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

namespace tessimo {
namespace {

// The two result windows on the screens players have: apart wherever the work area has the
// room (side by side, else one above the other), and always whole on the screen.
TEST(PlaceBesideWindow, TheTwoResultWindowsNeverCoverEachOtherWhereThereIsRoom) {
    const QSize prediction(660, 649), latest(789, 610);
    const struct {
        const char* screen;
        QRect workArea;
        bool apart;
    } screens[] = {
        {"1920x1080", QRect(0, 0, 1920, 1040), true},
        {"1600x1200", QRect(0, 0, 1600, 1160), true},
        {"1024x1366 (portrait)", QRect(0, 0, 1024, 1326), true},
        {"1280x720", QRect(0, 0, 1280, 690), false},
        {"1366x768 at 125%", QRect(0, 0, 1093, 590), false},
        {"1920x1080 at 200%", QRect(0, 0, 960, 520), false},
    };
    for (const auto& s : screens) {
        for (const bool latestFirst : {false, true}) {
            const QSize older = latestFirst ? latest : prediction;
            const QSize newer = latestFirst ? prediction : latest;
            // Each at most as large as the work area: the windows fit themselves into it.
            const QSize fittedOlder = older.boundedTo(s.workArea.size());
            const QSize fittedNewer = newer.boundedTo(s.workArea.size());
            const QRect olderAt(QPoint(40, 30), fittedOlder);
            const BesidePlacement placement =
                ComputeBesidePlacement(QRect(QPoint(0, 0), fittedNewer), olderAt, s.workArea);
            const QRect newerFrame(placement.window, fittedNewer);
            const QRect olderFrame(placement.other.value_or(olderAt.topLeft()), fittedOlder);
            const std::string what = std::string(s.screen) + (latestFirst ? ", latest first" : "");
            EXPECT_TRUE(s.workArea.contains(newerFrame)) << what;
            EXPECT_TRUE(s.workArea.contains(olderFrame)) << what;
            EXPECT_EQ(PairFitsApart(fittedNewer, fittedOlder, s.workArea), s.apart) << what;
            if (s.apart) {
                EXPECT_FALSE(newerFrame.intersects(olderFrame)) << what;
            } else {
                // Opposite corners: the new one top right, the older bottom left.
                EXPECT_EQ(newerFrame.topRight(), s.workArea.topRight()) << what;
                EXPECT_EQ(olderFrame.bottomLeft(), s.workArea.bottomLeft()) << what;
            }
        }
    }
}

// 予想結果 and 最新当せん番号 on the screens players have, in both orders: 最新当せん番号 narrows
// (down to its narrowest) where that lets the two stand side by side, whole, covering nothing of
// each other: on every screen 1,093 logical pixels wide or more.
TEST(PlaceBesideWindow, TheLatestWindowNarrowsToStandBesideThePrediction) {
    const QSize frame(2, 22);                          // a window manager's, about
    const QSize prediction = QSize(800, 558) + frame;  // whole on a laptop, not narrowed
    const QSize latest = QSize(773, 590) + frame;      // as wide as its list wants
    const int narrowest = 280 + frame.width();
    const struct {
        const char* screen;
        QRect workArea;
    } screens[] = {
        {"1280x720", QRect(0, 0, 1280, 720)},
        {"1366x768 at 125%", QRect(0, 0, 1093, 614)},
        {"1920x1080 at 150%", QRect(0, 0, 1280, 720)},
        {"3840x2160 at 200%", QRect(0, 0, 1920, 1080)},
    };
    for (const auto& s : screens) {
        const std::optional<int> width = WidthToStandBeside(latest, prediction, s.workArea);
        QSize fitted = latest.boundedTo(s.workArea.size());
        if (width) {
            ASSERT_GE(*width, narrowest) << s.screen;
            fitted.setWidth(*width);
        }
        EXPECT_TRUE(PairFitsApart(fitted, prediction, s.workArea)) << s.screen;
        for (const bool latestFirst : {false, true}) {
            const QSize older = latestFirst ? fitted : prediction;
            const QSize newer = latestFirst ? prediction : fitted;
            const QRect olderAt(QPoint(40, 30), older);
            const BesidePlacement placement =
                ComputeBesidePlacement(QRect(QPoint(0, 0), newer), olderAt, s.workArea);
            const QRect newerFrame(placement.window, newer);
            const QRect olderFrame(placement.other.value_or(olderAt.topLeft()), older);
            const std::string what = std::string(s.screen) + (latestFirst ? ", latest first" : "");
            EXPECT_TRUE(s.workArea.contains(newerFrame)) << what;
            EXPECT_TRUE(s.workArea.contains(olderFrame)) << what;
            EXPECT_FALSE(newerFrame.intersects(olderFrame)) << what;
        }
    }
    // Where the other is as wide as the screen, no width helps.
    EXPECT_FALSE(WidthToStandBeside(latest, QSize(1280, 580), QRect(0, 0, 1280, 720)));
}

// The second result window: both stand side by side below the main window's controls, which
// moves up as far as it must; where the pair cannot clear them, placed as before.
TEST(PlaceBesideWindow, ThePairLeavesTheOwnersControlsInSight) {
    const QRect workArea(0, 0, 1920, 1040);
    const QRect prediction(0, 0, 676, 668);
    const QRect latest(0, 0, 700, 560);
    const QRect owner(550, 240, 820, 560);
    const QRect controls(570, 290, 600, 120);  // bottom 410
    const BesidePlacement placement =
        ComputeBesidePlacement(prediction, latest, workArea, owner, controls);
    // 418 + 668 = 1086: 46 pixels too low, so everything moves up by 46.
    EXPECT_EQ(placement.owner, QPoint(550, 194));
    EXPECT_EQ(placement.other, QPoint(268, 372));
    EXPECT_EQ(placement.window, QPoint(976, 372));
    // The owner at the top already: no room below its controls, so side by side as before.
    const QRect top(550, 0, 820, 560);
    const BesidePlacement cramped = ComputeBesidePlacement(
        prediction, latest, QRect(0, 0, 1920, 700), top, QRect(570, 50, 600, 120));
    EXPECT_FALSE(cramped.owner.has_value());
    EXPECT_EQ(cramped.window,
              ComputeBesidePlacement(prediction, latest, QRect(0, 0, 1920, 700)).window);
}

TEST(FramePositionInside, ATitleBarAboveTheScreenComesDown) {
    const QRect workArea(0, 0, 1093, 614);
    EXPECT_EQ(FramePositionInside(QRect(170, -14, 805, 560), workArea), QPoint(170, 0));
    EXPECT_EQ(FramePositionInside(QRect(170, 20, 805, 560), workArea), QPoint(170, 20));
    EXPECT_EQ(FramePositionInside(QRect(500, 100, 805, 560), workArea), QPoint(288, 54));
    // Larger than the work area: its top left corner stays in sight.
    EXPECT_EQ(FramePositionInside(QRect(-5, -5, 1200, 700), workArea), QPoint(0, 0));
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
