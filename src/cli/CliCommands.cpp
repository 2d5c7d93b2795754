// SPDX-License-Identifier: MIT
#include "cli/CliCommands.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>
#include <string_view>

#include "backtest/BacktestReport.h"
#include "backtest/ReturnSeries.h"
#include "common/TextFormat.h"
#include "common/Version.h"
#include "data/DataFiles.h"
#include "data/DrawCsvReader.h"
#include "data/ImportSummary.h"
#include "data/LatestResults.h"
#include "predict/Prediction.h"
#include "storage/AtomicFile.h"
#include "storage/DataLocations.h"

namespace tessimo::cli {
namespace {

// Runs the command line: RunCli picks the command from the first argument, ParseOptions turns the
// rest into Options, and a Run function loads the merged history, computes and writes its results
// to the streams it was given. The import command is the exception, as it gets the raw arguments
// and parses them itself. Wrong usage is thrown as UsageError during parsing and becomes a message
// and kExitUsage in RunCli, while failures such as too little history are returned as
// kExitFailure. Nothing is kept between calls.
constexpr std::string_view kUsageHead =
    "Usage: tessimo-cli COMMAND [OPTIONS] [FILE...]\n"
    "\n"
    "Reads NUMBERS3 winning-numbers CSV files (later files win for the same draw) and works on\n"
    "the merged history. Without FILE it reads Numbers3data_all.csv, then numbers3jnb.csv,\n"
    "where the desktop program keeps them: the program's folder for a portable copy; for an\n"
    "installed one the shipped history of its data folder (share/tessimo) and the download\n"
    "in the user's data folder (~/.local/share/Tessimo).\n"
    "\n"
    "Commands:\n"
    "  read                    summary of the merged history; on stderr, how many draws the\n"
    "                          draw calendar has made since its newest one\n"
    "  predict                 ten straight and five mini candidates by expected payout\n"
    "  backtest                the walk-forward backtest and bias report (CR LF lines)\n"
    "  latest                  the newest ten draws, newest first\n"
    "  import [--url URL | --file PATH] [--max-time SECONDS]\n"
    "                          download the winning-numbers CSV (the address of Tessimo.ini\n"
    "                          unless given; 600 seconds at most unless given) or take a CSV\n"
    "                          file, merge it into numbers3jnb.csv without losing a stored\n"
    "                          draw, and say what came in and what it changed, and how\n"
    "                          the ranking before each new draw did on it (答え合わせ)\n"
    "  import --undo [--force] put back the numbers3jnb.csv the last import replaced (again:\n"
    "                          forward again); --force when the file changed since\n"
    "\n"
    "Options of predict and backtest:\n"
    "  --bayes                 also weigh the recent draws (default off)\n"
    "  --exclude LIST          comma list of date, consecutive, triple, or none\n"
    "                          (default: date,consecutive,triple)\n"
    "  --model MODEL           the straight payout model (below); default standard\n"
    "  --draw N                target draw number of predict (default: latest + 1)\n"
    "  --bet BET               predict: rank that bet instead, in the ranking's columns and\n"
    "                          how often it wins: straight, box (digit sets), set or mini\n"
    "  --number N              predict: instead of the ranking, straight number N (three\n"
    "                          digits, 076) as every bet it can be played as, each ranked in\n"
    "                          its bet, and the bet that returns most; or mini ending N (two\n"
    "                          digits, 76) among all 100; in the ranking's columns; repeatable\n"
    "  --series FILE.csv       backtest also writes each tested draw's payouts and cumulative\n"
    "                          return rates to FILE.csv\n";

// The end of the help, after the models.
constexpr std::string_view kUsageTail =
    "\n"
    "  -h, --help              show this help\n"
    "  --version               show the version\n"
    "\n"
    "Every number is equally likely to be drawn; the candidates are the numbers expected to\n"
    "pay the most when they win.\n";

// The help: the models' lines come from the list of models.
std::string Usage() {
    std::string usage(kUsageHead);
    usage += "  MODEL is one of:\n";
    for (const StraightModelEntry& entry : kStraightModels) {
        std::string line = "    " + std::string(entry.key);
        // Summaries start at column 16, with at least one space before them: a key of 8 letters
        // makes a line of 12 that is padded to 16, while one of 12 letters makes 16 and grows to
        // 17.
        line.resize(std::max<std::size_t>(line.size() + 1, 16), ' ');
        usage += line + std::string(entry.summary) + "\n";
    }
    return usage + std::string(kUsageTail);
}

// The merged draws with what went wrong on the way: skipped adds up over all files, while
// lastError holds only the latest file's failure and is empty when every file could be read.
struct LoadedHistory {
    DrawHistory history;
    std::int32_t skipped = 0;
    std::string lastError;
};

// Reads the files in the order given, which matters because later files win for the same draw. A
// file that fails is noted and passed over, so the caller still gets the draws of the others and
// must check for an empty history itself.
LoadedHistory LoadFiles(const std::vector<std::filesystem::path>& files) {
    LoadedHistory loaded;
    for (const std::filesystem::path& file : files) {
        CsvReadResult result = ReadDrawCsv(file);
        // Added before the check of ok, so the skipped count of a failed read is included too.
        loaded.skipped += result.skipped;
        if (result.ok) {
            MergeDraws(loaded.history, std::move(result.records));
        } else {
            loaded.lastError = CsvReadErrorText(result.error);
        }
    }
    return loaded;
}

// The two data files of the program, where they live, in the order the program reads them.
std::vector<std::filesystem::path> DefaultFiles(const DataLocations& locations) {
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& path : {locations.historyFile, locations.downloadFile}) {
        // The overload with an error code does not throw; a path that cannot be checked is treated
        // as absent. Only the default files are filtered this way: a file named by the user goes
        // to ReadDrawCsv even if it does not exist.
        std::error_code ignored;
        if (!path.empty() && std::filesystem::exists(path, ignored)) {
            files.push_back(path);
        }
    }
    return files;
}

// What the command line asked for, with the defaults that hold when an option is not given. An
// empty seriesFile, numbers or files means that the option or argument was not used, and the Run
// functions test for exactly that.
struct Options {
    bool bayes = false;
    ExclusionFlags exclusions{true, true, true};
    StraightModel straightModel = StraightModel::Standard;
    // Tells a given draw number from the default; draw has no meaning while this is false.
    bool hasDraw = false;
    std::int32_t draw = 0;
    std::string seriesFile;            // backtest: where the per-draw outcomes go
    std::vector<std::string> numbers;  // predict --number: three digits, or two for an ending
    std::optional<Bet> bet;            // predict --bet
    std::vector<std::filesystem::path> files;
};

// Carries the message for a wrong command line up to RunCli. It does not derive from
// std::exception, so a handler for that type would not catch it; code that throws it has to run
// inside the try block of RunCli.
class UsageError {
  public:
    explicit UsageError(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }

  private:
    std::string message_;
};

// Builds the flags from a fresh ExclusionFlags and not from the all-on value in Options, so a list
// replaces the default. The word none is accepted only as the whole list: "date,none" is refused,
// and so is "date,", whose last item is empty.
ExclusionFlags ParseExclusions(std::string_view list) {
    ExclusionFlags flags;
    if (list == "none") {
        return flags;
    }
    while (true) {
        const std::size_t comma = list.find(',');
        // Without a comma the position is npos and substr takes the whole rest. For "date,triple"
        // the comma is at 4, so the item is "date", and removing 5 characters leaves "triple" for
        // the next round.
        const std::string_view item = list.substr(0, comma);
        if (item == "date") {
            flags.excludeDateLike = true;
        } else if (item == "consecutive") {
            flags.excludeConsecutive = true;
        } else if (item == "triple") {
            flags.excludeTriple = true;
        } else {
            throw UsageError("--exclude takes date, consecutive, triple or none, not '" +
                             std::string(item) + "'");
        }
        if (comma == std::string_view::npos) {
            return flags;
        }
        list.remove_prefix(comma + 1);
    }
}

// Accepts a plain decimal number that fills the whole text.
std::int32_t ParseDraw(std::string_view text) {
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The three tests catch different input: ec is set for text without a number and for one too
    // large for 32 bits, ptr stops early at the "a" of "12a", and the last refuses 0 and negative
    // numbers.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || value < 1) {
        throw UsageError("--draw takes a draw number of 1 or more, not '" + std::string(text) +
                         "'");
    }
    return value;
}

// A number to look up: three digits for a straight number, two for a mini ending.
std::string ParseLookupNumber(std::string_view text) {
    if (!IsLookupNumber(text)) {
        throw UsageError(
            "--number takes a straight number of three digits (076) or a mini ending "
            "of two (76), not '" +
            std::string(text) + "'");
    }
    // Kept as text because the length carries meaning: 076 is a straight number and 76 a mini
    // ending, yet both have the value 76.
    return std::string(text);
}

// Which options a command takes.
struct AcceptedOptions {
    // An option whose group is off here is reported as unknown by ParseOptions, just like a
    // misspelt one.
    bool modelChoice = false;  // --bayes, --exclude, --model
    bool drawNumber = false;   // --draw, --number, --bet
    bool seriesFile = false;   // --series
};

// Options are accepted where the command takes them; "--" ends the options.
Options ParseOptions(const std::vector<std::string>& args, std::size_t first,
                     AcceptedOptions accepted) {
    // When an option is repeated the last value counts, except for --number, which collects its
    // values as the files do.
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as file names too, and after "--" so does
        // anything that starts with a dash.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.files.push_back(PathFromText(arg));
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::string value;
        bool hasValue = false;
        // Only the first equals sign splits, so "--series=a=b.csv" names the file "a=b.csv".
        // hasValue is kept apart from value so that "--series=" counts as given but empty and does
        // not take the next argument.
        if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            hasValue = true;
        }
        // Returns the part after the equals sign or else the next argument, whatever it starts
        // with. In the second case it moves the loop's own index forward, so a branch must call it
        // once at most, and only when its option really takes a value.
        const auto takeValue = [&]() -> std::string {
            if (hasValue) {
                return value;
            }
            if (i + 1 >= args.size()) {
                throw UsageError(name + " needs a value");
            }
            return args[++i];
        };
        // A flag takes no value, so "--bayes=1" falls through to the unknown option error.
        if (accepted.modelChoice && name == "--bayes" && !hasValue) {
            options.bayes = true;
        } else if (accepted.modelChoice && name == "--exclude") {
            options.exclusions = ParseExclusions(takeValue());
        } else if (accepted.modelChoice && name == "--model") {
            // Held in a variable because the error message needs the text again, and a second
            // takeValue could consume another argument.
            const std::string key = takeValue();
            const std::optional<StraightModel> model = ParseStraightModelKey(key);
            if (!model.has_value()) {
                throw UsageError("--model takes " + StraightModelKeyList() + ", not '" + key + "'");
            }
            options.straightModel = *model;
        } else if (accepted.seriesFile && name == "--series") {
            options.seriesFile = takeValue();
            // Refused here because RunBacktest reads an empty name as no series wanted and would
            // silently write nothing.
            if (options.seriesFile.empty()) {
                throw UsageError("--series needs a file name");
            }
        } else if (accepted.drawNumber && name == "--draw") {
            options.draw = ParseDraw(takeValue());
            options.hasDraw = true;
        } else if (accepted.drawNumber && name == "--number") {
            options.numbers.push_back(ParseLookupNumber(takeValue()));
        } else if (accepted.drawNumber && name == "--bet") {
            const std::string key = takeValue();
            options.bet = ParseBetKey(key);
            if (!options.bet.has_value()) {
                throw UsageError("--bet takes " + JoinKeysAsAlternatives(kBets) + ", not '" + key +
                                 "'");
            }
        } else {
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    return options;
}

// The files named on the command line, else those of the program folder.
LoadedHistory LoadFor(const Options& options, const std::filesystem::path& folder) {
    // Naming even one file replaces the default files; the two sets are never mixed.
    return LoadFiles(options.files.empty() ? DefaultFiles(FindDataLocations(folder))
                                           : options.files);
}

// Prints the summary as lines of name, tab and value. All five lines appear even for an empty
// history, with "-" for the first and last draw, so a script finds the same names each time and
// learns of the failure from the exit code.
int RunRead(const Options& options, const std::filesystem::path& folder, std::ostream& out,
            std::ostream& err, std::chrono::system_clock::time_point now) {
    const LoadedHistory loaded = LoadFor(options, folder);
    const DrawHistory& history = loaded.history;
    // Said aside, so the summary's lines stay what scripts read.
    if (const std::string waiting = FormatDrawsWaiting(history, now); !waiting.empty()) {
        err << waiting << "tessimo-cli import で取り込めます。\n";
    }
    out << "records\t" << history.size() << '\n';
    out << "skipped\t" << loaded.skipped << '\n';
    out << "error\t" << loaded.lastError << '\n';
    out << "first\t" << (history.empty() ? "-" : std::to_string(history.first().drawNumber))
        << '\n';
    out << "last\t" << (history.empty() ? "-" : std::to_string(history.last().drawNumber)) << '\n';
    // Only an empty history fails. If one of two files could not be read, the result is still
    // kExitOk and the error line tells of it.
    return history.empty() ? kExitFailure : kExitOk;
}

// Joins the values without padding, which keeps leading zeros as long as each value is a single
// digit: 0, 7, 6 becomes "076".
std::string Digits(std::initializer_list<std::int32_t> digits) {
    std::string text;
    for (const std::int32_t digit : digits) {
        text += std::to_string(digit);
    }
    return text;
}

// The expected payout and its range's low and high ends in whole yen ("-" where no range is
// known), each followed by a tab.
std::string PayoutColumns(double payout, const PayoutRange& range) {
    // Both ends depend on the same Known test, so the columns show two numbers or two dashes,
    // never a mix, and the column count stays the same.
    const auto end = [&range](double yen) {
        return range.Known() ? FormatFixed(yen, 0) : std::string("-");
    };
    return FormatFixed(payout, 6) + '\t' + end(range.low) + '\t' + end(range.high) + '\t';
}

// A ticket in the ranking's columns: its payout if it wins and the range, the chance the digit
// estimates give it, its expected return and its number's type ("-" for a mini), each followed
// by a tab.
std::string TicketColumns(const BetTicket& ticket) {
    // PayoutColumns already ends with a tab, so the probability follows it directly; another tab
    // here would shift all later columns.
    return PayoutColumns(ticket.prizeIfWins, ticket.range) + FormatGeneral(ticket.probability, 12) +
           '\t' + FormatGeneral(ticket.ticketReturn, 12) + '\t' +
           (ticket.bet == Bet::Mini ? std::string("-")
                                    : std::string(NumberTypeLabel(ticket.type))) +
           '\t';
}

// Ranks count from 1, so zero or less stands for a number without a place in the ranking.
std::string RankText(std::int32_t rank) {
    return rank > 0 ? std::to_string(rank) : std::string("-");
}

// Straight number `number` as every bet it can be played as (only `bet` where given), one
// line each: its place in that bet's ranking, the ticket's columns, the bet and how often it
// wins; then, for all bets, the one that returns most.
void PrintEveryBet(const EveryNumberRanked& every, const PredictionOptions& options,
                   std::int32_t number, std::optional<Bet> bet, std::ostream& out) {
    const BetValues values(every.straightPayouts, every.probabilities, every.betBands);
    // All bets are built even when one was asked for; the filter sits in the loop.
    const std::vector<BetTicket> tickets = every.TicketsOn(number);
    for (const BetTicket& ticket : tickets) {
        if (bet.has_value() && ticket.bet != *bet) {
            continue;
        }
        // The straight rank was already worked out by RankEveryNumber and is looked up by the
        // number itself. The other bets have no such table here, so their place is found through
        // RankOf with the same exclusions.
        const std::int32_t rank = ticket.bet == Bet::Straight
                                      ? every.straight[static_cast<std::size_t>(number)].rank
                                      : values.RankOf(ticket, &options.exclusions);
        out << RankText(rank) << '\t' << FormatBetNumber(ticket) << '\t' << TicketColumns(ticket)
            << BetName(ticket.bet) << '\t' << FormatWinChance(ticket) << '\n';
    }
    // Left out when a single bet was asked for, since the comparison covers all tickets and could
    // name a bet that is not among the printed lines. BestBet may return null, which also drops
    // the line.
    if (const BetTicket* best = BestBet(tickets); best != nullptr && !bet.has_value()) {
        out << "期待値が最も高い賭け方: " << BetName(best->bet) << ' ' << FormatBetNumber(*best)
            << "  " << FormatTicketValue(best->ticketReturn) << '\n';
    }
}

// The numbers asked for, in the ranking's columns, the rank first ("-" where the options
// exclude the number's type): a straight number as every bet (PrintEveryBet), a mini ending
// among all 100.
int PrintLookedUpNumbers(const DrawHistory& history, const PredictionOptions& options,
                         std::int32_t target, const std::vector<std::string>& numbers,
                         std::optional<Bet> bet, std::ostream& out) {
    // Ranked once for all the numbers asked for, as the result does not depend on which ones they
    // are.
    const EveryNumberRanked every = RankEveryNumber(history, options);
    out << "第 " << target << " 回  番号の順位 (ストレート 1,000 通り / ミニ 100 通りの中)\n";
    if (const std::string note = FormatDrawnTargetNote(history, target); !note.empty()) {
        out << note << '\n';
    }
    out << FormatExclusionText(options.exclusions) << "   "
        << FormatMethodText(options.useRecentWeighting, options.straightModel) << '\n';
    for (const std::string& number : numbers) {
        // stoi reads base 10, so the leading zero of "076" does not make it octal and the value is
        // 76. ParseLookupNumber has already checked the text, which keeps the value within 0 to
        // 999, or 0 to 99 for two digits.
        const int value = std::stoi(number);
        // The length decides, not the value, for the reason given at ParseLookupNumber. The bet
        // filter applies to straight numbers only; a two-digit ending is printed whatever bet was
        // given.
        if (number.size() == 3) {
            PrintEveryBet(every, options, value, bet, out);
        } else {
            const RankedMiniEnding& r = every.mini[static_cast<std::size_t>(value)];
            out << RankText(r.rank) << '\t' << number << '\t'
                << PayoutColumns(r.candidate.expectedPayout, r.range)
                << FormatGeneral(r.candidate.probability, 12) << '\t'
                << FormatGeneral(TicketReturn(r.candidate), 12) << '\n';
        }
    }
    return kExitOk;
}

// One bet's ranking: the heading, the info line, then a line a ticket in the ranking's columns
// and how often it wins.
void PrintBetRanking(const DrawHistory& history, std::int32_t target, const Prediction& prediction,
                     Bet bet, std::ostream& out) {
    // The rows are collected before anything is written because the heading states how many there
    // are.
    std::vector<std::string> rows;
    // FormatWinChance takes a ticket, so one is made that carries nothing but the count of winning
    // numbers. That count is 1 for a straight ticket and 10 for a mini: the ending 76 wins with
    // 076, 176 and so on up to 976.
    const auto chance = [](std::int32_t winningNumbers) {
        BetTicket ticket;
        ticket.winningNumbers = winningNumbers;
        return FormatWinChance(ticket);
    };
    if (bet == Bet::Straight) {
        for (std::size_t i = 0; i < prediction.straight.size(); ++i) {
            const StraightCandidate& c = prediction.straight[i];
            // Candidates and ranges are parallel vectors, so the same index must be used for both.
            rows.push_back(Digits({c.hundreds, c.tens, c.units}) + '\t' +
                           PayoutColumns(c.expectedPayout, prediction.straightRanges[i]) +
                           FormatGeneral(c.probability, 12) + '\t' +
                           FormatGeneral(TicketReturn(c), 12) + '\t' +
                           std::string(NumberTypeLabel(c.type)) + '\t' + chance(1));
        }
    } else if (bet == Bet::Mini) {
        for (std::size_t i = 0; i < prediction.mini.size(); ++i) {
            const MiniCandidate& c = prediction.mini[i];
            // The literal dash fills the type column, keeping the mini rows aligned with those of
            // the other bets.
            rows.push_back(Digits({c.tens, c.units}) + '\t' +
                           PayoutColumns(c.expectedPayout, prediction.miniRanges[i]) +
                           FormatGeneral(c.probability, 12) + '\t' +
                           FormatGeneral(TicketReturn(c), 12) + "\t-\t" + chance(10));
        }
    } else {
        // The two bets with finished tickets share this branch: box takes its own list and what
        // remains takes the sets.
        for (const BetTicket& ticket : bet == Bet::Box ? prediction.boxes : prediction.sets) {
            rows.push_back(FormatBetNumber(ticket) + '\t' + TicketColumns(ticket) +
                           FormatWinChance(ticket));
        }
    }
    out << "第 " << target << " 回  期待配当順の候補  " << BetName(bet) << ' ' << rows.size()
        << " 口\n";
    if (const std::string note = FormatDrawnTargetNote(history, target); !note.empty()) {
        out << note << '\n';
    }
    out << prediction.infoLine << '\n';
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out << i + 1 << '\t' << rows[i] << '\n';
    }
}

// Prints the candidates for a draw, in one of three forms: the numbers looked up, the ranking of
// one bet, or the straight and mini lists together. The history is checked first, so none of them
// runs on fewer than kMinimumPredictionDraws draws.
int RunPredict(const Options& options, const std::filesystem::path& folder, std::ostream& out,
               std::ostream& err) {
    const LoadedHistory loaded = LoadFor(options, folder);
    const auto drawCount = static_cast<std::int32_t>(loaded.history.size());
    if (drawCount < kMinimumPredictionDraws) {
        err << FormatTooFewDrawsForPrediction(drawCount) << '\n';
        return kExitFailure;
    }
    // The target appears in the headings and notes only. It is not passed to the computation, so
    // --draw changes the text but not the ranking, which always uses the whole loaded history.
    const std::int32_t target =
        options.hasDraw ? options.draw : LatestDrawNumber(loaded.history) + 1;
    const PredictionOptions predictionOptions{options.bayes, options.exclusions,
                                              options.straightModel};
    // Looked-up numbers go first: with both --number and --bet the bet narrows those lines instead
    // of choosing a ranking.
    if (!options.numbers.empty()) {
        return PrintLookedUpNumbers(loaded.history, predictionOptions, target, options.numbers,
                                    options.bet, out);
    }
    const Prediction prediction = ComputePrediction(loaded.history, predictionOptions);
    if (options.bet.has_value()) {
        PrintBetRanking(loaded.history, target, prediction, *options.bet, out);
        return kExitOk;
    }
    out << FormatPredictionHeading(target, prediction.straight.size(), prediction.mini.size())
        << '\n';
    if (const std::string note = FormatDrawnTargetNote(loaded.history, target); !note.empty()) {
        out << note << '\n';
    }
    out << prediction.infoLine << '\n';
    for (std::size_t i = 0; i < prediction.straight.size(); ++i) {
        const StraightCandidate& c = prediction.straight[i];
        out << i + 1 << '\t' << Digits({c.hundreds, c.tens, c.units}) << '\t'
            << PayoutColumns(c.expectedPayout, prediction.straightRanges[i])
            << FormatGeneral(c.probability, 12) << '\t' << FormatGeneral(TicketReturn(c), 12)
            << '\t' << NumberTypeLabel(c.type) << '\n';
    }
    // The numbering starts again at 1, and these rows have two digits and no type column, which is
    // how a reader tells them from the straight rows.
    for (std::size_t i = 0; i < prediction.mini.size(); ++i) {
        const MiniCandidate& c = prediction.mini[i];
        out << i + 1 << '\t' << Digits({c.tens, c.units}) << '\t'
            << PayoutColumns(c.expectedPayout, prediction.miniRanges[i])
            << FormatGeneral(c.probability, 12) << '\t' << FormatGeneral(TicketReturn(c), 12)
            << '\n';
    }
    return kExitOk;
}

// Prints the backtest report and, when asked, saves the series of each tested draw. The report is
// written first, so it is already on out if the save then fails and the exit code turns to
// kExitFailure.
int RunBacktest(const Options& options, const std::filesystem::path& folder, std::ostream& out,
                std::ostream& err) {
    // Checked before any file is read, because the save would replace its target. The name is
    // compared with the files given, with the program's files where they live, and with their bare
    // names, so a file of such a name is refused in other folders too.
    if (!options.seriesFile.empty() &&
        (IsOneOfFiles(PathFromText(options.seriesFile), options.files) ||
         IsOneOfFiles(PathFromText(options.seriesFile), ProgramFiles(FindDataLocations(folder))) ||
         HasProgramFileName(PathFromText(options.seriesFile)))) {
        err << "tessimo-cli: --series " << options.seriesFile
            << " is a file the backtest reads or one of Tessimo's own files; choose another "
               "file\n";
        return kExitUsage;
    }
    const LoadedHistory loaded = LoadFor(options, folder);
    const auto drawCount = static_cast<std::int32_t>(loaded.history.size());
    if (drawCount < kMinimumBacktestDraws) {
        err << FormatTooFewDrawsForBacktest(drawCount) << '\n';
        return kExitFailure;
    }
    const BacktestOptions backtestOptions{options.bayes, options.exclusions, options.straightModel};
    // The report and the CSV below share these runs, so their figures come from the same replays
    // and the work is done once.
    const BacktestRuns runs = RunBacktests(loaded.history, backtestOptions);
    out << BuildBacktestReport(loaded.history, backtestOptions, runs);
    if (!options.seriesFile.empty()) {
        const std::filesystem::path file = PathFromText(options.seriesFile);
        RemoveLeftoverTemporaryFiles(file);  // of a save a signal or a crash cut short
        // An empty string means that the save succeeded; other text is the reason it failed.
        const std::string failure = SaveFileAtomically(
            file, FormatReturnSeriesCsv(loaded.history, runs), SpecialFiles::WriteInto);
        if (!failure.empty()) {
            err << "tessimo-cli: " << options.seriesFile << ": " << failure << '\n';
            return kExitFailure;
        }
    }
    return kExitOk;
}

// Prints the note and then one line for each of the newest draws. With an empty history the note
// still appears, followed by no lines, and the exit code is kExitFailure.
int RunLatest(const Options& options, const std::filesystem::path& folder, std::ostream& out) {
    const LoadedHistory loaded = LoadFor(options, folder);
    const std::vector<DrawRecord> newest = NewestDraws(loaded.history);
    out << FormatLatestNote(newest) << '\n';
    for (const DrawRecord& draw : newest) {
        const auto cells = LatestRowCells(draw);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // The tab goes before each cell but the first, so lines do not end with one, unlike
            // the column helpers above.
            out << (i == 0 ? "" : "\t") << cells[i];
        }
        out << '\n';
    }
    return newest.empty() ? kExitFailure : kExitOk;
}

}  // namespace

// Runs one command and returns the exit code. The arguments start with the command, not with the
// program's name. An empty importCommand or clock is allowed: the first makes import fail with a
// message, the second makes read use the system time.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const std::filesystem::path& programFolder, const CliCommand& importCommand,
           const CliClock& clock) {
    if (args.empty()) {
        // The whole help goes to err here, as nobody asked for it; when it is asked for it goes to
        // out with kExitOk.
        err << "tessimo-cli: missing command\n" << Usage();
        return kExitUsage;
    }
    const std::string& command = args[0];
    if (command == "-h" || command == "--help" || command == "help") {
        out << Usage();
        return kExitOk;
    }
    if (command == "--version") {
        out << "tessimo-cli " << kVersion << '\n';
        return kExitOk;
    }
    try {
        // Looks for a help request before any parsing, so "predict --draw x --help" shows the help
        // and not an error about x. The scan stops at "--", since what follows are file names.
        for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
            if (args[i] == "-h" || args[i] == "--help") {
                out << Usage();
                return kExitOk;
            }
        }
        if (command == "read") {
            // The empty braces leave all option groups off, so read takes nothing but files, and
            // any option is an error.
            return RunRead(ParseOptions(args, 1, {}), programFolder, out, err,
                           clock ? clock() : std::chrono::system_clock::now());
        }
        if (command == "predict") {
            // Groups not named here stay false, which is why --series is unknown to predict and
            // --draw to backtest.
            return RunPredict(ParseOptions(args, 1, {.modelChoice = true, .drawNumber = true}),
                              programFolder, out, err);
        }
        if (command == "backtest") {
            return RunBacktest(ParseOptions(args, 1, {.modelChoice = true, .seriesFile = true}),
                               programFolder, out, err);
        }
        if (command == "latest") {
            return RunLatest(ParseOptions(args, 1, {}), programFolder, out);
        }
        if (command == "import") {
            if (!importCommand) {
                err << "tessimo-cli: this build cannot download\n";
                return kExitFailure;
            }
            // Passed on with the command still in front and without ParseOptions, which knows none
            // of the import options. The call sits inside the try block, so a UsageError from it
            // would be reported like the others.
            return importCommand(args, out, err, programFolder);
        }
        // Thrown and not printed here, so that it gets the same prefix, hint and exit code as a
        // wrong option.
        throw UsageError("unknown command '" + command + "'");
    } catch (const UsageError& error) {
        err << "tessimo-cli: " << error.message() << "\nTry 'tessimo-cli --help'.\n";
        return kExitUsage;
    }
}

}  // namespace tessimo::cli
