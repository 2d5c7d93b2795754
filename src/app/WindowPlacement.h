#pragma once
// Puts the two modeless result windows side by side in the desktop's work area.

#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

namespace tessimo {

struct BesidePlacement {
    std::optional<QPoint> other;  // where the other window moves, if it moves
    QPoint window;                // where the placed window moves
};

// `window` and `other` are frame rectangles, `workArea` the screen without the task bar.
BesidePlacement ComputeBesidePlacement(const QRect& window, const QRect& other,
                                       const QRect& workArea);
// `window` centred over `over`, kept inside the work area.
QPoint CentredPosition(const QRect& window, const QRect& over, const QRect& workArea);

// Places `window` beside `other` (when it is a visible window), else centres it over `owner`.
// Sizes and stacking order stay; nothing is activated.
void PlaceBesideWindow(QWidget* window, QWidget* other, QWidget* owner);

}  // namespace tessimo
