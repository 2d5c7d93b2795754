// SPDX-License-Identifier: MIT
#include "views/PredictionWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/DrawNumberField.h"
#include "app/MainWindow.h"
#include "backtest/BacktestReport.h"
#include "predict/Prediction.h"
#include "support/MainWindowFixture.h"
#include "support/TestHistories.h"
#include "views/Balls.h"
#include "views/Painting.h"

namespace tessimo {
namespace {

std::vector<int> Tops(const std::vector<QRect>& rows) {
    std::vector<int> tops;
    for (const QRect& row : rows) {
        tops.push_back(row.top());
    }
    return tops;
}

TEST(PredictionLayout, RowsStandWhereTheyShould) {
    const PredictionLayout layout = ComputePredictionLayout(PredictionClientSize(), 10, 5);
    EXPECT_EQ(PredictionClientSize(), QSize(800, 558));  // whole in 580 pixels of work area
    EXPECT_EQ(layout.split, 468);
    EXPECT_EQ(Tops(layout.straightRows),
              (std::vector<int>{84, 134, 184, 236, 276, 316, 356, 396, 436, 476}));
    // The large rows hold the payout and a grey line (its range, the type and 期待値) at
    // their large size, the small rows the same two lines smaller.
    EXPECT_EQ(layout.straightRows[0].height(), 44);
    EXPECT_EQ(layout.straightRows[3].height(), 36);
    EXPECT_EQ(layout.straightRows[0].left() + layout.straightRows[0].width(), 470);
    EXPECT_EQ(Tops(layout.miniRows), (std::vector<int>{112, 166, 220, 274, 328}));
    EXPECT_EQ(layout.miniRows[0].left(), 486);
    // The sentence stands under the mini rows, beside the straight rows and inside the panel.
    EXPECT_GT(layout.sentence.top(), layout.miniRows.back().bottom());
    EXPECT_GT(layout.sentence.left(), layout.straightRows.back().right());
    EXPECT_LT(layout.sentence.bottom(), layout.bottom);
    EXPECT_LT(layout.straightRows.back().bottom(), layout.bottom);

    const PredictionLayout two = ComputePredictionLayout(PredictionClientSize(), 2, 5);
    EXPECT_EQ(Tops(two.straightRows), (std::vector<int>{84, 134}));
    EXPECT_EQ(two.straightRows[1].height(), 44);
}

// On a screen too low for the window (1366 x 768 at 125 %), the window keeps within the work
// area: the rows scroll, 閉じる stays in the corner of what is shown.
TEST(PredictionWindow, FitsALowScreen) {
    PredictionWindow dialog(PredictionView{}, nullptr);
    EXPECT_EQ(dialog.size(), PredictionClientSize());
    dialog.FitInto(QSize(1093, 546));
    EXPECT_EQ(dialog.height(), 546);
    EXPECT_GT(dialog.width(), PredictionClientSize().width());  // the scroll bar
    EXPECT_TRUE(dialog.rect().contains(dialog.closeButton()->geometry()));
    dialog.show();
    EXPECT_GT(dialog.scrollArea()->verticalScrollBar()->maximum(), 0);
    dialog.FitInto(QSize(1920, 1040));
    EXPECT_EQ(dialog.size(), PredictionClientSize());
}

// Whole on the screens players have, with the title bar and borders of a window manager taken
// off the work area: no scroll bar, nothing cut (the rendering tests check every text's box, on
// each font set-up). At 1920 x 1080 at 200 % the window may scroll.
TEST(PredictionWindow, WholeOnALaptopScreen) {
    const struct {
        int width, height;
        double scale;
    } screens[] = {{1280, 720, 1.0}, {1366, 768, 1.25}, {1920, 1080, 1.5}, {3840, 2160, 2.0}};
    constexpr int kFrame = 36;  // a title bar and borders, in logical pixels, with room to spare
    for (const bool drawn : {false, true}) {
        PredictionView view;
        if (drawn) {
            view.drawnNote = QStringLiteral("第100回の当せん番号は 123。");
        }
        for (const auto& screen : screens) {
            const QSize available(static_cast<int>(screen.width / screen.scale),
                                  static_cast<int>(screen.height / screen.scale) - kFrame);
            PredictionWindow dialog(view, nullptr);
            dialog.FitInto(available);
            dialog.show();
            EXPECT_EQ(dialog.size(), PredictionClientSize(view)) << screen.width << drawn;
            EXPECT_EQ(dialog.scrollArea()->verticalScrollBar()->maximum(), 0) << screen.width;
            EXPECT_LE(dialog.height(), available.height()) << screen.width;
            EXPECT_LE(dialog.width(), available.width()) << screen.width;
        }
    }
}

TEST(PredictionWindow, BallColoursFollowTheRank) {
    PredictionView view;
    for (int i = 0; i < 4; ++i) {
        StraightCandidate c;
        c.hundreds = 1;
        c.tens = 2;
        c.units = 3;
        c.expectedPayout = 90000;
        view.prediction.straight.push_back(c);
    }
    const QSize size = PredictionClientSize();
    QImage image(size, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        PaintPredictionResult(painter, size, view);
    }
    // Along each row's middle line, the ball colours met from left to right (whatever their
    // positions): the three balls, in the rank's colour order.
    const PredictionLayout layout = ComputePredictionLayout(size, 4, 0);
    for (int rank = 1; rank <= 4; ++rank) {
        const QRect row = layout.straightRows[static_cast<std::size_t>(rank - 1)];
        std::vector<QColor> met;
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor pixel = image.pixelColor(x, row.center().y());
            const bool ball =
                std::find(BallColors().begin(), BallColors().end(), pixel) != BallColors().end();
            if (ball && (met.empty() || met.back() != pixel)) {
                met.push_back(pixel);
            }
        }
        const std::vector<QColor> expected = {
            BallColors()[static_cast<std::size_t>(rank % 4)],
            BallColors()[static_cast<std::size_t>((rank + 1) % 4)],
            BallColors()[static_cast<std::size_t>((rank + 2) % 4)]};
        EXPECT_EQ(met, expected) << rank;
    }
    EXPECT_EQ(BallColorIndex(1, 0), 1);
    EXPECT_EQ(BallColorIndex(4, 0), 0);
}

// A main window over `draws` synthetic draws.
testing::MainWindowFixture WithSyntheticDraws(int draws) {
    std::string csv = "header\n";
    for (const DrawRecord& d : testing::SyntheticHistory(draws)) {
        csv += std::to_string(d.drawNumber) + ",2024/5/1,x," + std::to_string(d.winningNumber()) +
               "," + std::to_string(static_cast<long long>(d.prizes[0].payout)) + ",1\n";
    }
    return testing::MainWindowFixture({{"Numbers3data_all.csv", csv}});
}

// Presses 予想 and returns the window it opened, if any.
PredictionWindow* PressPredict(testing::MainWindowFixture& f) {
    f.Click("predictButton");
    return qobject_cast<PredictionWindow*>(f.window->predictionWindow());
}

TEST(PredictCommand, OpensOneWindowWithTheCoreRanking) {
    auto f = WithSyntheticDraws(100);
    f.window->drawNumberField()->setFieldText(QStringLiteral("1234"));
    f.window->findChild<QCheckBox*>(QStringLiteral("useRecentWeighting"))->setChecked(true);
    f.window->findChild<QPushButton*>(QStringLiteral("predictButton"))->click();
    auto* first = qobject_cast<PredictionWindow*>(f.window->predictionWindow());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("予想結果"));
    EXPECT_EQ(first->view().targetDrawNumber, 1234);
    const Prediction expected = ComputePrediction(f.window->history(), {true, {true, true, true}});
    EXPECT_EQ(first->view().prediction.straight, expected.straight);
    EXPECT_EQ(first->view().prediction.mini, expected.mini);
    EXPECT_EQ(first->view().prediction.infoLine, expected.infoLine);
    EXPECT_EQ(first->view().prediction.straightRanges, expected.straightRanges);
    EXPECT_TRUE(first->closeButton()->isDefault());

    // A second prediction replaces the first window; an empty field (or 0) predicts the next
    // draw, as the field shows it at start.
    QPointer<QWidget> firstPointer(first);
    f.window->drawNumberField()->setFieldText(QString());
    f.Click("predictButton");
    EXPECT_TRUE(firstPointer.isNull());
    auto* second = qobject_cast<PredictionWindow*>(f.window->predictionWindow());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->view().targetDrawNumber, 101);
    EXPECT_EQ(f.window->findChildren<PredictionWindow*>().size(), 1);
    f.window->drawNumberField()->setFieldText(QStringLiteral("0"));
    f.Click("predictButton");
    second = qobject_cast<PredictionWindow*>(f.window->predictionWindow());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->view().targetDrawNumber, 101);

    // Closing destroys the window and clears the main window's reference.
    QTest::keyClick(second, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.window->predictionWindow(), nullptr);
}

// A player's own number: typed in 番号を調べる, Enter answers on the line beside it (and to a
// screen reader) and leaves the window open; Tab reaches the field between the rows and 閉じる.
TEST(PredictCommand, LooksAPlayersNumberUp) {
    auto f = WithSyntheticDraws(700);
    auto* window = PressPredict(f);
    ASSERT_NE(window, nullptr);
    QLineEdit* field = window->lookupField();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(window->rect().contains(field->geometry()));
    EXPECT_FALSE(field->geometry().intersects(window->closeButton()->geometry()));
    EXPECT_FALSE(window->lookupResult()->geometry().intersects(window->closeButton()->geometry()));
    window->show();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("123"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    const EveryNumberRanked every =
        RankEveryNumber(f.window->history(), {false, {true, true, true}});
    EXPECT_EQ(window->lookupResult()->text(),
              painting::KeepWordsWhole(QString::fromStdString(FormatNumberLookup(every, "123"))));
    // Every bet of the number: a card above the strip, inside the window, clear of 閉じる and
    // of the field; a new number takes it away.
    const QRect card = window->lookupResult()->geometry();
    EXPECT_TRUE(window->rect().contains(card));
    EXPECT_LT(card.bottom(), field->geometry().top());
    EXPECT_LT(card.bottom(), window->closeButton()->geometry().top());
    EXPECT_GE(card.height(), 5 * window->lookupResult()->fontMetrics().height());
    QTest::keyClicks(field, QStringLiteral("x"));  // digits only
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    EXPECT_EQ(field->nextInFocusChain(), window->closeButton());
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_TRUE(window->lookupResult()->text().isEmpty());
    EXPECT_GE(window->lookupResult()->geometry().bottom(),
              field->geometry().top());  // in the strip
}

// 賭け方 switches the wide column to the ten best box digit sets or set tickets: what is
// painted, what a screen reader hears (the heading, each row with how often it wins, the
// box replay's sentence) and what is copied follow; the mini rows stay.
TEST(PredictCommand, TheBetChoiceShowsBoxesAndSets) {
    auto f = WithSyntheticDraws(700);
    auto* window = PressPredict(f);
    ASSERT_NE(window, nullptr);
    QComboBox* choice = window->betChoice();
    ASSERT_NE(choice, nullptr);
    window->show();
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, Qt::Key_K, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), choice);
    QTest::keyClick(choice, Qt::Key_Down);
    EXPECT_EQ(window->view().shownBet, Bet::Box);
    const Prediction& prediction = window->view().prediction;
    QAccessibleInterface* list =
        QAccessible::queryAccessibleInterface(window->scrollArea()->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->child(0)->text(QAccessible::Name).contains(QStringLiteral("ボックス 10 口")));
    const BetTicket& best = prediction.boxes.front();
    const QString first = list->child(FirstRankingItem(window->view()))->text(QAccessible::Name);
    EXPECT_TRUE(first.startsWith(QStringLiteral("1位 ") +
                                 QString::fromStdString(FormatBetNumber(best)) +
                                 QStringLiteral(" 予想配当 ")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QString::fromStdString(FormatWinChance(best))));
    const QString sentence = list->child(list->childCount() - 1)->text(QAccessible::Name);
    EXPECT_TRUE(sentence.endsWith(window->view().boxReplayLine)) << sentence.toStdString();
    EXPECT_EQ(window->view().boxReplayLine,
              QString::fromStdString(FormatPredictionReplayLine(
                  f.window->history(), {false, {true, true, true}}, true)));
    EXPECT_EQ(window->CopyText(), QString::fromStdString(FormatPredictionText(
                                      window->view().targetDrawNumber, prediction, false,
                                      window->view().boxReplayLine.toStdString(), {}, Bet::Box)));

    QTest::keyClick(choice, Qt::Key_Down);
    EXPECT_EQ(window->view().shownBet, Bet::Set);
    EXPECT_TRUE(list->child(0)->text(QAccessible::Name).contains(QStringLiteral("セット 10 口")));
    EXPECT_TRUE(window->CopyText().contains(
        QStringLiteral("\nセット\n1位\t") +
        QString::fromStdString(FormatBetNumber(prediction.sets.front()))));
    QTest::keyClick(choice, Qt::Key_Up);
    QTest::keyClick(choice, Qt::Key_Up);
    // On a short screen the rows scroll; 賭け方 comes back into sight with the focus.
    window->FitInto(QSize(window->width(), 300));
    QScrollBar* bar = window->scrollArea()->verticalScrollBar();
    window->scrollArea()->widget()->setFocus();
    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), 0);
    QTest::keyClick(window, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), choice);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(window->scrollArea()->viewport()->rect().contains(choice->geometry()));
    EXPECT_EQ(window->CopyText(), QString::fromStdString(FormatPredictionText(
                                      window->view().targetDrawNumber, prediction, false,
                                      window->view().replayLine.toStdString())));
}

// A draw already in the history: the heading keeps its form, a line under it gives the real
// number; the window is a line taller, and the copy carries the line too.
TEST(PredictCommand, ATargetAlreadyDrawnSaysSo) {
    auto f = WithSyntheticDraws(700);
    f.window->drawNumberField()->setFieldText(QStringLiteral("100"));
    auto* window = PressPredict(f);
    ASSERT_NE(window, nullptr);
    const QString note = QString::fromStdString(FormatDrawnTargetNote(f.window->history(), 100));
    ASSERT_FALSE(note.isEmpty());
    EXPECT_EQ(window->view().drawnNote, note);
    EXPECT_EQ(window->ClientSize().height(), PredictionClientSize().height() + 20);
    EXPECT_TRUE(window->CopyText().split(QLatin1Char('\n')).at(1) == note);
    const PredictionLayout layout = ComputePredictionLayout(window->ClientSize(), 10, 5, true);
    EXPECT_GT(layout.straightRows.front().top(), layout.infoLine.bottom());
    EXPECT_GT(layout.infoLine.top(), layout.drawnNote.bottom() - 1);
    EXPECT_GT(layout.sentence.top(), layout.miniRows.back().bottom());
    EXPECT_LT(layout.straightRows.back().bottom(), layout.bottom);
}

TEST(PredictCommand, CloseButtonAndEnterAlsoClose) {
    auto f = WithSyntheticDraws(100);
    auto* window = PressPredict(f);
    ASSERT_NE(window, nullptr);
    window->closeButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.window->predictionWindow(), nullptr);

    window = PressPredict(f);
    ASSERT_NE(window, nullptr);
    window->show();
    QTest::keyClick(window, Qt::Key_Return);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.window->predictionWindow(), nullptr);
}

// Ctrl+C in the window puts the ranking on the clipboard as text.
TEST(PredictCommand, CtrlCCopiesTheRanking) {
    auto f = WithSyntheticDraws(100);
    f.window->drawNumberField()->setFieldText(QStringLiteral("101"));
    auto* window = PressPredict(f);
    ASSERT_NE(window, nullptr);
    QApplication::clipboard()->clear();
    window->show();
    QApplication::setActiveWindow(window);  // shortcuts go to the active window
    QTest::keySequence(window, QKeySequence::Copy);
    const Prediction expected = ComputePrediction(f.window->history(), {false, {true, true, true}});
    const QString ranking = QString::fromStdString(FormatPredictionText(101, expected));
    EXPECT_EQ(QApplication::clipboard()->text(), ranking);
    // Confirmed in the window, where the look-up's answer stands, and heard.
    EXPECT_TRUE(window->confirmation()->isVisible());
    EXPECT_EQ(window->confirmation()->text(), QStringLiteral("予想結果の一覧をコピーしました。"));

    // From the look-up field: its answer once there is one, else still the ranking; the
    // answer comes back in sight when the next number is looked up.
    QLineEdit* field = window->lookupField();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QApplication::clipboard()->clear();
    QTest::keySequence(field, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), ranking);
    QTest::keyClicks(field, QStringLiteral("123"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(window->confirmation()->isVisible());
    EXPECT_TRUE(window->lookupResult()->isVisible());
    QTest::keySequence(field, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromStdString(FormatNumberLookup(
                  RankEveryNumber(f.window->history(), {false, {true, true, true}}), "123")));
    EXPECT_EQ(window->confirmation()->text(), QStringLiteral("調べた答えをコピーしました。"));
    // The confirmation gives its place back to the answer after a few seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->lookupResult()->isVisible(); }, 10000));
}

}  // namespace
}  // namespace tessimo
