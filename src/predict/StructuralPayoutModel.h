// SPDX-License-Identifier: MIT
#pragma once
// The structural straight payout model. A straight prize is the draw's pool over the drawn
// number's winning units: the tickets on the number itself, the box tickets on its digit set
// (shared by its permutations) and the mini tickets on its ending. Each past draw shows how
// popular its winning number was in those three parts; the model learns each part on its own
// (a ridge regression on fixed features plus shrunken effects of the number, digit set or
// ending), weighs older draws less, and predicts every number's payout from the three parts.
// How its settings were chosen: docs/structural-model.md.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "data/DrawRecord.h"
#include "predict/StraightModel.h"

namespace tessimo {

struct StructuralModelSettings {
    double halfLifeDraws = 500.0;     // an observation's weight halves over this many draws
    double ridge = 0.5;               // penalty on the feature weights, in fresh observations
    double numberPrior = 1.5;         // shrinkage of a number's own effect
    double straightSetPrior = 8.0;    // shrinkage of the digit set's effect on straight tickets
    double boxSetPrior = 0.05;        // shrinkage of the digit set's effect on box tickets
    double endingPrior = 0.08;        // shrinkage of an ending's effect on mini tickets
    std::int32_t refitInterval = 20;  // the feature weights are refitted every this many draws
};

// Walk-forward: Add the draws in order; ExpectedPayouts then holds every number's expected
// straight payout for the next draw, from the added draws only.
class StructuralPayoutModel final : public StraightPayoutModel {
  public:
    explicit StructuralPayoutModel(const StructuralModelSettings& settings = {});

    void Add(const DrawRecord& draw) override;
    // Expected straight payout (yen) of numbers 0–999; 90,000 before any usable draw.
    std::span<const double> ExpectedPayouts() const override { return payouts_; }
    // Its predicted log payout of a number, without the variance term: what the settings were
    // chosen by.
    double PredictedLogPayout(std::int32_t number) const;

    // One part of the units (straight tickets, box tickets, mini tickets): what it learns on.
    struct Part {
        std::int32_t featureCount = 0;
        std::int32_t entityCount = 0;
        std::vector<double> gram;       // Σ w f fᵀ, featureCount²
        std::vector<double> moment;     // Σ w y f
        std::vector<double> coef;       // feature weights of the last refit
        std::vector<double> weightSum;  // Σ w by entity
        std::vector<double> valueSum;   // Σ w y by entity
        std::vector<double> fitted;     // coef · f by entity, at the last refit
        std::vector<double> effect;     // shrunken residual mean by entity
    };

  private:
    double Units(std::int32_t number) const;
    double Payout(std::int32_t number) const;
    void Refit();
    void UpdateSetEffects(std::int32_t set);
    void UpdateEndingEffect(std::int32_t ending);
    void UpdateEffects(std::int32_t number);
    void Rescale();

    StructuralModelSettings settings_;
    double decay_ = 1.0;        // the factor an observation's weight shrinks by each draw
    double freshWeight_ = 1.0;  // the weight of an observation added now (grows each draw)
    std::int64_t drawsAdded_ = 0;
    bool fitted_ = false;
    Part straight_;  // by number, with a digit-set effect too
    Part box_;       // by digit set
    Part mini_;      // by ending
    // Each part's expected units, as of the latest effects.
    std::array<double, kStraightNumberCount> straightUnits_{};
    std::array<double, kDigitSetCount> boxUnits_{};
    std::array<double, kMiniEndingCount> miniUnits_{};
    double errorWeight_ = 0.0;  // Σ w, Σ w e² of the model's own log errors
    double errorSquares_ = 0.0;
    // 90,000 yen, times exp(half the variance of those errors) as of the last refit, so that
    // payouts are means, not medians.
    double payoutScale_ = 0.0;
    std::array<double, kStraightNumberCount> payouts_{};
    // The lowest and highest straight payout of the usable draws added: predictions stay
    // within them.
    double lowestPayout_ = 0.0;
    double highestPayout_ = 0.0;
    std::int64_t drawsSeen_ = 0;
};

// A draw's winning units in its three parts (tickets on the number, box tickets over the digit
// set's permutations, mini tickets over 10) and its pool, Σ payout × winners over the five
// prizes. The model's rule: the straight prize is pool ÷ (straight + box + mini).
struct WinningUnits {
    double straight = 0.0;
    double box = 0.0;  // 0 for a triple, which no box ticket names alone
    double mini = 0.0;
    double pool = 0.0;
};
// Nothing for a draw without valid digits, all five prizes, a straight prize or a usable pool.
std::optional<WinningUnits> MeasureWinningUnits(const DrawRecord& draw);

// The index (0–219) of a number's digit set, its permutations sharing it.
std::int32_t DigitSetIndex(std::int32_t number);

}  // namespace tessimo
