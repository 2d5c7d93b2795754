// SPDX-License-Identifier: MIT
#include "predict/StructuralPayoutModel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "predict/StructuralFeatures.h"

namespace tessimo {
namespace {

using structural::EndingFeatures;
using structural::FeatureTable;
using structural::NumberFeatures;
using structural::SetFeatures;
using structural::Sets;

// Predicted payouts are means, not medians: 90,000 / units × exp(v / 2), v the variance of the
// model's own log errors. Until it has measured them, it assumes v = 0.03, where its errors
// settle on the shipped history (0.035 over its first 1,000 usable draws, 0.029 over 3,000: a
// typical error of ±17 %), weighed as 50 fresh draws, so that its own measure takes over
// within the first hundred draws. exp(0.03 / 2) moves a payout by 1.5 %.
constexpr double kPriorErrorVariance = 0.03;
constexpr double kPriorErrorWeight = 50.0;
// The intercept (the overall level of a part's units) takes a millionth of the ridge penalty:
// a penalty would pull it toward units of 1, and none at all could leave the system singular
// before a draw shows the level.
constexpr double kInterceptPenaltyShare = 1e-6;
// A Cholesky pivot rounded to zero or below (a feature no draw has shown yet, or one another
// repeats) is raised to this, so the solve stays finite; that feature's weight then stays 0.
constexpr double kSmallestPivot = 1e-300;
// Weights grow by 1 / decay each draw; past this they are all scaled down together.
constexpr double kRescaleAbove = 0x1p64;

StructuralPayoutModel::Part MakePart(const FeatureTable& features, std::size_t entities) {
    StructuralPayoutModel::Part part;
    const auto p = static_cast<std::size_t>(features.count());
    const std::size_t e = entities;
    part.featureCount = features.count();
    part.entityCount = static_cast<std::int32_t>(entities);
    part.gram.assign(p * p, 0.0);
    part.moment.assign(p, 0.0);
    part.coef.assign(p, 0.0);
    part.weightSum.assign(e, 0.0);
    part.valueSum.assign(e, 0.0);
    part.fitted.assign(e, 0.0);
    part.effect.assign(e, 0.0);
    return part;
}

void Observe(StructuralPayoutModel::Part& part, const FeatureTable& features, std::size_t entity,
             double weight, double value) {
    const auto p = static_cast<std::size_t>(part.featureCount);
    const double* f = features.Row(entity);
    const std::span<const std::uint8_t> nonZero = features.NonZero(entity);
    for (const std::size_t i : nonZero) {
        const double wf = weight * f[i];
        part.moment[i] += wf * value;
        double* row = part.gram.data() + i * p;
        for (const std::size_t j : nonZero) {
            row[j] += wf * f[j];
        }
    }
    part.weightSum[entity] += weight;
    part.valueSum[entity] += weight * value;
}

// Solves (gram + penalty) x = moment by Cholesky; the first feature (the intercept) is barely
// penalised.
std::vector<double> SolveRidge(const StructuralPayoutModel::Part& part, double penalty) {
    const auto p = static_cast<std::size_t>(part.featureCount);
    std::vector<double> a = part.gram;
    for (std::size_t i = 0; i < p; ++i) {
        a[i * p + i] += i == 0 ? penalty * kInterceptPenaltyShare : penalty;
    }
    for (std::size_t j = 0; j < p; ++j) {
        double diagonal = a[j * p + j];
        for (std::size_t k = 0; k < j; ++k) {
            diagonal -= a[j * p + k] * a[j * p + k];
        }
        const double root = std::sqrt(std::max(diagonal, kSmallestPivot));
        a[j * p + j] = root;
        for (std::size_t i = j + 1; i < p; ++i) {
            double value = a[i * p + j];
            for (std::size_t k = 0; k < j; ++k) {
                value -= a[i * p + k] * a[j * p + k];
            }
            a[i * p + j] = value / root;
        }
    }
    std::vector<double> x = part.moment;
    for (std::size_t i = 0; i < p; ++i) {
        for (std::size_t k = 0; k < i; ++k) {
            x[i] -= a[i * p + k] * x[k];
        }
        x[i] /= a[i * p + i];
    }
    for (std::size_t i = p; i-- > 0;) {
        for (std::size_t k = i + 1; k < p; ++k) {
            x[i] -= a[k * p + i] * x[k];
        }
        x[i] /= a[i * p + i];
    }
    return x;
}

double FittedValue(const FeatureTable& features, std::size_t entity,
                   const std::vector<double>& coef) {
    const double* f = features.Row(entity);
    double sum = 0.0;
    for (const std::size_t i : features.NonZero(entity)) {
        sum += f[i] * coef[i];
    }
    return sum;
}

double ShrunkResidual(const StructuralPayoutModel::Part& part, std::size_t entity, double offset,
                      double prior) {
    const double w = part.weightSum[entity];
    return (part.valueSum[entity] - (part.fitted[entity] + offset) * w) / (w + prior);
}

// The three parts as logs, each per 90,000 yen of the pool (so that a number bought exactly as
// often as the average has units 1 in all); NaN where a part is unknown or empty.
struct UnitLogs {
    double straight = std::nan("");
    double box = std::nan("");
    double mini = std::nan("");
    double payout = std::nan("");  // log of the straight prize
};

UnitLogs MeasureUnits(const DrawRecord& draw) {
    UnitLogs logs;
    const std::optional<WinningUnits> units = MeasureWinningUnits(draw);
    if (!units) {
        return logs;
    }
    const auto logShare = [&units](double part) {
        return part > 0.0 ? std::log(kUniformStraightPayout * part / units->pool) : std::nan("");
    };
    logs.straight = logShare(units->straight);
    logs.box = logShare(units->box);
    logs.mini = logShare(units->mini);
    logs.payout = std::log(draw.prize(PrizeKind::Straight).payout);
    return logs;
}

}  // namespace

std::optional<WinningUnits> MeasureWinningUnits(const DrawRecord& draw) {
    if (!draw.hasValidDigits() || draw.givenPrizes < kPrizeKindCount) {
        return std::nullopt;
    }
    WinningUnits units;
    for (const PrizeResult& prize : draw.prizes) {
        if (!(prize.payout >= 0.0) || prize.winners < 0) {
            return std::nullopt;
        }
        units.pool += prize.payout * prize.winners;
    }
    if (!(units.pool > 0.0) || !std::isfinite(units.pool) ||
        !(draw.prize(PrizeKind::Straight).payout > 0.0)) {
        return std::nullopt;
    }
    const auto winners = [&draw](PrizeKind kind) {
        return static_cast<double>(draw.prize(kind).winners);
    };
    const std::array<std::int32_t, 3>& d = draw.digits;
    const bool triple = d[0] == d[1] && d[1] == d[2];
    const bool pair = !triple && (d[0] == d[1] || d[1] == d[2] || d[0] == d[2]);
    // A set ticket is half a straight and half a box ticket; a box ticket is shared by the
    // set's permutations; a mini prize is a tenth of a straight one.
    units.straight = winners(PrizeKind::Straight) + 0.5 * winners(PrizeKind::SetStraight);
    if (!triple) {
        const double permutations = pair ? 3.0 : 6.0;
        units.box = (winners(PrizeKind::Box) + 0.5 * winners(PrizeKind::SetStraight) +
                     0.5 * winners(PrizeKind::SetBox)) /
                    permutations;
    }
    units.mini = winners(PrizeKind::Mini) / 10.0;
    return units;
}

std::int32_t DigitSetIndex(std::int32_t number) {
    return Sets().setOf[static_cast<std::size_t>(number)];
}

StructuralPayoutModel::StructuralPayoutModel(const StructuralModelSettings& settings)
    : settings_(settings),
      decay_(std::exp2(-1.0 / settings.halfLifeDraws)),
      straight_(MakePart(NumberFeatures(), kStraightNumberCount)),
      box_(MakePart(SetFeatures(), kDigitSetCount)),
      mini_(MakePart(EndingFeatures(), kMiniEndingCount)) {
    payouts_.fill(kUniformStraightPayout);
}

double StructuralPayoutModel::Units(std::int32_t number) const {
    const auto n = static_cast<std::size_t>(number);
    const auto set = static_cast<std::size_t>(DigitSetIndex(number));
    // A triple has no box tickets: its digit set is itself.
    const double box = Sets().numbers[set].size() > 1 ? boxUnits_[set] : 0.0;
    return straightUnits_[n] + box + miniUnits_[n % 100];
}

double StructuralPayoutModel::Payout(std::int32_t number) const {
    // Within what the learnt draws paid: far from the data the units can run to nothing, and
    // the payout with them towards 1e19 yen.
    return std::clamp(payoutScale_ / Units(number), lowestPayout_, highestPayout_);
}

double StructuralPayoutModel::PredictedLogPayout(std::int32_t number) const {
    if (!fitted_) {
        return std::log(kUniformStraightPayout);
    }
    return std::log(kUniformStraightPayout / Units(number));
}

void StructuralPayoutModel::Add(const DrawRecord& draw) {
    const UnitLogs logs = MeasureUnits(draw);
    const bool usable = !std::isnan(logs.straight);
    if (usable) {
        const std::int32_t number = draw.winningNumber();
        if (fitted_) {
            const double error = logs.payout - PredictedLogPayout(number);
            errorWeight_ += freshWeight_;
            errorSquares_ += freshWeight_ * error * error;
        }
        const double paid = draw.prize(PrizeKind::Straight).payout;
        lowestPayout_ = drawsSeen_ == 0 ? paid : std::min(lowestPayout_, paid);
        highestPayout_ = drawsSeen_ == 0 ? paid : std::max(highestPayout_, paid);
        ++drawsSeen_;
        const auto n = static_cast<std::size_t>(number);
        const auto set = static_cast<std::size_t>(DigitSetIndex(number));
        const auto ending = static_cast<std::size_t>(number % 100);
        Observe(straight_, NumberFeatures(), n, freshWeight_, logs.straight);
        if (!std::isnan(logs.box)) {
            Observe(box_, SetFeatures(), set, freshWeight_, logs.box);
        }
        if (!std::isnan(logs.mini)) {
            Observe(mini_, EndingFeatures(), ending, freshWeight_, logs.mini);
        }
    }
    ++drawsAdded_;
    freshWeight_ /= decay_;
    if (freshWeight_ > kRescaleAbove) {
        Rescale();
    }
    const std::int64_t interval = std::max<std::int32_t>(1, settings_.refitInterval);
    if ((usable && !fitted_) || (fitted_ && drawsAdded_ % interval == 0)) {
        Refit();
    } else if (usable) {
        UpdateEffects(draw.winningNumber());
    }
}

namespace {

void RefitPart(StructuralPayoutModel::Part& part, const FeatureTable& features, double penalty) {
    part.coef = SolveRidge(part, penalty);
    for (std::size_t e = 0; e < part.fitted.size(); ++e) {
        part.fitted[e] = FittedValue(features, e, part.coef);
    }
}

}  // namespace

void StructuralPayoutModel::Refit() {
    fitted_ = true;
    const double logVariance =
        (kPriorErrorVariance * kPriorErrorWeight * freshWeight_ + errorSquares_) /
        (kPriorErrorWeight * freshWeight_ + errorWeight_);
    payoutScale_ = kUniformStraightPayout * std::exp(0.5 * logVariance);
    const double penalty = settings_.ridge * freshWeight_;
    RefitPart(straight_, NumberFeatures(), penalty);
    RefitPart(box_, SetFeatures(), penalty);
    RefitPart(mini_, EndingFeatures(), penalty);
    for (std::size_t set = 0; set < kDigitSetCount; ++set) {
        UpdateSetEffects(static_cast<std::int32_t>(set));
    }
    for (std::size_t e = 0; e < kMiniEndingCount; ++e) {
        UpdateEndingEffect(static_cast<std::int32_t>(e));
    }
    for (std::size_t n = 0; n < kStraightNumberCount; ++n) {
        payouts_[n] = Payout(static_cast<std::int32_t>(n));
    }
}

void StructuralPayoutModel::UpdateSetEffects(std::int32_t set) {
    const auto s = static_cast<std::size_t>(set);
    box_.effect[s] = ShrunkResidual(box_, s, 0.0, settings_.boxSetPrior * freshWeight_);
    boxUnits_[s] = std::exp(box_.fitted[s] + box_.effect[s]);
    double residual = 0.0;
    double weight = 0.0;
    for (const std::int32_t number : Sets().numbers[s]) {
        const auto n = static_cast<std::size_t>(number);
        residual += straight_.valueSum[n] - straight_.fitted[n] * straight_.weightSum[n];
        weight += straight_.weightSum[n];
    }
    const double setEffect = residual / (weight + settings_.straightSetPrior * freshWeight_);
    for (const std::int32_t number : Sets().numbers[s]) {
        const auto n = static_cast<std::size_t>(number);
        straight_.effect[n] =
            ShrunkResidual(straight_, n, setEffect, settings_.numberPrior * freshWeight_);
        straightUnits_[n] = std::exp(straight_.fitted[n] + setEffect + straight_.effect[n]);
    }
}

void StructuralPayoutModel::UpdateEndingEffect(std::int32_t ending) {
    const auto e = static_cast<std::size_t>(ending);
    mini_.effect[e] = ShrunkResidual(mini_, e, 0.0, settings_.endingPrior * freshWeight_);
    miniUnits_[e] = std::exp(mini_.fitted[e] + mini_.effect[e]);
}

// Between refits a draw moves only the effects of its own digit set and ending, so only the
// numbers sharing one of them change.
void StructuralPayoutModel::UpdateEffects(std::int32_t number) {
    const std::int32_t set = DigitSetIndex(number);
    const std::int32_t ending = number % 100;
    UpdateSetEffects(set);
    UpdateEndingEffect(ending);
    for (const std::int32_t n : Sets().numbers[static_cast<std::size_t>(set)]) {
        payouts_[static_cast<std::size_t>(n)] = Payout(n);
    }
    for (std::int32_t head = 0; head < 10; ++head) {
        const std::int32_t n = head * 100 + ending;
        payouts_[static_cast<std::size_t>(n)] = Payout(n);
    }
}

void StructuralPayoutModel::Rescale() {
    constexpr double kScale = 0x1p-64;
    for (Part* part : {&straight_, &box_, &mini_}) {
        for (std::vector<double>* values :
             {&part->gram, &part->moment, &part->weightSum, &part->valueSum}) {
            for (double& value : *values) {
                value *= kScale;
            }
        }
    }
    errorWeight_ *= kScale;
    errorSquares_ *= kScale;
    freshWeight_ *= kScale;
}

}  // namespace tessimo
