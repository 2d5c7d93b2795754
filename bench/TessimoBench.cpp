// SPDX-License-Identifier: MIT
// Speed of the core: one whole prediction, and the three replays of a backtest with weighting
// on, fast against the literal one-draw-at-a-time form, on the real and a 14,000-draw history.
// The ratio lines at the end compare the two forms from the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#ifdef __unix__
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX asks a program to declare this itself. RunCli hands it on unchanged, while
// SecondsToFirstPaint copies it entry by entry.
extern char** environ;
#endif

#include "backtest/Backtest.h"
#include "data/DrawCsvReader.h"
#include "predict/Prediction.h"
#include "support/LiteralBacktest.h"
#include "support/PayoutFigures.h"
#include "support/TestHistories.h"

namespace {

using namespace tessimo;
namespace figures = tessimo::testing;  // the figures the tests hold the texts to

// Loaded on first use and kept for the rest of the run, so the benchmarks and the figures printed
// after them share one copy.
const DrawHistory& Real() {
    static const DrawHistory history = testing::RealHistory();
    return history;
}

const DrawHistory& Synthetic14000() {
    static const DrawHistory history = testing::SyntheticHistory(14000);
    return history;
}

// Both the fast and the literal replays take these same options, so that their ratio compares
// equal work.
const BacktestOptions kOptions{true, {true, true, true}};

void BM_Prediction(benchmark::State& state) {
    for (auto _ : state) {
        // DoNotOptimize makes the result count as used; otherwise the compiler could drop the call
        // being timed.
        benchmark::DoNotOptimize(ComputePrediction(Real(), {true, {true, true, true}}));
    }
}
BENCHMARK(BM_Prediction)->Unit(benchmark::kMicrosecond);

// The shipped history a hundred times over, the draws renumbered (705,400 rows, 74 MB), written
// once to a temporary file.
const std::filesystem::path& BigHistoryFile() {
    // Built by the first caller only; later calls return the same path. Each new run of the
    // program writes the file afresh, as opening it for output empties it.
    static const std::filesystem::path file = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / "tessimo-bench-history-x100.csv";
        std::ifstream in(testing::RealHistoryPath(), std::ios::binary);
        std::string header;
        std::getline(in, header);
        std::vector<std::string> rows;
        for (std::string line; std::getline(in, line);) {
            // The comma stays at the front of what is kept: "第1回,2024/5/1,..." becomes
            // ",2024/5/1,...", ready for a new number before it. Every row must hold a comma,
            // since substr throws when find comes back with npos.
            rows.push_back(line.substr(line.find(',')));  // all but the draw number
        }
        std::ofstream out(path, std::ios::binary);
        out << header << '\n';
        int draw = 0;
        for (int copy = 0; copy < 100; ++copy) {
            for (const std::string& row : rows) {
                // The number runs on across the copies instead of starting again: with 7,054 rows,
                // the second copy opens at 7055, so no draw number occurs twice.
                out << "第" << ++draw << "回" << row << '\n';
            }
        }
        // The stream is closed, and so flushed, as the lambda returns. Callers therefore see the
        // whole file when they ask for its size or read it.
        return path;
    }();
    return file;
}

const std::filesystem::path& RealHistoryFile() {
    static const std::filesystem::path file = testing::RealHistoryPath();
    return file;
}

void BM_ReadCsv(benchmark::State& state, const std::filesystem::path& (*file)()) {
    // Asking for the size also calls file() once ahead of the timed loop, which keeps the writing
    // of the big file out of the measurement.
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(file()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadDrawCsv(file()));
    }
    // This gives the run its bytes_per_second counter, from which SpeedUpReporter takes the
    // reader's speed.
    state.SetBytesProcessed(state.iterations() * bytes);
}
// Repeated, and judged by the median: one slow run on a busy machine says little.
BENCHMARK_CAPTURE(BM_ReadCsv, real_history, RealHistoryFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// PrintReadingAndStarting looks the result up by this name, so the two must change together.
BENCHMARK_CAPTURE(BM_ReadCsv, history_x100_74MB, BigHistoryFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

#ifdef __unix__
// A whole tessimo-cli process, as a user starts it: wall time, and its peak memory in KiB.
struct ProcessRun {
    double seconds = 0.0;
    long peakKiB = 0;
};

// Starts the program with its output discarded, waits for it to end, and returns the time from
// just before the spawn to just after the wait, along with the child's own peak memory.
ProcessRun RunCli(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = TESSIMO_CLI_PATH;
    argv.push_back(program.data());
    // The argument array needs writable char pointers, so the strings are copied. The copies are
    // complete before any pointer is taken and live until the child has been waited for.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to /dev/null, so the speed of a terminal or pipe does not
    // enter the time. Its error output is left alone.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    ProcessRun run;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        // wait4 reports the usage of just this child. getrusage with RUSAGE_CHILDREN would give
        // the largest peak among all children waited for so far, and an earlier big run would hide
        // a small one.
        wait4(pid, &status, 0, &usage);
        run.peakKiB = usage.ru_maxrss;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// How much the reader's memory grows over 10,000 valid rows of 10 kB each, fed in 64 KiB pieces
// as the file reader does: the records are small, the input (100 MB) is not. Measured in a
// child process, whose high-water mark is its own, with the input made on the fly. -1 when
// the records came out wrong.
long LongRowsMemoryGrowthKiB() {
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        DrawCsvParser parser;
        std::string piece;  // one buffer, reused: the input itself must not churn the heap
        piece.reserve(128 * 1024);
        // The header goes in front of the first piece only; the parser gets it together with the
        // first rows.
        piece = "header\n";
        const std::string filler(10 * 1024, 'x');
        for (int n = 1; n <= 10000; ++n) {
            piece += std::to_string(n) + ",2024/5/1," + filler + ",123,\"90,000円\",5\n";
            // A row is about 10,270 bytes, so a piece passes 64 KiB at its seventh row, with some
            // 72 kB, and stays within the 128 KiB reserved. The test for the last row sends what
            // remains: 10,000 rows leave four for the final piece.
            if (piece.size() >= 64 * 1024 || n == 10000) {
                parser.Feed(piece);
                piece.clear();
            }
        }
        const CsvReadResult result = parser.Finish();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const bool right = result.ok && result.records.size() == 10000u && result.skipped == 0;
        // The growth in MiB as the exit status, 255 for wrong records.
        _exit(right ? static_cast<int>(
                          std::min<long>((after.ru_maxrss - before.ru_maxrss) / 1024, 254))
                    : 255);
    }
    int status = 0;
    // A child that was killed by a signal counts as a failure too, since it has no exit status to
    // read.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) {
        return -1;
    }
    // Back to KiB, in steps of one MiB: a growth of 30,000 KiB travels as 29 and returns as
    // 29,696. The cap of 254 lies far above the goal of 40 MiB, so it cannot change the verdict.
    return static_cast<long>(WEXITSTATUS(status)) * 1024;
}

// Highest peak in KiB by the name given to BM_CliProcess. The benchmark library carries only the
// time, so the memory reaches the reporter through this map.
std::map<std::string, long>& PeakMemory() {
    static std::map<std::string, long> peaks;
    return peaks;
}

void BM_CliProcess(benchmark::State& state, const char* name,
                   std::vector<std::string> (*arguments)()) {
    // The arguments are made before the loop because making them may write a file, which must not
    // count as process time.
    const std::vector<std::string> args = arguments();
    for (auto _ : state) {
        const ProcessRun run = RunCli(args);
        // The time comes from RunCli and not from the library's clock, so each registration of
        // this benchmark needs UseManualTime.
        state.SetIterationTime(run.seconds);
        PeakMemory()[name] = std::max(PeakMemory()[name], run.peakKiB);
    }
}
std::vector<std::string> ReadEmptyFile() {
    // With no rows to read, what is left is the cost of starting and ending the process. The
    // temporary stream creates the file, or empties an old one, and closes it at once.
    static const std::filesystem::path empty = [] {
        const auto path = std::filesystem::temp_directory_path() / "tessimo-bench-empty.csv";
        std::ofstream{path};
        return path;
    }();
    return {"read", empty.string()};
}
std::vector<std::string> ReadBigFile() {
    return {"read", BigHistoryFile().string()};
}
std::vector<std::string> BacktestBayes() {
    return {"backtest", "--bayes", testing::RealHistoryPath()};
}
std::vector<std::string> BacktestStandard() {
    return {"backtest", testing::RealHistoryPath()};
}
// Differs from BacktestStandard in the model alone, so the ratio of the two times shows what the
// structural model costs.
std::vector<std::string> BacktestStructural() {
    return {"backtest", "--model", "structural", testing::RealHistoryPath()};
}
// The iteration count is fixed, and only the aggregates of the five repetitions reach the
// reporter, which keeps their median.
BENCHMARK_CAPTURE(BM_CliProcess, read_empty, "read_empty", ReadEmptyFile)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// Without repetitions there is no median; the plain run itself is reported. The memory check reads
// its peak under the quoted name, which must match the key used there.
BENCHMARK_CAPTURE(BM_CliProcess, read_x100_74MB, "read_x100_74MB", ReadBigFile)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_CliProcess, backtest_bayes_real, "backtest_bayes_real", BacktestBayes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_CliProcess, backtest_standard_real, "backtest_standard_real", BacktestStandard)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_CliProcess, backtest_structural_real, "backtest_structural_real",
                  BacktestStructural)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

#ifdef TESSIMO_PROGRAM_PATH
// The desktop program from its start to the first paint of the main window with the shipped
// history: Qt's own painting log says when the window is first painted and flushed. Drawn on
// the offscreen platform, so no display server's speed enters; a private runtime folder keeps
// a running copy of the program from refusing to start.
double SecondsToFirstPaint(const std::string& runtimeFolder) {
    // The program's error output comes back through this pipe. The function returns 0.0 when the
    // pipe, the start or the awaited log line fails, so a caller must treat zero as failure and
    // not as a time.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return 0.0;
    }
    // The bare message pattern matters: it makes each log line begin with the message itself,
    // which the search for the paint line relies on.
    std::vector<std::string> environment = {
        "QT_QPA_PLATFORM=offscreen", "QT_LOGGING_RULES=qt.widgets.painting=true",
        "QT_MESSAGE_PATTERN=%{message}", "XDG_RUNTIME_DIR=" + runtimeFolder};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        // Inherited Qt settings and the old runtime folder are left out, so they can neither alter
        // the start nor stand as second entries beside the ones set above.
        if (!text.starts_with("QT_") && !text.starts_with("XDG_RUNTIME_DIR=")) {
            environment.emplace_back(text);
        }
    }
    // Pointers are taken only once the list is complete, because a growing vector moves its
    // strings and would leave earlier pointers dangling.
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string program = TESSIMO_PROGRAM_PATH;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Qt's log goes to the child's standard error, which becomes the write end of the pipe. The
    // child has no use for the read end and closes it.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool started =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end. While it stayed open, the reading loop below
    // would never see the end of the pipe and would hang if the program ended without painting.
    close(pipeEnds[1]);
    double seconds = 0.0;
    if (started) {
        FILE* log = fdopen(pipeEnds[0], "r");
        char* line = nullptr;
        std::size_t capacity = 0;
        // Blocks until the program writes a line, and ends with the first paint or with the end of
        // the pipe. getline allocates the buffer and grows it as needed, which is why it is freed
        // afterwards.
        while (getline(&line, &capacity, log) > 0) {
            if (std::string_view(line).starts_with("Painting and flushing")) {
                seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        std::free(line);
        // The program would go on running after its first paint, so it is ended by force. If it
        // has already ended, its pid stays reserved until waitpid collects it, so the signal
        // cannot reach another process.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        // Closes the pipe's read end as well, which the stream took over from fdopen. Only the
        // branch without a stream closes it directly.
        std::fclose(log);
    } else {
        close(pipeEnds[0]);
    }
    return seconds;
}

void BM_ProgramStart(benchmark::State& state) {
    const std::filesystem::path runtime =
        std::filesystem::temp_directory_path() / "tessimo-bench-runtime";
    std::filesystem::create_directories(runtime);
    // A runtime folder is expected to be open to its owner alone, whatever the umask gave it on
    // creation.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    for (auto _ : state) {
        const double seconds = SecondsToFirstPaint(runtime.string());
        // Zero means that no paint was seen. Recorded as a time, it would look like an instant
        // start, so the benchmark is reported as failed and the loop left.
        if (seconds <= 0.0) {
            state.SkipWithError("the program did not paint its window");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ProgramStart)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
#endif
#endif

void BM_FastReplays(benchmark::State& state, const DrawHistory& (*history)()) {
    // Builds the history before timing begins; the calls inside the loop then only return a
    // reference.
    history();
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunBacktests(history(), kOptions));
    }
}
void BM_LiteralReplays(benchmark::State& state, const DrawHistory& (*history)()) {
    history();
    for (auto _ : state) {
        benchmark::DoNotOptimize(literal::ReplayAll(history(), kOptions));
    }
}
// The fast and literal replays are both measured in wall time and in milliseconds, so
// PrintSpeedUps can divide one by the other directly.
BENCHMARK_CAPTURE(BM_FastReplays, real_7054, Real)->Unit(benchmark::kMillisecond)->UseRealTime();
// The number of runs is fixed because the literal form is slow. Times are reported per iteration,
// so differing counts do not disturb the ratio.
BENCHMARK_CAPTURE(BM_LiteralReplays, real_7054, Real)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FastReplays, synthetic_14000, Synthetic14000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LiteralReplays, synthetic_14000, Synthetic14000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Prints the usual table, then how many times faster the fast replays were than the literal
// ones of the same run, against the goals.
class SpeedUpReporter : public benchmark::ConsoleReporter {
  public:
    // Receives each finished group of runs, notes the time and, where there is one, the byte rate
    // for the summaries in main, then lets the console reporter print the table as usual.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A repeated benchmark counts by its median, under the benchmark's own name.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            // The run name is free of the aggregate's suffix, so a median is stored just where a
            // single run would be.
            const std::string name = run.run_name.str();
            times_[name] = run.GetAdjustedRealTime();
            if (const auto rate = run.counters.find("bytes_per_second");
                rate != run.counters.end()) {
                bytesPerSecond_[name] = rate->second;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintReadingAndStarting() const {
        for (const char* file : {"real_history", "history_x100_74MB"}) {
            // In millions of bytes: 74 MB read in 200 ms gives 370 MB/s. A benchmark that was
            // filtered out yields 0 and shows as not met.
            const double rate = FindIn(bytesPerSecond_, std::string("BM_ReadCsv/") + file) / 1e6;
            std::printf("CSV reader %-18s %7.0f MB/s  (goal 300 MB/s: %s)\n", file, rate,
                        rate >= 300 ? "met" : "NOT met");
        }
#ifdef __unix__
        const double empty = Find("BM_CliProcess/read_empty");  // milliseconds
        std::printf("tessimo-cli read (empty file) %6.2f ms whole process  (goal 5 ms: %s)\n",
                    empty, empty > 0 && empty < 5 ? "met" : "NOT met");
        const auto big = std::filesystem::file_size(BigHistoryFile());
        // The records stay in memory after reading, so their size is allowed on top of 1.5 times
        // the file. The file's 74 MB are about 70.6 MiB, which allows 106 MiB, and every 16 bytes
        // of a DrawRecord add about 10.8 MiB.
        const double keptMiB = 705400.0 * sizeof(DrawRecord) / (1 << 20);
        const double peakMiB = static_cast<double>(PeakMemory()["read_x100_74MB"]) / 1024;
        const double limitMiB = 1.5 * static_cast<double>(big) / (1 << 20) + keptMiB;
        std::printf(
            "tessimo-cli read (74 MB): peak %.0f MiB, goal <= 1.5 x file + records = "
            "%.0f MiB: %s\n",
            peakMiB, limitMiB, peakMiB <= limitMiB ? "met" : "NOT met");
        const long growthKiB = LongRowsMemoryGrowthKiB();
        // A growth of -1 means the measurement failed, so the lower bound keeps it from passing as
        // a small growth.
        std::printf("CSV reader, 100 MB of 10 kB rows: memory grew %ld MiB  (goal < 40 MiB: %s)\n",
                    growthKiB / 1024, growthKiB >= 0 && growthKiB < 40 * 1024 ? "met" : "NOT met");
        // Nothing is printed when there is no time, as when the program's path was not set for the
        // build and the benchmark does not exist.
        if (const double start = Find("BM_ProgramStart"); start > 0) {
            std::printf(
                "Tessimo start-up to the first paint of the main window (offscreen) %.1f ms  "
                "(goal 150 ms: %s)\n",
                start, start < 150 ? "met" : "NOT met");
        }
        // The whole process, start-up and file reading included, is set against the replays alone:
        // 100 ms against 2,000 ms would just reach the 20x goal.
        const double backtest = Find("BM_CliProcess/backtest_bayes_real");
        const double literal = Find("BM_LiteralReplays/real_7054");
        if (backtest > 0 && literal > 0) {
            std::printf(
                "tessimo-cli backtest --bayes, whole process %.1f ms: %.1fx faster than "
                "the literal replays alone  (goal 20x: %s)\n",
                backtest, literal / backtest, literal / backtest >= 20 ? "met" : "NOT met");
        }
        const double standard = Find("BM_CliProcess/backtest_standard_real");
        const double structural = Find("BM_CliProcess/backtest_structural_real");
        if (standard > 0 && structural > 0) {
            std::printf(
                "tessimo-cli backtest, whole process: standard %.1f ms, --model structural "
                "%.1f ms = %.1fx  (goal <= 2.5x: %s)\n",
                standard, structural, structural / standard,
                structural / standard <= 2.5 ? "met" : "NOT met");
        }
#endif
    }

    // The payout models on the shipped history, against the goals set for the structural one.
    static void PrintPayoutModels() {
        const DrawHistory& history = Real();
        // The four names follow the order in which MeasureModels returns its figures; the last
        // one, late, is the structural model's. The empty braces stand for that model's default
        // settings.
        const auto [standard, structural, lateStandard, late] = figures::MeasureModels(
            history, figures::StandardTrace(history), figures::StructuralTrace(history, {}));
        const auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
        std::printf("straight payout models, draws 501..7054, default exclusions, no weighting:\n");
        for (const auto& [name, f] :
             {std::pair{"standard  ", standard}, std::pair{"structural", structural}}) {
            std::printf(
                "  %s return %.1f %%, %d hits, %.0f yen a hit, hit-normalised %.1f %%, "
                "Spearman %.3f\n",
                name, 100 * f.rate, f.hits, f.perHit, 100 * f.HitNormalised(), f.spearman);
        }
        std::printf(
            "  structural payout per hit %.0f yen  (goal >= 118,000: %s), "
            "hit-normalised %.1f %%  (goal >= 59 %%: %s)\n",
            structural.perHit, verdict(structural.perHit >= 118000),
            100 * structural.HitNormalised(), verdict(structural.HitNormalised() >= 0.59));
        std::printf("  structural Spearman %.3f  (goal >= 0.68: %s; standard %.3f)\n",
                    structural.spearman, verdict(structural.spearman >= 0.68), standard.spearman);
        std::printf(
            "  draws 3001..7054: structural Spearman %.3f  (goal >= 0.65: %s; standard "
            "%.3f), %.0f yen a hit (standard %.0f)\n",
            late.spearman, verdict(late.spearman >= 0.65), lateStandard.spearman, late.perHit,
            lateStandard.perHit);
    }

    // How often the real payout fell in the range shown before its draw, walk-forward on draws
    // the range's settings were not chosen on.
    static void PrintPayoutRanges() {
        const DrawHistory& history = Real();
        const struct {
            const char* name;
            std::vector<PayoutError> errors;
            const PayoutRangeSettings& settings;
        } models[] = {{"standard  ", WalkStraightPayouts(history, StraightModel::Standard).errors,
                       kStraightRangeSettings},
                      {"structural", WalkStraightPayouts(history, StraightModel::Structural).errors,
                       kStraightRangeSettings},
                      {"mini      ", WalkMiniPayouts(history).errors, kMiniRangeSettings}};
        // A range from the 10th to the 90th percentile should hold 80 % of the payouts; the goal
        // allows six points either way, both ends included.
        const auto within = [](double coverage) {
            return coverage >= 0.74 && coverage <= 0.86 ? "met" : "NOT met";
        };
        std::printf("payout range (10th to 90th percentile), draws 3001..7054, goal 74..86 %%:\n");
        for (const auto& model : models) {
            const figures::RangeCoverage c =
                figures::MeasureRangeCoverage(history, model.errors, model.settings, 3001, 7054);
            std::printf(
                "  %s every drawn number %.1f %% (%d draws: %s), ranked in the top 50 "
                "%.1f %% (%d draws: %s)\n",
                model.name, 100 * c.all, c.allCount, within(c.all), 100 * c.top, c.topCount,
                within(c.top));
        }
    }

    // The ten best box digit sets each draw, walk-forward on draws 3001..7054 (no setting was
    // chosen on them), for both straight models, no exclusions, no weighting; and how often the
    // box, set and mini ranges held the prize of what was drawn.
    static void PrintBoxBets() {
        const DrawHistory& history = Real();
        // Finds the index of the first draw numbered 3001 or higher, since positions in the
        // history and draw numbers are different things.
        std::size_t first = 0;
        while (first < history.size() && history[first].drawNumber < 3001) {
            ++first;
        }
        std::printf("box bets, ten digit sets a draw, draws 3001..7054, no exclusions:\n");
        for (const StraightModelEntry& entry : kStraightModels) {
            const BacktestRuns runs = RunBacktests(history, {false, {}, entry.model});
            const std::vector<double>& paid = runs.perDraw.box;
            // The replay's results begin after the warm-up, so entry 0 belongs to the history's
            // draw at index kWarmUpDraws. The subtraction is unsigned and needs the first wanted
            // draw to lie at or beyond the warm-up.
            const std::size_t from = first - static_cast<std::size_t>(kWarmUpDraws);
            int hits = 0;
            double money = 0;
            for (std::size_t i = from; i < paid.size(); ++i) {
                hits += paid[i] > 0 ? 1 : 0;
                money += paid[i];
            }
            const double draws = static_cast<double>(paid.size() - from);
            // Money won over money staked, where each draw stakes one ticket on every one of the
            // box candidates.
            const double rate = money / (draws * kTicketPrice * kBoxCandidateCount);
            // The tickets' chance of a hit a draw, as over the whole replay.
            const double chance = runs.box.uniformExpectedHits / runs.box.testedDraws;
            const double expected = chance * draws;
            const double perHit = hits > 0 ? money / hits : 0;
            // Two standard deviations of a binomial hit count, relative to its mean, times the
            // return expected at the average prize. With 4,000 draws and a chance of 0.02, say, 80
            // hits are expected, the deviation is about 8.9, and the band is some 22 % of that
            // return. Without a hit the average prize is 0, and so is the band.
            const double luck = 2 * std::sqrt(expected * (1 - chance)) / expected *
                                (perHit * expected / (draws * kTicketPrice * kBoxCandidateCount));
            const bool structural = entry.model == StraightModel::Structural;
            std::printf(
                "  %-10s return %.1f %% (luck band +-%.1f points), %d hits, %.0f yen a hit%s\n",
                std::string(entry.key).c_str(), 100 * rate, 100 * luck, hits, perHit,
                structural ? (rate >= 0.58 ? "  (goal >= 58 %: met)" : "  (goal >= 58 %: NOT met)")
                           : "");
        }
        // One walk yields the errors of the box, set and mini figures together. The list below
        // only points into the two walks, which therefore have to outlive the loop.
        const PayoutWalk walk = WalkStraightPayouts(history, StraightModel::Structural);
        const PayoutWalk standardWalk = WalkStraightPayouts(history, StraightModel::Standard);
        for (const auto& [name, errors] : {std::pair{"box, standard  ", &standardWalk.boxErrors},
                                           std::pair{"box, structural", &walk.boxErrors},
                                           std::pair{"set, structural", &walk.setErrors},
                                           std::pair{"mini, structural", &walk.miniErrors}}) {
            const figures::RangeCoverage c = figures::MeasureRangeCoverage(
                history, *errors, kDerivedBetRangeSettings, 3001, 7054);
            std::printf("  %s range held the prize won %.1f %% (%d wins)  (goal 74..86 %%: %s)\n",
                        name, 100 * c.all, c.allCount,
                        c.all >= 0.74 && c.all <= 0.86 ? "met" : "NOT met");
        }
    }

    // The two mini figures, walk-forward on draws 3001..7054: the mini ranking's (past mini
    // prizes of the ending) and the one the straight models give by the rule; how far each
    // was from the prize, in mean |ln(prize ÷ predicted)|, and its mean bias.
    static void PrintMiniFigures() {
        const DrawHistory& history = Real();
        // Averages the log errors from draw 3001 on, with and without their sign. A prize of
        // 12,000 yen where 10,000 was predicted gives +0.182, one of 8,000 gives -0.223: the mean
        // distance is 0.203, but the bias only -0.020, as opposite errors cancel. A positive bias
        // means that prizes ran above the predictions. At least one such draw is needed, or the
        // division has no meaning.
        const auto summary = [&history](const char* name, const std::vector<PayoutError>& errors) {
            double absolute = 0, signed_ = 0;
            int count = 0;
            for (const PayoutError& e : errors) {
                if (history[static_cast<std::size_t>(e.drawIndex)].drawNumber >= 3001) {
                    absolute += std::abs(e.logRatio);
                    signed_ += e.logRatio;
                    ++count;
                }
            }
            std::printf("  %-28s mean |ln error| %.4f, mean ln error %+.4f (%d draws)\n", name,
                        absolute / count, signed_ / count, count);
        };
        std::printf("mini figures, draws 3001..7054:\n");
        summary("past mini prizes (ranking)", WalkMiniPayouts(history).errors);
        summary("standard model by the rule",
                WalkStraightPayouts(history, StraightModel::Standard).miniErrors);
        summary("structural model by the rule",
                WalkStraightPayouts(history, StraightModel::Structural).miniErrors);
    }

    void PrintSpeedUps() const {
        const struct {
            const char* history;
            double goal;
        } goals[] = {{"real_7054", 40.0}, {"synthetic_14000", 60.0}};
        for (const auto& goal : goals) {
            const double fast = Find(std::string("BM_FastReplays/") + goal.history);
            const double literal = Find(std::string("BM_LiteralReplays/") + goal.history);
            // Both times must be there: a filter on the command line may have left one out, and
            // then the line is skipped. With 50 ms against 2,500 ms the speed-up is 50x, which
            // meets a goal of 40.
            if (fast > 0 && literal > 0) {
                std::printf("speed-up %-16s %6.1fx  (goal %.0fx: %s)\n", goal.history,
                            literal / fast, goal.goal,
                            literal / fast >= goal.goal ? "met" : "NOT met");
            }
        }
    }

  private:
    // Searches by prefix because the library appends the run's settings to the name, as in
    // "BM_LiteralReplays/real_7054/iterations:2/real_time". The first match in sorted order wins,
    // so a prefix has to fit one benchmark only. The result is 0 when none matches, which callers
    // take as not measured.
    static double FindIn(const std::map<std::string, double>& values, const std::string& prefix) {
        for (const auto& [name, value] : values) {
            if (name.rfind(prefix, 0) == 0) {
                return value;
            }
        }
        return 0.0;
    }
    double Find(const std::string& prefix) const {
        return FindIn(times_, prefix);
    }

    // Time per iteration by full run name, in each benchmark's own unit. The ones looked up here
    // all report milliseconds.
    std::map<std::string, double> times_;
    std::map<std::string, double> bytesPerSecond_;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever is left for the next check is an
    // unknown argument and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SpeedUpReporter reporter;
    // Has to come before the first two summaries, which read the times and rates stored during the
    // run. The four static ones compute their figures from the history themselves and print the
    // same whichever benchmarks were selected.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedUps();
    reporter.PrintReadingAndStarting();
    SpeedUpReporter::PrintPayoutModels();
    SpeedUpReporter::PrintPayoutRanges();
    SpeedUpReporter::PrintBoxBets();
    SpeedUpReporter::PrintMiniFigures();
    benchmark::Shutdown();
    // A missed goal is only printed; it does not change the exit status.
    return 0;
}
