// Speed of the core: one whole prediction, and the three replays of a backtest with weighting
// on, fast against the literal one-draw-at-a-time form, on the real and a 14,000-draw history.
// The ratio lines at the end compare the two forms from the same run.

#include <benchmark/benchmark.h>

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
BENCHMARK_CAPTURE(BM_LiteralReplays, real_7054, Real)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK_CAPTURE(BM_FastReplays, synthetic_14000, Synthetic14000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LiteralReplays, synthetic_14000, Synthetic14000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
