// SPDX-License-Identifier: MIT
#include "views/PredictionPainting.h"

#include <QPainter>
#include <algorithm>

#include "predict/Prediction.h"
#include "views/Balls.h"
#include "views/Painting.h"
#include "views/PredictionRows.h"
#include "views/Theme.h"

namespace tessimo {
namespace {

// Laid out for a laptop: the ten straight rows take two lines each (the payout, then its range
// with the type and 期待値) in a wide column, and the sentence stands under the mini rows, so
// that the whole window fits a work area 590 pixels high (1366 x 768 at 125 %).
constexpr int kClientWidth = 800;
constexpr int kRowsTop = 84;         // the first row, under the heading and the options line
constexpr int kLargeRowHeight = 44;  // the first three rows, 6 apart
constexpr int kSmallRowHeight = 36;  // the other seven, 4 apart
constexpr int kMiniRowHeight = 50;   // three lines each, 4 apart
constexpr int kLastRowBottom =
    kRowsTop + 3 * (kLargeRowHeight + 6) + 2 + 7 * (kSmallRowHeight + 4) - 4;
constexpr int kDrawnNoteHeight = 20;  // the line under the options for a target already drawn
constexpr int kButtonStrip = 38;      // under the panel: 番号を調べる and 閉じる

struct PredictionFonts {
    QFont title, heading, largeText, smallText, largeBall, smallBall, note;

    PredictionFonts() {
        const QString face = QStringLiteral("Yu Gothic UI");
        title = theme::PixelFont(face, 26, QFont::Bold);
        heading = theme::PixelFont(face, 17, QFont::Bold);
        largeText = theme::PixelFont(face, 20, QFont::Bold);
        smallText = theme::PixelFont(face, 15, QFont::Bold);
        largeBall = theme::PixelFont(face, 28, QFont::Bold);
        smallBall = theme::PixelFont(face, 20, QFont::Bold);
        note = theme::PixelFont(face, 13, QFont::Normal);
    }
};

const PredictionFonts& Fonts() {
    static const PredictionFonts fonts;
    return fonts;
}

const QString kSentence = QStringLiteral(
    "的中率はどの番号でも同じです。買う人が少なく、当たったときの配当が高い番号(と下2桁)"
    "を選んでいます。");

constexpr int kSmallestText = 12;  // no payout or type line is drawn smaller
// Clear pixels between two lines' inks: two, or one where a row stacks three lines (a CJK
// glyph's ink is nearly its whole size, so one pixel still spaces the lines as body text).
constexpr int InkGap(std::size_t lineCount) {
    return lineCount >= 3 ? 1 : 2;
}

struct InkLine {
    QString text;
    QFont font;
    QColor color;
};

// The row's lines with the payout at `pixels`: "予想配当 124,628円" on one line where it fits
// the width, else the amount on a line of its own.
std::vector<InkLine> RowLines(const RowText& text, int pixels, int width, bool joinGrey) {
    const PredictionFonts& fonts = Fonts();
    QFont payoutFont = fonts.largeText;
    payoutFont.setPixelSize(pixels);
    // With ベイズ the weight the recent digits gave the number stands beside its payout: the
    // rows are in the order of their product.
    const QString payout = QStringLiteral("予想配当 ") + text.amount +
                           (text.chance.isEmpty() ? QString() : QStringLiteral(" ") + text.chance) +
                           (text.weight.isEmpty() ? QString() : QStringLiteral(" ") + text.weight);
    std::vector<InkLine> lines;
    if (QFontMetrics(payoutFont).horizontalAdvance(payout) <= width) {
        lines.push_back({payout, payoutFont, theme::DarkText()});
    } else {
        lines.push_back({QStringLiteral("予想配当"), payoutFont, theme::DarkText()});
        lines.push_back({payout.mid(5), payoutFont, theme::DarkText()});
    }
    // The grey lines (the range, then the type and 期待値): the note's size, never larger than
    // the payout, smaller where the row is narrow.
    QFont greyFont = fonts.note;
    greyFont.setPixelSize(std::min(greyFont.pixelSize(), pixels));
    std::vector<QString> greys;
    if (joinGrey && !text.range.isEmpty() && !text.label.isEmpty()) {
        greys.push_back(text.range + QStringLiteral("  ") + text.label);  // a row of two lines
    } else {
        greys = {text.range, text.label};
    }
    for (const QString& grey : greys) {
        if (!grey.isEmpty()) {
            lines.push_back({grey, theme::FitToWidth(greyFont, grey, width, kSmallestText),
                             QColor(120, 120, 120)});
        }
    }
    return lines;
}

// Height of the lines stacked by their glyphs' ink (tall CJK line boxes would not fit two
// lines into a small row), InkGap apart; and whether each is within `width`.
int InkHeight(const std::vector<InkLine>& lines, int width, bool* fitsWidth = nullptr) {
    int height = InkGap(lines.size()) * (static_cast<int>(lines.size()) - 1);
    bool fits = true;
    for (const InkLine& line : lines) {
        const QFontMetrics metrics(line.font);
        height += metrics.tightBoundingRect(line.text).height();
        fits = fits && metrics.horizontalAdvance(line.text) <= width;
    }
    if (fitsWidth != nullptr) {
        *fitsWidth = fits;
    }
    return height;
}

// The lines centred together in the area, inks InkGap apart.
void DrawInkLines(QPainter& painter, const QRect& area, const std::vector<InkLine>& lines) {
    int inkTop = area.top() + (area.height() - InkHeight(lines, area.width())) / 2;
    painter.save();
    for (const InkLine& line : lines) {
        const QRect ink = QFontMetrics(line.font).tightBoundingRect(line.text);
        painter.setFont(line.font);
        painter.setPen(line.color);
        painter.drawText(QPoint(area.left(), inkTop - ink.top()), line.text);
        inkTop += ink.height() + InkGap(lines.size());
    }
    painter.restore();
}

// One row's parts: where its balls and its text go.
struct RowParts {
    QRect badge;
    std::vector<QRect> balls;
    QRect text;
};

// Mini rows carry a payout and a grey line beside two balls in a narrow column: their balls are
// a little narrower, so that the payout stays on one line at a readable size.
enum class RowKind { Large, Small, Mini };

RowParts LayOutRow(const QRect& row, std::size_t digitCount, RowKind kind) {
    const bool small = kind == RowKind::Small;
    const int left = row.left(), top = row.top();
    const int right = row.left() + row.width(), bottom = row.top() + row.height();
    // Large rows keep their balls 4 apart too, so the grey line clears the border in every face.
    const int gap = 4;
    const int ballWidth = kind == RowKind::Large ? 36 : (small ? 30 : 32);
    const int ballHeight = (bottom - top) - 10 + (small ? 2 : 0);
    RowParts parts;
    parts.badge = painting::Rect(left + 6, top + 5, small ? left + 46 : left + 52, bottom - 5);
    const int badgeRight = parts.badge.left() + parts.badge.width();
    const int ballTop = top + (bottom - top - ballHeight) / 2;
    int x = badgeRight + 10;
    for (std::size_t i = 0; i < digitCount; ++i) {
        parts.balls.push_back(painting::Rect(x, ballTop, x + ballWidth, ballTop + ballHeight));
        x += ballWidth + gap;
    }
    // Inside the 2-pixel border, the text may use every row of pixels, and all but a few
    // columns: the grey line is long in the narrow rows.
    parts.text = painting::Rect(x + 6, top + 2, right - 4, bottom - 2);
    return parts;
}

// The payout size of a group of rows: the largest from `designPixels` down at which every row
// of the group shows its lines whole; kSmallestText if none does.
int GroupPayoutPixels(const std::vector<std::pair<QRect, RowText>>& rows, int designPixels,
                      bool joinGrey) {
    for (int pixels = designPixels; pixels > kSmallestText; --pixels) {
        const bool allFit = std::all_of(rows.begin(), rows.end(), [&](const auto& row) {
            const QRect& area = row.first;
            bool fitsWidth = false;
            const int height = InkHeight(RowLines(row.second, pixels, area.width(), joinGrey),
                                         area.width(), &fitsWidth);
            return fitsWidth && height <= area.height();
        });
        if (allFit) {
            return pixels;
        }
    }
    return kSmallestText;
}

void DrawRow(QPainter& painter, const QRect& row, int rank, const std::vector<int>& digits,
             const RowText& text, int payoutPixels, RowKind kind) {
    const PredictionFonts& fonts = Fonts();
    const bool small = kind == RowKind::Small;
    const RowParts parts = LayOutRow(row, digits.size(), kind);
    painting::RoundRect(painter, row, 10, Qt::white, theme::Accent(), 2);
    painting::RoundRect(painter, parts.badge, 8, theme::Accent(), theme::Accent(), 2);
    painter.setPen(Qt::white);
    painter.setFont(small ? fonts.smallText : fonts.largeText);
    painting::Text(painter, parts.badge, Qt::AlignCenter, QStringLiteral("%1位").arg(rank));
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const QColor& fill =
            BallColors()[static_cast<std::size_t>(BallColorIndex(rank, static_cast<int>(i)))];
        DrawBall(painter, parts.balls[i], fill, digits[i],
                 small ? fonts.smallBall : fonts.largeBall);
    }
    DrawInkLines(painter, parts.text,
                 RowLines(text, payoutPixels, parts.text.width(), kind != RowKind::Mini));
}

}  // namespace

PayoutSizes ChoosePayoutSizes(QSize client, const PredictionView& view) {
    const PredictionFonts& fonts = Fonts();
    const PredictionLayout layout = ComputePredictionLayout(
        client, ShownRowCount(view), view.prediction.mini.size(), !view.drawnNote.isEmpty());
    std::vector<std::pair<QRect, RowText>> large, small, mini;
    for (std::size_t i = 0; i < ShownRowCount(view); ++i) {
        const bool isSmall = i >= 3;
        (isSmall ? small : large)
            .emplace_back(
                LayOutRow(layout.straightRows[i], 3, isSmall ? RowKind::Small : RowKind::Large)
                    .text,
                StraightRowText(view, i));
    }
    for (std::size_t i = 0; i < view.prediction.mini.size(); ++i) {
        mini.emplace_back(LayOutRow(layout.miniRows[i], 2, RowKind::Mini).text,
                          MiniRowText(view, i));
    }
    PayoutSizes sizes;
    sizes.largeStraight = GroupPayoutPixels(large, fonts.largeText.pixelSize(), true);
    sizes.mini = GroupPayoutPixels(mini, fonts.largeText.pixelSize(), false);
    sizes.smallStraight = GroupPayoutPixels(small, fonts.smallText.pixelSize(), true);
    if (!large.empty()) {
        sizes.smallStraight = std::min(sizes.smallStraight, sizes.largeStraight);
    }
    if (!mini.empty()) {
        sizes.smallStraight = std::min(sizes.smallStraight, sizes.mini);
    }
    return sizes;
}

PredictionLayout ComputePredictionLayout(QSize client, std::size_t straightCount,
                                         std::size_t miniCount, bool drawnNote) {
    PredictionLayout layout;
    const int shift = drawnNote ? kDrawnNoteHeight : 0;
    const int rowsTop = shift + kRowsTop;
    layout.bottom = client.height() - kButtonStrip;
    layout.right = client.width() - 10;
    layout.split = (client.width() - 20) * 60 / 100;
    const std::size_t large = std::min<std::size_t>(3, straightCount);
    for (std::size_t i = 0; i < large; ++i) {
        const int y = rowsTop + (kLargeRowHeight + 6) * static_cast<int>(i);
        layout.straightRows.push_back(painting::Rect(22, y, layout.split + 2, y + kLargeRowHeight));
    }
    const int smallStart = rowsTop + (kLargeRowHeight + 6) * static_cast<int>(large) + 2;
    for (std::size_t i = large; i < straightCount; ++i) {
        const int y = smallStart + (kSmallRowHeight + 4) * static_cast<int>(i - large);
        layout.straightRows.push_back(painting::Rect(22, y, layout.split + 2, y + kSmallRowHeight));
    }
    layout.miniHeading =
        painting::Rect(layout.split + 18, rowsTop, layout.right - 12, rowsTop + 24);
    int miniBottom = rowsTop + 24;
    for (std::size_t i = 0; i < miniCount; ++i) {
        const int y = rowsTop + 28 + (kMiniRowHeight + 4) * static_cast<int>(i);
        layout.miniRows.push_back(
            painting::Rect(layout.split + 18, y, layout.right - 12, y + kMiniRowHeight));
        miniBottom = y + kMiniRowHeight;
    }
    // Under the mini rows, as deep as the straight rows go.
    layout.sentence =
        painting::Rect(layout.split + 18, miniBottom + 10, layout.right - 12, layout.bottom - 6);
    layout.title = painting::Rect(10, 12, layout.right, 40);
    layout.heading = painting::Rect(10, 42, layout.right, 62);
    layout.infoLine = painting::Rect(10, shift + 62, layout.right, shift + 80);
    if (drawnNote) {
        layout.drawnNote = painting::Rect(10, 62, layout.right, 62 + kDrawnNoteHeight);
    }
    return layout;
}

void PaintPredictionResult(QPainter& painter, QSize client, const PredictionView& view) {
    PaintPredictionResult(painter, client, view, ChoosePayoutSizes(client, view));
}

void PaintPredictionResult(QPainter& painter, QSize client, const PredictionView& view,
                           const PayoutSizes& sizes) {
    const PredictionFonts& fonts = Fonts();
    const PredictionLayout layout = ComputePredictionLayout(
        client, ShownRowCount(view), view.prediction.mini.size(), !view.drawnNote.isEmpty());
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), client), theme::Background());
    painting::RoundRect(painter, painting::Rect(10, 10, layout.right, layout.bottom), 12,
                        theme::Panel(), Qt::white, 2);

    painter.setPen(theme::Accent());
    painter.setFont(fonts.title);
    painting::Text(painter, layout.title, Qt::AlignCenter, QStringLiteral("NUMBERS3"));
    painter.setFont(fonts.heading);
    painting::FittedText(painter, layout.heading, Qt::AlignCenter,
                         QString::fromStdString(ShownHeading(view)));
    painter.setPen(theme::DarkText());
    painter.setFont(fonts.note);
    painting::FittedText(painter, layout.infoLine, Qt::AlignCenter,
                         QString::fromStdString(view.prediction.infoLine));
    if (!view.drawnNote.isEmpty()) {
        painting::FittedText(painter, layout.drawnNote, Qt::AlignCenter, view.drawnNote);
    }

    for (std::size_t i = 0; i < ShownRowCount(view); ++i) {
        const bool small = i >= 3;
        DrawRow(painter, layout.straightRows[i], static_cast<int>(i) + 1,
                StraightRowDigits(view, i), StraightRowText(view, i),
                small ? sizes.smallStraight : sizes.largeStraight,
                small ? RowKind::Small : RowKind::Large);
    }

    painter.setPen(theme::Accent());
    painter.setFont(fonts.heading);
    painting::Text(painter, layout.miniHeading, Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("ミニ(下2桁)"));
    for (std::size_t i = 0; i < view.prediction.mini.size(); ++i) {
        const MiniCandidate& c = view.prediction.mini[i];
        DrawRow(painter, layout.miniRows[i], static_cast<int>(i) + 1, {c.tens, c.units},
                MiniRowText(view, i), sizes.mini, RowKind::Mini);
    }

    painter.setPen(theme::DarkText());
    painter.setFont(fonts.note);
    // The sentence, then what the picks gave back as a paragraph of its own.
    const int used = painting::WrappedText(painter, layout.sentence, kSentence, 16);
    if (const QString replay = ShownReplayLine(view); !replay.isEmpty()) {
        painting::WrappedText(painter, layout.sentence.adjusted(0, used, 0, 0), replay, 16);
    }
    painter.restore();
}

std::vector<AccessibleItem> PredictionTexts(QSize client, const PredictionView& view) {
    const PredictionLayout layout = ComputePredictionLayout(
        client, ShownRowCount(view), view.prediction.mini.size(), !view.drawnNote.isEmpty());
    std::vector<AccessibleItem> items;
    items.push_back({QStringLiteral("NUMBERS3 ") + QString::fromStdString(ShownHeading(view)),
                     layout.title.united(layout.heading)});
    if (!view.drawnNote.isEmpty()) {
        items.push_back({view.drawnNote, layout.drawnNote});
    }
    items.push_back({QString::fromStdString(view.prediction.infoLine), layout.infoLine});
    const auto rowText = [](int rank, const QString& number, const RowText& text) {
        QString label = text.label;
        label.replace(QStringLiteral("・"), QStringLiteral(" "));
        const QString range = text.range.isEmpty()
                                  ? QString()
                                  : QStringLiteral("範囲 ") + text.range + QLatin1Char(' ');
        // Heard as the copy says it: the weight after 期待値, named.
        if (!text.weight.isEmpty()) {
            label += QStringLiteral(" 直近") + text.weight;
        }
        const QString amount =
            text.chance.isEmpty() ? text.amount : text.amount + QLatin1Char(' ') + text.chance;
        return QStringLiteral("%1位 %2 予想配当 %3 %4%5")
            .arg(rank)
            .arg(number, amount, range, label);
    };
    for (std::size_t i = 0; i < ShownRowCount(view); ++i) {
        const std::vector<int> digits = StraightRowDigits(view, i);
        const QString number =
            QStringLiteral("%1%2%3").arg(digits[0]).arg(digits[1]).arg(digits[2]);
        items.push_back({rowText(static_cast<int>(i) + 1, number, StraightRowText(view, i)),
                         layout.straightRows[i]});
    }
    items.push_back({QStringLiteral("ミニ(下2桁)"), layout.miniHeading});
    for (std::size_t i = 0; i < view.prediction.mini.size(); ++i) {
        const MiniCandidate& c = view.prediction.mini[i];
        const QString number = QStringLiteral("%1%2").arg(c.tens).arg(c.units);
        items.push_back(
            {rowText(static_cast<int>(i) + 1, number, MiniRowText(view, i)), layout.miniRows[i]});
    }
    items.push_back({kSentence + ShownReplayLine(view), layout.sentence});
    return items;
}

QSize PredictionClientSize() {
    // The panel ends 8 pixels below the last row, above the strip of 番号を調べる and 閉じる.
    return {kClientWidth, kLastRowBottom + 8 + kButtonStrip};
}

QSize PredictionClientSize(const PredictionView& view) {
    return PredictionClientSize() + QSize(0, view.drawnNote.isEmpty() ? 0 : kDrawnNoteHeight);
}

}  // namespace tessimo
