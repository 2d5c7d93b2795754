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
    return r.left() + r.width();
}
int Bottom(const QRect& r) {
    return r.top() + r.height();
}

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
    if (!keepClear.isValid() || !owner.isValid() || need > workArea.width()) {
        return std::nullopt;
    }
    const int height = std::max(window.height(), other.height());
    const int top = Bottom(keepClear) + kGap;
    const int lift = std::max(0, top + height - Bottom(workArea));
    if (lift > owner.top() - workArea.top()) {
        return std::nullopt;
    }
    const int x = workArea.left() + (workArea.width() - need) / 2;
    BesidePlacement placement;
    placement.other = QPoint(x, top - lift);
    placement.window = QPoint(x + other.width() + kGap, top - lift);
    if (lift > 0) {
        placement.owner = QPoint(owner.left(), owner.top() - lift);
    }
    return placement;
}

}  // namespace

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

BesidePlacement ComputeBesidePlacement(const QRect& window, const QRect& other,
                                       const QRect& workArea, const QRect& owner,
                                       const QRect& keepClear) {
    if (const std::optional<BesidePlacement> below =
            BelowControls(window, other, workArea, owner, keepClear)) {
        return *below;
    }
    const int wl = workArea.left(), wt = workArea.top(), wr = Right(workArea),
              wb = Bottom(workArea);
    const int w1 = window.width(), h1 = window.height();
    const int l2 = other.left(), t2 = other.top(), w2 = other.width();
    const int need = w1 + w2 + 8;

    int y = t2 + h1 <= wb ? t2 : std::max(wt, wb - h1);
    BesidePlacement placement;
    if (wr - wl >= need) {
        const int x = wl + (wr - wl - need) / 2;
        placement.other = QPoint(x, t2);
        placement.window = QPoint(x + w2 + 8, y);
    } else if (need - (wr - wl) > std::min(w1, w2) / 2) {
        const int x = std::max(wl, std::min(l2 + 48, wr - w1));
        y = std::max(wt, std::min(t2 + 48, wb - h1));
        placement.window = QPoint(x, y);
    } else {
        placement.other = QPoint(wl, t2);
        placement.window = QPoint(wr - w1, y);
    }
    return placement;
}

QPoint CentredPosition(const QRect& window, const QRect& over, const QRect& workArea) {
    int x = over.left() + (over.width() - window.width()) / 2;
    int y = over.top() + (over.height() - window.height()) / 2;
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
    const auto inside = [&](QPoint p) {
        return p.x() >= workArea.left() && p.x() + window.width() <= Right(workArea) &&
               p.y() >= workArea.top() && p.y() + window.height() <= Bottom(workArea);
    };
    const int y =
        std::max(workArea.top(), std::min(owner.top(), Bottom(workArea) - window.height()));
    std::vector<QPoint> candidates = {QPoint(Right(owner) + kGap, y),
                                      QPoint(owner.left() - kGap - window.width(), y)};
    if (keepClear.isValid()) {
        const int x =
            std::max(workArea.left(), std::min(owner.left() + (owner.width() - window.width()) / 2,
                                               Right(workArea) - window.width()));
        candidates.emplace_back(Right(keepClear) + kGap, y);
        candidates.emplace_back(keepClear.left() - kGap - window.width(), y);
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
        frame = reference->frameGeometry().size() - reference->geometry().size();
    }
    return workArea.size() - frame;
}

void PlaceBesideWindow(QWidget* window, QWidget* other, QWidget* owner,
                       const QRect& ownerControls) {
    if (window == nullptr) {
        return;
    }
    window->ensurePolished();
    if (!window->testAttribute(Qt::WA_Resized)) {
        window->adjustSize();
    }
    const QRect workArea = WorkAreaOf(owner != nullptr ? owner : window);
    if (other == nullptr || !other->isVisible()) {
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
