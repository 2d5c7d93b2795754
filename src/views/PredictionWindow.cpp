// SPDX-License-Identifier: MIT
#include "views/PredictionWindow.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "predict/Prediction.h"
#include "qtsupport/Utf8Text.h"
#include "views/Painting.h"
#include "views/PredictionCanvas.h"
#include "views/Theme.h"

namespace tessimo {

QSize PredictionWindow::ClientSize() const {
    return PredictionClientSize(view_);
}

PredictionWindow::PredictionWindow(PredictionView view, QWidget* owner)
    : QDialog(owner), view_(std::move(view)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("予想結果"));
    setFont(theme::DialogFont());
    setModal(false);
    // The colour the rows are painted on, also in the strip that holds 閉じる on a low screen.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::Background());
    setPalette(palette);
    const QSize client = ClientSize();
    setFixedSize(client);

    // Scrolls only where the screen is too small for the window (see FitInto).
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* canvas = new PredictionCanvas(view_, scrollArea_);
    canvas_ = canvas;
    scrollArea_->setWidget(canvas);
    BuildBetChoice();
    scrollArea_->setGeometry(QRect(QPoint(0, 0), client));

    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    PlaceCloseButton(client.width());
    closeButton_->setDefault(true);
    theme::Explain(closeButton_, QStringLiteral("予想結果を閉じます(Esc)。"));
    theme::Explain(canvas, QStringLiteral("上下の矢印で 1 行ずつ読みます。予想配当の下の灰色の"
                                          "幅は、実際の配当が 10 回に 8 回入った範囲です。Ctrl+C "
                                          "で一覧をコピーします。"));
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    // The scroll area is no stop of its own: Tab goes from the rows to 閉じる. The window opens
    // in the ranking, so that it is heard at once; Enter there still presses 閉じる.
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    setTabOrder(betChoice_, canvas);
    setTabOrder(canvas, closeButton_);
    canvas->setFocus();

    // The numbers as text, for a purchase form or a note: Ctrl+C and the context menu.
    copyAction_ = new QAction(QStringLiteral("コピー(&C)"), this);
    copyAction_->setShortcut(QKeySequence::Copy);
    copyAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(copyAction_);
    connect(copyAction_, &QAction::triggered, this, [this] { Copy(false); });
    confirmation_ = new QLabel(this);
    confirmation_->setObjectName(QStringLiteral("confirmation"));
    confirmation_->hide();
    confirmationNotice_ = new SpokenNotice(this);
    confirmationTimer_ = new QTimer(this);
    confirmationTimer_->setSingleShot(true);
    confirmationTimer_->setInterval(4000);
    connect(confirmationTimer_, &QTimer::timeout, this, [this] {
        confirmation_->hide();
        if (lookupResult_ != nullptr) {
            lookupResult_->show();
        }
    });
    if (view_.everyNumber != nullptr) {
        BuildLookup();
    }
}

void PredictionWindow::BuildBetChoice() {
    // Over the canvas at the top left, beside the title, moving with the rows as they scroll; in
    // the viewport rather than on the canvas, whose screen-reader children are its painted items.
    QWidget* viewport = scrollArea_->viewport();
    betLabel_ = new QLabel(QStringLiteral("賭け方(&K)"), viewport);
    betChoice_ = new QComboBox(viewport);
    betChoice_->setObjectName(QStringLiteral("betChoice"));
    betChoice_->setAccessibleName(QStringLiteral("賭け方"));  // its value is the bet shown
    for (const Bet bet : {Bet::Straight, Bet::Box, Bet::Set}) {
        betChoice_->addItem(FromUtf8(BetName(bet)), static_cast<int>(bet));
    }
    betLabel_->setBuddy(betChoice_);
    theme::Explain(betChoice_, QStringLiteral("左の列の一覧: ストレートの番号、ボックスの数字の組、"
                                              "セットの番号。どれも期待値の高い順です。"));
    betLabel_->adjustSize();
    betChoice_->adjustSize();
    const auto place = [this](int scrolled) {
        const int top = 12 + (28 - betChoice_->height()) / 2 - scrolled;
        betLabel_->move(24, top + (betChoice_->height() - betLabel_->height()) / 2);
        betChoice_->move(betLabel_->geometry().right() + 1 + theme::DialogUnits(3), top);
    };
    place(0);
    betChoice_->installEventFilter(this);  // brought into sight when it takes the focus
    connect(scrollArea_->verticalScrollBar(), &QScrollBar::valueChanged, this, place);
    connect(betChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        view_.shownBet = static_cast<Bet>(betChoice_->itemData(index).toInt());
        canvas_->SetView(view_);
    });
}

void PredictionWindow::BuildLookup() {
    lookupLabel_ = new QLabel(QStringLiteral("番号を調べる(&N)"), this);
    lookupField_ = new QLineEdit(this);
    lookupField_->setObjectName(QStringLiteral("lookupField"));
    lookupField_->setMaxLength(3);
    lookupField_->setPlaceholderText(QStringLiteral("676"));
    lookupField_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
    theme::Explain(lookupField_, QStringLiteral("3桁でストレート、2桁でミニの番号。Enter で順位と"
                                                "予想配当を表示します。"));
    lookupField_->installEventFilter(this);
    lookupLabel_->setBuddy(lookupField_);
    lookupResult_ = new QLabel(this);
    lookupResult_->setObjectName(QStringLiteral("lookupResult"));
    lookupResult_->setWordWrap(true);
    lookupResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    theme::Explain(lookupResult_,
                   QStringLiteral("調べた番号の順位、予想配当とその範囲、型、期待値。3 桁の番号は"
                                  "買える賭け方ごとの配当と期待値、最も期待値の高い賭け方も。"));
    lookupResult_->setAccessibleName(QStringLiteral("調べた答え"));
    QPalette card = lookupResult_->palette();
    card.setColor(QPalette::Window, Qt::white);
    card.setColor(QPalette::WindowText, theme::DarkText());
    lookupResult_->setPalette(card);
    // A new number takes the card of the last answer away, so the rows under it show again.
    connect(lookupField_, &QLineEdit::textEdited, this, [this] {
        if (lookupResult_->autoFillBackground()) {
            lookupResult_->clear();
            PlaceLookupResult();
        }
    });
    lookupNotice_ = new SpokenNotice(this);
    lookupNotice_->setObjectName(QStringLiteral("lookupNotice"));
    setTabOrder(scrollArea_->widget(), lookupField_);
    setTabOrder(lookupField_, closeButton_);
    PlaceCloseButton(ClientSize().width());
}

void PredictionWindow::LookUp() {
    const QString line = QString::fromStdString(
        FormatNumberLookup(*view_.everyNumber, lookupField_->text().toStdString()));
    confirmationTimer_->stop();  // the answer, not an earlier confirmation, stands there
    confirmation_->hide();
    lookupResult_->show();
    // Heard once, by the notice (which keeps it as its name): the label's name stays put, so
    // its new text raises no second announcement.
    lookupResult_->setText(painting::KeepWordsWhole(line));  // no line breaks inside a word
    PlaceLookupResult();
    lookupResult_->raise();
    lookupNotice_->Say(line);
}

bool PredictionWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == betChoice_ && event->type() == QEvent::FocusIn) {
        scrollArea_->verticalScrollBar()->setValue(0);
    }
    if (watched == lookupField_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            LookUp();
            return true;
        }
        // Ctrl+C in the field copies its answer (the field's own copy takes a selection).
        if (key->matches(QKeySequence::Copy) && !lookupField_->hasSelectedText()) {
            Copy(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PredictionWindow::Copy(bool fromLookupField) {
    const bool answer =
        fromLookupField && lookupResult_ != nullptr && !lookupResult_->text().isEmpty();
    QGuiApplication::clipboard()->setText(
        answer ? QString(lookupResult_->text()).remove(QChar(0x2060)) : CopyText());
    Confirm(answer ? QStringLiteral("調べた答えをコピーしました。")
                   : QStringLiteral("予想結果の一覧をコピーしました。"));
}

void PredictionWindow::Confirm(const QString& text) {
    // Where the look-up's answer stands (it comes back after a few seconds), else at the left
    // of 閉じる.
    const QRect place = lookupResult_ != nullptr ? AnswerInStrip()
                                                 : QRect(theme::DialogUnits(10), closeButton_->y(),
                                                         closeButton_->x() - theme::DialogUnits(14),
                                                         closeButton_->height());
    confirmation_->setGeometry(place);
    confirmation_->setText(text);
    if (lookupResult_ != nullptr) {
        lookupResult_->hide();
    }
    confirmation_->show();
    confirmation_->raise();
    confirmationNotice_->Say(text);
    confirmationTimer_->start();
}

void PredictionWindow::PlaceCloseButton(int rightEdge) {
    // 10 by 5 dialog units in from the bottom-right corner, over the canvas.
    const QSize buttonSize(theme::DialogUnits(42), theme::DialogUnits(14));
    closeButton_->setGeometry(rightEdge - theme::DialogUnits(10) - buttonSize.width(),
                              height() - theme::DialogUnits(5) - buttonSize.height(),
                              buttonSize.width(), buttonSize.height());
    closeButton_->raise();
    if (lookupField_ == nullptr) {
        return;
    }
    // On the same line at the left: the label, a field for three digits, then the answer in
    // the room up to 閉じる, on two lines where it needs them.
    const int y = closeButton_->y();
    const int left = theme::DialogUnits(10);
    lookupLabel_->adjustSize();
    lookupLabel_->move(left, y + (buttonSize.height() - lookupLabel_->height()) / 2);
    const int fieldWidth = lookupField_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                           theme::DialogUnits(8);
    lookupField_->setGeometry(lookupLabel_->geometry().right() + 1 + theme::DialogUnits(3), y,
                              fieldWidth, buttonSize.height());
    PlaceLookupResult();
    for (QWidget* part :
         std::initializer_list<QWidget*>{lookupLabel_, lookupField_, lookupResult_}) {
        part->raise();
    }
}

QRect PredictionWindow::AnswerInStrip() const {
    const int left = lookupField_->geometry().right() + 1 + theme::DialogUnits(4);
    const int height = 2 * lookupResult_->fontMetrics().height() + 2;
    return {left, closeButton_->y() + (closeButton_->height() - height) / 2,
            closeButton_->x() - theme::DialogUnits(4) - left, height};
}

void PredictionWindow::PlaceLookupResult() {
    // Two lines at most stand in the strip, beside the field; a longer answer (every bet of a
    // number) stands above the strip on a card as wide as the strip, over the lowest rows,
    // until the number is changed.
    const QRect strip = AnswerInStrip();
    const bool card = lookupResult_->text().contains(QLatin1Char('\n')) ||
                      lookupResult_->heightForWidth(strip.width()) > strip.height();
    lookupResult_->setAutoFillBackground(card);
    lookupResult_->setFrameShape(card ? QFrame::Box : QFrame::NoFrame);
    lookupResult_->setMargin(card ? theme::DialogUnits(3) : 0);  // inside the card's frame
    if (!card) {
        lookupResult_->setGeometry(strip);
        return;
    }
    const int left = theme::DialogUnits(10);
    const int width = closeButton_->geometry().right() - left;
    const int height = lookupResult_->heightForWidth(width);
    lookupResult_->setGeometry(left, closeButton_->y() - theme::DialogUnits(3) - height, width,
                               height);
}

void PredictionWindow::FitInto(QSize available) {
    const QSize client = ClientSize();
    if (available.height() >= client.height()) {
        setFixedSize(client);
        scrollArea_->setGeometry(QRect(QPoint(0, 0), client));
        PlaceCloseButton(client.width());
        return;
    }
    // The window gives up height and gains the scroll bar's width, so no row is cut sideways;
    // 閉じる stands in a strip of its own below the rows, so it covers none of them.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollArea_);
    const int strip = theme::DialogUnits(14) + 2 * theme::DialogUnits(5);
    const int smallest = theme::DialogUnits(14) * 4;
    setFixedSize(client.width() + bar, std::max(available.height(), smallest + strip));
    scrollArea_->setGeometry(0, 0, width(), height() - strip);
    PlaceCloseButton(client.width());
}

QString PredictionWindow::CopyText() const {
    return QString::fromStdString(FormatPredictionText(
        view_.targetDrawNumber, view_.prediction, view_.weighted,
        ShownReplayLine(view_).toStdString(), view_.drawnNote.toStdString(), view_.shownBet));
}

void PredictionWindow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(copyAction_);
    menu.exec(event->globalPos());
}

void PredictionWindow::done(int result) {
    // Closing always destroys the window; it never ends a modal loop of its own.
    QDialog::done(result);
    close();
}

}  // namespace tessimo
