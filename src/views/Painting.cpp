// SPDX-License-Identifier: MIT
#include "views/Painting.h"

#include <QLabel>

#include <QFontMetrics>
#include <QPen>
#include <QTextLayout>
#include <algorithm>

#include "views/Theme.h"

namespace tessimo::painting {

void Outline(QPainter& painter, const QRect& rect, const QColor& color) {
    if (rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1));
    painter.restore();
}

void Line(QPainter& painter, QPoint from, QPoint to, const QColor& color) {
    if (from == to) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 1));
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    painter.drawLine(from, to - step);
    painter.restore();
}

void RoundRect(QPainter& painter, const QRect& rect, int ellipse, const QColor& fill,
               const QColor& border, int penWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double inset = penWidth / 2.0;
    const QRectF shape = QRectF(rect).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(border, penWidth));
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, ellipse / 2.0, ellipse / 2.0);
    painter.restore();
}

int RoundedDivide(long long numerator, long long denominator) {
    const long long d = denominator < 0 ? -denominator : denominator;
    if (d == 0) {
        return 0;
    }
    const long long n = numerator < 0 ? -numerator : numerator;
    const long long q = (2 * n + d) / (2 * d);
    const bool negative = (numerator < 0) != (denominator < 0);
    return static_cast<int>(negative ? -q : q);
}

void Text(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text) {
    painter.drawText(rect, static_cast<int>(alignment) | Qt::TextSingleLine, text);
}

void FittedText(QPainter& painter, const QRect& rect, Qt::Alignment alignment,
                const QString& text) {
    painter.save();
    painter.setFont(theme::FitToWidth(painter.font(), text, rect.width(), 8));
    Text(painter, rect, alignment, text);
    painter.restore();
}

namespace {

// Lays `text` out in lines of `width`, `lineHeight` apart; returns how many lines it took.
int LayOutLines(QTextLayout& layout, double width, int lineHeight) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, lines * lineHeight));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// Where two lines of `text` are best broken: after the punctuation mark that leaves the
// longer line shortest, both lines fitting `width`; -1 where no mark does.
qsizetype PunctuationBreak(const QString& text, const QFont& font, int width) {
    const QFontMetricsF metrics(font);
    qsizetype best = -1;
    double bestLonger = width + 1.0;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const QChar c = text[i - 1];
        if (c != QChar(0x3001) && c != QChar(0x3002)) {  // 、 and 。
            continue;
        }
        const double longer = std::max(metrics.horizontalAdvance(text.left(i)),
                                       metrics.horizontalAdvance(text.mid(i)));
        if (longer <= width && longer < bestLonger) {
            best = i;
            bestLonger = longer;
        }
    }
    return best;
}

}  // namespace

namespace {

constexpr QChar kWordJoiner(0x2060);

bool IsHiragana(QChar c) {
    return c.unicode() >= 0x3041 && c.unicode() <= 0x309F;
}
// Characters that end a phrase (a line may break after them) or may not begin a line.
bool EndsPhrase(QChar c) {
    return QStringLiteral("、。，．,.)）」』】〉》!?！？:：;；").contains(c) || c.isSpace();
}
bool OpensPhrase(QChar c) {
    return QStringLiteral("(（「『【〈《").contains(c);
}
bool MayNotBeginLine(QChar c) {
    // Small kana, the long vowel mark, closing punctuation: they belong to what stands before.
    return QStringLiteral("ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶーゝゞヽヾ々").contains(c) ||
           (EndsPhrase(c) && !c.isSpace());
}
// Suffix kanji that make one word with the hiragana before them (選び方, 使い方).
bool IsSuffix(QChar c) {
    return c == QChar(0x65B9);  // 方
}
bool IsAsciiWordCharacter(QChar c) {
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

// Whether a line may break between `before` and `after`.
bool MayBreakBetween(QChar before, QChar after) {
    if (EndsPhrase(before) || after.isSpace()) {
        return !MayNotBeginLine(after);
    }
    if (MayNotBeginLine(after)) {
        return false;
    }
    if (OpensPhrase(after)) {
        return !OpensPhrase(before);
    }
    return IsHiragana(before) && !IsHiragana(after) && !IsSuffix(after);
}

}  // namespace

QString KeepWordsWhole(const QString& text) {
    QString kept;
    kept.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0) {
            const QChar before = text[i - 1];
            const QChar after = text[i];
            // Between two ASCII word characters the line breaker keeps them together anyway;
            // a surrogate pair is one character.
            const bool joinable = !(IsAsciiWordCharacter(before) && IsAsciiWordCharacter(after)) &&
                                  !before.isHighSurrogate() && before != kWordJoiner &&
                                  after != kWordJoiner && before != QChar::LineSeparator &&
                                  before != QLatin1Char('\n') && after != QLatin1Char('\n');
            if (joinable && !MayBreakBetween(before, after)) {
                kept += kWordJoiner;
            }
        }
        kept += text[i];
    }
    return kept;
}

QString KeepWordsWholeInHtml(const QString& html) {
    QString kept;
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype tag = html.indexOf(QLatin1Char('<'), at);
        const qsizetype textEnd = tag < 0 ? html.size() : tag;
        // An entity (&amp;) stays whole: joiners go between whole characters only.
        QString text = html.mid(at, textEnd - at);
        kept += text.contains(QLatin1Char('&')) ? text : KeepWordsWhole(text);
        if (tag < 0) {
            break;
        }
        const qsizetype close = html.indexOf(QLatin1Char('>'), tag);
        const qsizetype tagEnd = close < 0 ? html.size() : close + 1;
        kept += html.mid(tag, tagEnd - tag);
        at = tagEnd;
    }
    return kept;
}

void SetTextKeepingWordsWhole(QLabel* label, const QString& text) {
    label->setText(KeepWordsWhole(text));
    label->setAccessibleName(text);
}

int WrappedText(QPainter& painter, const QRect& rect, const QString& text, int lineHeight) {
    QTextLayout layout(KeepWordsWhole(text), painter.font());
    // The narrowest width that takes no more lines than the whole width does, so the lines
    // come out of even length and no word or "す。" stands alone on the last one; two lines
    // break after a comma or a full stop where one leaves both lines whole.
    const int lines = LayOutLines(layout, rect.width(), lineHeight);
    if (const qsizetype at = lines == 2 ? PunctuationBreak(text, painter.font(), rect.width()) : -1;
        at > 0) {
        layout.setText(KeepWordsWhole(text.left(at)) + QChar::LineSeparator +
                       KeepWordsWhole(text.mid(at)));
    }
    int fits = rect.width();
    int tooNarrow = rect.width() / 2;
    while (lines > 1 && fits - tooNarrow > 1) {
        const int middle = (fits + tooNarrow) / 2;
        (LayOutLines(layout, middle, lineHeight) <= lines ? fits : tooNarrow) = middle;
    }
    const int laidOut = LayOutLines(layout, fits, lineHeight);
    painter.save();
    painter.setClipRect(rect);
    // Centre the glyphs of each line in its height.
    const QFontMetrics metrics(painter.font());
    const double shift = (lineHeight - metrics.height()) / 2.0;
    layout.draw(&painter, QPointF(rect.left(), rect.top() + shift));
    painter.restore();
    return laidOut * lineHeight;
}

}  // namespace tessimo::painting
