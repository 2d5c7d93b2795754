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

    const QString payout =
        QStringLiteral("予想配当 %1円").arg(QString::fromStdString(FormatGrouped(expectedPayout)));
    const int textLeft = badgeRight + 10 + static_cast<int>(digits.size()) * (ballWidth + gap) + 8;
    painter.setPen(theme::DarkText());
    painter.setFont(small ? fonts.smallText : fonts.largeText);
    if (!label.isEmpty()) {
        const int mid = top + (bottom - top) / 2;
        gdi::FittedText(painter, gdi::Rect(textLeft, top + 4, right - 8, mid + 2),
                        Qt::AlignLeft | Qt::AlignVCenter, payout);
        painter.setFont(fonts.note);
        painter.setPen(QColor(120, 120, 120));
        gdi::FittedText(painter, gdi::Rect(textLeft, mid - 2, right - 8, bottom - 4),
                        Qt::AlignLeft | Qt::AlignVCenter, label);
    } else {
        gdi::FittedText(painter, gdi::Rect(textLeft, top + 4, right - 8, bottom - 4),
                        Qt::AlignLeft | Qt::AlignVCenter, payout);
    }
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
    connect(copyAction_, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setText(CopyText());
    });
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
