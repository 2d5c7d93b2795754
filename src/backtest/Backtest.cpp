// SPDX-License-Identifier: MIT
#include "backtest/Backtest.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "predict/EveryBet.h"
#include "predict/PlaceProbabilities.h"

namespace tessimo {
namespace {

// Replays are computed for several tested draws at once; lane j of a block is draw d0 + j.
constexpr std::size_t kLanes = 32;

// Selects both how the tickets are ranked and how they are scored in RunWorker, and which chance
// formula Summarise uses.
enum class ReplayKind { Straight, Box, Mini };

struct ReplayPlan {
    ReplayKind kind = ReplayKind::Straight;
    // A positive value weighs past digits by age; 0 needs no table and gives every digit the same
    // probability.
    std::int32_t decayLength = 0;
    // The straight model whose payouts the choice weighs; none: every number at 90,000 yen.
    std::optional<StraightModel> straightModel;
    // When false the flags below are ignored and the rankers receive a null pointer.
    bool hasExclusions = false;
    ExclusionFlags exclusions;
};

// What one tested draw gave in one replay.
struct DrawOutcome {
    bool hit = false;
    // Set only by ScoreStraight; an exact hit sets it too, since equal numbers have equal sorted
    // digits.
    bool boxHit = false;
    // Counts only together with `hit`; a missed draw leaves it at 0.
    double credited = 0.0;
    double expectedHits = 0.0;  // the tickets' chance of a hit: what luck is measured against
};

// exp(-k / decay) for every age k, preceded by kLanes zeros so that a lane whose draw comes
// before a position adds exactly +0.0 for it.
struct DecayTable {
    std::int32_t decayLength = 0;
    std::vector<double> padded;

    // Valid offsets run from -kLanes, the zero padding, up to drawCount + kLanes - 1.
    const double* AgeZero() const { return padded.data() + kLanes; }
};

DecayTable BuildDecayTable(std::int32_t decayLength, std::size_t drawCount) {
    DecayTable table;
    table.decayLength = decayLength;
    // The extra kLanes at the end are for the last block: its lanes may run past the newest draw,
    // and although their sums go unused, they still read ages beyond drawCount.
    table.padded.assign(drawCount + 2 * kLanes, 0.0);
    for (std::size_t k = 0; k < drawCount + kLanes; ++k) {
        // The same exp of the same doubles as the one-draw estimate, so every term is identical.
        table.padded[kLanes + k] =
            std::exp(-static_cast<double>(k) / static_cast<double>(decayLength));
    }
    return table;
}

// Positions (ascending) at which each digit stands in each place.
using DigitPositions = std::array<std::array<std::vector<std::int32_t>, 10>, 3>;

DigitPositions BuildDigitPositions(const DrawHistory& history) {
    DigitPositions positions;
    for (std::size_t i = 0; i < history.size(); ++i) {
        for (std::size_t place = 0; place < 3; ++place) {
            const std::int32_t digit = history[i].digits[place];
            // A digit outside 0 to 9 is left out for its place only; the draw's other digits still
            // count.
            if (digit >= 0 && digit <= 9) {
                positions[place][static_cast<std::size_t>(digit)].push_back(
                    static_cast<std::int32_t>(i));
            }
        }
    }
    return positions;
}

// Weights [place][digit][lane] of the draws d0 … d0 + kLanes − 1, each summed oldest first
// exactly as a single estimate would sum them.
using LaneWeights = std::array<std::array<std::array<double, kLanes>, 10>, 3>;

// Fills the weights of kLanes consecutive draws in one pass over the positions. Each lane must see
// only draws older than its own, which the zero padding ensures without a branch in the inner
// loop.
void AccumulateLaneWeights(const DigitPositions& positions, const DecayTable& table, std::size_t d0,
                           LaneWeights& weights) {
    const auto limit = static_cast<std::int32_t>(d0 + kLanes - 1);
    for (std::size_t place = 0; place < 3; ++place) {
        for (std::size_t digit = 0; digit < 10; ++digit) {
            alignas(64) double acc[kLanes] = {};
            for (const std::int32_t i : positions[place][digit]) {
                // The last lane predicts draw d0 + kLanes - 1, so nothing from that draw on can
                // matter to the block. Stopping here relies on ascending positions, and it also
                // keeps the lowest offset read within the padding.
                if (i >= limit) {
                    break;
                }
                // Lane j: age (d0 + j) − 1 − i; negative ages read the zero padding.
                const double* terms = table.AgeZero() + (static_cast<std::ptrdiff_t>(d0) - 1 - i);
                // With d0 = 100 and a digit seen at draw 102, lanes 0 to 2 read ages -3 to -1 and
                // add zero, while lane 3, draw 103, reads age 0 and adds exp(0) = 1.
                for (std::size_t j = 0; j < kLanes; ++j) {
                    acc[j] += terms[j];
                }
            }
            // Overwrites the earlier block's values, so the caller can reuse one array without
            // clearing it.
            std::copy(std::begin(acc), std::end(acc), weights[place][digit].begin());
        }
    }
}

PlaceProbabilities LaneProbabilities(const LaneWeights& weights, std::size_t lane) {
    PlaceProbabilities probabilities;
    for (std::size_t place = 0; place < 3; ++place) {
        std::array<double, 10> digitWeights{};
        for (std::size_t digit = 0; digit < 10; ++digit) {
            digitWeights[digit] = weights[place][digit][lane];
        }
        probabilities.rows[place] = ProbabilitiesFromWeights(digitWeights, kDigitPriorCount);
    }
    return probabilities;
}

// Stands in for the estimate in replays with a decay length of 0.
PlaceProbabilities UniformProbabilities() {
    PlaceProbabilities probabilities;
    for (DigitProbabilities& row : probabilities.rows) {
        row.fill(0.1);
    }
    return probabilities;
}

// Leaves expectedHits at 0, because Summarise works out the chance of straight tickets from their
// number alone.
DrawOutcome ScoreStraight(const std::vector<StraightCandidate>& tickets, const DrawRecord& draw) {
    DrawOutcome outcome;
    const std::int32_t winning = draw.winningNumber();
    std::array<std::int32_t, 3> drawn = draw.digits;
    std::sort(drawn.begin(), drawn.end());
    for (const StraightCandidate& ticket : tickets) {
        if (ticket.number() == winning) {
            outcome.hit = true;
            const double payout = draw.prize(PrizeKind::Straight).payout;
            // A payout of zero or less is taken as missing from the record, so the hit is still
            // paid, at the uniform amount.
            outcome.credited = payout > 0.0 ? payout : kUniformStraightPayout;
        }
        std::array<std::int32_t, 3> chosen = {ticket.hundreds, ticket.tens, ticket.units};
        std::sort(chosen.begin(), chosen.end());
        // Sorting makes the order irrelevant: a drawn 372 and a ticket 723 both become 2, 3, 7,
        // which sets boxHit but not hit.
        if (chosen == drawn) {
            outcome.boxHit = true;
        }
    }
    return outcome;
}

// Ten box tickets: a hit where the drawn digits are one of the digit sets bought. A box prize
// missing from the file is the one the straight prize gives (the uniform one where that is
// missing too).
DrawOutcome ScoreBox(const std::vector<BetTicket>& tickets, const DrawRecord& draw) {
    DrawOutcome outcome;
    const std::int32_t drawn = draw.winningNumber();
    // Three equal digits such as 777 have a single order, so no box ticket can win on them. The
    // digits are checked first so that OrdersOf is not asked about an invalid number.
    const bool boxable = draw.hasValidDigits() && OrdersOf(drawn).size() > 1;
    for (const BetTicket& ticket : tickets) {
        // Added whether or not the ticket wins: one covering 6 numbers, such as 123 in any order,
        // counts twice as much as one covering 3, such as 337.
        outcome.expectedHits += ticket.winningNumbers / kStraightNumbers;
        if (boxable && ticket.number == DigitSetOf(drawn)) {
            outcome.hit = true;
            const double straight = draw.prize(PrizeKind::Straight).payout;
            const double box = draw.prize(PrizeKind::Box).payout;
            outcome.credited =
                box > 0.0
                    ? box
                    : PrizesFromStraight(straight > 0.0 ? straight : kUniformStraightPayout, drawn)
                          .box;
        }
    }
    return outcome;
}

DrawOutcome ScoreMini(const std::vector<MiniCandidate>& tickets, const DrawRecord& draw) {
    DrawOutcome outcome;
    for (const MiniCandidate& ticket : tickets) {
        // Only the ending decides, and a missing payout is replaced by the uniform one as for
        // straight tickets.
        if (ticket.ending == draw.miniNumber()) {
            outcome.hit = true;
            const double payout = draw.prize(PrizeKind::Mini).payout;
            outcome.credited = payout > 0.0 ? payout : kUniformMiniPayout;
        }
    }
    return outcome;
}

// Runs several replays over the same history, sharing estimates of equal decay lengths and
// spreading blocks of tested draws over the cores. Per-draw outcomes are summed afterwards in
// draw order, so every total is added in the same order as a one-draw-at-a-time replay.
class ReplayEngine {
  public:
    // The history is held by reference and the stop flag by pointer, so both must outlive the
    // engine; the plans are owned, and their order fixes the index of each result.
    ReplayEngine(const DrawHistory& history, std::vector<ReplayPlan> plans,
                 const std::atomic<bool>* stop = nullptr)
        : history_(history), plans_(std::move(plans)), stop_(stop) {}

    // What replay `s` was paid at each tested draw.
    std::vector<double> Payouts(std::size_t s) const {
        // Gives one entry per tested draw, oldest first, with 0 for a miss. It is empty before Run
        // and after a Run whose history was too short to test.
        std::vector<double> payouts;
        if (s < outcomes_.size()) {
            payouts.reserve(outcomes_[s].size());
            for (const DrawOutcome& outcome : outcomes_[s]) {
                payouts.push_back(outcome.hit ? outcome.credited : 0.0);
            }
        }
        return payouts;
    }

    std::vector<BacktestResult> Run() {
        const std::size_t n = history_.size();
        std::vector<BacktestResult> results(plans_.size());
        for (std::size_t s = 0; s < plans_.size(); ++s) {
            // Filled in before the early return, so a history too short to test still reports its
            // tickets per draw with all else at its default.
            results[s].ticketsPerDraw = TicketsPerDraw(plans_[s]);
        }
        if (n <= static_cast<std::size_t>(kWarmUpDraws)) {
            return results;
        }
        PrepareTables();
        const std::size_t tested = n - kWarmUpDraws;
        // Sized in full before the threads start: each worker then writes only the elements of its
        // own draws, so no lock is needed and nothing is reallocated under another thread.
        outcomes_.assign(plans_.size(), std::vector<DrawOutcome>(tested));

        // Rounded up so that a partial block is still tested: 70 draws give (70 + 31) / 32 = 3
        // blocks.
        const std::size_t blocks = (tested + kLanes - 1) / kLanes;
        // hardware_concurrency may return 0, which the lower bound turns into 1. At least one draw
        // is tested here, so there is at least one block and the bounds are in order.
        const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                            std::min<std::size_t>(blocks, 8));
        if (workers == 1) {
            RunWorker(0, 1);
        } else {
            std::vector<std::thread> threads;
            for (std::size_t w = 1; w < workers; ++w) {
                threads.emplace_back([this, w, workers] { RunWorker(w, workers); });
            }
            // The calling thread does the first share itself, so one thread fewer is started than
            // there are workers.
            RunWorker(0, workers);
            for (std::thread& thread : threads) {
                // All workers must have finished before the outcomes are summed below. After a
                // stop the unreached draws still hold default outcomes, so the caller that set the
                // flag must discard the totals.
                thread.join();
            }
        }

        for (std::size_t s = 0; s < plans_.size(); ++s) {
            results[s] = Summarise(plans_[s], outcomes_[s]);
        }
        return results;
    }

  private:
    // Box replays share the straight count, so it and kBoxCandidateCount must stay equal for the
    // cost to match the tickets ranked.
    static std::int32_t TicketsPerDraw(const ReplayPlan& plan) {
        return plan.kind == ReplayKind::Mini ? static_cast<std::int32_t>(kMiniCandidateCount)
                                             : static_cast<std::int32_t>(kStraightCandidateCount);
    }

    // Must run before any worker starts, because the workers share the tables and positions and
    // only read them. Plans with equal decay lengths get one table between them.
    void PrepareTables() {
        for (const ReplayPlan& plan : plans_) {
            if (plan.decayLength > 0 && TableIndex(plan.decayLength) < 0) {
                tables_.push_back(BuildDecayTable(plan.decayLength, history_.size()));
            }
        }
        if (!tables_.empty()) {
            positions_ = BuildDigitPositions(history_);
        }
    }

    // Returns -1 when no table has this length, which PrepareTables uses to avoid building one
    // twice.
    int TableIndex(std::int32_t decayLength) const {
        for (std::size_t t = 0; t < tables_.size(); ++t) {
            if (tables_[t].decayLength == decayLength) {
                return static_cast<int>(t);
            }
        }
        return -1;
    }

    // What a worker knows of the draws before the one it predicts: the mini statistics and
    // each straight model a replay uses, brought forward draw by draw.
    struct PastPayouts {
        MiniPayoutStats miniStats;
        std::vector<std::pair<StraightModel, std::unique_ptr<StraightPayoutModel>>> straight;
        std::size_t upTo = 0;  // draws 0 … upTo − 1 are counted

        // Makes one model for each distinct kind, so a straight and a box replay with the same
        // model share what it learns.
        explicit PastPayouts(const std::vector<ReplayPlan>& plans) {
            for (const ReplayPlan& plan : plans) {
                if (plan.straightModel && Find(*plan.straightModel) == nullptr) {
                    straight.emplace_back(*plan.straightModel,
                                          MakeStraightPayoutModel(*plan.straightModel));
                }
            }
        }

        const StraightPayoutModel* Find(StraightModel model) const {
            for (const auto& [kind, learnt] : straight) {
                if (kind == model) {
                    return learnt.get();
                }
            }
            return nullptr;
        }

        // Moves forward only, and stops short of draw d so that its own result cannot influence
        // its prediction. With 4 workers, one leaving block 0 for block 4 first catches up on 97
        // draws: the last of block 0 and the 96 of blocks 1 to 3.
        void AdvanceTo(const DrawHistory& history, std::size_t d) {
            for (; upTo < d; ++upTo) {
                const DrawRecord& passed = history[upTo];
                miniStats.Add(passed);
                for (auto& entry : straight) {
                    entry.second->Add(passed);
                }
            }
        }

        std::span<const double> StraightPayouts(const ReplayPlan& plan) const {
            // Find cannot return null here as long as the plan is among those given to the
            // constructor.
            return plan.straightModel ? Find(*plan.straightModel)->ExpectedPayouts()
                                      : FlatStraightPayouts();
        }
    };

    // Worker w takes blocks w, w + workers, …; it advances its own models draw by draw.
    void RunWorker(std::size_t w, std::size_t workers) {
        const std::size_t n = history_.size();
        const std::size_t tested = n - kWarmUpDraws;
        const std::size_t blocks = (tested + kLanes - 1) / kLanes;
        PastPayouts past(plans_);
        // Local to the worker and refilled for every block or draw, so threads share no scratch
        // memory.
        std::vector<LaneWeights> weights(tables_.size());
        std::vector<PlaceProbabilities> probabilities(tables_.size());
        const PlaceProbabilities uniform = UniformProbabilities();

        // Of 4 workers, number 1 takes blocks 1, 5, 9 and so on. The shares never overlap, which
        // is what makes the unlocked writes to outcomes_ valid.
        for (std::size_t b = w; b < blocks; b += workers) {
            // Looked at once per block, so a stop takes effect after the current block. Relaxed
            // order is enough because the flag guards no other data.
            if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
                return;  // the result is not wanted any more
            }
            const std::size_t d0 = kWarmUpDraws + b * kLanes;
            for (std::size_t t = 0; t < tables_.size(); ++t) {
                AccumulateLaneWeights(positions_, tables_[t], d0, weights[t]);
            }
            // The last block may be partial: with 70 tested draws, block 2 uses only 6 of its
            // lanes.
            for (std::size_t lane = 0; lane < kLanes && d0 + lane < n; ++lane) {
                const std::size_t d = d0 + lane;
                // Must come before any ranking of this draw, since the payout estimates below are
                // read from these models.
                past.AdvanceTo(history_, d);
                for (std::size_t t = 0; t < tables_.size(); ++t) {
                    probabilities[t] = LaneProbabilities(weights[t], lane);
                }
                for (std::size_t s = 0; s < plans_.size(); ++s) {
                    const ReplayPlan& plan = plans_[s];
                    const int table = plan.decayLength > 0 ? TableIndex(plan.decayLength) : -1;
                    const PlaceProbabilities& p =
                        table >= 0 ? probabilities[static_cast<std::size_t>(table)] : uniform;
                    const ExclusionFlags* exclusions =
                        plan.hasExclusions ? &plan.exclusions : nullptr;
                    DrawOutcome& outcome = outcomes_[s][d - kWarmUpDraws];
                    switch (plan.kind) {
                        case ReplayKind::Mini:
                            // Mini tickets are ranked without the exclusions.
                            outcome = ScoreMini(
                                RankMiniCandidates(p, ExpectedMiniPayouts(past.miniStats)),
                                history_[d]);
                            break;
                        case ReplayKind::Box:
                            outcome = ScoreBox(BetValues(past.StraightPayouts(plan), p)
                                                   .Rank(Bet::Box, kBoxCandidateCount, exclusions),
                                               history_[d]);
                            break;
                        case ReplayKind::Straight:
                            outcome = ScoreStraight(
                                RankStraightByPayouts(p, past.StraightPayouts(plan), exclusions),
                                history_[d]);
                            break;
                    }
                }
            }
        }
    }

    static BacktestResult Summarise(const ReplayPlan& plan,
                                    const std::vector<DrawOutcome>& outcomes) {
        BacktestResult result;
        result.ticketsPerDraw = TicketsPerDraw(plan);
        const double costPerDraw = kTicketPrice * result.ticketsPerDraw;
        double creditedSum = 0.0;
        double expectedHits = 0.0;
        for (const DrawOutcome& outcome : outcomes) {
            expectedHits += outcome.expectedHits;
            // Every tested draw is paid for, hit or not.
            result.purchaseAmount += costPerDraw;
            if (outcome.hit) {
                ++result.hits;
                result.payoutAmount += outcome.credited;
                creditedSum += outcome.credited;
            }
            if (outcome.boxHit) {
                ++result.boxHits;
            }
        }
        result.testedDraws = static_cast<std::int32_t>(outcomes.size());
        // Averaged over winning draws only; without a hit it is 0 rather than a division by zero.
        result.averageHitPayout = result.hits > 0 ? creditedSum / result.hits : 0.0;
        switch (plan.kind) {
            case ReplayKind::Straight:
                // The hits that blind choice would give: if 10 of 1000 numbers are bought, 500
                // tested draws give 500 * 10 / 1000 = 5.
                result.uniformExpectedHits = result.testedDraws *
                                             static_cast<double>(kStraightCandidateCount) /
                                             kStraightNumbers;
                break;
            case ReplayKind::Box:  // 3 or 6 numbers a ticket: the tickets' own chances
                result.uniformExpectedHits = expectedHits;
                break;
            case ReplayKind::Mini:
                result.uniformExpectedHits =
                    result.testedDraws * static_cast<double>(kMiniCandidateCount) / kMiniNumbers;
                break;
        }
        return result;
    }

    const DrawHistory& history_;
    std::vector<ReplayPlan> plans_;
    const std::atomic<bool>* stop_ = nullptr;  // set: end the replays, nobody waits for them
    std::vector<DecayTable> tables_;
    DigitPositions positions_;
    // Indexed by plan, then by tested draw, where entry 0 is draw kWarmUpDraws of the history.
    std::vector<std::vector<DrawOutcome>> outcomes_;
};

ReplayPlan StraightPlan(std::int32_t decayLength, std::optional<StraightModel> model,
                        const ExclusionFlags* exclusions) {
    ReplayPlan plan;
    plan.kind = ReplayKind::Straight;
    plan.decayLength = decayLength;
    plan.straightModel = model;
    plan.hasExclusions = exclusions != nullptr;
    if (exclusions != nullptr) {
        // Copied, so the plan does not depend on the caller's flags staying alive.
        plan.exclusions = *exclusions;
    }
    return plan;
}

ReplayPlan BoxPlan(std::int32_t decayLength, StraightModel model,
                   const ExclusionFlags& exclusions) {
    // A box replay differs from a straight one only in its kind; the model and exclusions are
    // stored alike.
    ReplayPlan plan = StraightPlan(decayLength, model, &exclusions);
    plan.kind = ReplayKind::Box;
    return plan;
}

ReplayPlan MiniPlan(std::int32_t decayLength) {
    ReplayPlan plan;
    plan.kind = ReplayKind::Mini;
    plan.decayLength = decayLength;
    return plan;
}

std::int32_t ModelDecay(const BacktestOptions& options) {
    return options.useRecentWeighting ? kRecentDecayLength : 0;
}

}  // namespace

BacktestResult RunModelBacktest(const DrawHistory& history, const BacktestOptions& options) {
    // The result is copied out before the temporary engine is destroyed, and the index is valid
    // even for a short history because Run returns one result per plan.
    return ReplayEngine(history, {StraightPlan(ModelDecay(options), options.straightModel,
                                               &options.exclusions)})
        .Run()[0];
}

BacktestResult RunBoxBacktest(const DrawHistory& history, const BacktestOptions& options) {
    return ReplayEngine(history,
                        {BoxPlan(ModelDecay(options), options.straightModel, options.exclusions)})
        .Run()[0];
}

BacktestRuns RunBacktests(const DrawHistory& history, const BacktestOptions& options,
                          const std::atomic<bool>* stop) {
    const std::int32_t decay = ModelDecay(options);
    // The order is relied on below, where results and payouts are read by index. The second plan
    // ignores the options: it always uses recent weighting, flat payouts and no exclusions.
    std::vector<ReplayPlan> plans = {
        StraightPlan(decay, options.straightModel, &options.exclusions),
        StraightPlan(kRecentDecayLength, std::nullopt, nullptr), MiniPlan(decay),
        BoxPlan(decay, options.straightModel, options.exclusions)};
    // Another model is shown beside the standard one's replay of the same options.
    const bool besideStandard = options.straightModel != StraightModel::Standard;
    if (besideStandard) {
        // Appended last so that the four indices before it stay the same with or without it.
        plans.push_back(StraightPlan(decay, StraightModel::Standard, &options.exclusions));
    }
    ReplayEngine engine(history, std::move(plans), stop);
    // Must precede the Payouts calls, which read the outcomes this leaves in the engine.
    const std::vector<BacktestResult> results = engine.Run();
    BacktestRuns runs{results[0],
                      results[1],
                      results[2],
                      results[3],
                      BacktestDrawPayouts{engine.Payouts(0), engine.Payouts(1), engine.Payouts(2),
                                          engine.Payouts(3)},
                      std::nullopt};
    if (besideStandard) {
        runs.standardModel = results[4];
    }
    return runs;
}

}  // namespace tessimo
