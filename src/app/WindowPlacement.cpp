// SPDX-License-Identifier: MIT
#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace tessimo {
namespace {

// The work area is given with exclusive right and bottom edges.
int Right(const QRect& r) {
    // QRect::right() is left + width - 1, one pixel short of an exclusive edge: for left 0 and
    // width 1920 it gives 1919, this gives 1920. Mixing the two would put the fit tests off by
    // one.
    return r.left() + r.width();
}
int Bottom(const QRect& r) {
    return r.top() + r.height();
}

// Without a widget the primary screen counts. With no screen at all the result is a null
// rectangle, which callers detect with isValid().
QRect WorkAreaOf(const QWidget* widget) {
    QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

namespace {

// The pair side by side below the owner's controls, the owner lifted by what the pair lacks at
// the bottom; nothing where even the lifted owner leaves no room.
std::optional<BesidePlacement> BelowControls(const QRect& window, const QRect& other,
                                             const QRect& workArea, const QRect& owner,
                                             const QRect& keepClear) {
    constexpr int kGap = 8;
    const int need = window.width() + other.width() + kGap;
    // Callers without an owner or controls pass default rectangles, which are invalid, and so end
    // here and fall through to the other layouts.
    if (!keepClear.isValid() || !owner.isValid() || need > workArea.width()) {
        return std::nullopt;
    }
    const int height = std::max(window.height(), other.height());
    const int top = Bottom(keepClear) + kGap;
    // With the controls ending at 700, a taller window of 400 and a work area ending at 1040, top
    // is 708 and the lift is 708 + 400 - 1040 = 68.
    const int lift = std::max(0, top + height - Bottom(workArea));
    // The owner may rise only to the top of the work area. An owner already above that edge has
    // negative room, so it is refused even with a lift of 0.
    if (lift > owner.top() - workArea.top()) {
        return std::nullopt;
    }
    const int x = workArea.left() + (workArea.width() - need) / 2;
    BesidePlacement placement;
    // The controls rise with the owner, so subtracting the same lift keeps the gap below them: in
    // the example the pair stands at 640 and the controls end at 632.
    placement.other = QPoint(x, top - lift);
    placement.window = QPoint(x + other.width() + kGap, top - lift);
    // Left unset when no lift is needed, which tells PlaceBesideWindow not to touch the owner.
    if (lift > 0) {
        placement.owner = QPoint(owner.left(), owner.top() - lift);
    }
    return placement;
}

}  // namespace

// The left and top limits are applied last, so a frame larger than the work area keeps its top
// left corner visible and overhangs at the right or bottom. A 600 wide frame at 1500 in an area
// ending at 1920 moves to 1320.
QPoint FramePositionInside(const QRect& frame, const QRect& workArea) {
    if (!workArea.isValid()) {
        return frame.topLeft();
    }
    const int x =
        std::max(workArea.left(), std::min(frame.left(), Right(workArea) - frame.width()));
    const int y =
        std::max(workArea.top(), std::min(frame.top(), Bottom(workArea) - frame.height()));
    return {x, y};
}

// Uses the same gap and the same inclusive comparisons as ComputeBesidePlacement; change them
// together, or this may promise a layout that the placement then does not choose.
bool PairFitsApart(QSize window, QSize other, const QRect& workArea) {
    constexpr int kGap = 8;
    const bool sideBySide = window.width() + other.width() + kGap <= workArea.width() &&
                            std::max(window.height(), other.height()) <= workArea.height();
    const bool stacked = std::max(window.width(), other.width()) <= workArea.width() &&
                         window.height() + other.height() + kGap <= workArea.height();
    return sideBySide || stacked;
}

std::optional<int> WidthToStandBeside(QSize window, QSize other, const QRect& workArea) {
    constexpr int kGap = 8;
    const int room = workArea.width() - other.width() - kGap;
    // In an area 1280 wide beside a 500 wide window the room is 1280 - 500 - 8 = 772: a 900 wide
    // window gets 772, a 700 wide one gets nothing because it already fits.
    if (room <= 0 || room >= window.width() ||
        std::max(window.height(), other.height()) > workArea.height()) {
        return std::nullopt;
    }
    return room;
}

BesidePlacement ComputeBesidePlacement(const QRect& window, const QRect& other,
                                       const QRect& workArea, const QRect& owner,
                                       const QRect& keepClear) {
    if (const std::optional<BesidePlacement> below =
            BelowControls(window, other, workArea, owner, keepClear)) {
        return *below;
    }
    constexpr int kGap = 8;
    const int wl = workArea.left(), wt = workArea.top(), wr = Right(workArea),
              wb = Bottom(workArea);
    const int w1 = window.width(), h1 = window.height();
    const int w2 = other.width(), h2 = other.height();
    // A top edge for a window of height h, as near `wanted` as the work area allows.
    const auto inside = [&](int wanted, int h) { return std::max(wt, std::min(wanted, wb - h)); };
    BesidePlacement placement;
    if (w1 + w2 + kGap <= wr - wl && std::max(h1, h2) <= wb - wt) {
        // Side by side in the order they opened, at the older one's height.
        const int x = wl + (wr - wl - w1 - w2 - kGap) / 2;
        // Each top is clamped with its own height, so the two can differ: in an area from 0 to
        // 1040 with the older at 500, a height of 300 stays at 500 while a height of 700 moves up
        // to 340.
        placement.other = QPoint(x, inside(other.top(), h2));
        placement.window = QPoint(x + w2 + kGap, inside(other.top(), h1));
    } else if (std::max(w1, w2) <= wr - wl && h1 + h2 + kGap <= wb - wt) {
        // One above the other, the older on top.
        const int top = wt + (wb - wt - h1 - h2 - kGap) / 2;
        // Heights of 400 for the older and 500 for the new one in an area of 1040 leave 132
        // pixels, so the older starts at 66 and the new one at 66 + 400 + 8 = 474.
        placement.other = QPoint(wl + (wr - wl - w2) / 2, top);
        placement.window = QPoint(wl + (wr - wl - w1) / 2, top + h2 + kGap);
    } else {
        // No room for both apart: each whole on the screen in opposite corners, the new one
        // in front at the top right, the older at the bottom left, where its left side and
        // its lowest strip (the buttons, where the new one was fitted above them) show.
        placement.other = QPoint(wl, std::max(wt, wb - h2));
        placement.window = QPoint(std::max(wl, wr - w1), wt);
    }
    return placement;
}

QPoint CentredPosition(const QRect& window, const QRect& over, const QRect& workArea) {
    int x = over.left() + (over.width() - window.width()) / 2;
    int y = over.top() + (over.height() - window.height()) / 2;
    // An unknown work area leaves the centred position unclamped, since clamping against a null
    // rectangle would drag the window to the origin.
    if (workArea.isValid()) {
        x = std::max(workArea.left(), std::min(x, Right(workArea) - window.width()));
        y = std::max(workArea.top(), std::min(y, Bottom(workArea) - window.height()));
    }
    return {x, y};
}

std::optional<QPoint> PositionClearOf(const QRect& window, const QRect& owner,
                                      const QRect& keepClear, const QRect& workArea) {
    constexpr int kGap = 8;
    if (!workArea.isValid()) {
        return std::nullopt;
    }
    // The whole frame must lie inside; touching an edge is allowed because Right and Bottom are
    // exclusive.
    const auto inside = [&](QPoint p) {
        return p.x() >= workArea.left() && p.x() + window.width() <= Right(workArea) &&
               p.y() >= workArea.top() && p.y() + window.height() <= Bottom(workArea);
    };
    const int y =
        std::max(workArea.top(), std::min(owner.top(), Bottom(workArea) - window.height()));
    // Order is preference, as the first candidate that fits wins. These two avoid the controls by
    // avoiding the whole owner, so they rely on the controls lying within it.
    std::vector<QPoint> candidates = {QPoint(Right(owner) + kGap, y),
                                      QPoint(owner.left() - kGap - window.width(), y)};
    if (keepClear.isValid()) {
        const int x =
            std::max(workArea.left(), std::min(owner.left() + (owner.width() - window.width()) / 2,
                                               Right(workArea) - window.width()));
        candidates.emplace_back(Right(keepClear) + kGap, y);
        candidates.emplace_back(keepClear.left() - kGap - window.width(), y);
        // Unlike y, this top edge is not clamped: pulling it up could cover the controls, so a
        // window too tall for the space below is rejected by the test instead.
        candidates.emplace_back(x, Bottom(keepClear) + kGap);
    }
    for (const QPoint& candidate : candidates) {
        if (inside(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

QSize AvailableClientSize(const QWidget* reference) {
    const QRect workArea = WorkAreaOf(reference);
    QSize frame;
    if (reference != nullptr && reference->isVisible()) {
        // frameGeometry includes the title bar and borders and geometry does not, so the
        // difference is what the window manager adds around the client area.
        frame = reference->frameGeometry().size() - reference->geometry().size();
    }
    return workArea.size() - frame;
}

void PlaceBesideWindow(QWidget* window, QWidget* other, QWidget* owner,
                       const QRect& ownerControls) {
    if (window == nullptr) {
        return;
    }
    // The style and fonts must be applied before the size is taken, and a window nobody has sized
    // explicitly must first get its natural size; otherwise the frame measured below would not be
    // the one shown.
    window->ensurePolished();
    if (!window->testAttribute(Qt::WA_Resized)) {
        window->adjustSize();
    }
    const QRect workArea = WorkAreaOf(owner != nullptr ? owner : window);
    if (other == nullptr || !other->isVisible()) {
        // Without an owner the window is centred in the work area itself, and there are no
        // controls to stay clear of.
        const QRect over = owner != nullptr ? owner->frameGeometry() : workArea;
        const std::optional<QPoint> beside =
            owner != nullptr
                ? PositionClearOf(window->frameGeometry(), over, ownerControls, workArea)
                : std::nullopt;
        window->move(beside ? *beside : CentredPosition(window->frameGeometry(), over, workArea));
        return;
    }
    const BesidePlacement placement =
        ComputeBesidePlacement(window->frameGeometry(), other->frameGeometry(), workArea,
                               owner != nullptr ? owner->frameGeometry() : QRect(), ownerControls);
    if (placement.owner && owner != nullptr) {
        owner->move(*placement.owner);
    }
    if (placement.other) {
        other->move(*placement.other);
    }
    window->move(placement.window);
}

}  // namespace tessimo
