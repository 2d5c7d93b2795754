// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <sstream>
#include <tuple>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "app/DrawNumberField.h"
#include "app/MainWindow.h"
#include "cli/ImportCommand.h"
#include "cli/ImportHelper.h"
#include "data/ImportSummary.h"
#include "download/CsvTransfer.h"
#include "download/WinningNumbersDownload.h"
#include "predict/RankingCheck.h"
#include "storage/ImportMessages.h"
#include "support/MainWindowFixture.h"
#include "support/TestHistories.h"
#include "support/TestHttpServer.h"
#include "views/LatestResultsWindow.h"
#include "views/PredictionWindow.h"

namespace tessimo {
namespace {

using testing::HttpResponse;

// Draws first … last, every one with a Straight payout of `payout`.
std::string Csv(int first, int last, int payout = 90000) {
    std::string csv = "回別,抽せん日,曜日,当せん番号,ストレート当せん金額,ストレート口数\n";
    for (int n = first; n <= last; ++n) {
        csv += "第" + std::to_string(n) + "回,2024/05/01,水," + std::to_string(n % 1000) + ",\"" +
               std::to_string(payout / 1000) + ",000円\",5\n";
    }
    return csv;
}

// A closing message without its 答え合わせ, whose own tests hold it: the window's one line of
// it, or the terminal's lines from it to the end.
QString WithoutCheck(QString text) {
    const qsizetype at = text.indexOf(QStringLiteral("\n答え合わせ: "));
    if (at < 0) {
        return text;
    }
    const bool terminal = text.mid(at + 1).startsWith(QStringLiteral("答え合わせ: 取り込んだ"));
    const QString last = QStringLiteral("「予想順位」の列にあります。");
    const qsizetype end = terminal ? text.size() - (text.endsWith(QLatin1Char('\n')) ? 1 : 0)
                                   : text.indexOf(last, at) + last.size();
    return text.remove(at, end - at);
}
std::string WithoutCheck(const std::string& text) {
    return WithoutCheck(QString::fromStdString(text)).toStdString();
}

// A main window whose settings point the import at the test's server.
struct ImportFixture : testing::MainWindowFixture {
    ImportFixture(const std::string& history, const std::string& previousDownload = {}) {
        if (!history.empty()) {
            temp.Write("Numbers3data_all.csv", history);
        }
        if (!previousDownload.empty()) {
            temp.Write("numbers3jnb.csv", previousDownload);
        }
        temp.Write("Tessimo.ini",
                   "[Download]\nNumbers3CsvUrl=" +
                       server.Url(QStringLiteral("/numbers3.csv")).toString().toStdString() +
                       "\nOfficialPageUrl=https://example.test/n3.html\n");
        Open();
    }

    void Serve(HttpResponse response) {
        server.handler = [response](const QByteArray&) { return response; };
    }

    testing::TestHttpServer server;
};

TEST(Import, AnsweringNoDoesNothing) {
    ImportFixture f(Csv(1, 10));
    std::filesystem::remove(f.temp.path() / "Tessimo.ini");
    f.messages.answers = {false};
    f.Click("importButton");
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].title, QStringLiteral("データ取り込み"));
    EXPECT_EQ(f.messages.shown[0].buttons, testing::MessageButtons::YesNo);
    EXPECT_EQ(f.messages.shown[0].text,
              QStringLiteral("公式サイトから最新の当せんデータを取り込みます。\nよろしいですか?"));
    EXPECT_TRUE(f.server.requestedPaths.empty());
    EXPECT_FALSE(std::filesystem::exists(f.temp.path() / "Tessimo.ini"));
}

TEST(Import, NewDrawsIntoAnEmptyHistoryOpenTheLatestWindow) {
    ImportFixture f("");
    f.Serve({200, QByteArray::fromStdString(Csv(1, 6543))});
    f.Click("importButton");
    EXPECT_EQ(
        WithoutCheck(f.LastText()),
        QStringLiteral(
            "第1回〜第6543回 (6543回分) を取り込みました。\n続けて最新当せん番号を表示します。"));
    EXPECT_EQ(f.messages.shown.back().icon, MessageIcon::Information);
    EXPECT_EQ(f.window->history().size(), 6543u);
    EXPECT_EQ(testing::ReadFile(f.temp.path() / "numbers3jnb.csv"), Csv(1, 6543));
    auto* latest = qobject_cast<LatestResultsWindow*>(f.window->latestWindow());
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->newest().front().drawNumber, 6543);
}

TEST(Import, SpanStartsAfterTheOldLatestDraw) {
    ImportFixture f(Csv(1, 6540));
    f.Serve({200, QByteArray::fromStdString(Csv(6538, 6543))});
    f.Click("importButton");
    EXPECT_EQ(
        WithoutCheck(f.LastText()),
        QStringLiteral(
            "第6541回〜第6543回 (3回分) を取り込みました。\n続けて最新当せん番号を表示します。"));
}

// Nothing new: the latest window closes; corrected payouts are told, draw by draw.
TEST(Import, NothingNewClosesTheLatestWindowForGood) {
    const QString upToDate = QStringLiteral("当せんデータは最新です (第6543回まで取り込み済み)。");
    const std::pair<int, QString> cases[] = {
        {90000, upToDate},  // the same file
        {45000,
         QStringLiteral("新しい回はありませんでした (第6543回まで取り込み済み)。\n保存済みの 44 "
                        "回分の内容が取り込んだデータで変わりま"
                        "した (第6500回: 配当・口数、第6501回: 配当・口数、第"
                        "6502回: 配当・口数 ほか)。")},
    };
    for (const auto& [payout, text] : cases) {
        ImportFixture f(Csv(1, 6543));
        f.Click("latestButton");
        ASSERT_NE(f.window->latestWindow(), nullptr);
        f.Serve({200, QByteArray::fromStdString(Csv(6500, 6543, payout))});
        f.Click("importButton");
        EXPECT_EQ(f.LastText().toStdString(), text.toStdString()) << payout;
        EXPECT_EQ(f.window->latestWindow(), nullptr);
        EXPECT_EQ(f.window->history().last().prize(PrizeKind::Straight).payout, payout);
    }
}

TEST(Import, RedirectsAreFollowed) {
    ImportFixture f(Csv(1, 10));
    f.server.handler = [](const QByteArray& path) {
        if (path == "/numbers3.csv") {
            return HttpResponse{302, {}, "/moved/numbers3.csv"};
        }
        return HttpResponse{200, QByteArray::fromStdString(Csv(1, 12))};
    };
    f.Click("importButton");
    EXPECT_EQ(f.window->history().size(), 12u);
    EXPECT_EQ(f.server.requestedPaths.size(), 2u);
}

// Every way a transfer can go wrong ends with a truthful message, both data files byte for byte
// as they were, the history unchanged and no file left behind.
TEST(Import, FailuresLeaveBothDataFilesAsTheyWere) {
    using B = HttpResponse::Behaviour;
    const QByteArray csv = QByteArray::fromStdString(Csv(1, 400));
    const std::string failed = DownloadFailedText();
    const std::string tooLarge = DownloadTooLargeText(1024 * 1024);
    // Where a limit is the subject, the server stays far beyond it and the other limit far off.
    TransferLimits shortStall = testing::MainWindowFixture::GenerousLimits();
    shortStall.stallTimeout = std::chrono::milliseconds(300);  // the stall never ends
    TransferLimits shortDeadline = testing::MainWindowFixture::GenerousLimits();
    shortDeadline.deadline = std::chrono::seconds(2);  // bytes keep coming every 20 ms
    const struct {
        const char* what;
        HttpResponse response;
        std::string text;
        QString title = QStringLiteral("データ取り込み");
        TransferLimits limits = testing::MainWindowFixture::GenerousLimits();
    } cases[] = {
        {"404", {404, "not found"}, failed},
        {"500", {500, "server error"}, failed},
        {"206 Partial Content", {206, csv}, failed},
        {"dropped", {200, csv, {}, B::DropMidBody}, failed},
        {"stall", {200, csv, {}, B::Stall}, failed, QStringLiteral("データ取り込み"), shortStall},
        {"shorter than its length",
         [&] {
             HttpResponse r{200, csv};
             r.contentLength = csv.size() + 100;
             return r;
         }(),
         failed},
        {"longer than its length",
         [&] {
             HttpResponse r{200, csv};
             r.contentLength = csv.size() - 10;  // the last row arrives cut
             return r;
         }(),
         failed},
        {"no length, closed inside the last row",
         [&] {
             HttpResponse r{200, csv.left(csv.size() - 1)};  // "…,5" without its line end
             r.contentLength = -1;
             return r;
         }(),
         failed},
        {"chunked, closed before the last chunk",
         {200, csv.left(csv.size() - 2), {}, B::ChunkedCut},
         failed},
        {"a byte every 20 ms",
         {200, {}, {}, B::Drip},
         DownloadTimedOutText(2),
         QStringLiteral("データ取り込み"),
         shortDeadline},
        {"announced beyond the limit",
         [&] {
             HttpResponse r{200, csv};
             r.contentLength = 64LL * 1024 * 1024;
             return r;
         }(),
         tooLarge},
        {"endless body", {200, {}, {}, B::Endless}, tooLarge},
        {"html", {200, "<html><body>メンテナンス中</body></html>"}, "", QStringLiteral("エラー")},
    };
    for (const auto& c : cases) {
        ImportFixture f(Csv(1, 100), Csv(90, 110));
        f.downloadLimits = c.limits;
        f.Open();
        const std::string history = testing::ReadFile(f.temp.path() / "Numbers3data_all.csv");
        const std::string download = testing::ReadFile(f.temp.path() / "numbers3jnb.csv");
        f.Serve(c.response);
        f.Click("importButton");
        ASSERT_EQ(f.messages.shown.size(), 2u) << c.what;
        EXPECT_EQ(f.messages.shown[1].title, c.title) << c.what;
        EXPECT_EQ(f.messages.shown[1].icon, MessageIcon::Error) << c.what;
        if (c.text.empty()) {  // the address, what came, and that nothing changed
            EXPECT_EQ(f.LastText().toStdString(),
                      NotWinningNumbersDownloadText(
                          f.server.Url(QStringLiteral("/numbers3.csv")).toString().toStdString(),
                          "Web ページ (HTML)"))
                << c.what;
        } else {
            EXPECT_EQ(f.LastText(), QString::fromStdString(c.text)) << c.what;
        }
        EXPECT_EQ(testing::ReadFile(f.temp.path() / "Numbers3data_all.csv"), history) << c.what;
        EXPECT_EQ(testing::ReadFile(f.temp.path() / "numbers3jnb.csv"), download) << c.what;
        EXPECT_EQ(f.window->history().size(), 110u) << c.what;
        EXPECT_EQ(
            testing::FileNames(f.temp.path()),
            (std::vector<std::string>{"Numbers3data_all.csv", "Tessimo.ini", "numbers3jnb.csv"}))
            << c.what;
    }
}

// キャンセル in the progress window (or Esc) stops a slow transfer at once and says so, while
// the main window keeps answering.
TEST(Import, CancelStopsTheTransfer) {
    for (const bool escape : {false, true}) {
        ImportFixture f(Csv(1, 100), Csv(90, 110));
        const std::string download = testing::ReadFile(f.temp.path() / "numbers3jnb.csv");
        f.Serve({200, {}, {}, HttpResponse::Behaviour::Drip});
        auto* button = f.window->findChild<QPushButton*>(QStringLiteral("importButton"));
        ASSERT_NE(button, nullptr);
        button->click();  // returns at once: the transfer runs on the window's event loop
        QProgressDialog* progress = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            progress = f.window->findChild<QProgressDialog*>(QStringLiteral("importProgress"));
            return progress != nullptr && progress->isVisible() && !f.server.requestedPaths.empty();
        }));
        EXPECT_TRUE(f.window->WorkRunning());
        // キャンセル as the user gives it, while bytes still trickle in.
        if (escape) {
            QTest::keyClick(progress, Qt::Key_Escape);
        } else {
            auto* cancel = progress->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), QStringLiteral("キャンセル"));
            cancel->click();
        }
        f.WaitForWork();
        EXPECT_EQ(f.LastText(), QString::fromStdString(ImportCancelledText())) << escape;
        EXPECT_EQ(f.messages.shown.back().icon, MessageIcon::Information);
        EXPECT_EQ(testing::ReadFile(f.temp.path() / "numbers3jnb.csv"), download);
        // The progress window goes once control is back in the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return f.window->findChild<QProgressDialog*>(QStringLiteral("importProgress")) ==
                   nullptr;
        }));
    }
}

// A file that cannot be saved is named, with the reason, not blamed on the network.
TEST(Import, ASaveFailureSaysWhichFileAndWhy) {
    ImportFixture f(Csv(1, 100));
    std::filesystem::create_directory(f.temp.path() / "numbers3jnb.csv");
    f.Serve({200, QByteArray::fromStdString(Csv(1, 120))});
    f.Click("importButton");
    const QString target = testing::FolderOf(f.temp) + QStringLiteral("numbers3jnb.csv");
    EXPECT_EQ(f.messages.shown.back().title, QStringLiteral("データ取り込み"));
    EXPECT_EQ(f.LastText(),
              QString::fromStdString(SaveFailedText(
                  target.toStdString(), "同じ名前のフォルダーがあるため置き換えられません。")));
    EXPECT_EQ(f.window->history().size(), 100u);
    EXPECT_TRUE(std::filesystem::is_directory(f.temp.path() / "numbers3jnb.csv"));
}

TEST(CliImport, SameDownloadFromAShell) {
    testing::TempFolder temp;
    temp.Write("Numbers3data_all.csv", Csv(1, 6540));
    testing::TestHttpServer server;
    server.handler = [](const QByteArray& path) {
        return path == "/good.csv" ? HttpResponse{200, QByteArray::fromStdString(Csv(6530, 6543))}
                                   : HttpResponse{404, "missing"};
    };
    const auto run = [&](const std::string& url) {
        std::ostringstream out, err;
        const int status = cli::RunImport({"import", "--url", url}, out, err, temp.path());
        return std::tuple{status, out.str(), err.str()};
    };
    const auto [status, out, err] =
        run(server.Url(QStringLiteral("/good.csv")).toString().toStdString());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WithoutCheck(out), "第6541回〜第6543回 (3回分) を取り込みました。\n");
    EXPECT_EQ(testing::ReadFile(temp.path() / "numbers3jnb.csv"), Csv(6530, 6543));

    const auto [again, upToDate, quiet] =
        run(server.Url(QStringLiteral("/good.csv")).toString().toStdString());
    EXPECT_EQ(again, 0);
    EXPECT_EQ(upToDate, "当せんデータは最新です (第6543回まで取り込み済み)。\n");
    EXPECT_EQ(quiet, "");

    const auto [failed, nothing, why] =
        run(server.Url(QStringLiteral("/missing.csv")).toString().toStdString());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(nothing, "");
    EXPECT_EQ(why,
              "NUMBERS3 サイトから CSV ファイルをダウンロードできませんでした。\n"
              "インターネット接続と Tessimo.ini の URL を確認してください。\n"
              "理由: HTTP 404 Status\n");
    EXPECT_EQ(testing::ReadFile(temp.path() / "numbers3jnb.csv"), Csv(6530, 6543));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "Tessimo.ini"));  // the URL was given

    // A usage error leaves everything alone.
    std::ostringstream ignoredOut, usage;
    EXPECT_EQ(cli::RunImport({"import", "--max-time", "0"}, ignoredOut, usage, temp.path()), 2);
    EXPECT_EQ(cli::RunImport({"import", "--max-time"}, ignoredOut, usage, temp.path()), 2);
    // An empty address or file is no way to ask for the configured address.
    EXPECT_EQ(cli::RunImport({"import", "--url", ""}, ignoredOut, usage, temp.path()), 2);
    EXPECT_EQ(cli::RunImport({"import", "--file="}, ignoredOut, usage, temp.path()), 2);
    EXPECT_EQ(server.requestedPaths.size(), 3u);  // the three imports above, no more

    // Only web addresses are downloaded.
    const std::string local = "file://" + (temp.path() / "Numbers3data_all.csv").string();
    EXPECT_EQ(std::get<0>(run(local)), 1);
    EXPECT_EQ(testing::ReadFile(temp.path() / "numbers3jnb.csv"), Csv(6530, 6543));
}

// One absurd row no longer poisons every later import: the message names it, and ﾌｧｲﾙ →
// 直前の取り込みを元に戻す (after its question) or tessimo-cli import --undo puts the file back.
TEST(Import, AnAbsurdDrawIsToldAndCanBeUndone) {
    ImportFixture f(Csv(1, 7000), Csv(6901, 7054));
    const std::string stored = testing::ReadFile(f.temp.path() / "numbers3jnb.csv");
    f.Serve({200, QByteArray::fromStdString(Csv(7050, 7054) +
                                            "第999999回,2024/05/01,水,123,\"90,000円\",5\n")});
    f.Click("importButton");
    EXPECT_TRUE(f.LastText().contains(QStringLiteral("第999999回は保存済みの最新回 (第7054回)")));
    ASSERT_EQ(f.window->history().last().drawNumber, 999999);

    f.messages.answers = {false};
    f.ChooseMenuItem(QStringLiteral("直前の取り込みを元に戻す(&U)..."));
    EXPECT_EQ(f.window->history().last().drawNumber, 999999);  // answered いいえ
    f.ChooseMenuItem(QStringLiteral("直前の取り込みを元に戻す(&U)..."));
    EXPECT_EQ(f.messages.shown.back().buttons, testing::MessageButtons::Ok);
    // The question said which draw goes, and so does the closing message.
    const QString removed = QStringLiteral("第999999回 (1回分) が");
    EXPECT_TRUE(f.messages.shown[f.messages.shown.size() - 2].text.contains(removed));
    EXPECT_EQ(f.LastText(), QString::fromStdString(UndoneText(7054)) + QStringLiteral("\n") +
                                removed + QStringLiteral("なくなりました。"));
    EXPECT_EQ(f.window->history().last().drawNumber, 7054);
    EXPECT_EQ(testing::ReadFile(f.temp.path() / "numbers3jnb.csv"), stored);
    const std::string absurd =
        testing::ReadFile(PreviousImportPath(f.temp.path() / "numbers3jnb.csv"));

    // The same from the command line goes forward again, and back.
    std::filesystem::remove(f.temp.path() / "Tessimo.ini");
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunImport({"import", "--undo"}, out, err, f.temp.path()), 0);
    EXPECT_EQ(out.str(), UndoneText(999999) + "\n第999999回 (1回分) が戻りました。\n");
    EXPECT_TRUE(testing::ReadFile(f.temp.path() / "numbers3jnb.csv") == absurd);
    EXPECT_EQ(cli::RunImport({"import", "--undo"}, out, err, f.temp.path()), 0);
    EXPECT_TRUE(testing::ReadFile(f.temp.path() / "numbers3jnb.csv") == stored);
    EXPECT_FALSE(std::filesystem::exists(f.temp.path() / "Tessimo.ini"));  // no address read
    EXPECT_EQ(cli::RunImport({"import", "--undo", "--file", "x.csv"}, out, err, f.temp.path()), 2);
}

// Another import (tessimo-cli, here) changes the stored file behind the window: the window's
// next import reports against what the file holds, and the window reads the files again, and
// says so, before it predicts.
TEST(Import, TheWindowFollowsChangesMadeBehindIt) {
    ImportFixture f(Csv(1, 7000), Csv(6990, 7040));
    const std::filesystem::path newer = f.temp.Write("newer.csv", Csv(7000, 7050));
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunImport({"import", "--file", newer.string()}, out, err, f.temp.path()), 0);
    f.Serve({200, QByteArray::fromStdString(Csv(7040, 7052))});
    f.Click("importButton");
    EXPECT_TRUE(
        f.LastText().startsWith(QStringLiteral("第7051回〜第7052回 (2回分) を取り込みました。")))
        << f.LastText().toStdString();
    EXPECT_EQ(f.window->history().last().drawNumber, 7052);

    EXPECT_EQ(f.window->drawNumberField()->fieldText(), QStringLiteral("7053"));

    // A number the player typed outlives the reload; the one the window put there follows it.
    ASSERT_EQ(cli::RunImport({"import", "--undo"}, out, err, f.temp.path()), 0);
    QLineEdit* typed = f.window->drawNumberField()->findChild<QLineEdit*>();
    ASSERT_NE(typed, nullptr);
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("7100"));
    const std::size_t shown = f.messages.shown.size();
    f.Click("predictButton");
    ASSERT_GT(f.messages.shown.size(), shown);
    EXPECT_TRUE(f.messages.shown[shown].text.startsWith(
        QStringLiteral("当せんデータのファイルがほかのプログラムで変更されたため")));
    EXPECT_EQ(f.window->history().last().drawNumber, 7050);
    EXPECT_EQ(f.window->drawNumberField()->fieldText(), QStringLiteral("7100"));
    auto* prediction = qobject_cast<PredictionWindow*>(f.window->predictionWindow());
    ASSERT_NE(prediction, nullptr);
    EXPECT_EQ(prediction->view().targetDrawNumber, 7100);

    ASSERT_EQ(cli::RunImport({"import", "--undo"}, out, err, f.temp.path()), 0);
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("7051"));  // the next draw, as the window had it
    f.Click("latestButton");
    EXPECT_EQ(f.window->history().last().drawNumber, 7052);
    EXPECT_EQ(f.window->drawNumberField()->fieldText(), QStringLiteral("7051"));
}

// A failed download says why, beside the fixed text: in the message box's details and on
// tessimo-cli's standard error.
TEST(Import, AFailedDownloadSaysWhy) {
    testing::TestHttpServer server;
    server.handler = [](const QByteArray& path) {
        return path == "/short.csv" ? [] {
            HttpResponse r{200, "abc"};
            r.contentLength = 10;
            return r;
        }()
                                    : HttpResponse{503, "busy"};
    };
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const struct {
        QUrl url;
        std::string cause;
    } cases[] = {
        {server.Url(QStringLiteral("/busy.csv")), "HTTP 503 Status"},
        {server.Url(QStringLiteral("/short.csv")), "Connection closed"},  // Qt's words
        {QUrl(QStringLiteral("ftp://127.0.0.1/n3.csv")),
         "http または https のアドレスではありません: ftp://127.0.0.1/n3.csv"},
        {QUrl(QStringLiteral("http://127.0.0.1:%1/n3.csv").arg(closedPort)), "Connection refused"},
    };
    for (const auto& c : cases) {
        QNetworkAccessManager network;
        const TransferResult result = FetchCsv(network, c.url, {});
        EXPECT_EQ(result.status, TransferStatus::Failed) << c.cause;
        EXPECT_EQ(result.cause, c.cause);
    }

    ImportFixture f(Csv(1, 10));
    f.Serve({503, "busy"});
    f.Click("importButton");
    EXPECT_EQ(f.LastText(), QString::fromStdString(DownloadFailedText()));
    EXPECT_EQ(f.messages.shown.back().details, QStringLiteral("HTTP 503 Status"));
}

// A local HTTPS server's certificate and key, which nobody vouches for; null where the files
// cannot be read.
QSslConfiguration SelfSignedServerTls() {
    QFile certificateFile(QString::fromStdString(testing::FixturePath("self-signed-cert.pem")));
    QFile keyFile(QString::fromStdString(testing::FixturePath("self-signed-key.pem")));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly)) {
        tls.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    }
    return tls;
}

// A server whose certificate nobody vouches for: the download must refuse it.
TEST(Import, UntrustedCertificatesAreRefused) {
    const QSslConfiguration tls = SelfSignedServerTls();
    ASSERT_FALSE(tls.localCertificate().isNull());
    QSslServer server;
    server.setSslConfiguration(tls);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int served = 0;
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &served] {
                ++served;
                const QByteArray body = QByteArray::fromStdString(Csv(1, 5));
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        }
    });

    const QUrl url(QStringLiteral("https://127.0.0.1:%1/numbers3.csv").arg(server.serverPort()));
    TransferLimits limits;
    limits.stallTimeout = std::chrono::milliseconds(3000);
    QNetworkAccessManager distrusting;
    const TransferResult refused = FetchCsv(distrusting, url, limits);
    EXPECT_EQ(refused.status, TransferStatus::Failed);
    EXPECT_TRUE(refused.cause.starts_with("証明書のエラー: ")) << refused.cause;
    EXPECT_EQ(served, 0);

    // Trusting the certificate makes the same download work: the refusal was the check's.
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    trusting.addCaCertificate(tls.localCertificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    QNetworkAccessManager trustingNetwork;
    EXPECT_EQ(FetchCsv(trustingNetwork, url, limits).status, TransferStatus::Complete);
    QSslConfiguration::setDefaultConfiguration(original);
    EXPECT_EQ(served, 1);
}

// The retailer's file as it really comes, over HTTPS from a path like the real one: Shift_JIS,
// its own headers, CR LF. Its draws are imported as its UTF-8 twin's.
TEST(Import, TheRetailersFileOverHttps) {
    const QSslConfiguration tls = SelfSignedServerTls();
    ASSERT_FALSE(tls.localCertificate().isNull());
    QSslServer server;
    server.setSslConfiguration(tls);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QByteArray official = QByteArray::fromStdString(
        testing::ReadFile(testing::FixturePath("numbers3jnb-official-form.csv")));
    const QByteArray loginPage =
        "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>ログイン | 銀行</title>"
        "</head><body><form></form></body></html>\r\n";
    QList<QByteArray> requests;
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                const QByteArray request = socket->readAll();
                const QByteArray path = request.split(' ').value(1);
                requests << path;
                QByteArray reply;
                if (path == "/lottery/co/numbers3jnb.csv") {
                    reply = "HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nContent-Length: " +
                            QByteArray::number(official.size()) + "\r\n\r\n" + official;
                } else if (path == "/moved.csv") {  // a session that sends the player to log in
                    reply = "HTTP/1.1 302 Found\r\nLocation: /login\r\nContent-Length: 0\r\n\r\n";
                } else {
                    reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                            QByteArray::number(loginPage.size()) + "\r\n\r\n" + loginPage;
                }
                socket->write(reply);
                socket->disconnectFromHost();
            });
        }
    });
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    trusting.addCaCertificate(tls.localCertificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    const QString base = QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort());

    testing::TempFolder temp;
    const std::filesystem::path target = temp.path() / "numbers3jnb.csv";
    QNetworkAccessManager network;
    const ImportResult imported =
        ImportFromUrl(network, QUrl(base + QStringLiteral("/lottery/co/numbers3jnb.csv")), target,
                      testing::MainWindowFixture::GenerousLimits());
    ASSERT_EQ(imported.status, ImportStatus::Imported) << imported.transferCause;
    const CsvReadResult real = ReadDrawCsv(testing::RealHistoryPath());
    EXPECT_EQ(imported.storedAfter,
              std::vector<DrawRecord>(real.records.end() - 14, real.records.end()));
    EXPECT_EQ(testing::ReadFile(target), official.toStdString());

    // A login page in its place, after a redirect: refused, named, the file as it was.
    const ImportResult login = ImportFromUrl(network, QUrl(base + QStringLiteral("/moved.csv")),
                                             target, testing::MainWindowFixture::GenerousLimits());
    QSslConfiguration::setDefaultConfiguration(original);
    EXPECT_EQ(login.status, ImportStatus::NotWinningNumbers);
    EXPECT_EQ(ImportFailureText(login, target.string()),
              NotWinningNumbersDownloadText(
                  QString(base + QStringLiteral("/moved.csv → ") + base + QStringLiteral("/login"))
                      .toStdString(),
                  "Web ページ (HTML)「ログイン | 銀行」"));
    EXPECT_EQ(ImportFailureDetails(login), "");
    EXPECT_EQ(testing::ReadFile(target), official.toStdString());
    EXPECT_EQ(requests, (QList<QByteArray>{"/lottery/co/numbers3jnb.csv", "/moved.csv", "/login"}));
}

// After an import that adds draws: 答え合わせ in the closing message and, draw by draw, in the
// latest results window's 予想順位 column, each rank the walk-forward one.
TEST(Import, ChecksTheRankingOnTheNewDraws) {
    const std::string real = testing::ReadFile(testing::RealHistoryPath());
    std::string cut;
    std::string added = real.substr(0, real.find('\n') + 1);
    std::size_t line = 0;
    for (std::size_t at = 0, next; at < real.size(); at = next + 1, ++line) {
        next = real.find('\n', at);
        (line <= 7000 ? cut : added) += real.substr(at, next - at + 1);
    }
    ImportFixture f(cut);
    f.Serve({200, QByteArray::fromStdString(added)});
    f.Click("importButton");
    PredictionOptions options;  // the window's defaults: every type excluded, no ベイズ
    options.exclusions = {true, true, true};
    std::vector<std::int32_t> numbers;
    for (std::int32_t n = 7001; n <= 7054; ++n) {
        numbers.push_back(n);
    }
    const RankingCheck check = CheckRankingOnDraws(f.window->history(), numbers, options);
    EXPECT_EQ(f.LastText().toStdString(),
              "第7001回〜第7054回 (54回分) を取り込みました。\n" +
                  FormatRankingCheckSentence(check) +
                  "\n各回の順位は最新当せん番号の「予想順位」の列にあります。\n"
                  "続けて最新当せん番号を表示します。");
    auto* latest = qobject_cast<LatestResultsWindow*>(f.window->latestWindow());
    ASSERT_NE(latest, nullptr);
    QTableWidget* list = latest->list();
    ASSERT_EQ(list->columnCount(), 9);
    EXPECT_EQ(list->horizontalHeaderItem(8)->text(), QStringLiteral("予想順位"));
    for (int row = 0; row < list->rowCount(); ++row) {
        const DrawCheck& draw = check.draws[check.draws.size() - 1 - static_cast<std::size_t>(row)];
        EXPECT_EQ(list->item(row, 0)->text().toStdString(),
                  "第" + std::to_string(draw.drawNumber) + "回");
        EXPECT_EQ(list->item(row, 8)->text().toStdString(), FormatCheckedRank(draw)) << row;
    }
    EXPECT_TRUE(
        latest->note()
            ->text()
            .remove(QChar(0x2060))
            .contains(QString::fromStdString("答え合わせ: " + FormatRankingCheckTotal(check))));

    // Opened again, it still shows them; an undo reads the files again and they go.
    f.window->OpenLatestResultsWindow();
    latest = qobject_cast<LatestResultsWindow*>(f.window->latestWindow());
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->list()->columnCount(), 9);
    f.messages.answers = {true};
    f.ChooseMenuItem(QStringLiteral("直前の取り込みを元に戻す(&U)..."));
    f.window->OpenLatestResultsWindow();
    latest = qobject_cast<LatestResultsWindow*>(f.window->latestWindow());
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->list()->columnCount(), 8);
}

// A CSV file on disk, from the menu or dropped on the window, goes the download's way: checked,
// merged into numbers3jnb.csv without losing a stored draw, and announced the same.
TEST(ImportFile, FromTheMenuAndByDrop) {
    ImportFixture f(Csv(1, 7000), Csv(6901, 7054));
    const std::filesystem::path chosen = f.temp.Write("chosen.csv", Csv(6991, 7060, 45000));
    f.messages.chooseFileToOpen = [&](QWidget*) { return chosen; };
    f.ChooseMenuItem(QStringLiteral("CSVファイルから取り込み(&I)..."));
    EXPECT_EQ(WithoutCheck(f.LastText()).toStdString(),
              "第7055回〜第7060回 (6回分) を取り込みました。\n"
              "保存済みの 64 回分の内容が取り込んだデータで変わりました (第6991回: 配当・口数、"
              "第6992回: 配当・口数、第6993回: 配当・口数 ほか)。\n"
              "続けて最新当せん番号を表示します。");
    EXPECT_NE(f.window->latestWindow(), nullptr);
    EXPECT_TRUE(f.server.requestedPaths.empty());
    f.Open();
    ASSERT_EQ(f.window->history().size(), 7060u);
    EXPECT_EQ(f.window->history()[6999].prize(PrizeKind::Straight).payout, 45000);

    // Dropped: a file that is no winning-numbers CSV is named, and nothing changes.
    const std::string stored = testing::ReadFile(f.temp.path() / "numbers3jnb.csv");
    const std::filesystem::path page = f.temp.Write("page.csv", "<html>not a csv</html>");
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdU16String(page.u16string()))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window.get(), &drop);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.messages.shown.back().title, QStringLiteral("エラー"));
    EXPECT_EQ(f.LastText(), QString::fromStdString(NotWinningNumbersFileText(page.string())));
    EXPECT_EQ(testing::ReadFile(f.temp.path() / "numbers3jnb.csv"), stored);

    // Only .csv files are taken.
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/picture.png"))});
    QDragEnterEvent other(QPoint(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    other.setAccepted(false);
    QCoreApplication::sendEvent(f.window.get(), &other);
    EXPECT_FALSE(other.isAccepted());
    delete data;
}

TEST(CliImport, FromAFile) {
    testing::TempFolder temp;
    temp.Write("numbers3jnb.csv", Csv(6901, 7054));
    const std::filesystem::path file = temp.Write("official.csv", Csv(6991, 7056));
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunImport({"import", "--file", file.string()}, out, err, temp.path()), 0);
    EXPECT_EQ(WithoutCheck(out.str()), "第7055回〜第7056回 (2回分) を取り込みました。\n");
    EXPECT_EQ(ReadDrawCsv(temp.path() / "numbers3jnb.csv").records.size(), 156u);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "Tessimo.ini"));

    std::ostringstream out2, err2;
    EXPECT_EQ(cli::RunImport({"import", "--file", (temp.path() / "gone.csv").string()}, out2, err2,
                             temp.path()),
              1);
    EXPECT_EQ(err2.str(), FileUnreadableText((temp.path() / "gone.csv").string(),
                                             "ファイルが見つかりません。") +
                              "\n");
}

// Draws 7001..7054 imported into a history cut at 7000: the newest ten, each with its rank as a
// prediction for that draw would have given it, its prize, and what the ten picks did.
TEST(CliImport, ChecksTheRankingOnTheNewDraws) {
    const std::string real = testing::ReadFile(testing::RealHistoryPath());
    const std::size_t cutAt = [&] {
        std::size_t at = 0;
        for (int line = 0; line <= 7000; ++line) {
            at = real.find('\n', at) + 1;
        }
        return at;
    }();
    testing::TempFolder temp;
    temp.Write("Numbers3data_all.csv", real.substr(0, cutAt));
    const std::filesystem::path file =
        temp.Write("new.csv", real.substr(0, real.find('\n') + 1) + real.substr(cutAt));
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunImport({"import", "--file", file.string()}, out, err, temp.path()), 0)
        << err.str();
    PredictionOptions options;  // the command line's defaults
    options.exclusions = {true, true, true};
    std::vector<std::int32_t> added;
    for (std::int32_t n = 7001; n <= 7054; ++n) {
        added.push_back(n);
    }
    const RankingCheck check = CheckRankingOnDraws(testing::RealHistory(), added, options);
    EXPECT_EQ(out.str(), "第7001回〜第7054回 (54回分) を取り込みました。\n" +
                             FormatRankingCheckReport(check, options) + "\n");
    EXPECT_NE(out.str().find("\n第7054回 286  予想 "), std::string::npos);
    EXPECT_NE(out.str().find("配当 未発表\n予想の 10 点を 10 回買うと: 購入 20,000円、払戻 "),
              std::string::npos);
}

#ifndef _WIN32
// tessimo-cli and its import helper in a folder of their own, as a portable copy lays them out.
std::filesystem::path PortableCli(const testing::TempFolder& temp) {
    const std::filesystem::path cli = temp.path() / "tessimo-cli";
    std::filesystem::copy_file(TESSIMO_CLI_PATH, cli);
    std::filesystem::copy_file(TESSIMO_IMPORT_PATH, temp.path() / "tessimo-import");
    return cli;
}

// The program's folder is found from the bytes the system gives its name: a folder named in
// Shift_JIS (what unzipping a Windows archive leaves) is no UTF-8, and the program and
// tessimo-cli, which find it the same way, read and write the files beside them, whatever the
// working folder.
TEST(ProgramFolder, FoundWhateverBytesNameIt) {
    testing::TempFolder temp;
    const std::string name = "\x83\x65\x83\x56\x83\x82";
    const std::filesystem::path folder = temp.path() / name;
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(TESSIMO_CLI_PATH, folder / "tessimo-cli");
    std::filesystem::copy_file(TESSIMO_IMPORT_PATH, folder / "tessimo-import");
    temp.Write(name + "/Numbers3data_all.csv", Csv(1, 20));
    temp.Write("new.csv", Csv(15, 30));
    // Through a shell, which passes the name's bytes on as they are (Qt would decode them).
    const auto run = [&](const std::string& args) {
        const std::string command = "cd '" + temp.path().string() + "' && '" +
                                    (folder / "tessimo-cli").string() + "' " + args + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string out;
        char buffer[4096];
        for (std::size_t n;
             pipe != nullptr && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, n);
        }
        const int status = pipe != nullptr ? ::pclose(pipe) : -1;
        return std::pair{status, out};
    };
    const auto [status, out] = run("import --file new.csv");
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(ReadDrawCsv(folder / "numbers3jnb.csv").records.size(), 16u);
    const std::string read = run("read").second;  // and a line on the draws waiting since
    EXPECT_NE(read.find("records\t30\nskipped\t0\nerror\t\nfirst\t1\nlast\t30\n"),
              std::string::npos)
        << read;
}

// Once the file is saved the import, and the undo, exit 0 even when standard output cannot take
// the message (a full disk, a closed pipe): a script that retried would import again, or undo
// the undo. The message goes to stderr.
TEST(CliImport, ASavedImportExitsZeroWhateverItsOutput) {
    testing::TempFolder temp;
    const std::filesystem::path cli = PortableCli(temp);
    const std::filesystem::path file = temp.Write("new.csv", Csv(1, 20));
    const auto run = [&](const QStringList& args) {
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QString::fromStdString(cli.string()), args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return std::pair{process.exitCode(), process.readAllStandardError().toStdString()};
    };
    const auto [imported, importSaid] = run({QStringLiteral("import"), QStringLiteral("--file"),
                                             QString::fromStdString(file.string())});
    EXPECT_EQ(imported, 0) << importSaid;
    EXPECT_NE(importSaid.find("保存は済んでいます"), std::string::npos) << importSaid;
    EXPECT_EQ(ReadDrawCsv(temp.path() / "numbers3jnb.csv").records.size(), 20u);
    const auto [undone, undoSaid] = run({QStringLiteral("import"), QStringLiteral("--undo")});
    EXPECT_EQ(undone, 0) << undoSaid;
    EXPECT_NE(undoSaid.find("保存は済んでいます"), std::string::npos) << undoSaid;
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "numbers3jnb.csv"));
}

// Ctrl+C or SIGTERM in the middle of tessimo-cli import: it stops, says so, exits 1 and leaves
// the folder as it was.
TEST(CliImport, AStopSignalLeavesNothingBehind) {
    testing::TempFolder temp;
    const std::filesystem::path cli = PortableCli(temp);
    temp.Write("numbers3jnb.csv", Csv(1, 50));
    testing::TestHttpServer server;
    server.handler = [](const QByteArray&) {
        return HttpResponse{200, {}, {}, HttpResponse::Behaviour::Drip};
    };
    for (const int signal : {SIGINT, SIGTERM}) {
        QProcess process;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        const std::size_t requestsBefore = server.requestedPaths.size();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (server.requestedPaths.size() > requestsBefore) {
                // The request is made with the stop handlers in place: stop it at once.
                poll.stop();
                ::kill(static_cast<pid_t>(process.processId()), signal);
            }
        });
        poll.start(20);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a hang fails, it does not wait
        process.start(QString::fromStdString(cli.string()),
                      {QStringLiteral("import"), QStringLiteral("--url"),
                       server.Url(QStringLiteral("/n3.csv")).toString()});
        loop.exec();
        ASSERT_EQ(process.state(), QProcess::NotRunning) << signal;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(process.exitCode(), 1) << signal;
        EXPECT_EQ(process.readAllStandardError().toStdString(), ImportCancelledText() + "\n")
            << signal;
        EXPECT_EQ(testing::ReadFile(temp.path() / "numbers3jnb.csv"), Csv(1, 50)) << signal;
        EXPECT_EQ(testing::FileNames(temp.path()),
                  (std::vector<std::string>{"numbers3jnb.csv", "tessimo-cli", "tessimo-import"}))
            << signal;
    }
}

// The deadline holds from the request on, headers included: tessimo-cli import against a server
// that floods the reply with header lines ends at --max-time, not seconds after it.
TEST(CliImport, TheDeadlineHoldsAgainstAHeaderFlood) {
    testing::TempFolder temp;
    const std::filesystem::path cli = PortableCli(temp);
    testing::TestHttpServer server;
    server.handler = [](const QByteArray&) {
        return HttpResponse{200, {}, {}, HttpResponse::Behaviour::HeaderFlood};
    };
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a hang fails, it does not wait
    QElapsedTimer clock;
    clock.start();
    process.start(QString::fromStdString(cli.string()),
                  {QStringLiteral("import"), QStringLiteral("--max-time"), QStringLiteral("2"),
                   QStringLiteral("--url"), server.Url(QStringLiteral("/n3.csv")).toString()});
    loop.exec();
    ASSERT_EQ(process.state(), QProcess::NotRunning);
    EXPECT_LT(clock.elapsed(), 5000);  // the 2 s deadline with a wide margin; 7 s before
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardError().toStdString(), DownloadTimedOutText(2) + "\n");
}

// Under a file-size limit (ulimit -f) the save fails with the usual message; the import is not
// killed, and the stored file stays as it was.
TEST(CliImport, AFileSizeLimitIsAFailedSave) {
    testing::TempFolder temp;
    const std::filesystem::path cli = PortableCli(temp);
    temp.Write("numbers3jnb.csv", Csv(1, 5));
    const std::filesystem::path csv = temp.Write("draws.csv", Csv(1, 400));  // about 28 kB
    QProcess process;
    process.setChildProcessModifier([] {
        const rlimit limit{10 * 1024, 10 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(
        QString::fromStdString(cli.string()),
        {QStringLiteral("import"), QStringLiteral("--file"), QString::fromStdString(csv.string())});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_NE(err.find("ファイルの大きさが上限を超えます。"), std::string::npos) << err;
    EXPECT_EQ(testing::ReadFile(temp.path() / "numbers3jnb.csv"), Csv(1, 5));
}

// A portable folder on a system without Qt: the helper cannot load, and tessimo-cli says which
// packages bring what it lacks instead of ending with the loader's status.
TEST(CliImport, MissingQtLibrariesAreNamed) {
    testing::TempFolder temp;
    const std::filesystem::path cli = temp.path() / "tessimo-cli";
    std::filesystem::copy_file(TESSIMO_CLI_PATH, cli);
    // What the dynamic loader does when a library is missing: a line on stderr, status 127.
    const std::filesystem::path helper =
        temp.Write("tessimo-import",
                   "#!/bin/sh\necho 'tessimo-import: error while loading shared libraries: "
                   "libQt6Network.so.6: cannot open shared object file' >&2\nexit 127\n");
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
    const std::filesystem::path csv = temp.Write("draws.csv", Csv(1, 5));
    QProcess process;
    process.start(
        QString::fromStdString(cli.string()),
        {QStringLiteral("import"), QStringLiteral("--file"), QString::fromStdString(csv.string())});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_NE(err.find(cli::MissingQtText() + "\n"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "numbers3jnb.csv"));
}
#endif

}  // namespace
}  // namespace tessimo
