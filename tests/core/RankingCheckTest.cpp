// SPDX-License-Identifier: MIT
#include "predict/RankingCheck.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliCommands.h"
#include "data/DrawCsvWriter.h"
#include "support/TempFolder.h"
#include "support/TestHistories.h"

namespace tessimo {
namespace {

// The history's draws up to `last`, as a file of its own.
std::filesystem::path CutHistory(const testing::TempFolder& temp, const DrawHistory& history,
                                 std::int32_t last) {
    std::vector<DrawRecord> kept;
    for (const DrawRecord& draw : history) {
        if (draw.drawNumber <= last) {
            kept.push_back(draw);
        }
    }
    return temp.Write("cut-" + std::to_string(last) + ".csv", FormatDrawCsv(kept));
}

// The rank column tessimo-cli predict --number gives a number on a history.
std::string CliRank(const std::filesystem::path& file, const std::string& number,
                    const std::vector<std::string>& options) {
    std::vector<std::string> args = {"predict", "--number", number};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(file.string());
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunCli(args, out, err, {}), 0) << err.str();
    // The third line: the heading, the options, then the number as a straight.
    std::istringstream lines(out.str());
    std::string line;
    for (int i = 0; i < 3; ++i) {
        std::getline(lines, line);
    }
    return line.substr(0, line.find('\t'));
}

// Draws 7001..7054 imported into a history cut at 7000: the newest ten are checked, each rank
// the one a prediction for that draw from the cut history gives, and the money follows the
// picks' hits.
TEST(RankingCheck, RanksEachDrawAsAPredictionBeforeItWould) {
    const DrawHistory real = testing::RealHistory();
    std::vector<std::int32_t> added;
    for (std::int32_t n = 7001; n <= 7054; ++n) {
        added.push_back(n);
    }
    const struct {
        PredictionOptions options;
        std::vector<std::string> cli;
    } cases[] = {
        {{false, {true, true, true}, StraightModel::Standard}, {}},
        {{true, {false, false, false}, StraightModel::Structural},
         {"--bayes", "--exclude", "none", "--model", "structural"}},
    };
    testing::TempFolder temp;
    for (const auto& c : cases) {
        const RankingCheck check = CheckRankingOnDraws(real, added, c.options);
        ASSERT_EQ(check.draws.size(), 10u);
        EXPECT_EQ(check.addedCount, 54u);
        EXPECT_EQ(check.draws.front().drawNumber, 7045);
        EXPECT_EQ(check.draws.back().drawNumber, 7054);
        EXPECT_EQ(check.boughtDraws, 10);
        EXPECT_EQ(check.cost, 10 * 10 * 200.0);
        double returned = 0;
        std::int32_t hits = 0;
        for (const DrawCheck& draw : check.draws) {
            const std::string number = std::to_string(draw.digits[0]) +
                                       std::to_string(draw.digits[1]) +
                                       std::to_string(draw.digits[2]);
            const std::string expected = draw.rank == 0 ? "-" : std::to_string(draw.rank);
            EXPECT_EQ(CliRank(CutHistory(temp, real, draw.drawNumber - 1), number, c.cli), expected)
                << draw.drawNumber;
            EXPECT_EQ(draw.straightPayout, real[static_cast<std::size_t>(draw.drawNumber - 1)]
                                               .prize(PrizeKind::Straight)
                                               .payout);
            if (draw.InPicks()) {
                ++hits;
                returned += draw.straightPayout;
            }
        }
        EXPECT_EQ(check.hits, hits);
        EXPECT_EQ(check.returned, returned);
    }
}

// What the import, the latest window and the terminal say of a check; a draw with too few
// earlier ones is shown unranked and bought nothing; one of the ten picks that won is starred
// and paid; a prize not yet published is said so.
TEST(RankingCheck, Texts) {
    RankingCheck check;
    check.addedCount = 12;
    check.draws = {{7045, {1, 8, 0}, true, 3, "ABC", 69000},
                   {7046, {5, 0, 7}, true, 0, "日付型", 112200},
                   {7047, {3, 8, 0}, true, 417, "ABC", 89500},
                   {7054, {2, 8, 6}, true, 999, "ABC", 0},
                   {50, {2, 8, 6}, false, 0, "ABC", 0}};
    check.boughtDraws = 4;
    check.hits = 1;
    check.cost = 8000;
    check.returned = 69000;
    EXPECT_EQ(FormatRankingCheckLines(check),
              (std::vector<std::string>{"第7045回 180  予想 3位 / 1,000 ★10点に的中  配当 69,000円",
                                        "第7046回 507  除外した型(日付型)  配当 112,200円",
                                        "第7047回 380  予想 417位 / 1,000  配当 89,500円",
                                        "第7054回 286  予想 999位 / 1,000  配当 未発表",
                                        "第50回 286  予想なし(前の回が 100 回未満)  配当 未発表"}));
    EXPECT_EQ(FormatCheckedRank(check.draws[0]), "3位 ★");
    EXPECT_EQ(FormatCheckedRank(check.draws[1]), "除外");
    EXPECT_EQ(FormatCheckedRank(check.draws[3]), "999位");
    EXPECT_EQ(FormatCheckedRank(check.draws[4]), "-");
    EXPECT_EQ(FormatRankingCheckTotal(check),
              "予想の 10 点を 4 回買うと: 購入 8,000円、払戻 69,000円 (的中 1回)");
    EXPECT_EQ(
        FormatRankingCheckSentence(check),
        "答え合わせ: 予想の 10 点は新しい 4 回で的中 1 回、\n購入 8,000円に払戻 69,000円でした。");
    EXPECT_EQ(
        FormatRankingCheckHeading(check, {false, {true, false, false}, StraightModel::Standard}),
        "答え合わせ: 取り込んだ 12 回のうち新しい 5 回を、それぞれの回の前までのデータで予想"
        "した順位 (除外: 日付型  選び方: 期待配当のみ)");
    check.returnKnown = false;
    EXPECT_EQ(
        FormatRankingCheckTotal(check),
        "予想の 10 点を 4 回買うと: 購入 8,000円、払戻 69,000円 (的中 1回、配当未発表の的中あり)");
    EXPECT_EQ(FormatRankingCheckSentence(RankingCheck{}), "");
}

// A draw with fewer than 100 before it cannot be ranked: it is listed, nothing is bought.
TEST(RankingCheck, TooFewEarlierDrawsBuyNothing) {
    const DrawHistory history = testing::SyntheticHistory(105);
    const RankingCheck check = CheckRankingOnDraws(history, {95, 100, 101, 105}, {});
    ASSERT_EQ(check.draws.size(), 4u);
    EXPECT_FALSE(check.draws[0].ranked);
    EXPECT_FALSE(check.draws[1].ranked);
    EXPECT_TRUE(check.draws[2].ranked);
    EXPECT_EQ(check.boughtDraws, 2);
    EXPECT_EQ(check.cost, 4000.0);
}

}  // namespace
}  // namespace tessimo
