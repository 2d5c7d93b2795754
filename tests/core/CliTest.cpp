// SPDX-License-Identifier: MIT
#include "cli/CliCommands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "backtest/BacktestReport.h"
#include "cli/Console.h"
#include "common/TextFormat.h"
#include "common/Version.h"
#include "data/DataFiles.h"
#include "predict/Prediction.h"
#include "support/TempFolder.h"
#include "support/TestHistories.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>
#endif

namespace tessimo {
namespace {

// What one run of the command line leaves behind: its exit status and the text of both streams. In
// these tests the status is 0 for success, 1 when there are no draws or too few, and 2 for wrong
// usage.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Runs a command inside the test process, with string streams in place of the console. The folder
// is where the data files are looked for when the arguments name none.
CliRun RunCli(std::vector<std::string> args, const std::filesystem::path& folder = {}) {
    std::ostringstream out, err;
    const int status = cli::RunCli(args, out, err, folder);
    return {status, out.str(), err.str()};
}

// The example of the command-line reference is what the commands print on the shipped history:
// each command of it is run, and every line it shows must stand in that command's output.
TEST(Cli, TheReferencesExampleIsTheOutput) {
    std::istringstream document(
        testing::ReadFile(std::filesystem::path(TESSIMO_SOURCE_DIR) / "docs/cli.md"));
    const std::string example = "Example, on the shipped history:";
    std::string line;
    // Skips to the heading of the example; the next loop then passes over the blank lines up to
    // the code block.
    while (std::getline(document, line) && line != example) {
    }
    while (std::getline(document, line) && line.empty()) {
    }
    // Stops the test here if the heading is gone or is not followed by a code block.
    ASSERT_EQ(line.substr(0, 3), "```");
    const std::string prompt = "$ tessimo-cli ";
    std::string output;
    int commands = 0;
    while (std::getline(document, line) && line.substr(0, 3) != "```") {
        if (line.starts_with(prompt)) {
            std::vector<std::string> args;
            std::istringstream words(line.substr(prompt.size()));
            for (std::string word; words >> word;) {
                args.push_back(word);
            }
            // The document's commands name no file, so the shipped history is added as the last
            // argument.
            args.push_back(testing::RealHistoryPath());
            const CliRun run = RunCli(args);
            ASSERT_EQ(run.status, 0) << line;
            // The newline put in front lets the first line of the output be found like the others,
            // as a whole line between two newlines.
            output = "\n" + run.out;
            ++commands;
        } else if (line != "...") {
            // The line must match from end to end: without the newlines around it, a shortened
            // line in the document would still be found inside a longer one. The order of the
            // lines is not checked.
            EXPECT_NE(output.find("\n" + line + "\n"), std::string::npos) << line;
        }
    }
    // Guards against an empty or shortened example, which would otherwise pass without checking
    // anything.
    EXPECT_EQ(commands, 3);
}

TEST(Cli, ReadSummarisesTheMergedHistory) {
    const CliRun run = RunCli({"read", testing::RealHistoryPath()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "records\t7054\nskipped\t0\nerror\t\nfirst\t1\nlast\t7054\n");

    testing::TempFolder folder;
    // Draw 7054 is already in the history and adds no record, 9000 is new, and the last row is
    // unreadable: 7,054 + 1 records and one row skipped.
    const auto overlap = folder.Write("b.csv", "h\n7054,2026/8/21,x,999\n9000,2030/1/1,x,1\nbad\n");
    const auto broken = folder.Write("c.csv", "only a header\n");
    const CliRun merged =
        RunCli({"read", testing::RealHistoryPath(), overlap.string(), broken.string()});
    // A file without valid rows is reported in the output but does not fail the command, as the
    // other files gave records.
    EXPECT_EQ(merged.status, 0);
    EXPECT_EQ(merged.out,
              "records\t7055\nskipped\t1\nerror\tno valid rows\nfirst\t1\nlast\t9000\n");

    // With no file named and none in the folder the status is 1, but the summary is still printed,
    // with a dash for the missing first and last draw.
    const CliRun none = RunCli({"read"}, folder.path());
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "records\t0\nskipped\t0\nerror\t\nfirst\t-\nlast\t-\n");
}

// read says, aside on standard error, how many draws the calendar has made since the newest:
// a history ending on Friday 2026/08/21, read on the next Tuesday at 19:00 in Japan.
TEST(Cli, ReadSaysWhichDrawsAreLikelyWaiting) {
    const auto at = [](int hour) {
        using namespace std::chrono;
        // The clock works in UTC and Japan is nine hours ahead, so nine hours are taken off. An
        // hour below zero reaches back into the day before.
        return sys_days{2026y / 8 / 25} + hours{hour} - hours{9};
    };
    const auto read = [&](int hour) {
        std::ostringstream out, err;
        // The last argument stands in for the clock, so the result does not depend on the day the
        // test is run.
        EXPECT_EQ(cli::RunCli({"read", testing::RealHistoryPath()}, out, err, {}, {},
                              [&] { return at(hour); }),
                  0);
        // Standard output is the same at every hour; a script that reads it never meets the
        // notice.
        EXPECT_EQ(out.str(), "records\t7054\nskipped\t0\nerror\t\nfirst\t1\nlast\t7054\n");
        return err.str();
    };
    // At 19:00 on Tuesday, Monday's and Tuesday's draws both count, while the weekend adds none.
    EXPECT_EQ(read(19),
              "新しい抽せん結果が約 2 回分あります (第7054回 2026/08/21 のあと)。"
              "tessimo-cli import で取り込めます。\n");
    // An hour earlier Tuesday's draw is not counted yet, which leaves Monday's.
    EXPECT_EQ(read(18),
              "新しい抽せん結果が約 1 回分あります (第7054回 2026/08/21 のあと)。"
              "tessimo-cli import で取り込めます。\n");
    // Ten hours before Tuesday's midnight is Monday at 14:00, before that day's draw, so nothing
    // is waiting.
    EXPECT_EQ(read(-10), "");  // Friday's draw itself
}

// Names as a Japanese player gives them: folder and file named in Japanese, passed as UTF-8.
TEST(Cli, ReadsFilesInJapaneseNamedFolders) {
    testing::TempFolder temp;
    const std::filesystem::path folder = temp.path() / PathFromText("当せんデータ");
    std::filesystem::create_directory(folder);
    const std::filesystem::path file = folder / PathFromText("ナンバーズ3 履歴.csv");
    // The stream is a temporary and closes at the end of this statement, so the file is fully
    // written before the command reads it.
    std::ofstream(file, std::ios::binary) << "h\n1,2024/5/1,x,111\n2,2024/5/2,x,222\n";
    const CliRun run = RunCli({"read", PathText(file)});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "records\t2\nskipped\t0\nerror\t\nfirst\t1\nlast\t2\n");
}

TEST(Cli, QuotesArgumentsForAWindowsCommandLine) {
    // A backslash is special only in front of a quote. One at the end is doubled, or it would
    // escape the closing quote; before an inner quote the backslashes are doubled and one more is
    // added, so a\"b turns into a\\\"b. Elsewhere, as in a server path, they stay single.
    const struct {
        std::string argument;
        std::string quoted;
    } cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"with space", R"("with space")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(C:\data\)", R"("C:\data\\")"},
        {R"(a\"b)", R"("a\\\"b")"},
        {R"(\\server\share\x.csv)", R"("\\server\share\x.csv")"},
        {"当せんデータ", "\"当せんデータ\""},
    };
    for (const auto& c : cases) {
        const std::string quoted = cli::QuoteCommandLineArgument(c.argument);
        EXPECT_EQ(quoted, c.quoted) << c.argument;
#ifdef _WIN32
        // And the system's own parser reads back the same argument.
        const std::wstring line = L"program.exe " + PathFromText(quoted).wstring();
        // A program name has to come first, as Windows parses the first word by rules of its own.
        // The count must then be two: an argument with a space would split into more words if its
        // quotes were lost.
        int count = 0;
        wchar_t** words = CommandLineToArgvW(line.c_str(), &count);
        ASSERT_EQ(count, 2) << c.argument;
        EXPECT_EQ(PathText(words[1]), c.argument);
        // The word list is one block allocated by the system, and the caller has to release it.
        LocalFree(words);
#endif
    }
}

TEST(Cli, ReadsTheProgramFolderFilesInOrder) {
    testing::TempFolder folder;
    // Draw 2 stands in both files with different numbers, which shows the order of reading.
    folder.Write("Numbers3data_all.csv", "h\n1,2024/5/1,x,111\n2,2024/5/2,x,222\n");
    folder.Write("numbers3jnb.csv", "h\n2,2024/5/2,x,999\n3,2024/5/3,x,333\n");
    const CliRun run = RunCli({"latest"}, folder.path());
    EXPECT_EQ(run.status, 0);
    // The number 999 comes from the second file, so the file read later wins. The weekday is
    // worked out from the date, as the weekday column holds only an x.
    EXPECT_NE(run.out.find("\n第2回\t2024/5/2(木)\t999\t"), std::string::npos) << run.out;
}

TEST(Cli, TooFewDraws) {
    testing::TempFolder folder;
    const auto file =
        folder.Write("short.csv", testing::HistoryPrefix(testing::RealHistoryPath(), 99));
    // With 99 draws both commands end with status 1 and a message on standard error that names the
    // count.
    const CliRun predict = RunCli({"predict", file.string()});
    EXPECT_EQ(predict.status, 1);
    EXPECT_EQ(predict.out, "");
    EXPECT_EQ(predict.err, FormatTooFewDrawsForPrediction(99) + "\n");
    const CliRun backtest = RunCli({"backtest", file.string()});
    EXPECT_EQ(backtest.status, 1);
    EXPECT_EQ(backtest.err, FormatTooFewDrawsForBacktest(99) + "\n");
}

TEST(Cli, PredictFormat) {
    const CliRun run =
        RunCli({"predict", "--draw", "1234", "--exclude", "none", testing::RealHistoryPath()});
    EXPECT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "第 1234 回  期待配当順の候補  ストレート 10 口 / ミニ 5 口");
    std::getline(lines, line);
    // For a draw already in the history a second line gives its winning number and warns that the
    // ranking has learned from later draws as well.
    EXPECT_EQ(line,
              "第1234回の当せん番号は 796。この順位はその後の回も含む全データから学んでいます。");
    std::getline(lines, line);
    EXPECT_EQ(line, "除外なし   選び方: 期待配当のみ");
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
    }
    // After the three heading lines come 10 straight and 5 mini rows, with nothing between or
    // after them.
    EXPECT_EQ(count, 15);
    const CliRun defaults = RunCli({"predict", testing::RealHistoryPath()});
    // Without --draw the prediction is for the draw after the newest one, 7054 + 1.
    EXPECT_EQ(defaults.out.substr(0, defaults.out.find('\n')),
              "第 7055 回  期待配当順の候補  ストレート 10 口 / ミニ 5 口");
    // Right after the payout, the two ends of its range in whole yen.
    EXPECT_NE(
        defaults.out.find("\n1\t676\t124627.954719\t72414\t140909\t0.001\t124.627954719\tAAB\n"),
        std::string::npos);
}

// --number looks a player's own numbers up in the ranking's columns, the rank first ("-" for
// a number whose type the options exclude): a straight number as every bet it can be played
// as, each ranked in its own bet, and the best; a triple as straight and mini only; an ending
// among all 100.
TEST(Cli, PredictLooksNumbersUp) {
    const std::string history = testing::RealHistoryPath();
    // The option may be repeated and takes its value either as the next argument or after an
    // equals sign.
    const CliRun run = RunCli({"predict", "--number", "676", "--number=777", "--number", "70",
                               "--model", "structural", history});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string l; std::getline(in, l);) {
        lines.push_back(l);
    }
    // Two heading lines, then five for 676 (four bets and the best one), three for 777 (straight,
    // mini and the best) and one for the ending 70.
    ASSERT_EQ(lines.size(), 11u) << run.out;
    EXPECT_EQ(lines[0], "第 7055 回  番号の順位 (ストレート 1,000 通り / ミニ 100 通りの中)");
    EXPECT_EQ(lines[1], "除外: 日付型 連番 ゾロ目   選び方: 構造モデルの期待配当のみ");
    // The expected values come from the library with the options the command uses by default, plus
    // the structural model, so no ranks are written into the test.
    const EveryNumberRanked every = RankEveryNumber(
        testing::RealHistory(), {false, {true, true, true}, StraightModel::Structural});
    // The table is indexed by the number itself, so entry 676 is the number 676.
    const RankedStraightNumber& own = every.straight[676];
    EXPECT_EQ(lines[2], std::to_string(own.rank) + "\t676\t" +
                            FormatFixed(own.candidate.expectedPayout, 6) + "\t" +
                            FormatFixed(own.range.low, 0) + "\t" + FormatFixed(own.range.high, 0) +
                            "\t0.001\t" + FormatGeneral(own.candidate.expectedPayout / 1000, 12) +
                            "\tAAB\tストレート\t1/1,000");
    const std::vector<BetTicket> bets = every.TicketsOn(676);
    const BetValues values(every.straightPayouts, every.probabilities, every.betBands);
    const ExclusionFlags all{true, true, true};
    const std::string bet[] = {"ボックス", "セット", "ミニ"};
    // The same number as each bet shows it: a box with its digits sorted, a set in the order
    // given, a mini as the last two digits.
    const std::string shown[] = {"667", "676", "76"};
    for (std::size_t i = 0; i < 3; ++i) {
        // The first ticket is the straight bet, already checked above, so the others start at
        // index 1.
        const BetTicket& t = bets[i + 1];
        EXPECT_TRUE(lines[3 + i].starts_with(std::to_string(values.RankOf(t, &all)) + "\t" +
                                             shown[i] + "\t" + FormatFixed(t.prizeIfWins, 6) +
                                             "\t"))
            << lines[3 + i];
        EXPECT_TRUE(lines[3 + i].ends_with("\t" + bet[i] + "\t" + FormatWinChance(t)))
            << lines[3 + i];
    }
    EXPECT_EQ(lines[6], "期待値が最も高い賭け方: " + std::string(BetName(BestBet(bets)->bet)) +
                            " " + FormatBetNumber(*BestBet(bets)) + "  " +
                            FormatTicketValue(BestBet(bets)->ticketReturn));
    // A triple is excluded by default, so its straight row has a dash for the rank but is still
    // printed.
    EXPECT_TRUE(lines[7].starts_with("-\t777\t")) << lines[7];
    // Its mini bet on 77 is still listed, with the chance of one in 100 endings.
    EXPECT_TRUE(lines[8].ends_with("\tミニ\t1/100")) << lines[8];
    EXPECT_TRUE(lines[9].starts_with("期待値が最も高い賭け方: ")) << lines[9];
    EXPECT_TRUE(lines[10].starts_with(std::to_string(every.mini[70].rank) + "\t70\t")) << lines[10];
    // Only two or three plain digits are accepted: one digit, four digits, a letter, an empty
    // value and a sign are each refused as wrong usage.
    for (const char* bad : {"7", "0777", "7a7", "", "-12"}) {
        EXPECT_EQ(RunCli({"predict", "--number", bad, history}).status, 2) << bad;
    }
}

// --bet ranks one bet in the ranking's columns and how often it wins: the prediction's own
// boxes and sets; straight and mini are the prediction's rows with the chance added.
TEST(Cli, PredictRanksEachBet) {
    const std::string history = testing::RealHistoryPath();
    // Uses the command's default options, so its boxes and sets can be compared with the rows
    // printed below.
    const Prediction prediction = ComputePrediction(
        testing::RealHistory(), {false, {true, true, true}, StraightModel::Standard});
    const CliRun plain = RunCli({"predict", history});
    for (const BetEntry& entry : kBets) {
        const CliRun run = RunCli({"predict", "--bet", std::string(entry.key), history});
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> lines;
        std::istringstream in(run.out);
        for (std::string l; std::getline(in, l);) {
            lines.push_back(l);
        }
        const std::size_t rows = entry.bet == Bet::Mini ? kMiniCandidateCount : 10;
        // Two heading lines stand above the ranked rows.
        ASSERT_EQ(lines.size(), 2 + rows) << run.out;
        EXPECT_EQ(lines[0], "第 7055 回  期待配当順の候補  " + std::string(entry.name) + " " +
                                std::to_string(rows) + " 口");
        if (entry.bet == Bet::Box || entry.bet == Bet::Set) {
            const BetTicket& first =
                (entry.bet == Bet::Box ? prediction.boxes : prediction.sets).front();
            EXPECT_TRUE(lines[2].starts_with("1\t" + FormatBetNumber(first) + "\t" +
                                             FormatFixed(first.prizeIfWins, 6) + "\t"))
                << lines[2];
            // The chance follows from the orders of the digits: a number with a pair has 3, one
            // with three different digits has 6. A triple would have a single order and cannot
            // appear.
            EXPECT_TRUE(lines[2].ends_with("\t3/1,000") || lines[2].ends_with("\t6/1,000"));
        } else {
            // The same row as the ranking without --bet, and the chance after it.
            const std::string chance = entry.bet == Bet::Mini ? "\t-\t1/100" : "\t1/1,000";
            ASSERT_TRUE(lines[2].ends_with(chance)) << lines[2];
            std::string row = lines[2];
            // Cuts off the added columns, two for mini and one for straight. The assertion above
            // must hold first, or the new size could wrap below zero.
            row.resize(row.size() - chance.size());
            EXPECT_NE(plain.out.find('\n' + row + '\n'), std::string::npos) << lines[2];
        }
    }
    const CliRun bad = RunCli({"predict", "--bet", "boxes", history});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--bet takes straight, box, set or mini, not 'boxes'"),
              std::string::npos)
        << bad.err;
}

// --model structural names the model in the options line and changes only the straight picks;
// --model standard is the default.
TEST(Cli, PredictWithEitherModel) {
    const std::string history = testing::RealHistoryPath();
    const CliRun standard = RunCli({"predict", "--model", "standard", history});
    // Naming the standard model must give exactly the output of naming none.
    EXPECT_EQ(standard.out, RunCli({"predict", history}).out);
    const CliRun structural = RunCli({"predict", "--model=structural", history});
    ASSERT_EQ(structural.status, 0);
    std::istringstream lines(structural.out);
    std::string line;
    std::getline(lines, line);
    // The second read replaces the heading line, so the options line is the one compared.
    std::getline(lines, line);
    EXPECT_EQ(line, "除外: 日付型 連番 ゾロ目   選び方: 構造モデルの期待配当のみ");
    // The last five lines are the mini endings, which keep the standard model.
    const auto miniLines = [](const std::string& out) {
        std::vector<std::string> all;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) {
            all.push_back(l);
        }
        // Needs at least five lines of output, as it steps back five places from the end.
        return std::vector<std::string>(all.end() - 5, all.end());
    };
    EXPECT_EQ(miniLines(structural.out), miniLines(standard.out));
    EXPECT_NE(structural.out, standard.out);
    const CliRun backtest = RunCli({"backtest", "--model", "structural", history});
    EXPECT_EQ(backtest.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // report begins.
    EXPECT_EQ(backtest.out.rfind("■ バックテスト(構造モデル)", 0), 0U);
}

TEST(Cli, UsageErrors) {
    // Covers a missing or unknown command, unknown or missing option values, draw numbers that are
    // not positive whole numbers, and options given to a command that does not take them, such as
    // --draw for backtest.
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"frobnicate"},
                                                 {"predict", "--exclude", "dates"},
                                                 {"predict", "--model", "structure"},
                                                 {"backtest", "--model"},
                                                 {"read", "--model", "standard"},
                                                 {"predict", "--draw", "12x"},
                                                 {"predict", "--draw"},
                                                 {"predict", "--draw", "0"},
                                                 {"predict", "--draw", "-5"},
                                                 {"read", "--bayes"},
                                                 {"backtest", "--draw", "5"}}) {
        const CliRun run = RunCli(args);
        // The first case has no arguments at all, so args[0] may be read only after the check for
        // empty.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(run.err.empty());
        // A refused command prints nothing on standard output, so a script cannot take an error
        // for a result.
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(RunCli({"--help"}).status, 0);
    // The smallest draw number accepted; 0 is refused above.
    EXPECT_EQ(RunCli({"predict", "--draw", "1", testing::RealHistoryPath()}).status, 0);
    EXPECT_NE(RunCli({"predict", "--help"}).out.find("Usage"), std::string::npos);
    EXPECT_EQ(RunCli({"--version"}).out, std::string("tessimo-cli ") + kVersion + "\n");
}

// --series never writes over a file the backtest reads, by whatever name it is given.
TEST(Cli, SeriesRefusesToOverwriteAnInput) {
    testing::TempFolder temp;
    // Works on a copy, so that a failing test cannot overwrite the shipped history.
    const std::filesystem::path history =
        temp.Write("history.csv", testing::ReadFile(testing::RealHistoryPath()));
    const std::string before = testing::ReadFile(history);
    // The second name reaches the same file through a dot folder, so comparing the two names as
    // text would not be enough to notice it.
    for (const std::string& output :
         {PathText(history), PathText(temp.path() / "." / "history.csv")}) {
        const CliRun run = RunCli({"backtest", "--series", output, PathText(history)});
        EXPECT_EQ(run.status, 2) << output;
        EXPECT_EQ(run.out, "") << output;
        EXPECT_NE(run.err.find("--series"), std::string::npos) << output;
    }
    // The refusal has to come before the output file is opened, as opening it for writing would
    // already empty it.
    EXPECT_EQ(testing::ReadFile(history), before);

    // The program's own file names, whether or not such a file is there yet, in any case.
    for (const char* name : {"numbers3jnb.csv", "Tessimo.ini", "numbers3jnb.csv.undo",
                             "numbers3jnb.csv.previous", "NUMBERS3DATA_ALL.CSV", "tessimo.INI"}) {
        // A new, empty folder for each name: the file is not there yet, and the history being read
        // lies elsewhere, so the refusal rests on the name alone.
        testing::TempFolder fresh;
        const CliRun run =
            RunCli({"backtest", "--series", PathText(fresh.path() / name), PathText(history)});
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_NE(run.err.find("--series"), std::string::npos) << name;
        // The refused command must not leave even an empty file behind.
        EXPECT_TRUE(testing::FileNames(fresh.path()).empty()) << name;
    }
}

}  // namespace
}  // namespace tessimo
