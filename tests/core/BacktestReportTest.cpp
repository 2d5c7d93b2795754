// SPDX-License-Identifier: MIT
#include "backtest/BacktestReport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/TempFolder.h"
#include "support/TestHistories.h"

namespace tessimo {
namespace {

// Pins the text of the backtest report, from the width of single characters up to whole reports
// compared with stored files. Lines cuts a report into lines and S supplies runs of spaces, so
// expected rows can be spelled out column by column. Made-up results with round numbers check the
// layout and the uniform column by hand arithmetic. Replays of synthetic and real histories then
// check the sections whose content depends on the draws.
std::string S(std::size_t spaces) {
    return std::string(spaces, ' ');
}

// Splits at CR LF and drops the terminators; blank lines stay as empty strings, so the indices
// used below count them too.
std::vector<std::string> Lines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < report.size()) {
        const std::size_t end = report.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        // EXPECT_NE records a failure but does not stop. Without this break, npos + 2 would wrap
        // round to 1 and the loop would start over without end.
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(report.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// An ASCII character counts 1 and each UTF-16 unit above ASCII counts 2, whatever its drawn width.
// So "90,000 円" is 7 + 2 = 9, and the two signs of "χ²" make 4.
TEST(DisplayWidth, CountsUtf16UnitsWideAboveAscii) {
    EXPECT_EQ(DisplayWidth(""), 0);
    EXPECT_EQ(DisplayWidth("45.0 %"), 6);
    EXPECT_EQ(DisplayWidth("期待配当モデル"), 14);
    EXPECT_EQ(DisplayWidth("χ²"), 4);
    EXPECT_EQ(DisplayWidth("■"), 2);
    EXPECT_EQ(DisplayWidth("90,000 円"), 9);
    EXPECT_EQ(DisplayWidth("𠀋"), 4);  // beyond the BMP: a surrogate pair
}

TEST(Padding, FillsButNeverCuts) {
    EXPECT_EQ(PadLeftToWidth("期待配当モデル", 18), "    期待配当モデル");
    // Four full-width characters and two digits make 4 × 2 + 2 = 10 columns, which leaves 8 spaces
    // to reach 18.
    EXPECT_EQ(PadLeftToWidth("一様に10口", 18), std::string(8, ' ') + "一様に10口");
    EXPECT_EQ(PadLeftToWidth("45.0 %", 18), std::string(12, ' ') + "45.0 %");
    EXPECT_EQ(PadLeftToWidth("90,000 円", 18), std::string(9, ' ') + "90,000 円");
    EXPECT_EQ(PadRightToWidth(" ストレート的中", 20), " ストレート的中" + std::string(5, ' '));
    EXPECT_EQ(PadLeftToWidth("χ²", 8), "    χ²");
    EXPECT_EQ(PadRightToWidth(" 型", 14), " 型" + std::string(11, ' '));
    EXPECT_EQ(PadRightToWidth(" ゾロ目", 14), " ゾロ目" + std::string(7, ' '));
    EXPECT_EQ(PadLeftToWidth("平均ストレート配当", 22), "    平均ストレート配当");
    EXPECT_EQ(PadLeftToWidth("一様1口の払戻率", 18), "   一様1口の払戻率");
    EXPECT_EQ(PadLeftToWidth("1,234", 6), " 1,234");
    // The text is 13 columns wide, more than the 10 asked for, and comes back whole: a row may
    // lose its alignment but not its digits.
    EXPECT_EQ(PadLeftToWidth("12,345,678 円", 10), "12,345,678 円");
    EXPECT_EQ(PadRightToWidth("toolong", 3), "toolong");
}

TEST(BacktestReport, SixHundredDrawsWithoutHits) {
    const DrawHistory history = testing::SyntheticHistory(600);
    // 100 draws of 10 tickets at 200 yen cost 200,000 yen. At a chance of 1 in 1,000 these 1,000
    // tickets expect 1.0 hit.
    BacktestResult none{100, 10, 0, 0, 200000, 0, 0, 1.0};
    // 500 tickets cost 100,000 yen; with two digits to match, 1 in 100, they expect 5.0 hits.
    BacktestResult mini{100, 5, 0, 0, 100000, 0, 0, 5.0};
    const std::string report =
        BuildBacktestReport(history, {}, BacktestRuns{none, none, mini, none, {}, std::nullopt});
    const std::vector<std::string> lines = Lines(report);
    ASSERT_GE(lines.size(), 30u);
    // The first 500 draws are not replayed, so a history of 600 leaves draws 501 to 600 to test.
    EXPECT_EQ(lines[0],
              "■ バックテスト(ストレート)  第501回〜第600回 (100回分)、各回 10 口 (2,000円)");
    EXPECT_EQ(lines[2], "   除外なし   選び方: 期待配当のみ");
    EXPECT_EQ(lines[3], "");
    // A blank label of 20 columns, then three headings right-aligned in 18: the first two are 14
    // wide and take 4 spaces, the last is 10 wide and takes 8.
    EXPECT_EQ(lines[4], std::string(20, ' ') + "    期待配当モデル    直近の出目のみ" +
                            std::string(8, ' ') + "一様に10口");
    EXPECT_EQ(lines[5], " ストレート的中" + std::string(5, ' ') + std::string(14, ' ') + "0 回" +
                            std::string(14, ' ') + "0 回" + std::string(12, ' ') + "1.0 回");
    // Written out by hand: a label of 20 columns, values right-aligned in 18 (full-width = 2).
    EXPECT_EQ(lines[6], " ボックス的中" + S(7) + S(14) + "0 回" + S(14) + "0 回" + S(17) + "-");
    // The uniform column is worked out from theory, not replayed: 45 % of 200,000 yen is 90,000.
    // Divided by the 1.0 expected hit, it is also the average payout per hit two rows further
    // down.
    EXPECT_EQ(lines[8], " 払戻金額" + S(11) + S(14) + "0 円" + S(14) + "0 円" + S(9) + "90,000 円");
    EXPECT_EQ(lines[9], " 払戻率" + S(13) + S(13) + "0.0 %" + S(13) + "0.0 %" + S(12) + "45.0 %");
    EXPECT_EQ(lines[10],
              " 的中時の平均配当" + S(3) + S(17) + "-" + S(17) + "-" + S(9) + "90,000 円");
    EXPECT_EQ(lines[11], "");
    // Without a hit, luck is measured on the uniform 45 %: one hit expected, ±90 points.
    EXPECT_EQ(lines[12], "   的中数の運だけで、この期間の払戻率は約 ±90 ポイント動きます。");
    EXPECT_EQ(lines[13], "   毎回この選び方で 10 口買うと、戻ったのは使った金額の約 0 % でした。");
    EXPECT_EQ(lines[18],
              "■ バックテスト(ボックス)  同じ期間、各回 期待値の高い数字の組 10 口 (2,000円)");
    EXPECT_EQ(lines[21], "   求めます。除外なし");
    EXPECT_EQ(lines[25], " 確率どおりなら" + S(5) + S(12) + "1.0 回" + S(17) + "-");
    EXPECT_EQ(lines[27], " 払戻金額" + S(11) + S(14) + "0 円" + S(9) + "90,000 円");
    // The box tickets' own chance: one hit expected in 100 draws, luck on the uniform 45 %.
    EXPECT_EQ(lines[31], "   的中数の運だけで、この期間の払戻率は約 ±90 ポイント動きます。");
    EXPECT_EQ(lines[34], "■ バックテスト(ミニ = 下2桁)  同じ期間、各回 5 口 (1,000円)");
    // The same sum for the smaller stake: 45 % of 100,000 yen is 45,000, and over 5 expected hits
    // that makes the 9,000 yen checked next.
    EXPECT_EQ(lines[38], " 払戻金額" + S(11) + S(14) + "0 円" + S(9) + "45,000 円");
    EXPECT_EQ(lines[40], " 的中時の平均配当" + S(3) + S(17) + "-" + S(10) + "9,000 円");
    // The closing sentence is the last element only if no blank line follows it; the check on the
    // raw report then confirms its CR LF.
    EXPECT_EQ(lines.back(),
              "   賭けに使えるほどの偏りはなく、出現回数から次の番号を当てることはできません。");
    EXPECT_TRUE(report.ends_with("。\r\n"));
}

TEST(BacktestReport, TypeAndBiasSections) {
    const DrawHistory history = testing::SyntheticHistory(700);
    // The same options must go to the replay and to the report, because the report prints its
    // heading from the options and its figures from the runs.
    const BacktestRuns runs = RunBacktests(history, {true, {true, false, true}});
    const std::string report = BuildBacktestReport(history, {true, {true, false, true}}, runs);
    EXPECT_NE(report.find("   除外: 日付型 ゾロ目   選び方: 期待配当 × 直近の出目(ベイズ)\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(report.find(" 型           " +
                          std::string("    回数    平均ストレート配当   一様1口の払戻率\r\n")),
              std::string::npos);
    // The bias check covers all 700 draws, not just the ones replayed from 501 on.
    EXPECT_NE(report.find("■ 抽せんの偏り診断  (第1回〜第700回 700 回分、カイ二乗検定)\r\n"),
              std::string::npos);
    EXPECT_NE(
        report.find(
            "\r\n 位     " +
            std::string(
                "     0     1     2     3     4     5     6     7     8     9  カイ二乗\r\n")),
        std::string::npos);
    // Ten digits leave 9 degrees of freedom in one place, and the three places together 27.
    EXPECT_NE(report.find("(自由度9)。3位合算 χ²="), std::string::npos);
    EXPECT_NE(report.find("、臨界値 40.1 (自由度27)。\r\n"), std::string::npos);
}

TEST(BacktestReport, TypeRowsWithoutPayoutsShowDashes) {
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 600; ++i) {
        // For each tens digit of i the last digit runs through all ten values, so each of the
        // three places gets every digit equally often: 600 / 10 = 60 times.
        draws.push_back(testing::MakeDraw(i + 1, i % 10, (i / 10) % 10, (i % 10 + i / 10) % 10));
    }
    DrawHistory history;
    MergeDraws(history, draws);
    const BacktestRuns runs = RunBacktests(history, {});
    const std::string report = BuildBacktestReport(history, {}, runs);
    EXPECT_NE(report.find("(配当が分かる 0 回分)"), std::string::npos);
    // The triple 000 does come up here, at i = 0, 100, 200 and so on, yet the count is 0: the
    // table counts only draws whose payout is known. The columns are 14, 8, 22 and 18 wide, as in
    // the heading.
    EXPECT_NE(report.find(" ゾロ目" + S(7) + S(7) + "0" + S(21) + "-" + S(17) + "-\r\n"),
              std::string::npos);
    // Every digit 60 times in every place: no deviation at all.
    EXPECT_NE(report.find("最も大きなずれは 百の位 の 0 で、出現率 10.0% (期待 "
                          "10.0%)。統計的に有意な偏りはありません。"),
              std::string::npos);
}

// What the picks gave back, in plain words: "about half" where it rounds to 45–55 %.
TEST(BacktestReport, TheReturnInPlainWords) {
    EXPECT_EQ(FormatReplayReturnSentence(54.04),
              "毎回この選び方で 10 口買うと、戻ったのは使った金額の約 54 % でした(約半分)。");
    // The rate is rounded before it is judged, so 55.4 still counts as about half although it lies
    // above 55, and so does 44.6 below 45. At 55.6 it rounds to 56 and the remark goes.
    EXPECT_EQ(FormatReplayReturnSentence(55.4),
              "毎回この選び方で 10 口買うと、戻ったのは使った金額の約 55 % でした(約半分)。");
    EXPECT_EQ(FormatReplayReturnSentence(44.6),
              "毎回この選び方で 10 口買うと、戻ったのは使った金額の約 45 % でした(約半分)。");
    EXPECT_EQ(FormatReplayReturnSentence(55.6),
              "毎回この選び方で 10 口買うと、戻ったのは使った金額の約 56 % でした。");
    EXPECT_EQ(FormatReplayReturnSentence(60.4),
              "毎回この選び方で 10 口買うと、戻ったのは使った金額の約 60 % でした。");
    EXPECT_EQ(FormatReplayReturnSentence(36.2),
              "毎回この選び方で 10 口買うと、戻ったのは使った金額の約 36 % でした。");
    const DrawHistory real = testing::RealHistory();
    EXPECT_EQ(FormatPredictionReplayLine(real, {false, {true, true, true}}),
              "第501回〜第7054回に毎回この選び方で 10 口買うと、戻ったのは使った金額の約 54 % "
              "でした(約半分)。");
    DrawHistory short599;
    // 599 draws are one short of the minimum, and the result is an empty string instead of an
    // error text.
    MergeDraws(short599, std::vector<DrawRecord>(real.begin(), real.begin() + 599));
    EXPECT_EQ(FormatPredictionReplayLine(short599, {}), "");
}

TEST(BacktestReport, TooFewDrawsMessage) {
    EXPECT_EQ(FormatTooFewDrawsForBacktest(599),
              "バックテストには 600 回分以上の当せんデータが必要です(現在 599 回分)。");
}

// The whole report of the real history, byte for byte, for the option sets that change it:
// each file was made once from a reviewed build and is never regenerated by the tests.
TEST(BacktestReport, RealHistoryMatchesTheGoldenFiles) {
    const DrawHistory real = testing::RealHistory();
    DrawHistory first600;
    // 600 is the smallest history that can be replayed, so this case covers the shortest real
    // report.
    MergeDraws(first600, std::vector<DrawRecord>(real.begin(), real.begin() + 600));
    const struct {
        const char* file;
        // A reference, so the long history is not copied for each case; both histories are
        // declared before the array and outlive it.
        const DrawHistory& history;
        BacktestOptions options;
    } cases[] = {
        {"real-default.txt", real, {false, {true, true, true}}},
        {"real-bayes.txt", real, {true, {true, true, true}}},
        {"real-no-exclusions.txt", real, {false, {false, false, false}}},
        {"real-bayes-date.txt", real, {true, {true, false, false}}},
        {"first-600-bayes.txt", first600, {true, {true, true, true}}},
        {"real-structural.txt", real, {false, {true, true, true}, StraightModel::Structural}},
        {"real-structural-bayes.txt", real, {true, {true, true, true}, StraightModel::Structural}},
    };
    for (const auto& c : cases) {
        const BacktestRuns runs = RunBacktests(c.history, c.options);
        // The comparison includes the CR LF line ends, so a tool that converts line ends in the
        // fixtures would make every case fail. The file name in the message tells which option set
        // differs, and the loop goes on to the others.
        EXPECT_EQ(BuildBacktestReport(c.history, c.options, runs),
                  testing::ReadFile(testing::FixturePath(std::string("reports/") + c.file)))
            << c.file;
    }
}

}  // namespace
}  // namespace tessimo
