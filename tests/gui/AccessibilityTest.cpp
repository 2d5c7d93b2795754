// SPDX-License-Identifier: MIT
// What a screen reader finds in the painted windows: each painted text as an item, in reading
// order; the ranking walked with the arrow keys; the graph's texts following its toggles; the
// clock named by its time. (The offscreen platform sends no accessibility events, so what is
// announced when is checked through AT-SPI, not here.)

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>

#include "app/MainWindow.h"
#include "data/DrawCsvReader.h"
#include "predict/Prediction.h"
#include "support/MainWindowFixture.h"
#include "support/TestHistories.h"
#include "views/BacktestReportWindow.h"
#include "views/DigitGraph.h"
#include "views/HelpWindow.h"
#include "views/LatestResultsWindow.h"
#include "views/PredictionWindow.h"
#include "views/ReturnChart.h"

namespace tessimo {
namespace {

// The names of the accessible children of `object`.
QStringList ChildNames(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    QStringList names;
    for (int i = 0; iface != nullptr && i < iface->childCount(); ++i) {
        names.append(iface->child(i)->text(QAccessible::Name));
    }
    return names;
}

std::string RealHistoryBytes() {
    std::ifstream in(testing::RealHistoryPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Accessibility, ThePredictionReadsAsAListThatTheArrowKeysWalk) {
    const Prediction prediction =
        ComputePrediction(testing::RealHistory(), {false, {true, true, true}});
    PredictionWindow window(ViewOfPrediction(7055, prediction), nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* canvas = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->accessibleName() == QStringLiteral("予想結果")) {
            canvas = child;
        }
    }
    ASSERT_NE(canvas, nullptr);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(canvas);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    const QStringList names = ChildNames(canvas);
    ASSERT_EQ(names.size(), 2 + 10 + 1 + 5 + 1);
    EXPECT_EQ(names[0], QStringLiteral("NUMBERS3 第 7055 回  期待配当順の候補  ストレート 10 口 / "
                                       "ミニ 5 口"));
    EXPECT_EQ(names[1], QStringLiteral("除外: 日付型 連番 ゾロ目   選び方: 期待配当のみ"));
    EXPECT_EQ(
        names[2],
        QStringLiteral("1位 676 予想配当 124,628円 範囲 72,414〜140,909円 AAB 期待値 124.6円/口"));
    EXPECT_EQ(names[12], QStringLiteral("ミニ(下2桁)"));
    EXPECT_EQ(names[13],
              QStringLiteral("1位 70 予想配当 11,207円 範囲 6,089〜13,149円 期待値 112.1円/口"));
    EXPECT_TRUE(names[18].startsWith(QStringLiteral("的中率はどの番号でも同じです。")));
    EXPECT_EQ(list->child(2)->role(), QAccessible::ListItem);

    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Home);
    QTest::keyClick(canvas, Qt::Key_Down);
    QTest::keyClick(canvas, Qt::Key_Down);
    ASSERT_NE(list->focusChild(), nullptr);
    EXPECT_EQ(list->focusChild()->text(QAccessible::Name), names[2]);
    EXPECT_TRUE(list->child(2)->state().focused);
    EXPECT_FALSE(list->child(1)->state().focused);
    QTest::keyClick(canvas, Qt::Key_End);
    EXPECT_EQ(list->focusChild()->text(QAccessible::Name), names.back());
}

TEST(Accessibility, TheLatestPanelReadsItsDrawAndEveryPrize) {
    std::vector<DrawRecord> newest = {testing::MakeDraw(7053, 9, 1, 9, 88500, 8800)};
    newest[0].drawDate = "2026/08/20";
    newest[0].prizes[0].winners = 91;
    newest[0].prizes[4].winners = 429;
    LatestResultsWindow window(newest, nullptr);
    EXPECT_EQ(
        ChildNames(window.panel()),
        (QStringList{
            QStringLiteral("第 7053 回  抽せん日 2026/08/20(木)  当せん番号 919"),
            QStringLiteral("ストレート 91口 88,500円"), QStringLiteral("ボックス 該当なし"),
            QStringLiteral("セット(ストレート) 該当なし"),
            QStringLiteral("セット(ボックス) 該当なし"), QStringLiteral("ミニ 429口 8,800円")}));

    // A draw whose prizes were not published when the file was taken (第7054回 of the shipped
    // history, or a row with the number alone): nobody-won would be untrue, in the panel and
    // in the list alike.
    for (const std::string& row : {std::string("第7054回,2026/08/21,金,286,該当なし,0,該当なし,0,"
                                               "該当なし,0,該当なし,0,該当なし,0"),
                                   std::string("7054,2026/08/21,金,286")}) {
        const std::vector<DrawRecord> unpublished = ParseDrawCsv("h\n" + row + "\n").records;
        LatestResultsWindow later(unpublished, nullptr);
        EXPECT_EQ(
            ChildNames(later.panel()),
            (QStringList{
                QStringLiteral("第 7054 回  抽せん日 2026/08/21(金)  当せん番号 286"),
                QStringLiteral("ストレート 配当未発表"), QStringLiteral("ボックス 配当未発表"),
                QStringLiteral("セット(ストレート) 配当未発表"),
                QStringLiteral("セット(ボックス) 配当未発表"), QStringLiteral("ミニ 配当未発表")}))
            << row;
        for (int column = 3; column < 8; ++column) {
            EXPECT_EQ(later.list()->item(0, column)->text(), QStringLiteral("配当未発表")) << row;
        }
    }
}

TEST(Accessibility, TheDigitGraphReadsItsCountsForThePlacesSwitchedOn) {
    testing::MainWindowFixture f({{"Numbers3data_all.csv", RealHistoryBytes()}});
    DigitGraph* graph = f.window->graph();
    QStringList names = ChildNames(graph);
    ASSERT_EQ(names.size(), 11);
    EXPECT_EQ(names[0], QStringLiteral("出現回数(直近100回)、百の位・十の位・一の位の合計"));
    long long sum = 0;
    for (int d = 0; d < 10; ++d) {
        ASSERT_TRUE(names[d + 1].startsWith(QStringLiteral("%1: ").arg(d)))
            << names[d + 1].toStdString();
        sum += names[d + 1].mid(3).chopped(1).toLongLong();
    }
    EXPECT_EQ(sum, 300);  // three places of the last 100 draws

    f.window->placeToggles()[0]->click();
    names = ChildNames(graph);
    EXPECT_EQ(names[0], QStringLiteral("出現回数(直近100回)、十の位・一の位の合計"));
}

// Switching a place toggle says the graph's new totals as a notification; each check box
// carries its group, which the window paints.
TEST(Accessibility, TheOptionBoxesSayTheirGroupAndTheTogglesTheNewTotals) {
    testing::MainWindowFixture f({{"Numbers3data_all.csv", RealHistoryBytes()}});
    auto* dateLike = f.window->findChild<QCheckBox*>(QStringLiteral("excludeDateLike"));
    EXPECT_TRUE(dateLike->accessibleDescription().startsWith(QStringLiteral("除外する番号の型")));
    QCheckBox* hundreds = f.window->placeToggles()[0];
    EXPECT_TRUE(hundreds->accessibleDescription().startsWith(QStringLiteral("グラフに足す位。")));

    hundreds->click();
    QAccessibleInterface* notice =
        QAccessible::queryAccessibleInterface(const_cast<SpokenNotice*>(f.window->graphNotice()));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    const QString said = notice->text(QAccessible::Name);
    EXPECT_TRUE(said.startsWith(QStringLiteral("出現回数(直近100回)、十の位・一の位の合計。0: ")))
        << said.toStdString();
    EXPECT_EQ(said, DigitGraphSummary(f.window->graph()->data()));
    // The toggle's own description and tool tip stay short: the counts are not repeated there.
    EXPECT_FALSE(hundreds->accessibleDescription().contains(QStringLiteral("0: ")));
    EXPECT_EQ(hundreds->toolTip(), hundreds->accessibleDescription());
    EXPECT_LT(QFontMetrics(QToolTip::font()).horizontalAdvance(hundreds->toolTip()), 400);
}

// The model items read as radio items, the one in use checked, each at its place in the menu.
TEST(Accessibility, TheModelItemsReadAsRadioItems) {
    testing::MainWindowFixture f;
    const std::vector<QAction*>& actions = f.window->modelActions();
    auto* menu = qobject_cast<QMenu*>(actions[0]->parent());
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface* menuInterface = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(menuInterface, nullptr);
    ASSERT_EQ(menuInterface->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* item = menuInterface->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::RadioButton);
        EXPECT_EQ(menuInterface->indexOfChild(item), i);
        EXPECT_EQ(item->parent(), menuInterface);
        EXPECT_TRUE(item->state().checkable);
        EXPECT_EQ(item->state().checked, i == 0);  // 標準モデル at start
    }
    EXPECT_EQ(menuInterface->child(1)->text(QAccessible::Name), QStringLiteral("構造モデル"));
    menuInterface->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_TRUE(menuInterface->child(1)->state().checked);
    EXPECT_FALSE(menuInterface->child(0)->state().checked);
}

// Every control of the main window and of the result windows explains itself in a tool tip,
// and a screen reader hears the same words.
TEST(Accessibility, EveryControlHasATipAScreenReaderHearsToo) {
    testing::MainWindowFixture f({{"Numbers3data_all.csv", RealHistoryBytes()}});
    f.Click("predictButton");
    f.Click("latestButton");
    std::vector<QWidget*> windows = {f.window.get(), f.window->predictionWindow(),
                                     f.window->latestWindow()};
    BacktestReportWindow report(QStringLiteral("■ report"),
                                ReturnSeries{{501}, {0}, {0}, {0}, {0}, StraightModel::Standard},
                                nullptr);
    windows.push_back(&report);
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (control->focusPolicy() == Qt::NoFocus || control->window() != window ||
                qobject_cast<QMenuBar*>(control) != nullptr ||
                qobject_cast<QScrollBar*>(control) != nullptr ||
                qobject_cast<QAbstractScrollArea*>(control->parentWidget()) != nullptr ||
                qobject_cast<QAbstractSpinBox*>(control->parentWidget()) != nullptr) {
                continue;  // not a control a player reaches, or part of one
            }
            const std::string what = window->windowTitle().toStdString() + ": " +
                                     control->metaObject()->className() + " " +
                                     control->accessibleName().toStdString();
            EXPECT_FALSE(control->toolTip().isEmpty()) << what;
            EXPECT_EQ(control->toolTip(), control->accessibleDescription()) << what;
        }
    }
}

// The look-up's answer is heard once: said by its notice, while the label that shows it keeps
// its name, so no second announcement of a changed name follows.
TEST(Accessibility, TheLookUpAnswerIsHeardOnce) {
    testing::MainWindowFixture f({{"Numbers3data_all.csv", RealHistoryBytes()}});
    f.Click("predictButton");
    auto* window = qobject_cast<PredictionWindow*>(f.window->predictionWindow());
    ASSERT_NE(window, nullptr);
    window->show();
    QLabel* answer = window->lookupResult();
    const auto* notice = window->findChild<SpokenNotice*>(QStringLiteral("lookupNotice"));
    ASSERT_NE(notice, nullptr);
    QLineEdit* field = window->lookupField();
    for (const QString& number : {QStringLiteral("676"), QStringLiteral("70")}) {
        field->clear();
        QTest::keyClicks(field, number);
        QTest::keyClick(field, Qt::Key_Return);
        // A label with a name of its own raises no change of name when its text changes: the
        // notice alone says the answer.
        EXPECT_EQ(answer->accessibleName(), QStringLiteral("調べた答え"));
        EXPECT_TRUE(answer->text().startsWith(number));
        EXPECT_EQ(notice->text(), QString(answer->text()).remove(QChar(0x2060)));
    }
}

// F1 opens the help: text the keyboard walks and selects, which names what the program shows.
TEST(Accessibility, F1OpensTheHelp) {
    testing::MainWindowFixture f;
    f.window->show();
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    auto* help = qobject_cast<HelpWindow*>(f.window->helpWindow());
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // As read: the word joiners that keep words on one line are no part of the words.
    const QString text = help->text()->toPlainText().remove(QChar(0x2060));
    for (const char* term : {"予想配当", "範囲", "期待値", "ベイズ", "AAB", "除外する番号の型",
                             "構造モデル", "標準モデル", "運の幅", "抽せんの偏り診断", "グラフ",
                             "番号を調べる", "データのフォルダ"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(term))) << term;
    }
    EXPECT_TRUE(help->text()->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);  // the same window again
    EXPECT_EQ(f.window->findChildren<HelpWindow*>().size(), 1);
}

TEST(Accessibility, TheReturnChartReadsItsTitleSpanAndLegend) {
    ReturnSeries series;
    series.drawNumbers = {501, 502};
    series.model = {0.0, 61.26};
    series.recentDigits = {0.0, 36.2};
    series.mini = {50.0, 56.6};
    series.box = {0.0, 59.8};
    series.straightModel = StraightModel::Structural;
    ReturnChart chart(series, nullptr);
    chart.resize(700, 400);
    EXPECT_EQ(ChildNames(&chart),
              (QStringList{QStringLiteral("払戻率の推移 (各回までの累計)"),
                           QStringLiteral("第501回〜第502回"), QStringLiteral("構造モデル  61.3 %"),
                           QStringLiteral("直近の出目のみ  36.2 %"),
                           QStringLiteral("ミニ (期待配当モデル)  56.6 %"),
                           QStringLiteral("ボックス (期待値の高い組)  59.8 %"),
                           QStringLiteral("一様買い (理論値)  45.0 %")}));
}

TEST(Accessibility, TheClockIsNamedByTheTimeItShows) {
    testing::MainWindowFixture f;
    QAccessibleInterface* clock = QAccessible::queryAccessibleInterface(f.window->clockLabel());
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->text(QAccessible::Name), QStringLiteral("2024/05/01(水) 09:05:07"));
    f.window->clockLabel()->setText(QStringLiteral("2024/05/01(水) 09:05:08"));
    EXPECT_EQ(clock->text(QAccessible::Name), QStringLiteral("2024/05/01(水) 09:05:08"));
    // A label announces each new text unless it has a name of its own; the clock has one, and
    // its interface reads the time as the name instead.
    EXPECT_FALSE(f.window->clockLabel()->accessibleName().isEmpty());
}

}  // namespace
}  // namespace tessimo
