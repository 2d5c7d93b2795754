// SPDX-License-Identifier: MIT
#include "views/LatestResultsWindow.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "app/MainWindow.h"
#include "commands/LatestCommand.h"
#include "data/LatestResults.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingDialogs.h"
#include "support/TestHistories.h"

namespace tessimo {
namespace testing {

// Stands in for the desktop's browser.
class UrlOpener : public QObject {
    Q_OBJECT

  public:
    std::vector<QUrl> opened;

  public slots:
    // The URL handler is registered with the string "Open" and Qt finds the slot by that name at
    // run time, so the name, the slot section and the single QUrl argument have to stay in step
    // with the setUrlHandler call.
    void Open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace testing

namespace {

// Draws 1 to `count` share one date, one winning number and one set of payouts, so the draw number
// alone tells two rows apart. The first prize has a payout and winners and the second a payout
// with none, which gives the money columns different cases to format.
DrawHistory History(int count) {
    std::vector<DrawRecord> draws;
    for (int n = 1; n <= count; ++n) {
        DrawRecord draw = testing::MakeDraw(n, 0, 4, 8, 90000, 9000);
        draw.drawDate = "2024/05/01";
        draw.prizes[0].winners = 1234;
        draw.prizes[1] = {15000, 0};  // a positive payout with no winners
        draws.push_back(draw);
    }
    DrawHistory history;
    MergeDraws(history, draws);
    return history;
}

// Expects an item in each column of the row: a cell without one would be dereferenced as null.
std::vector<QString> Row(const QTableWidget* list, int row) {
    std::vector<QString> cells;
    for (int c = 0; c < list->columnCount(); ++c) {
        cells.push_back(list->item(row, c)->text());
    }
    return cells;
}

TEST(LatestWindow, NoteAndListCells) {
    LatestResultsWindow dialog(NewestDraws(History(12)), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("最新当せん番号"));
    EXPECT_EQ(
        dialog.note()->text().remove(QChar(0x2060)),  // the word joiners keep words on a line
        QStringLiteral("取り込み済みデータの最新回を表示しています(第12回 2024/05/01(水) まで)。"
                       "新しい回は「データ取り込み」で取得できます。"));
    const QTableWidget* list = dialog.list();
    // Draws 12 down to 3 remain, newest first, so row 0 is draw 12 and row 9 is draw 12 − 9 = 3.
    ASSERT_EQ(list->rowCount(), 10);  // the ten newest of twelve
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("回別"));
    EXPECT_EQ(list->horizontalHeaderItem(5)->text(), QStringLiteral("セット(S)"));
    EXPECT_EQ(Row(list, 0),
              (std::vector<QString>{QStringLiteral("第12回"), QStringLiteral("2024/05/01(水)"),
                                    QStringLiteral("048"), QStringLiteral("90,000円 (1,234口)"),
                                    QStringLiteral("15,000円 (0口)"), QStringLiteral("該当なし"),
                                    QStringLiteral("該当なし"), QStringLiteral("9,000円 (0口)")}));
    EXPECT_EQ(list->item(9, 0)->text(), QStringLiteral("第3回"));
    // The mask drops the vertical part of the alignment, so the comparison holds whatever vertical
    // flag the cell carries.
    EXPECT_EQ(list->item(0, 2)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(list->item(0, 3)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(list->showGrid());

    // With fewer than ten draws the list has one row per draw and no blank filler rows; the oldest
    // draw is last.
    LatestResultsWindow few(NewestDraws(History(3)), nullptr);
    EXPECT_EQ(few.list()->rowCount(), 3);
    EXPECT_EQ(few.list()->item(2, 0)->text(), QStringLiteral("第1回"));
}

TEST(LatestWindow, PrizeRowsAreAtLeast24High) {
    // The first argument is taken off the second, 310 − 10 = 300, and the division drops the
    // remainder: 178 / 5 gives 35.
    EXPECT_EQ(LatestPrizeRowHeight(10, 310), 35);  // (300 − 122) / 5
    // Here the formula would give (190 − 122) / 5 = 13, so the lower limit of 24 decides.
    EXPECT_EQ(LatestPrizeRowHeight(10, 200), 24);
}

// Where the screen has the room, every row of the list is in sight; where it is lower than the
// window, the list gives up rows and scrolls, and the buttons stay inside.
TEST(LatestWindow, ShowsEveryRowWhereTheScreenAllows) {
    LatestResultsWindow roomy(NewestDraws(History(12)), nullptr);
    // The height before any fitting depends on the machine's fonts, so it is measured and used as
    // the reference for both windows instead of a fixed number.
    const int laidOut = roomy.height();
    roomy.FitInto(QSize(1920, 1040));
    roomy.show();
    EXPECT_GE(roomy.height(), laidOut);
    // A scroll bar whose maximum is 0 has nowhere to go, which means that all ten rows are in
    // view.
    EXPECT_EQ(roomy.list()->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(roomy.closeButton()->geometry().bottom(), roomy.height());

    LatestResultsWindow cramped(NewestDraws(History(12)), nullptr);
    // Taking 40 pixels from the measured height makes the space too low on any font set-up, so the
    // list has to shrink.
    cramped.FitInto(QSize(1920, laidOut - 40));
    cramped.show();
    EXPECT_EQ(cramped.height(), laidOut - 40);
    EXPECT_GT(cramped.list()->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(cramped.closeButton()->geometry().bottom(), cramped.height());
    // The list ends above the button, so the lost height came out of the list and the two don't
    // overlap.
    EXPECT_LE(cramped.list()->geometry().bottom(), cramped.closeButton()->y());
}

TEST(LatestCommand, OfficialSiteButtonOutcomes) {
    testing::UrlOpener opener;
    // The handler is registered for the whole process, not for this test, so it is unset again
    // before the end. It covers https addresses alone.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opener, "Open");
    testing::RecordingDialogs dialogs;
    const auto press = [&](const QString& url) {
        // The window is made without a parent, so the unique_ptr owns it and deletes it at the end
        // of each press. A failed ASSERT leaves just this lambda; the checks after the call still
        // run.
        std::unique_ptr<LatestResultsWindow> window(
            RunLatestCommand(History(1), url, nullptr, nullptr, dialogs));
        ASSERT_NE(window, nullptr);
        window->officialSiteButton()->click();
    };

    press(QString());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(
        dialogs.shown[0].text,
        QStringLiteral(
            "公式サイトの URL が設定されていません(Tessimo.ini の [Download] OfficialPageUrl)。"));

    press(QStringLiteral("https://example.test/n3.html"));
    // The count is still the one from the empty address: a successful hand-over shows no message.
    EXPECT_EQ(dialogs.shown.size(), 1u);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], QUrl(QStringLiteral("https://example.test/n3.html")));

    // Anything but a web address is not handed over.
    press(QStringLiteral("file:///etc/passwd"));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text,
              QStringLiteral("ブラウザーを開けませんでした。\nfile:///etc/passwd"));
    EXPECT_TRUE(dialogs.shown[1].hasOwner);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // The opener still holds the single https address, so the refused one didn't reach it.
    EXPECT_EQ(opener.opened.size(), 1u);
}

TEST(LatestCommand, EmptyHistoryAndReplacement) {
    testing::MainWindowFixture f;
    f.Click("latestButton");
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].title, QStringLiteral("最新当せん番号"));
    EXPECT_EQ(f.messages.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(f.messages.shown[0].text,
              QStringLiteral("当せんデータがありません。\n「データ取り込み」で取得してください。"));
    EXPECT_EQ(f.window->latestWindow(), nullptr);

    f.temp.Write("Numbers3data_all.csv", "h\n1,2024/5/1,x,123\n");
    f.Open();
    f.Click("latestButton");
    // A QPointer turns null when its object is destroyed. That lets the check after the second
    // click tell a deleted window from one that was merely hidden or closed.
    QPointer<QWidget> first = f.window->latestWindow();
    ASSERT_FALSE(first.isNull());
    f.Click("latestButton");
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(f.window->latestWindow(), nullptr);
    // Counts the children as well, because a leftover window could still hang on the main window
    // although latestWindow() already points to the new one.
    EXPECT_EQ(f.window->findChildren<LatestResultsWindow*>().size(), 1);
    // Reading the page address wrote it to the settings file.
    EXPECT_TRUE(std::filesystem::exists(f.temp.path() / "Tessimo.ini"));
}

}  // namespace
}  // namespace tessimo

#include "LatestWindowTest.moc"
