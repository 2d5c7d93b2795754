// Speed of the core: one whole prediction, and the three replays of a backtest with weighting
// on, fast against the literal one-draw-at-a-time form, on the real and a 14,000-draw history.
// The ratio lines at the end compare the two forms from the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "backtest/Backtest.h"
#include "predict/Prediction.h"
#include "support/LiteralBacktest.h"
#include "support/TestHistories.h"

namespace {

using namespace tessimo;

const DrawHistory& Real() {
    static const DrawHistory history = testing::RealHistory();
    return history;
}

const DrawHistory& Synthetic14000() {
    static const DrawHistory history = testing::SyntheticHistory(14000);
    return history;
}

const BacktestOptions kOptions{true, {true, true, true}};

void BM_Prediction(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputePrediction(Real(), {true, {true, true, true}}));
    }
}
BENCHMARK(BM_Prediction)->Unit(benchmark::kMicrosecond);

void BM_LoadRealHistory(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadDrawCsv(testing::RealHistoryPath()));
    }
}
BENCHMARK(BM_LoadRealHistory)->Unit(benchmark::kMillisecond);

void BM_FastReplays(benchmark::State& state, const DrawHistory& (*history)()) {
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
BENCHMARK_CAPTURE(BM_FastReplays, real_7054, Real)->Unit(benchmark::kMillisecond)->UseRealTime();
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
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintSpeedUps() const {
        const struct {
            const char* history;
            double goal;
        } goals[] = {{"real_7054", 40.0}, {"synthetic_14000", 60.0}};
        for (const auto& goal : goals) {
            const double fast = Find(std::string("BM_FastReplays/") + goal.history);
            const double literal = Find(std::string("BM_LiteralReplays/") + goal.history);
            if (fast > 0 && literal > 0) {
                std::printf("speed-up %-16s %6.1fx  (goal %.0fx: %s)\n", goal.history,
                            literal / fast, goal.goal,
                            literal / fast >= goal.goal ? "met" : "NOT met");
            }
        }
    }

  private:
    double Find(const std::string& prefix) const {
        for (const auto& [name, time] : times_) {
            if (name.rfind(prefix, 0) == 0) {
                return time;
            }
        }
        return 0.0;
    }

    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SpeedUpReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedUps();
    benchmark::Shutdown();
    return 0;
}
