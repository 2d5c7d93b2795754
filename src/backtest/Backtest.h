// SPDX-License-Identifier: MIT
#pragma once
// Walk-forward replays: each tested draw is predicted from the draws before it only.

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/DrawHistory.h"

#include "predict/PayoutModel.h"
#include "predict/StraightModel.h"

namespace tessimo {

inline constexpr std::int32_t kWarmUpDraws = 500;
inline constexpr std::int32_t kMinimumBacktestDraws = 600;
inline constexpr std::size_t kBoxCandidateCount = 10;  // box tickets a replay buys a draw
// How many straight and mini numbers there are, as the replays' sums take them (the lottery's
// shape is in data/DrawRecord.h).
inline constexpr auto kStraightNumbers = static_cast<double>(kStraightNumberCount);
inline constexpr auto kMiniNumbers = static_cast<double>(kMiniEndingCount);

struct BacktestResult {
    std::int32_t testedDraws = 0;
    std::int32_t ticketsPerDraw = 0;
    std::int32_t hits = 0;
    std::int32_t boxHits = 0;  // straight: draws with a ticket in box order; never paid
    double purchaseAmount = 0.0;
    double payoutAmount = 0.0;
    double averageHitPayout = 0.0;
    double uniformExpectedHits = 0.0;  // hits at the tickets' own chance, 1 in 1,000 a number

    friend bool operator==(const BacktestResult&, const BacktestResult&) = default;
};

struct BacktestOptions {
    bool useRecentWeighting = false;
    ExclusionFlags exclusions;
    StraightModel straightModel = StraightModel::Standard;
};

// What each replay was paid, draw by draw (0 where it missed), in the order of the tested draws.
struct BacktestDrawPayouts {
    std::vector<double> model;
    std::vector<double> recentDigits;
    std::vector<double> mini;
    std::vector<double> box;
};

struct BacktestRuns {
    BacktestResult model;         // the user's options with the chosen payout model
    BacktestResult recentDigits;  // weighting on, flat payouts, no exclusions
    BacktestResult mini;          // the user's weighting
    BacktestResult box;           // ten box digit sets by the options' expected box return
    BacktestDrawPayouts perDraw;  // the same replays' outcomes, tested draw by tested draw
    // With another model than the standard one, the standard model's replay of the same
    // options beside it.
    std::optional<BacktestResult> standardModel;
};

// The replay of the options' own choice alone (the report's first replay).
BacktestResult RunModelBacktest(const DrawHistory& history, const BacktestOptions& options);
// The box replay of the options alone: the ten best box digit sets each tested draw.
BacktestResult RunBoxBacktest(const DrawHistory& history, const BacktestOptions& options);

// The replays of the report, sharing their digit estimates. `stop`, where given, is read
// between blocks of tested draws: once it is set the replays end within a block and their
// result is to be thrown away (the program is closing).
BacktestRuns RunBacktests(const DrawHistory& history, const BacktestOptions& options,
                          const std::atomic<bool>* stop = nullptr);

}  // namespace tessimo
