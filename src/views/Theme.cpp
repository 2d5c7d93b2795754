// SPDX-License-Identifier: MIT
#include "views/Theme.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace tessimo::theme {

// Picks fonts and icons for the windows, and sizes fonts or widgets so that text is not cut. A
// list of families becomes a font in UiFont, and PointFont or PixelFont then sets its size.
// ShrinkToFit makes a font smaller until a test accepts it, while GrowToFitText enlarges the
// widget instead. GrowToHoldChildren reads the children's final geometry, so it has to run after
// they have grown.
QStringList UiFamilies(const QString& preferred) {
    QStringList families = {preferred};
    // Where MS UI Gothic is missing, IPAPGothic has its metrics, so the dialog's tight rows of
    // text keep their line height; elsewhere Noto Sans CJK JP reads better.
    const bool compact = preferred == QStringLiteral("MS UI Gothic");
    const QStringList fallbacks =
        compact ? QStringList{QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"),
                              QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")}
                : QStringList{QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"),
                              QStringLiteral("MS UI Gothic"), QStringLiteral("Noto Sans CJK JP"),
                              QStringLiteral("IPAPGothic")};
    for (const QString& family : fallbacks) {
        // The preferred face may itself be a fallback: "Meiryo UI" stays first and is not listed
        // again.
        if (!families.contains(family)) {
            families.append(family);
        }
    }
    return families;
}

QStringList ReportFamilies() {
    return {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
            QStringLiteral("Noto Sans Mono CJK JP")};
}

namespace {

// Leaves the size to the caller, because a QFont holds either a point size or a pixel size and
// setting one discards the other.
QFont UiFont(const QString& preferred, int weight) {
    QFont font;
    font.setFamilies(UiFamilies(preferred));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

}  // namespace

QFont PointFont(const QString& preferred, double points, int weight) {
    QFont font = UiFont(preferred, weight);
    font.setPointSizeF(points);
    return font;
}

QFont PixelFont(const QString& preferred, int pixels, int weight) {
    QFont font = UiFont(preferred, weight);
    font.setPixelSize(pixels);
    return font;
}

QFont DialogFont() {
    return PointFont(QStringLiteral("MS UI Gothic"), 9);
}

QFont ShrinkToFit(QFont font, int smallestPixels, const std::function<bool(const QFont&)>& fits) {
    // QFont::pixelSize() is -1 for a font set in points, so the starting size comes from the
    // resolved font.
    int pixels = QFontInfo(font).pixelSize();
    // The limit is tested before the fit, so the smallest size is returned untried: from 12 with a
    // limit of 10, only 12 and 11 are tested.
    while (pixels > smallestPixels && !fits(font)) {
        font.setPixelSize(--pixels);
    }
    return font;
}

QFont FitToWidth(const QFont& font, const QString& text, int width, int smallestPixels) {
    return ShrinkToFit(font, smallestPixels, [&](const QFont& candidate) {
        return QFontMetrics(candidate).horizontalAdvance(text) <= width;
    });
}

void GrowToFitText(QWidget* widget) {
    QSize need;
    if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        need = box->sizeHint();
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const QFontMetrics metrics(label->font());
        const int margins = 2 * label->margin() + 2;
        need = QSize(metrics.horizontalAdvance(label->text()) + margins, metrics.height() + 2);
    } else {
        return;
    }
    QRect box = widget->geometry();
    if (need.width() > box.width()) {
        box.setWidth(need.width());
    }
    if (need.height() > box.height()) {
        const int grow = need.height() - box.height();
        // An odd growth puts its extra pixel below: for 5, the top moves up 2 and the bottom down
        // 3.
        box.adjust(0, -grow / 2, 0, grow - grow / 2);
    }
    widget->setGeometry(box);
}

void GrowToHoldChildren(QWidget* window, int margin) {
    int right = window->width() - margin;
    for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // QRect::right() is left + width - 1, so 1 is added to get the true edge. With width 300
        // and margin 10 the start is 290; a child ending at 305 makes the window 315 wide.
        right = std::max(right, child->geometry().right() + 1);
    }
    if (right + margin > window->width()) {
        window->setFixedSize(right + margin, window->height());
    }
}

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        // With its size given, a file is not read until that size is drawn.
        icon.addFile(QStringLiteral(":/tessimo/icons/tessimo-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

void Explain(QWidget* control, const QString& words) {
    control->setToolTip(words);
    control->setAccessibleDescription(words);
}

}  // namespace tessimo::theme
