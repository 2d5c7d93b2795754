// SPDX-License-Identifier: MIT
// The windows from the keyboard alone: Enter presses the focused button, Tab reaches every
// control in reading order, the report scrolls from its buttons, and each window opens with
// the focus on a control.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cmath>

#include "app/KeyboardMenus.h"
#include "app/MainWindow.h"
#include "predict/Prediction.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDialogs.h"
#include "support/TestHistories.h"
#include "views/BacktestReportWindow.h"
#include "views/LatestResultsWindow.h"
#include "views/PredictionWindow.h"
#include "views/Theme.h"

namespace tessimo {
namespace {

// Shows the window, makes it the active one and returns whether it became so.
bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Where the focus goes on each Tab, starting from where it is.
std::vector<QWidget*> TabStops(QWidget& window, int count) {
    std::vector<QWidget*> stops;
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget());
    }
    (void)window;
    return stops;
}

std::string LongReport() {
    std::string report;
    for (int i = 0; i < 400; ++i) {
        report += "line " + std::to_string(i) + "\r\n";
    }
    return report;
}

ReturnSeries TwoDraws() {
    ReturnSeries series;
    series.drawNumbers = {501, 502};
    series.model = series.recentDigits = series.mini = series.box = {0.0, 0.0};
    return series;
}

TEST(Keyboard, TheReportReadsAndItsButtonsPressFromTheKeyboard) {
    BacktestReportWindow window(QString::fromStdString(LongReport()), TwoDraws(), nullptr);
    ASSERT_TRUE(ShowActive(window));
    // The report opens focused, with a caret a screen reader follows line by line.
    QTextEdit* report = window.reportField();
    EXPECT_EQ(QApplication::focusWidget(), report);
    EXPECT_EQ(report->textCursor().position(), 0);
    QTest::keyClick(report, Qt::Key_Down);
    EXPECT_EQ(report->textCursor().blockNumber(), 1);
    // Then left to right: グラフ..., 保存..., 閉じる, and back to the report.
    EXPECT_EQ(TabStops(window, 4), (std::vector<QWidget*>{window.chartButton(), window.saveButton(),
                                                          window.closeButton(), report}));
    // Ctrl+A and Ctrl+C copy the whole report, from the report or from a button.
    for (QWidget* from : std::initializer_list<QWidget*>{report, window.saveButton()}) {
        QGuiApplication::clipboard()->clear();
        from->setFocus();
        QTest::keyClick(from, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(from, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(
            QGuiApplication::clipboard()->text().startsWith(QStringLiteral("line 0\nline 1")))
            << from->metaObject()->className();
        report->moveCursor(QTextCursor::Start);
    }
    window.closeButton()->setFocus();

    QScrollBar* bar = window.reportField()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Each key moves the view by what it stands for; the focus stays on the button.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const int before = bar->value();
        QTest::keyClick(window.closeButton(), key, modifiers);
        EXPECT_EQ(QApplication::focusWidget(), window.closeButton());
        return bar->value() - before;
    };
    EXPECT_GE(press(Qt::Key_PageDown), bar->pageStep() - 1);
    EXPECT_EQ(press(Qt::Key_Down), bar->singleStep());
    EXPECT_EQ(press(Qt::Key_Up), -bar->singleStep());
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_LE(press(Qt::Key_PageUp), -(bar->pageStep() - 1));
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);

    QSignalSpy saves(&window, &BacktestReportWindow::saveRequested);
    window.saveButton()->setFocus();
    QTest::keyClick(window.saveButton(), Qt::Key_Return);
    EXPECT_EQ(saves.count(), 1);
    EXPECT_TRUE(window.isVisible());
    // Enter in the report presses 閉じる, the default.
    report->setFocus();
    QTest::keyClick(report, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
}

TEST(Keyboard, EnterOnTheOfficialSiteButtonOpensThePageAndKeepsTheWindow) {
    std::vector<DrawRecord> newest;
    for (int i = 0; i < 10; ++i) {
        newest.push_back(testing::MakeDraw(7054 - i, 1, 2, 3, 90000, 9000));
    }
    LatestResultsWindow window(newest, nullptr);
    ASSERT_TRUE(ShowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), window.closeButton());
    QSignalSpy opened(&window, &LatestResultsWindow::officialSiteRequested);
    window.officialSiteButton()->setFocus();
    QTest::keyClick(window.officialSiteButton(), Qt::Key_Enter);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(window.isVisible());
}

TEST(Keyboard, ThePredictionOpensOnTheRankingsFirstRowAndEnterCloses) {
    const Prediction prediction = ComputePrediction(testing::RealHistory(), {});
    PredictionWindow window(ViewOfPrediction(7055, prediction), nullptr);
    ASSERT_TRUE(ShowActive(window));
    QWidget* ranking = QApplication::focusWidget();
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->accessibleName(), QStringLiteral("予想結果"));
    QCoreApplication::processEvents();  // the queued announcement of the row
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(ranking);
    ASSERT_NE(list->focusChild(), nullptr);
    EXPECT_TRUE(list->focusChild()->text(QAccessible::Name).startsWith(QStringLiteral("1位 ")));
    EXPECT_EQ(TabStops(window, 3),
              (std::vector<QWidget*>{window.closeButton(), window.betChoice(), ranking}));
    QTest::keyClick(ranking, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
}

TEST(Keyboard, ThePlaceTogglesFollowTheOptionBoxesInTheTabOrder) {
    testing::MainWindowFixture f;
    ASSERT_TRUE(ShowActive(*f.window));
    auto* weighting = f.window->findChild<QCheckBox*>(QStringLiteral("useRecentWeighting"));
    weighting->setFocus();
    const std::array<QCheckBox*, 3>& toggles = f.window->placeToggles();
    EXPECT_EQ(TabStops(*f.window, 3), (std::vector<QWidget*>{toggles[0], toggles[1], toggles[2]}));
    QTest::keyClick(toggles[2], Qt::Key_Space);
    EXPECT_FALSE(toggles[2]->isChecked());
}

// F10 opens the first menu, the arrows go on to the others; ヘルプ has its mnemonic.
TEST(Keyboard, F10ReachesTheMenuBar) {
    testing::MainWindowFixture f;
    ASSERT_TRUE(ShowActive(*f.window));
    auto* bar = f.window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (const QAction* menu : bar->actions()) {
        titles.append(menu->text());
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("オプション(&O)"),
                                   QStringLiteral("ヘルプ(&H)")}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), bar->actions().front());
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), bar->actions()[1]);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Shift+F10 opens the context menu wherever the Menu key does: the prediction and the report.
TEST(Keyboard, ShiftF10OpensTheContextMenu) {
    ContextMenuKey key;
    qApp->installEventFilter(&key);
    const Prediction prediction = ComputePrediction(testing::RealHistory(), {});
    PredictionWindow prediction_window(ViewOfPrediction(7055, prediction), nullptr);
    BacktestReportWindow report(QString::fromStdString(LongReport()), TwoDraws(), nullptr);
    for (QWidget* window : std::initializer_list<QWidget*>{&prediction_window, &report}) {
        ASSERT_TRUE(ShowActive(*window));
        QStringList entries;  // read while the menu is open: it goes when it closes
        QTimer::singleShot(0, [&entries] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* action : menu->actions()) {
                    entries.append(action->text());
                }
                menu->close();
            }
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(entries.contains(QStringLiteral("コピー(&C)")) ||
                    entries.contains(QStringLiteral("保存(&S)...")))
            << entries.join(QLatin1Char('|')).toStdString();
        window->hide();
    }
    qApp->removeEventFilter(&key);
}

// WCAG's contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The focused control carries a frame in the cue colour, which stands out 3:1 or more from the
// yellow around a check box and from the face of a button.
TEST(Keyboard, TheFocusFrameShowsOnTheYellow) {
    testing::MainWindowFixture f;
    ASSERT_TRUE(ShowActive(*f.window));
    EXPECT_GE(Contrast(theme::FocusCue(), theme::Background()), 3.0);
    auto* weighting = f.window->findChild<QCheckBox*>(QStringLiteral("useRecentWeighting"));
    auto* predict = f.window->findChild<QPushButton*>(QStringLiteral("predictButton"));
    for (QWidget* control : std::initializer_list<QWidget*>{weighting, predict}) {
        control->setFocus();
        const QImage image = control->grab().toImage();
        int cue = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                cue += QColor(image.pixel(x, y)) == theme::FocusCue() ? 1 : 0;
            }
        }
        EXPECT_GT(cue, 2 * (image.width() + image.height())) << control->objectName().toStdString();
    }
    // The button's face, just inside the frame.
    const QImage button = predict->grab().toImage();
    EXPECT_GE(Contrast(theme::FocusCue(), button.pixelColor(6, button.height() / 2)), 3.0);
}

// F1 opens the help from every window the player may be in, not only the main window.
TEST(Keyboard, F1OpensTheHelpFromEveryWindow) {
    testing::MainWindowFixture f(
        {{"Numbers3data_all.csv", testing::ReadFile(testing::RealHistoryPath())}});
    f.window->show();
    f.Click("predictButton");
    f.Click("latestButton");
    for (QWidget* window : {f.window->predictionWindow(), f.window->latestWindow()}) {
        ASSERT_NE(window, nullptr);
        if (f.window->helpWindow() != nullptr) {
            f.window->helpWindow()->close();
        }
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F1);
        ASSERT_NE(f.window->helpWindow(), nullptr) << window->windowTitle().toStdString();
        EXPECT_TRUE(f.window->helpWindow()->isVisible()) << window->windowTitle().toStdString();
    }
}

// Escape closes the window in front and never ends the program from a window the player cannot
// see: with a result window open, Escape in the main window brings that window forward; when a
// result window (or the report) closes, the keyboard goes to the window now in front.
TEST(Keyboard, EscapeNeverEndsTheProgramUnseen) {
    testing::MainWindowFixture f(
        {{"Numbers3data_all.csv", testing::ReadFile(testing::RealHistoryPath())}});
    MainWindow* main = f.window.get();
    main->show();
    const auto escapeIn = [](QWidget* window) {
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Escape);
    };
    const auto waitActive = [](QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    };

    f.Click("latestButton");
    f.Click("predictButton");
    QPointer<QWidget> latest = main->latestWindow();
    QPointer<QWidget> prediction = main->predictionWindow();
    ASSERT_TRUE(latest && prediction);
    escapeIn(main);  // the main window behind: the front result window comes forward
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(waitActive(prediction));
    escapeIn(prediction);  // closes it, and the keyboard goes to the other result window
    EXPECT_TRUE(QTest::qWaitFor([&] { return prediction == nullptr || !prediction->isVisible(); }));
    EXPECT_TRUE(waitActive(latest));
    EXPECT_TRUE(main->isVisible());

    // The report closed with Escape while 最新当せん番号 stands beside: the keyboard goes there.
    EXPECT_TRUE(
        testing::WithModalWindow([&] { f.Click("backtestButton"); },
                                 [](QWidget* report) { QTest::keyClick(report, Qt::Key_Escape); }));
    EXPECT_TRUE(waitActive(latest));
    escapeIn(latest);
    EXPECT_TRUE(QTest::qWaitFor([&] { return latest == nullptr || !latest->isVisible(); }));
    EXPECT_TRUE(waitActive(main));
    EXPECT_TRUE(main->isVisible());

    // Nothing over it any more: Escape in the main window ends the program, as before.
    escapeIn(main);
    EXPECT_FALSE(main->isVisible());
}

}  // namespace
}  // namespace tessimo
