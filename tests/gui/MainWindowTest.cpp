// SPDX-License-Identifier: MIT
#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>

#include "app/DrawNumberField.h"
#include "app/TessimoApp.h"
#include "backtest/BacktestReport.h"
#include "predict/Prediction.h"
#include "support/MainWindowFixture.h"
#include "support/TempFolder.h"
#include "support/TestHistories.h"
#include "views/DigitGraph.h"

namespace tessimo {
namespace {

using testing::FolderOf;
using testing::MainWindowFixture;

// Builds a history file with one row per draw number. Every `straightPayoutEvery`-th row, starting
// with the first, has a straight payout: 1 pays all of them, 2 the first, third and so on, and 0
// none. The winning number is the draw number modulo 1000, so draw 6543 gets 543.
std::string Rows(std::initializer_list<int> numbers, int straightPayoutEvery = 1) {
    std::string csv = "回別,抽せん日,曜日,当せん番号,金額,口数\n";
    int i = 0;
    for (const int number : numbers) {
        // The test for a positive value comes first so that 0 doesn't reach the modulo, where it
        // would divide by zero.
        const bool paid = straightPayoutEvery > 0 && i++ % straightPayoutEvery == 0;
        csv += std::to_string(number) + ",2024/5/1,x," + std::to_string(number % 1000) + "," +
               (paid ? "\"90,000円\",3" : "該当なし,0") + "\n";
    }
    return csv;
}

TEST(PlaceToggles, FollowTheGraph) {
    const auto rects = MainWindow::PlaceToggleRects(QRect(40, 120, 600, 200));
    // The toggles are 84 apart, a width of 78 and a gap of 6: 184, 268, 352.
    const int lefts[] = {184, 268, 352};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rects[i].left(), lefts[i]);
        EXPECT_EQ(rects[i].width(), 78);
        EXPECT_EQ(rects[i].top(), 96);
        // The row starts 24 above the graph's top edge, 120 − 24 = 96, and is 18 high, so 6 pixels
        // stay free between the toggles and the graph.
        EXPECT_EQ(rects[i].top() + rects[i].height(), 114);
    }
}

TEST(StatusText, CountsAndNoData) {
    DrawHistory history;
    EXPECT_EQ(MainWindow::StatusText(history),
              QStringLiteral("データ未読込\n「データ取り込み」で取得してください"));
    // Draw 12 is left out and two draws have a payout of 0. The three figures therefore differ:
    // the range runs from 10 to 15, five draws are held, and three of them (10, 13 and 14) have a
    // payout.
    MergeDraws(history, {testing::MakeDraw(10, 1, 2, 3, 100), testing::MakeDraw(11, 1, 2, 3, 0),
                         testing::MakeDraw(13, 1, 2, 3, 100), testing::MakeDraw(14, 1, 2, 3, 100),
                         testing::MakeDraw(15, 1, 2, 3, 0)});
    EXPECT_EQ(MainWindow::StatusText(history),
              QStringLiteral("第10回〜第15回\n全 5回分\n配当データ 3回分"));
}

TEST(MainWindow, StartsWithTheShippedHistory) {
    // Opened in binary so that the bytes reach the fixture's copy unchanged, line ends included.
    std::ifstream in(testing::RealHistoryPath(), std::ios::binary);
    const std::string real{std::istreambuf_iterator<char>(in), {}};
    MainWindowFixture f({{"Numbers3data_all.csv", real}});
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("テシモ"));
    EXPECT_EQ(f.window->history().size(), 7054u);
    EXPECT_EQ(f.window->statusLabel()->text(),
              QStringLiteral("第1回〜第7054回\n全 7,054回分\n配当データ 7,044回分"));
    // The field offers the draw after the newest one, 7054 + 1, and the arrows' position has to
    // agree with the text or the first step would jump.
    EXPECT_EQ(f.window->drawNumberField()->fieldText(), QStringLiteral("7055"));
    EXPECT_EQ(f.window->drawNumberField()->position(), 7055);
    EXPECT_TRUE(f.window->graph()->data().hasData);
    // The clock shows the time the fixture supplies rather than the computer's, which is why a
    // fixed text can be expected.
    EXPECT_EQ(f.window->clockLabel()->text(), QStringLiteral("2024/05/01(水) 09:05:07"));
    EXPECT_TRUE(f.messages.shown.empty());
}

// The draws the calendar has made since the newest one are said in the status, at start and
// when the player comes back to the window, in Japan time whatever the computer's zone: the
// shipped history ends on Friday 2026/08/21.
TEST(MainWindow, SaysWhenNewResultsAreLikelyWaiting) {
    MainWindowFixture f({{"Numbers3data_all.csv", testing::ReadFile(testing::RealHistoryPath())}});
    const QTimeZone japan(9 * 3600);
    // The same instant told in a zone five hours behind UTC: 18:00 in Japan is 04:00 there. The
    // newest draw is Friday's, so Monday's result is waiting, while Tuesday's isn't counted yet at
    // 18:00.
    f.now = QDateTime(QDate(2026, 8, 25), QTime(18, 0), japan).toTimeZone(QTimeZone(-5 * 3600));
    f.Open();
    const QString counts = QStringLiteral("第1回〜第7054回\n全 7,054回分\n配当データ 7,044回分");
    EXPECT_EQ(f.window->statusLabel()->text(),
              counts + QStringLiteral("\n未取込の結果 約1回分\n「データ取り込み」で取得"));

    // An hour later Tuesday's result counts too, which makes two. There is no Open() here:
    // activating the window has to refresh the status by itself.
    f.now = QDateTime(QDate(2026, 8, 25), QTime(19, 0), japan);
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    EXPECT_EQ(f.window->statusLabel()->text(),
              counts + QStringLiteral("\n未取込の結果 約2回分\n「データ取り込み」で取得"));

    // On the evening of the newest draw itself nothing has been drawn since, so the extra lines
    // are gone and just the counts remain.
    f.now = QDateTime(QDate(2026, 8, 21), QTime(20, 0), japan);
    f.Open();
    EXPECT_EQ(f.window->statusLabel()->text(), counts);
}

TEST(MainWindow, StartupReadsBothFilesSecondWinning) {
    // Draw 3 is in both files, with a payout in the first and none in the second. The merged
    // history has draws 1, 2, 3 and 6543, so four draws, of which 1 and 2 still have a payout.
    MainWindowFixture f(
        {{"Numbers3data_all.csv", Rows({1, 2, 3})}, {"numbers3jnb.csv", Rows({3, 6543}, 0)}});
    const DrawHistory& history = f.window->history();
    ASSERT_EQ(history.size(), 4u);
    // The history is in order of draw number, so index 2 is draw 3.
    EXPECT_EQ(history[2].prize(PrizeKind::Straight).payout, 0.0);  // draw 3 from the second file
    // The next number follows the highest draw, 6543 + 1, and not the count of draws, which would
    // give 5.
    EXPECT_EQ(f.window->drawNumberField()->fieldText(), QStringLiteral("6544"));
    EXPECT_EQ(f.window->drawNumberField()->position(), 6544);
    EXPECT_EQ(f.window->statusLabel()->text(),
              QStringLiteral("第1回〜第6543回\n全 4回分\n配当データ 2回分"));
}

TEST(MainWindow, StartupFailuresAreSilent) {
    // The first file is no history at all and the second has one good row and one bad. The good
    // row is kept, so neither an unreadable file nor a bad row stops the rest from loading.
    MainWindowFixture f(
        {{"Numbers3data_all.csv", "not a csv\n"}, {"numbers3jnb.csv", Rows({5}) + "bad row\n"}});
    EXPECT_EQ(f.window->history().size(), 1u);
    EXPECT_TRUE(f.messages.shown.empty());

    // With no files at all the window still opens, shows the request to import, and offers draw 1.
    MainWindowFixture none;
    EXPECT_TRUE(none.window->history().empty());
    EXPECT_FALSE(none.window->graph()->data().hasData);
    EXPECT_EQ(none.window->statusLabel()->text(),
              QStringLiteral("データ未読込\n「データ取り込み」で取得してください"));
    EXPECT_EQ(none.window->drawNumberField()->fieldText(), QStringLiteral("1"));
}

TEST(MainWindow, EmptyReloadKeepsTheFieldText) {
    MainWindowFixture f({{"Numbers3data_all.csv", Rows({1, 2})}});
    // Differs from the 3 that the loaded history would suggest and from the 1 of an empty start,
    // so either of them overwriting the field would show.
    f.window->drawNumberField()->setFieldText(QStringLiteral("4321"));
    std::filesystem::remove(f.temp.path() / "Numbers3data_all.csv");
    // A load that finds nothing returns false and also drops the draws held before; the graph
    // check below depends on that.
    EXPECT_FALSE(f.window->LoadStartupData());
    f.window->UpdateDataStatus();
    EXPECT_EQ(f.window->drawNumberField()->fieldText(), QStringLiteral("4321"));
    EXPECT_FALSE(f.window->graph()->data().hasData);
}

TEST(DrawNumberField, KeepsDigitsOnlyAndStepsFromOne) {
    DrawNumberField field;
    field.setFieldText(QString());
    // Text is inserted through the inner line edit so that it passes the same filter as typed or
    // pasted input. A stray letter is dropped and the digits around it stay.
    field.findChild<QLineEdit*>()->insert(QStringLiteral("12a3"));
    EXPECT_EQ(field.fieldText(), QStringLiteral("123"));
    field.findChild<QLineEdit*>()->selectAll();
    // The selection is replaced by what is left after filtering. Nothing is left of "abc", so the
    // field ends up empty instead of keeping its old number.
    field.findChild<QLineEdit*>()->insert(QStringLiteral("abc"));
    EXPECT_EQ(field.fieldText(), QString());
    field.findChild<QLineEdit*>()->insert(QStringLiteral("1234567"));
    EXPECT_EQ(field.fieldText(), QStringLiteral("12345"));  // five characters at most

    // Steps are held between 1 and 99999: 5 − 10 would be −5 and becomes 1, and a step up from
    // 99999 stays there.
    const struct {
        QString start;
        int steps;
        QString result;
    } cases[] = {
        {QStringLiteral("1"), -1, QStringLiteral("1")},
        {QStringLiteral("5"), -10, QStringLiteral("1")},
        {QStringLiteral("6543"), 1, QStringLiteral("6544")},
        {QStringLiteral("99999"), 1, QStringLiteral("99999")},
    };
    for (const auto& c : cases) {
        field.setFieldText(c.start);
        field.stepBy(c.steps);
        EXPECT_EQ(field.fieldText(), c.result) << c.start.toStdString();
    }
    field.setFieldText(QString());
    // The position is set apart from the text, so the field can be empty and still know where the
    // arrows stand.
    field.setPosition(41);
    field.stepBy(1);
    EXPECT_EQ(field.fieldText(),
              QStringLiteral("42"));  // an empty field steps from the arrows' position
}

TEST(MainWindow, PlaceTogglesFilterTheGraphOnly) {
    MainWindowFixture f({{"Numbers3data_all.csv", Rows({1, 2, 3})}});
    // The toggles start checked, so one click on each clears all three.
    for (QCheckBox* toggle : f.window->placeToggles()) {
        toggle->click();
    }
    // Held as a reference to the graph's own data, so the last check sees the later click without
    // fetching it again.
    const DigitGraphData& data = f.window->graph()->data();
    EXPECT_EQ(data.placeSelected, (std::array<bool, 3>{false, false, false}));
    EXPECT_TRUE(data.hasData);
    // The draws are 001, 002 and 003, so the digit 3 came up once in the units place. The count
    // stays although that place is switched off: toggles change what is selected, not the data.
    EXPECT_EQ(data.placeCounts[2][3], 1);
    f.window->placeToggles()[1]->click();
    EXPECT_EQ(data.placeSelected, (std::array<bool, 3>{false, true, false}));
}

// Escape closes the main window; Enter in 予想回号 predicts, and on a check box does nothing:
// neither ends the program by surprise.
TEST(MainWindow, EscapeClosesEnterInTheFieldPredicts) {
    MainWindowFixture escape;
    escape.window->show();
    escape.window->drawNumberField()->setFocus();
    // The key goes to the number field, which has the focus, so the field must let Escape through
    // to the window.
    QTest::keyClick(escape.window->drawNumberField(), Qt::Key_Escape);
    EXPECT_FALSE(escape.window->isVisible());

    // 予想 needs enough draws to open its window; with too short a history it would show an error
    // instead and the check below would fail.
    MainWindowFixture f(
        {{"Numbers3data_all.csv", testing::HistoryPrefix(testing::RealHistoryPath(), 120)}});
    f.window->show();
    f.window->drawNumberField()->setFocus();
    QTest::keyClick(f.window->drawNumberField(), Qt::Key_Return);
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_NE(f.window->predictionWindow(), nullptr);
    for (QCheckBox* box : f.window->placeToggles()) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Enter);
        EXPECT_TRUE(f.window->isVisible());
        // Still checked means that Enter didn't toggle the box either, besides leaving the window
        // open.
        EXPECT_TRUE(box->isChecked());
    }
}

TEST(SingleInstance, SecondLockRefusedUntilTheFirstEnds) {
    testing::TempFolder temp;
    const QString folder = QString::fromStdU16String(temp.path().u16string());
    SingleInstance first = AcquireSingleInstance(folder);
    ASSERT_NE(first.lock, nullptr);
    // The second attempt runs while `first` is alive and holds the lock. It reports the other copy
    // and gets no lock of its own.
    const SingleInstance second = AcquireSingleInstance(folder);
    EXPECT_TRUE(second.otherCopyRunning);
    EXPECT_EQ(second.lock, nullptr);
    // The lock lasts as long as its object, so whoever acquires it has to keep it for the whole
    // run. Destroying it lets the next attempt succeed.
    first.lock.reset();
    EXPECT_NE(AcquireSingleInstance(folder).lock, nullptr);
}

// A folder where no lock can be made must not keep the program from starting: one that is not
// there, and a path through a file, where nobody, root included, can make one.
TEST(SingleInstance, AFolderWithoutALockIsNoOtherCopy) {
    testing::TempFolder temp;
    const std::filesystem::path file = temp.Write("a-file", "x");
    for (const std::filesystem::path& folder : {temp.path() / "gone", file / "sub"}) {
        const SingleInstance instance =
            AcquireSingleInstance(QString::fromStdU16String(folder.u16string()));
        EXPECT_EQ(instance.lock, nullptr) << folder;
        // A null lock alone doesn't mean that another copy runs. The flag tells the two cases
        // apart, so a caller that decides to quit has to look at it and not at the lock.
        EXPECT_FALSE(instance.otherCopyRunning) << folder;
    }
}

TEST(SingleInstance, ALockOfADeadProcessIsTakenOver) {
    testing::TempFolder temp;
    const QString folder = QString::fromStdU16String(temp.path().u16string());
    // The lock file as a crashed copy would leave it: a process number nobody has.
    temp.Write("Tessimo-SingleInstance",
               "2147483000\nTessimo\n" + QSysInfo::machineHostName().toStdString() + "\n");
    // The lock file names a process, a program and a computer. The computer has to be this one,
    // since a process number can't be checked for another machine. As no such process runs here,
    // the lock counts as left over and is taken.
    EXPECT_NE(AcquireSingleInstance(folder).lock, nullptr);
}

// 予想 and バックテスト each refuse a history one draw too short, with the core's text, and
// open nothing.
TEST(CommandGuards, TooFewDrawsOpenNothing) {
    // Each history is exactly one draw below the command's minimum, taken from the constants, so
    // the cases follow if a minimum changes.
    const struct {
        const char* button;
        int draws;
        std::string text;
    } cases[] = {
        {"predictButton", kMinimumPredictionDraws - 1,
         FormatTooFewDrawsForPrediction(kMinimumPredictionDraws - 1)},
        {"backtestButton", kMinimumBacktestDraws - 1,
         FormatTooFewDrawsForBacktest(kMinimumBacktestDraws - 1)},
    };
    for (const auto& c : cases) {
        testing::MainWindowFixture f(
            {{"Numbers3data_all.csv",
              testing::HistoryPrefix(testing::RealHistoryPath(), c.draws)}});
        f.Click(c.button);
        ASSERT_EQ(f.messages.shown.size(), 1u) << c.button;
        EXPECT_EQ(f.messages.shown[0].title, QStringLiteral("エラー")) << c.button;
        EXPECT_EQ(f.messages.shown[0].icon, MessageIcon::Error) << c.button;
        EXPECT_EQ(f.LastText(), QString::fromStdString(c.text)) << c.button;
        EXPECT_EQ(f.window->predictionWindow(), nullptr) << c.button;
        // The prediction window has its own accessor; this check catches a modal dialog opened by
        // either command.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.button;
    }
}

// 予想回号 typed with a Japanese input method arrives in full-width digits; they count.
TEST(DrawNumberField, FullWidthDigitsBecomeDigits) {
    DrawNumberField field;
    // Cleared first so that the result consists of the inserted characters alone.
    field.setFieldText(QString());
    field.findChild<QLineEdit*>()->insert(QStringLiteral("１２３"));
    EXPECT_EQ(field.fieldText(), QStringLiteral("123"));
    // The insertion goes on after the 123 already there. The full-width letter is dropped just as
    // a plain one is, and the digit before it stays.
    field.findChild<QLineEdit*>()->insert(QStringLiteral("４ａ"));
    EXPECT_EQ(field.fieldText(), QStringLiteral("1234"));
}

// The option boxes and the place toggles react to a click anywhere on them, also to the right
// of their text.
TEST(MainWindow, CheckBoxesReactOnTheirWholeWidth) {
    testing::MainWindowFixture f;
    // Finds the boxes by type rather than by name, so a check box added to the window later is
    // tested too.
    for (QCheckBox* box : f.window->findChildren<QCheckBox*>()) {
        const bool before = box->isChecked();
        // Two pixels from the right edge at half height, which is past the end of a text shorter
        // than its box.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 2, box->height() / 2));
        EXPECT_NE(box->isChecked(), before) << box->text().toStdString();
    }
}

// Every status the window can show fits its box whole, in the face the machine picked.
TEST(MainWindow, StatusTextIsWholeInEveryState) {
    const std::string header = "h\n";
    // Builds a file with a payout in each row, from `first` to `last` inclusive, so the payout
    // count in the status is as high as the draw count.
    const auto rows = [](int first, int last) {
        std::string csv = "h\n";
        for (int n = first; n <= last; ++n) {
            csv += std::to_string(n) + ",2024/5/1,x,123,\"90,000円\",5\n";
        }
        return csv;
    };
    // The rows are dated May 2024, so by this day more than seven years of draws are waiting and
    // the figure in the extra lines grows long.
    const QDateTime years(QDate(2031, 12, 18), QTime(20, 0), QTimeZone(9 * 3600));
    // An empty text means no file, hence the status without data, and an invalid time keeps the
    // fixture's own. Draws 99990 to 99999 give the longest draw numbers the field allows.
    const std::vector<std::pair<std::string, QDateTime>> files = {
        {"", {}},
        {rows(1, 1), {}},
        {rows(99990, 99999), {}},
        {rows(1, 7054), {}},
        {rows(99990, 99999), years}};  // with the lines of the draws waiting since
    for (const auto& [csv, now] : files) {
        testing::MainWindowFixture f;
        // The time has to be set before Open(), as the status is worked out from it at the start.
        if (now.isValid()) {
            f.now = now;
        }
        if (!csv.empty()) {
            f.temp.Write("Numbers3data_all.csv", csv);
            f.Open();
        }
        QLabel* status = f.window->statusLabel();
        // Measures the text wrapped at the label's width. Text that needs more lines than fit
        // makes the rectangle taller than the label, and a word too long to wrap makes it wider.
        const QRect needed =
            QFontMetrics(status->font())
                .boundingRect(QRect(QPoint(0, 0), status->size()),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, status->text());
        // The message gives both sizes and the font family actually used, because the outcome
        // depends on the fonts installed on the machine.
        EXPECT_TRUE(QRect(QPoint(0, 0), status->size()).contains(needed))
            << status->text().toStdString() << " needs " << needed.width() << "x" << needed.height()
            << " in " << status->width() << "x" << status->height() << " ("
            << QFontInfo(status->font()).family().toStdString() << ")";
    }
}

}  // namespace
}  // namespace tessimo
