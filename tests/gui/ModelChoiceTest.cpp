// SPDX-License-Identifier: MIT
// The オプション menu's straight model: kept in Tessimo.ini, used by 予想 and バックテスト.

#include <gtest/gtest.h>

#include <QAction>
#include <fstream>
#include <iterator>

#include "app/MainWindow.h"
#include "support/MainWindowFixture.h"
#include "support/TestHistories.h"
#include "views/PredictionWindow.h"

namespace tessimo {
namespace {

using testing::MainWindowFixture;

std::string RealHistoryBytes() {
    std::ifstream in(testing::RealHistoryPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Asks the program's own lookup for the path, so the tests read the same file that the window
// writes.
std::filesystem::path SettingsPathOf(const MainWindowFixture& f) {
    return FindDataLocations(f.temp.path()).settingsFile;
}

// Which of 標準モデル, 構造モデル is checked.
std::vector<bool> Checked(const MainWindowFixture& f) {
    std::vector<bool> checked;
    for (const QAction* action : f.window->modelActions()) {
        checked.push_back(action->isChecked());
    }
    return checked;
}

// Returns an empty text when no prediction window opened, so a caller's comparison fails with a
// readable message instead of a null dereference.
QString PredictedInfoLine(MainWindowFixture& f) {
    f.Click("predictButton");
    auto* window = qobject_cast<PredictionWindow*>(f.window->predictionWindow());
    return window == nullptr ? QString()
                             : QString::fromStdString(window->view().prediction.infoLine);
}

TEST(ModelChoice, KeptInTheSettingsFileAndUsedByThePrediction) {
    MainWindowFixture f({{"Numbers3data_all.csv", RealHistoryBytes()}});
    EXPECT_EQ(f.window->modelActions()[0]->text(), QStringLiteral("標準モデル"));
    EXPECT_EQ(f.window->modelActions()[1]->text(), QStringLiteral("構造モデル"));
    // There is no settings file yet, so the standard model is the default.
    EXPECT_EQ(Checked(f), (std::vector<bool>{true, false}));
    EXPECT_EQ(PredictedInfoLine(f),
              QStringLiteral("除外: 日付型 連番 ゾロ目   選び方: 期待配当のみ"));

    f.ChooseMenuItem(QStringLiteral("構造モデル"));
    EXPECT_EQ(Checked(f), (std::vector<bool>{false, true}));
    // Compares the whole file: the choice creates it, with this one section and key and nothing
    // else.
    EXPECT_EQ(testing::ReadFile(SettingsPathOf(f)), "[Prediction]\nStraightModel=structural\n");
    EXPECT_EQ(PredictedInfoLine(f),
              QStringLiteral("除外: 日付型 連番 ゾロ目   選び方: 構造モデルの期待配当のみ"));
    EXPECT_TRUE(f.messages.shown.empty());

    // The window is opened again on the same folder, so the checked item can come from the saved
    // file alone.
    f.Open();  // the next start
    EXPECT_EQ(Checked(f), (std::vector<bool>{false, true}));
}

TEST(ModelChoice, AnUnknownValueMeansTheStandardModelAndStaysUntilChosen) {
    MainWindowFixture f({{"Numbers3data_all.csv", RealHistoryBytes()},
                         {"Tessimo.ini", "[Prediction]\nStraightModel=magic\n"}});
    // An unknown value falls back to the standard model when read, without being corrected in the
    // file.
    EXPECT_EQ(Checked(f), (std::vector<bool>{true, false}));
    // Choosing the model already in use writes nothing, so the unknown value is still there
    // afterwards.
    f.ChooseMenuItem(QStringLiteral("標準モデル"));  // already the one in use
    EXPECT_EQ(testing::ReadFile(SettingsPathOf(f)), "[Prediction]\nStraightModel=magic\n");
}

#ifndef _WIN32
TEST(ModelChoice, AChoiceThatCannotBeSavedIsUsedAndTheUserIsTold) {
    MainWindowFixture f({{"Numbers3data_all.csv", RealHistoryBytes()},
                         {"Tessimo.ini", "[Prediction]\nStraightModel=standard\n"}});
    // Made read-only after the fixture has written the file and before the choice, so reading the
    // settings works and saving fails.
    std::filesystem::permissions(SettingsPathOf(f), std::filesystem::perms::owner_read);
    f.ChooseMenuItem(QStringLiteral("構造モデル"));
    ASSERT_EQ(f.messages.shown.size(), 1U);
    EXPECT_EQ(f.messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(
        f.messages.shown[0].text.contains(QStringLiteral("設定ファイルが読み取り専用です。")));
    EXPECT_TRUE(f.messages.shown[0].text.contains(QStringLiteral("終了するまで有効")));
    // The failed save leaves the old contents whole, neither emptied nor half written.
    EXPECT_EQ(testing::ReadFile(SettingsPathOf(f)), "[Prediction]\nStraightModel=standard\n");
    // The choice holds in memory although the file still says standard, so the next prediction
    // uses the structural model, as the warning told the user.
    EXPECT_TRUE(PredictedInfoLine(f).endsWith(QStringLiteral("構造モデルの期待配当のみ")));
}
#endif

}  // namespace
}  // namespace tessimo
