#include "views/Theme.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace tessimo::theme {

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
    int pixels = QFontInfo(font).pixelSize();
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

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        // With its size given, a file is not read until that size is drawn.
        icon.addFile(QStringLiteral(":/tessimo/icons/tessimo-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace tessimo::theme
