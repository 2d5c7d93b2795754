// SPDX-License-Identifier: MIT
#pragma once
// Drawing helpers with one set of conventions for every painted window: rectangles with
// exclusive right and bottom edges, lines without their end point, integer rounding.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>

class QLabel;

namespace tessimo::painting {

// The rectangle from (left, top) up to but not including (right, bottom).
inline QRect Rect(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
}

// A one-pixel border along the inside of the rectangle.
void Outline(QPainter& painter, const QRect& rect, const QColor& color);
// A line from `from` towards `to`, the end point left out.
void Line(QPainter& painter, QPoint from, QPoint to, const QColor& color);
// A rounded rectangle with a corner ellipse of the given size, filled and bordered inside the
// rectangle with a pen of the given width.
void RoundRect(QPainter& painter, const QRect& rect, int ellipse, const QColor& fill,
               const QColor& border, int penWidth);
// numerator / denominator rounded to the nearest integer, halves away from zero.
int RoundedDivide(long long numerator, long long denominator);
// Text on one line, aligned in the rectangle.
void Text(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text);

// Text on one line in the painter's font, made smaller where it would not fit the width, so
// that nothing is cut off.
void FittedText(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text);
// Japanese text with its lines allowed to break only between phrases: after punctuation and
// blanks, before an opening bracket, and where kana give way to a new word (kanji, katakana,
// digits) after hiragana; everywhere else a word joiner (U+2060) keeps the characters
// together, so no line breaks inside a word (期/待値, ませ/ん。). ASCII words are left as
// they are.
QString KeepWordsWhole(const QString& text);
// The same for rich text: only what stands between the tags.
QString KeepWordsWholeInHtml(const QString& html);
// A label's text shown with its words kept whole; what a screen reader reads (its name) is the
// text itself, without the joiners.
void SetTextKeepingWordsWhole(QLabel* label, const QString& text);

// Word-wrapped text from the top of the rectangle, lines `lineHeight` pixels apart and of even
// length; returns the height its lines take.
int WrappedText(QPainter& painter, const QRect& rect, const QString& text, int lineHeight);

}  // namespace tessimo::painting
