// SPDX-License-Identifier: MIT
#include "views/BacktestReportWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QThreadPool>
#include <QTimer>

#include "app/MainWindow.h"
#include "backtest/BacktestReport.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDialogs.h"
#include "support/TestHistories.h"
#include "views/ReturnChart.h"

namespace tessimo {
namespace {

// A main window over the first `draws` draws of the shipped history.
testing::MainWindowFixture WithRealDraws(int draws) {
    return testing::MainWindowFixture(
        {{"Numbers3data_all.csv", testing::HistoryPrefix(testing::RealHistoryPath(), draws)}});
}

TEST(ReportFont, FullWidthIsTwoHalfWidths) {
    const QFont font = BacktestReportWindow::ReportFont();
    const QFontMetricsF metrics(font);
    const double half = metrics.horizontalAdvance(QLatin1Char('0'));
    for (const char* text : {"a", " ", "%", ",", "-", "9"}) {
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QString::fromUtf8(text)), half) << text;
    }
    // Every full-width character the report's columns hold.
    for (const char* text : {"あ", "期", "■", "〜", "円", "回", "位", "ゾ", "、"}) {
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QString::fromUtf8(text)), 2 * half)
            << text << " in " << QFontInfo(font).family().toStdString();
    }
    // Noto Sans Mono CJK draws χ narrow; it ends its line (the bias table's last heading), so
    // it can only end short of its column, never push another.
    EXPECT_LE(metrics.horizontalAdvance(QString::fromUtf8("χ")), 2 * half);
}

// A report line too long for the field goes on under its own first word.
TEST(ReportWindow, AWrappedLineKeepsItsIndent) {
    const QString longLine = QStringLiteral("   ") + QString(200, QChar(u'あ'));
    BacktestReportWindow window(QStringLiteral("■ 見出し\r\n") + longLine + QStringLiteral("\r\n"),
                                ReturnSeries{}, nullptr);
    window.show();
    QTextEdit* field = window.reportField();
    EXPECT_EQ(field->toPlainText(), QStringLiteral("■ 見出し\n") + longLine + QStringLiteral("\n"));
    const QTextBlock block = field->document()->findBlockByNumber(1);
    QTextLayout* layout = block.layout();
    ASSERT_GE(layout->lineCount(), 2);
    const double indent = QFontMetricsF(field->font()).horizontalAdvance(QStringLiteral("   "));
    // The first line from the margin, its spaces and all; the next under its first word.
    EXPECT_NEAR(layout->lineAt(1).x() - layout->lineAt(0).x(), indent, 1.0);
}

TEST(BacktestCommand, ShowsTheCoreReportReadOnly) {
    auto f = WithRealDraws(600);
    f.window->findChild<QCheckBox*>(QStringLiteral("useRecentWeighting"))->setChecked(true);
    const bool seen = testing::WithModalWindow(
        [&] { f.Click("backtestButton"); },
        [&](QWidget* window) {
            auto* dialog = qobject_cast<BacktestReportWindow*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // restored before the window opens
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("バックテスト / データ診断"));
            const BacktestRuns runs = RunBacktests(f.window->history(), {true, {true, true, true}});
            QString expected = QString::fromStdString(
                BuildBacktestReport(f.window->history(), {true, {true, true, true}}, runs));
            expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            EXPECT_EQ(dialog->reportField()->toPlainText(), expected);
            EXPECT_TRUE(expected.startsWith(
                QStringLiteral("■ バックテスト(ストレート)  第501回〜第600回 (100回分)")));
            EXPECT_TRUE(dialog->reportField()->isReadOnly());
            EXPECT_TRUE(dialog->closeButton()->isDefault());
            EXPECT_EQ(dialog->focusWidget(), dialog->reportField());
            dialog->closeButton()->click();
        });
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(f.messages.shown.empty());
}

// The replays run beside the window: the button returns at once with the window still
// answering, a second press meanwhile starts nothing, and one report follows.
TEST(BacktestCommand, TheWindowAnswersWhileTheReplaysRun) {
    auto f = WithRealDraws(7054);
    auto* button = f.window->findChild<QPushButton*>(QStringLiteral("backtestButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(f.window->WorkRunning());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // no window blocks the user
    button->click();
    int reports = 0;
    testing::WithModalWindow([&] { f.WaitForWork(); },
                             [&](QWidget* window) {
                                 EXPECT_NE(qobject_cast<BacktestReportWindow*>(window), nullptr);
                                 ++reports;
                             });
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(f.window->WorkRunning());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Closing the program while the replays of a very large history run ends them at once: nothing
// is left running without a window. (Replayed whole, these draws take about ten seconds.)
TEST(BacktestCommand, ClosingTheWindowEndsTheReplays) {
    std::string csv = "h\n";
    const DrawHistory many = testing::SyntheticHistory(300'000);
    for (const DrawRecord& draw : many) {
        csv += std::to_string(draw.drawNumber) + ",2024/5/1,x," +
               std::to_string(draw.winningNumber()) + ",\"90,000円\",5\n";
    }
    testing::MainWindowFixture f({{"Numbers3data_all.csv", csv}});
    ASSERT_EQ(f.window->history().size(), 300'000u);
    f.window->findChild<QPushButton*>(QStringLiteral("backtestButton"))->click();
    ASSERT_TRUE(f.window->WorkRunning());
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() > 0; }));
    f.window.reset();
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(2'000));  // a block, not them all
}

// 保存... writes the report as the core built it (UTF-8, CR LF) where the user says; a failed
// save says which file and why.
TEST(BacktestCommand, SavesTheReportAndShowsTheChart) {
    auto f = WithRealDraws(620);
    testing::TempFolder out, home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.path().string()));
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", realHome); });
    std::filesystem::path suggested;
    std::filesystem::path answer = out.path() / "report.txt";
    f.messages.chooseFileToSave = [&](QWidget*, const std::filesystem::path& offered) {
        suggested = offered;
        return answer;
    };
    bool chartSeen = false;
    const bool seen = testing::WithModalWindow(
        [&] { f.Click("backtestButton"); },
        [&](QWidget* window) {
            auto* dialog = qobject_cast<BacktestReportWindow*>(window);
            ASSERT_NE(dialog, nullptr);
            dialog->saveButton()->click();
            // Said in the window, and to a screen reader, beside the buttons.
            EXPECT_EQ(dialog->confirmation()->text(), QStringLiteral("保存しました: report.txt"));
            EXPECT_TRUE(dialog->confirmation()->isVisible());
            dialog->confirmation()->clear();
            answer = out.path();                    // a folder: cannot be saved
            QApplication::setActiveWindow(dialog);  // shortcuts go to the active window
            QTest::keySequence(dialog, QKeySequence::Save);
            answer = f.temp.path() / "Numbers3data_all.csv";  // the program's own data
            dialog->saveButton()->click();
            EXPECT_EQ(dialog->confirmation()->text(), QString());  // neither was saved
            ASSERT_NE(dialog->chartButton(), nullptr);
            chartSeen = testing::WithModalWindow(
                [&] { dialog->chartButton()->click(); },
                [&](QWidget* chart) { EXPECT_NE(chart->findChild<ReturnChart*>(), nullptr); });
        });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(chartSeen);
    EXPECT_EQ(suggested.filename(), "backtest-501-620.txt");
    // A home without a documents folder: offered in the home folder, not the working folder.
    EXPECT_EQ(suggested.parent_path(), home.path());
    const BacktestRuns runs = RunBacktests(f.window->history(), {false, {true, true, true}});
    EXPECT_EQ(testing::ReadFile(out.path() / "report.txt"),
              BuildBacktestReport(f.window->history(), {false, {true, true, true}}, runs));
    ASSERT_GE(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].title, QStringLiteral("エラー"));
    EXPECT_TRUE(
        f.messages.shown[0].text.startsWith(QStringLiteral("レポートを保存できませんでした。\n")));
    EXPECT_TRUE(f.messages.shown[0].text.endsWith(
        QStringLiteral("同じ名前のフォルダーがあるため置き換えられません。")));
    ASSERT_EQ(f.messages.shown.size(), 2u);
    EXPECT_TRUE(f.messages.shown[1].text.endsWith(
        QStringLiteral("Tessimo が使うデータファイルです。別のファイル名を選んでください。")));
    EXPECT_TRUE(testing::ReadFile(f.temp.path() / "Numbers3data_all.csv") ==
                testing::HistoryPrefix(testing::RealHistoryPath(), 620));
}

}  // namespace
}  // namespace tessimo
