#include "views/CPredictionResultDialog.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include "common/TextFormat.h"
#include "predict/NumberType.h"
#include "predict/Prediction.h"
#include "views/Balls.h"
#include "views/GdiPainting.h"
#include "views/Theme.h"

namespace tessimo {
namespace {

constexpr int kLastRowBottom = 536;  // ten straight rows end here
constexpr int kSentenceGap = 8;      // between the last row and the sentence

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

// A font no wider than `width` for `text`: smaller a pixel at a time, as the fitted texts are.
QFont FitToWidth(QFont font, const QString& text, int width) {
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    while (pixels > 8 && QFontMetrics(font).horizontalAdvance(text) > width) {
        font.setPixelSize(--pixels);
    }
    return font;
}

struct InkLine {
    QString text;
    QFont font;
    QColor color;
};

// Lines stacked by the ink of their glyphs (tall CJK line boxes would not fit two lines into a
// small row), centred together with 2 pixels clear between the inks; each as wide as the area
// allows. While they are too tall together the largest lines lose a pixel, so a line never
// ends up smaller than one that started smaller.
void DrawInkLines(QPainter& painter, const QRect& area, std::vector<InkLine> lines) {
    constexpr int kGap = 2;
    std::vector<QRect> inks(lines.size());
    const auto measure = [&] {
        int height = kGap * (static_cast<int>(lines.size()) - 1);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lines[i].font = FitToWidth(lines[i].font, lines[i].text, area.width());
            inks[i] = QFontMetrics(lines[i].font).tightBoundingRect(lines[i].text);
            height += inks[i].height();
        }
        return height;
    };
    int height = measure();
    while (height > area.height()) {
        int largest = 0;
        for (const InkLine& line : lines) {
            largest = std::max(largest, line.font.pixelSize());
        }
        if (largest <= 8) {
            break;
        }
        for (InkLine& line : lines) {
            if (line.font.pixelSize() == largest) {
                line.font.setPixelSize(largest - 1);
            }
        }
        height = measure();
    }
    int inkTop = area.top() + (area.height() - height) / 2;
    painter.save();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        painter.setFont(lines[i].font);
        painter.setPen(lines[i].color);
        painter.drawText(QPoint(area.left(), inkTop - inks[i].top()), lines[i].text);
        inkTop += inks[i].height() + kGap;
    }
    painter.restore();
}

void DrawRow(QPainter& painter, const QRect& row, int rank, const std::vector<int>& digits,
             double expectedPayout, const QString& label, bool small) {
    const PredictionFonts& fonts = Fonts();
    const int left = row.left(), top = row.top();
    const int right = row.left() + row.width(), bottom = row.top() + row.height();
    const int gap = small ? 4 : 6;
    const int ballWidth = small ? 30 : 40;
    const int ballHeight = (bottom - top) - 10 + (small ? 2 : 0);

    gdi::RoundRect(painter, row, 10, Qt::white, theme::Accent(), 2);

    const QRect badge = gdi::Rect(left + 6, top + 5, small ? left + 46 : left + 52, bottom - 5);
    gdi::RoundRect(painter, badge, 8, theme::Accent(), theme::Accent(), 2);
    painter.setPen(Qt::white);
    painter.setFont(small ? fonts.smallText : fonts.largeText);
    gdi::Text(painter, badge, Qt::AlignCenter, QStringLiteral("%1位").arg(rank));

    const int badgeRight = badge.left() + badge.width();
    int x = badgeRight + 10;
    const int ballTop = top + (bottom - top - ballHeight) / 2;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const QColor& fill =
            BallColors()[static_cast<std::size_t>(BallColorIndex(rank, static_cast<int>(i)))];
        DrawBall(painter, gdi::Rect(x, ballTop, x + ballWidth, ballTop + ballHeight), fill,
                 digits[i], small ? fonts.smallBall : fonts.largeBall);
        x += ballWidth + gap;
    }

    const QString amount =
        QString::fromStdString(FormatGrouped(expectedPayout)) + QStringLiteral("円");
    const QString payout = QStringLiteral("予想配当 ") + amount;
    const int textLeft = badgeRight + 10 + static_cast<int>(digits.size()) * (ballWidth + gap) + 8;
    const QRect textArea = gdi::Rect(textLeft, top + 3, right - 8, bottom - 3);
    const QFont& payoutFont = small ? fonts.smallText : fonts.largeText;
    std::vector<InkLine> lines;
    // Where the payout would have to shrink below the grey line's size to fit one line, the
    // amount gets a line of its own.
    if (FitToWidth(payoutFont, payout, textArea.width()).pixelSize() >= fonts.note.pixelSize()) {
        lines.push_back({payout, payoutFont, theme::DarkText()});
    } else {
        lines.push_back({QStringLiteral("予想配当"), payoutFont, theme::DarkText()});
        lines.push_back({amount, payoutFont, theme::DarkText()});
    }
    if (!label.isEmpty()) {
        lines.push_back({label, fonts.note, QColor(120, 120, 120)});
    }
    DrawInkLines(painter, textArea, std::move(lines));
}

}  // namespace

PredictionLayout ComputePredictionLayout(QSize client, std::size_t straightCount,
                                         std::size_t miniCount) {
    PredictionLayout layout;
    layout.bottom = client.height() - 45;
    layout.right = client.width() - 10;
    layout.split = (client.width() - 20) * 56 / 100;
    const std::size_t large = std::min<std::size_t>(3, straightCount);
    for (std::size_t i = 0; i < large; ++i) {
        const int y = 94 + 54 * static_cast<int>(i);
        layout.straightRows.push_back(gdi::Rect(22, y, layout.split + 2, y + 48));
    }
    const int smallStart = 94 + 54 * static_cast<int>(large) + 4;
    for (std::size_t i = large; i < straightCount; ++i) {
        const int y = smallStart + 40 * static_cast<int>(i - large);
        layout.straightRows.push_back(gdi::Rect(22, y, layout.split + 2, y + 36));
    }
    for (std::size_t i = 0; i < miniCount; ++i) {
        const int y = 124 + 54 * static_cast<int>(i);
        layout.miniRows.push_back(gdi::Rect(layout.split + 18, y, layout.right - 12, y + 48));
    }
    layout.sentence = gdi::Rect(22, layout.bottom - 40, layout.right - 12, layout.bottom - 6);
    return layout;
}

void PaintPredictionResult(QPainter& painter, QSize client, const PredictionView& view) {
    const PredictionFonts& fonts = Fonts();
    const PredictionLayout layout =
        ComputePredictionLayout(client, view.straight.size(), view.mini.size());
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), client), theme::Background());
    gdi::RoundRect(painter, gdi::Rect(10, 10, layout.right, layout.bottom), 12, theme::Panel(),
                   Qt::white, 2);

    painter.setPen(theme::Accent());
    painter.setFont(fonts.title);
    gdi::Text(painter, gdi::Rect(10, 18, layout.right, 48), Qt::AlignCenter,
              QStringLiteral("NUMBERS3"));
    painter.setFont(fonts.heading);
    gdi::FittedText(painter, gdi::Rect(10, 50, layout.right, 72), Qt::AlignCenter,
                    QString::fromStdString(FormatPredictionHeading(
                        view.targetDrawNumber, view.straight.size(), view.mini.size())));
    painter.setPen(theme::DarkText());
    painter.setFont(fonts.note);
    gdi::FittedText(painter, gdi::Rect(10, 72, layout.right, 90), Qt::AlignCenter, view.infoLine);

    for (std::size_t i = 0; i < view.straight.size(); ++i) {
        const StraightCandidate& c = view.straight[i];
        // The grey line says what the row was ranked by, so an order that differs from the
        // payouts reads as intended.
        DrawRow(painter, layout.straightRows[i], static_cast<int>(i) + 1,
                {c.hundreds, c.tens, c.units}, c.expectedPayout,
                QString::fromUtf8(NumberTypeLabel(c.type).data()) + QStringLiteral("・") +
                    QString::fromStdString(FormatTicketValue(c.score)),
                i >= 3);
    }

    painter.setPen(theme::Accent());
    painter.setFont(fonts.heading);
    gdi::Text(painter, gdi::Rect(layout.split + 18, 94, layout.right - 12, 118),
              Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ミニ(下2桁)"));
    for (std::size_t i = 0; i < view.mini.size(); ++i) {
        const MiniCandidate& c = view.mini[i];
        DrawRow(painter, layout.miniRows[i], static_cast<int>(i) + 1, {c.tens, c.units},
                c.expectedPayout, QString::fromStdString(FormatTicketValue(c.score)), false);
    }

    painter.setPen(theme::DarkText());
    painter.setFont(fonts.note);
    gdi::WrappedText(painter, layout.sentence, kSentence, 16);
    painter.restore();
}

QSize CPredictionResultDialog::ClientSize() {
    // The panel bottom lies 45 pixels above the client bottom, the sentence 40 above that.
    return {theme::Du(440), kLastRowBottom + kSentenceGap + 40 + 45};
}

CPredictionResultDialog::CPredictionResultDialog(PredictionView view, QWidget* owner)
    : QDialog(owner), view_(std::move(view)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("予想結果"));
    setFont(theme::DialogFont());
    setModal(false);
    const QSize client = ClientSize();
    setFixedSize(client);

    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    // As far from the bottom-right corner as in the dialog template.
    const QSize buttonSize(theme::Du(42), theme::Du(14));
    closeButton_->setGeometry(client.width() - theme::Du(10) - buttonSize.width(),
                              client.height() - theme::Du(5) - buttonSize.height(),
                              buttonSize.width(), buttonSize.height());
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    // The numbers as text, for a purchase form or a note: Ctrl+C and the context menu.
    copyAction_ = new QAction(QStringLiteral("コピー(&C)"), this);
    copyAction_->setShortcut(QKeySequence::Copy);
    copyAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(copyAction_);
    connect(copyAction_, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(CopyText()); });
}

QString CPredictionResultDialog::CopyText() const {
    return QString::fromStdString(FormatPredictionText(
        view_.targetDrawNumber, view_.infoLine.toStdString(), view_.straight, view_.mini));
}

void CPredictionResultDialog::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(copyAction_);
    menu.exec(event->globalPos());
}

void CPredictionResultDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPredictionResult(painter, size(), view_);
}

void CPredictionResultDialog::done(int result) {
    // Closing always destroys the window; it never ends a modal loop of its own.
    QDialog::done(result);
    close();
}

}  // namespace tessimo
