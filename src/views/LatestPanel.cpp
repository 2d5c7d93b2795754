// SPDX-License-Identifier: MIT
#include "views/LatestPanel.h"

#include <QPainter>

#include "common/TextFormat.h"
#include "data/LatestResults.h"
#include "views/Balls.h"
#include "views/Painting.h"
#include "views/Theme.h"

namespace tessimo {
namespace {

// A prize's amount as painted and read: "88,500円", "該当なし", or 配当未発表 for a draw whose
// prizes are not known yet.
QString AmountText(const DrawRecord& draw, const PrizeResult& prize) {
    // The test is on the draw, not the prize, so an unpublished draw gives the same text in every
    // prize row, whatever the payouts hold.
    return QString::fromStdString(PrizesNotPublished(draw) ? std::string(kPrizesNotPublishedText)
                                                           : FormatPayout(prize.payout));
}

struct LatestFonts {
    QFont title, date, ball, amount, prize;

    LatestFonts() {
        const QString face = QStringLiteral("Yu Gothic UI");
        title = theme::PixelFont(face, 22, QFont::Bold);
        date = theme::PixelFont(face, 15, QFont::Bold);
        ball = theme::PixelFont(face, 30, QFont::Bold);
        amount = theme::PixelFont(face, 16, QFont::Bold);
        prize = theme::PixelFont(face, 15, QFont::Normal);
    }
};

// Built on the first call and kept for later paints. A namespace-level object would create its
// fonts during static initialization, before the QApplication that Qt's fonts rely on exists.
const LatestFonts& Fonts() {
    static const LatestFonts fonts;
    return fonts;
}

// Indexed by the same k as a draw's prizes and the layout's prizeRows, so the three must keep one
// order. A change to kPrizeKindCount also touches this list and the divisor 5 in
// LatestPrizeRowHeight.
const std::array<const char*, 5> kPrizeLabels = {"ストレート", "ボックス", "セット(ストレート)",
                                                 "セット(ボックス)", "ミニ"};

}  // namespace

int LatestPrizeRowHeight(int panelTop, int panelBottom) {
    // The 122 is the 114 pixels above the first row plus 8 left free under the last. From 10 to
    // 400 that gives (390 - 122) / 5 = 53 pixels a row; below a span of 242 the minimum of 24
    // takes over and rows stop shrinking with the panel.
    return std::max(24, (panelBottom - panelTop - 122) / 5);
}

namespace {

// A panel narrower than this (the window fitted beside 予想結果 on a small screen) puts the
// date under the draw number and leaves the winners' counts to the list below.
constexpr int kNarrowPanel = 460;

}  // namespace

namespace {

// Where the panel's parts stand in a client area of the given width, above the note.
struct LatestPanelLayout {
    int pl = 0, pt = 0, pr = 0, pb = 0;  // the panel's edges
    int split = 0;                       // where the payout column begins
    bool narrow = false;                 // no winners' column; the date on a line of its own
    QRect panel, title, date, balls;
    // Each row spans the full width between the insets; PaintLatestPanel cuts the label, winners
    // and amount out of it.
    std::array<QRect, kPrizeKindCount> prizeRows{};
};

// Both PaintLatestPanel and LatestPanelTexts take their rectangles from here, which keeps what a
// screen reader points at on top of what is painted. Change positions here, not in either caller.
LatestPanelLayout LayOutLatestPanel(int clientWidth, int noteTop) {
    LatestPanelLayout l;
    l.pl = 10;
    l.pt = 10;
    l.pr = clientWidth - 10;
    l.pb = noteTop - 8;
    l.panel = painting::Rect(l.pl, l.pt, l.pr, l.pb);
    // The margins take 20 pixels, so a client width of 479 leaves 459 and is narrow, while 480
    // leaves 460 and is not.
    l.narrow = l.pr - l.pl < kNarrowPanel;
    const int lower = l.narrow ? 22 : 0;  // what the date's own line adds
    if (l.narrow) {
        l.title = painting::Rect(l.pl + 16, l.pt + 8, l.pr - 16, l.pt + 36);
        l.date = painting::Rect(l.pl + 16, l.pt + 36, l.pr - 16, l.pt + 58);
    } else {
        l.title = painting::Rect(l.pl + 16, l.pt + 10, l.pl + (l.pr - l.pl) / 2, l.pt + 40);
        l.date = painting::Rect(l.pl + (l.pr - l.pl) / 2, l.pt + 10, l.pr - 16, l.pt + 40);
    }
    // The 176 is three balls of 52 with two gaps of 10. In a client width of 600 the panel runs
    // from 10 to 590, so bx = 10 + (580 - 176) / 2 = 212 and the last ball ends at 388.
    const int bx = l.pl + ((l.pr - l.pl) - 176) / 2;
    l.balls = painting::Rect(bx, l.pt + 48 + lower, bx + 176, l.pt + 100 + lower);
    // The top is passed already moved down by the date's line, as the rows below are, so a narrow
    // panel gets lower rows instead of pushing the last one down by 22 pixels.
    const int rowHeight = LatestPrizeRowHeight(l.pt + lower, l.pb);
    const int inset = l.narrow ? 12 : 24;
    for (int k = 0; k < kPrizeKindCount; ++k) {
        const int top = l.pt + lower + 114 + k * rowHeight;
        l.prizeRows[static_cast<std::size_t>(k)] =
            painting::Rect(l.pl + inset, top, l.pr - inset, top + rowHeight);
    }
    // Multiplied before dividing, to keep the integer percentage exact to the pixel: a panel 580
    // wide splits at 10 + 348 = 358, a narrow one 260 wide at 10 + 130 = 140.
    l.split = l.pl + (l.pr - l.pl) * (l.narrow ? 50 : 60) / 100;
    return l;
}

QString DrawHeadingText(const DrawRecord& draw) {
    return QStringLiteral("第 %1 回").arg(draw.drawNumber);
}

QString DrawDateText(const DrawRecord& draw) {
    return QStringLiteral("抽せん日 ") + QString::fromStdString(FormatDrawDate(draw.drawDate));
}

const QString kNoDrawsText = QStringLiteral("当せんデータがありません");

}  // namespace

void PaintLatestPanel(QPainter& painter, int clientWidth, int noteTop,
                      const std::vector<DrawRecord>& newest) {
    const LatestFonts& fonts = Fonts();
    const LatestPanelLayout layout = LayOutLatestPanel(clientWidth, noteTop);
    const int pl = layout.pl, pr = layout.pr;
    // The fonts and pens set below stay out of the caller's painter; every return after this needs
    // its own restore().
    painter.save();
    painting::RoundRect(painter, layout.panel, 12, theme::Panel(), Qt::white, 2);

    // Has to come before newest.front(), which is undefined on an empty vector.
    if (newest.empty()) {
        painter.setFont(fonts.title);
        painter.setPen(theme::DarkText());
        painting::Text(painter, layout.panel, Qt::AlignCenter, kNoDrawsText);
        painter.restore();
        return;
    }
    // The list is newest first; the draws after the first are not used here.
    const DrawRecord& draw = newest.front();

    painter.setFont(fonts.title);
    painter.setPen(theme::Accent());
    painting::Text(painter, layout.title, Qt::AlignLeft | Qt::AlignVCenter, DrawHeadingText(draw));

    painter.setFont(fonts.date);
    painter.setPen(theme::DarkText());
    painting::Text(painter, layout.date,
                   (layout.narrow ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                   DrawDateText(draw));

    for (int i = 0; i < 3; ++i) {
        // A step of 62 is one ball of 52 and its gap of 10, matching the 176 the layout reserved.
        const int x = layout.balls.left() + 62 * i;
        const int top = layout.balls.top();
        DrawBall(painter, painting::Rect(x, top, x + 52, top + 52),
                 BallColors()[static_cast<std::size_t>(i)],
                 draw.digits[static_cast<std::size_t>(i)], fonts.ball);
    }

    const int split = layout.split;
    const bool notPublished = PrizesNotPublished(draw);
    for (int k = 0; k < kPrizeKindCount; ++k) {
        const PrizeResult& prize = draw.prizes[static_cast<std::size_t>(k)];
        const QRect& row = layout.prizeRows[static_cast<std::size_t>(k)];
        const int top = row.top();
        // QRect::bottom() would be one pixel less; top plus height is the edge where the next row
        // starts.
        const int bottom = row.top() + row.height();
        // Recovers the layout's 12 or 24 from the row itself, so the right side can use the same
        // inset.
        const int inset = row.left() - pl;
        painter.setFont(fonts.prize);
        painter.setPen(theme::DarkText());
        const QString label = QString::fromUtf8(kPrizeLabels[static_cast<std::size_t>(k)]);
        if (layout.narrow) {  // the label and the amount share the row, each shrunk to fit
            painting::FittedText(painter, painting::Rect(pl + inset, top, split - 4, bottom),
                                 Qt::AlignLeft | Qt::AlignVCenter, label);
        } else {
            // The label stops 120 pixels short of the split, where the winners' column begins.
            painting::Text(painter, painting::Rect(pl + inset, top, split - 120, bottom),
                           Qt::AlignLeft | Qt::AlignVCenter, label);
        }
        if (!notPublished && !layout.narrow) {
            painting::Text(painter, painting::Rect(split - 120, top, split, bottom),
                           Qt::AlignRight | Qt::AlignVCenter,
                           QString::fromStdString(FormatWinners(prize.payout, prize.winners)));
        }
        // Set before the amount is drawn because FittedText starts from the painter's current
        // font; the next row switches back to the prize font.
        painter.setFont(fonts.amount);
        painter.setPen(prize.payout > 0.0 ? theme::Accent() : QColor(140, 140, 140));
        const QRect amount = painting::Rect(split, top, pr - inset, bottom);
        if (layout.narrow) {
            painting::FittedText(painter, amount, Qt::AlignRight | Qt::AlignVCenter,
                                 AmountText(draw, prize));
        } else {
            painting::Text(painter, amount, Qt::AlignRight | Qt::AlignVCenter,
                           AmountText(draw, prize));
        }
        // Drawn on the row's last pixel line, inside the row, so the next row's texts do not share
        // it. Line() leaves out its end point, so the rule stops just before pr - inset.
        painting::Line(painter, {pl + inset, bottom - 1}, {pr - inset, bottom - 1},
                       QColor(230, 210, 170));
    }
    painter.restore();
}

// Only a reference is kept, so a temporary vector must not be passed, and changes to the caller's
// vector show at the next paint.
LatestPanel::LatestPanel(const std::vector<DrawRecord>& newest, QWidget* parent)
    : QWidget(parent), newest_(newest) {
    EnableAccessibleItems();  // before anything asks for its interface
    setAccessibleName(QStringLiteral("最新の当せん番号"));
}

std::vector<AccessibleItem> LatestPanel::AccessibleItems() const {
    // Worked out afresh on each call from the current size, with the same arguments as paintEvent,
    // so the rectangles follow a resize.
    return LatestPanelTexts(width(), height(), newest_);
}

void LatestPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The rounded panel leaves a margin and its corners uncovered, so the background goes down
    // first.
    painter.fillRect(rect(), theme::Background());
    PaintLatestPanel(painter, width(), height(), newest_);
}

std::vector<AccessibleItem> LatestPanelTexts(int clientWidth, int noteTop,
                                             const std::vector<DrawRecord>& newest) {
    const LatestPanelLayout layout = LayOutLatestPanel(clientWidth, noteTop);
    if (newest.empty()) {
        // One item over the whole panel, since the no-data text is centred in it.
        return {{kNoDrawsText, layout.panel}};
    }
    const DrawRecord& draw = newest.front();
    QString digits = QStringLiteral("当せん番号 ");
    for (const std::int32_t digit : draw.digits) {
        // Joined without separators and with zeros kept: 0, 4, 2 reads as 042.
        digits += QString::number(digit);
    }
    // The draw, its date and its number in one line, the first a screen reader says when the
    // window opens (it reads a window's loose texts of three words or more).
    std::vector<AccessibleItem> items = {{DrawHeadingText(draw) + QStringLiteral("  ") +
                                              DrawDateText(draw) + QStringLiteral("  ") + digits,
                                          layout.title.united(layout.date).united(layout.balls)}};
    for (int k = 0; k < kPrizeKindCount; ++k) {
        const PrizeResult& prize = draw.prizes[static_cast<std::size_t>(k)];
        QString line = QString::fromUtf8(kPrizeLabels[static_cast<std::size_t>(k)]);
        // As painted, left to right; "-" for no winners would read as a dash.
        if (prize.payout > 0.0) {
            // Depends on the payout alone, so the winners are still read in a narrow panel, where
            // painting leaves them out.
            line += QStringLiteral(" ");
            line += QString::fromStdString(FormatWinners(prize.payout, prize.winners));
        }
        line += QStringLiteral(" ");
        // The same function as in painting, so the spoken amount cannot differ from the one on
        // screen.
        line += AmountText(draw, prize);
        items.push_back({line, layout.prizeRows[static_cast<std::size_t>(k)]});
    }
    return items;
}

}  // namespace tessimo
