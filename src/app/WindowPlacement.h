// SPDX-License-Identifier: MIT
#pragma once
// Puts the two modeless result windows apart in the desktop's work area: side by side, one
// above the other, or, on a small screen, in opposite corners.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace tessimo {

struct BesidePlacement {
    std::optional<QPoint> other;  // where the other window moves, if it moves
    QPoint window;                // where the placed window moves
    std::optional<QPoint> owner;  // where the owner moves, if it must to keep its controls clear
};

// Where the placed `window` and the `other`, older window go (frame rectangles; `workArea` is
// the screen without the task bar). Where the pair fits side by side and `keepClear` (the
// owner's controls, in the owner's frame `owner`) is given, the pair stands below the controls,
// the owner moving up as far as it must and can for that. Else side by side, else one above
// the other, so that neither covers the other. Where the screen has no room for that, both
// stand whole on it in opposite corners: the new one top right, the older bottom left.
BesidePlacement ComputeBesidePlacement(const QRect& window, const QRect& other,
                                       const QRect& workArea, const QRect& owner = QRect(),
                                       const QRect& keepClear = QRect());
// Whether two windows of these frame sizes fit the work area side by side or one above the
// other.
bool PairFitsApart(QSize window, QSize other, const QRect& workArea);
// The frame width `window` would need to stand beside `other` in the work area (side by side,
// both whole), where it is narrower than `window` is; nothing where it already can, or where the
// height does not allow it.
std::optional<int> WidthToStandBeside(QSize window, QSize other, const QRect& workArea);
// Where a window's frame moves so that all of it stands inside the work area (the window
// manager may place a title bar above the screen's top edge); its own position where it does.
QPoint FramePositionInside(const QRect& frame, const QRect& workArea);
// `window` centred over `over`, kept inside the work area.
QPoint CentredPosition(const QRect& window, const QRect& over, const QRect& workArea);
// Where `window` can stand without covering `keepClear` (the owner's buttons and options, in
// screen coordinates): beside the whole owner where the work area has the room (right first),
// else right of, left of or below the controls; top edges level with the owner as far as the
// work area allows. Nothing where no such place exists.
std::optional<QPoint> PositionClearOf(const QRect& window, const QRect& owner,
                                      const QRect& keepClear, const QRect& workArea);

// The largest client area a window can have on `reference`'s screen: the work area less a
// frame like `reference`'s own.
QSize AvailableClientSize(const QWidget* reference);

// Places `window` beside `other` (when it is a visible window), else clear of the owner's
// controls where there is room, else centres it over `owner`.
// Sizes and stacking order stay; nothing is activated.
void PlaceBesideWindow(QWidget* window, QWidget* other, QWidget* owner,
                       const QRect& ownerControls = QRect());

}  // namespace tessimo
