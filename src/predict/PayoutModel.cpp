// SPDX-License-Identifier: MIT
#include "predict/PayoutModel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace tessimo {

void StraightPayoutStats::Add(const DrawRecord& draw) {
    const double payout = draw.prize(PrizeKind::Straight).payout;
    if (!draw.hasValidDigits() || !(payout > 0.0)) {
        return;
    }
    const auto number = static_cast<std::size_t>(draw.winningNumber());
    const auto type =
        static_cast<std::size_t>(ClassifyNumber(draw.digits[0], draw.digits[1], draw.digits[2]));
    sumByNumber[number] += payout;
    sumByType[type] += payout;
    totalSum += payout;
    ++countByNumber[number];
    ++countByType[type];
    ++totalCount;
}

void MiniPayoutStats::Add(const DrawRecord& draw) {
    const double payout = draw.prize(PrizeKind::Mini).payout;
    if (!draw.hasValidDigits() || !(payout > 0.0)) {
        return;
    }
    const auto ending = static_cast<std::size_t>(draw.miniNumber());
    sumByEnding[ending] += payout;
    totalSum += payout;
    ++countByEnding[ending];
    ++totalCount;
}

double OverallStraightMean(const StraightPayoutStats& stats) {
    return stats.totalCount > 0 ? stats.totalSum / stats.totalCount : kUniformStraightPayout;
}

double StraightTypeMean(const StraightPayoutStats& stats, double overall, NumberType type) {
    const auto t = static_cast<std::size_t>(type);
    return (kTypeWeight * overall + stats.sumByType[t]) / (stats.countByType[t] + kTypeWeight);
}

WeightedTypeMeans ComputeWeightedTypeMeans(const StraightPayoutStats& stats) {
    WeightedTypeMeans means{};
    const double overall = OverallStraightMean(stats);
    for (int t = 0; t < kNumberTypeCount; ++t) {
        means[static_cast<std::size_t>(t)] =
            kNumberWeight * StraightTypeMean(stats, overall, static_cast<NumberType>(t));
    }
    return means;
}

double ExpectedStraightPayout(const StraightPayoutStats* stats, std::int32_t number) {
    if (stats == nullptr) {
        return kUniformStraightPayout;
    }
    const auto n = static_cast<std::size_t>(number);
    const NumberType type = ClassifyNumber(number);
    return StraightPayoutNumerator(*stats, ComputeWeightedTypeMeans(*stats), n, type) /
           StraightPayoutDenominator(*stats, n);
}

double ExpectedMiniPayout(const MiniPayoutStats* stats, std::int32_t ending) {
    if (stats == nullptr) {
        return kUniformMiniPayout;
    }
    const auto e = static_cast<std::size_t>(ending);
    const double overall =
        stats->totalCount > 0 ? stats->totalSum / stats->totalCount : kUniformMiniPayout;
    return (kEndingWeight * overall + stats->sumByEnding[e]) /
           (stats->countByEnding[e] + kEndingWeight);
}

void StandardPayoutModel::Add(const DrawRecord& draw) {
    const std::int32_t counted = stats_.totalCount;
    stats_.Add(draw);
    stale_ = stale_ || stats_.totalCount != counted;
}

std::span<const double> StandardPayoutModel::ExpectedPayouts() const {
    if (stale_) {
        const WeightedTypeMeans means = ComputeWeightedTypeMeans(stats_);
        const std::array<NumberType, kStraightNumberCount>& types = StraightNumberTypes();
        for (std::size_t n = 0; n < payouts_.size(); ++n) {
            payouts_[n] = StraightPayoutNumerator(stats_, means, n, types[n]) /
                          StraightPayoutDenominator(stats_, n);
        }
        stale_ = false;
    }
    return payouts_;
}

std::span<const double> FlatStraightPayouts() {
    static const std::array<double, kStraightNumberCount> flat = [] {
        std::array<double, kStraightNumberCount> payouts{};
        payouts.fill(kUniformStraightPayout);
        return payouts;
    }();
    return flat;
}

namespace {

// The probability of every number as the ranking multiplies it: tens × hundreds, then × units.
struct StraightProbabilities {
    std::array<double, 100> leadingPair{};
    const DigitProbabilities* unitsRow = nullptr;

    explicit StraightProbabilities(const PlaceProbabilities& probabilities)
        : unitsRow(&probabilities.rows[2]) {
        for (std::size_t h = 0; h < 10; ++h) {
            for (std::size_t t = 0; t < 10; ++t) {
                leadingPair[h * 10 + t] = probabilities.rows[1][t] * probabilities.rows[0][h];
            }
        }
    }

    double operator()(std::size_t n) const { return leadingPair[n / 10] * (*unitsRow)[n % 10]; }
};

StraightCandidate MakeStraightCandidate(std::size_t number, double probability,
                                        double expectedPayout, double score, NumberType type) {
    StraightCandidate candidate;
    candidate.hundreds = static_cast<std::int32_t>(number / 100);
    candidate.tens = static_cast<std::int32_t>((number / 10) % 10);
    candidate.units = static_cast<std::int32_t>(number % 10);
    candidate.probability = probability;
    candidate.expectedPayout = expectedPayout;
    candidate.score = score;
    candidate.type = type;
    return candidate;
}

}  // namespace

std::vector<StraightCandidate> RankStraightByPayouts(const PlaceProbabilities& probabilities,
                                                     std::span<const double> payouts,
                                                     const ExclusionFlags* exclusions) {
    const StraightProbabilities probability(probabilities);
    // Every score first, in a loop the compiler vectorises; then one pass keeps the best.
    std::array<double, kStraightNumberCount> scores;
    for (std::size_t group = 0; group < kStraightNumberCount / 10; ++group) {
        const double leading = probability.leadingPair[group];
        for (std::size_t u = 0; u < 10; ++u) {
            scores[group * 10 + u] =
                payouts[group * 10 + u] * (leading * (*probability.unitsRow)[u]);
        }
    }
    const std::array<NumberType, kStraightNumberCount>& types = StraightNumberTypes();
    std::vector<StraightCandidate> best;
    best.reserve(kStraightCandidateCount + 1);
    // Once ten are kept, a number must beat the tenth; the bar is held in a register.
    bool full = false;
    double bar = 0.0;
    for (std::size_t n = 0; n < kStraightNumberCount; ++n) {
        if (full && !(scores[n] > bar)) {
            continue;
        }
        if (exclusions != nullptr && exclusions->Excludes(types[n])) {
            continue;
        }
        OfferCandidate(best, kStraightCandidateCount,
                       MakeStraightCandidate(n, probability(n), payouts[n], scores[n], types[n]));
        full = best.size() == kStraightCandidateCount;
        bar = full ? best.back().score : bar;
    }
    return best;
}

std::vector<MiniCandidate> RankMiniCandidates(const PlaceProbabilities& probabilities,
                                              const MiniPayoutStats* stats) {
    const DigitProbabilities& tensRow = probabilities.rows[1];
    const DigitProbabilities& unitsRow = probabilities.rows[2];
    std::vector<MiniCandidate> best;
    best.reserve(kMiniCandidateCount + 1);
    for (std::int32_t e = 0; e < 100; ++e) {
        MiniCandidate candidate;
        candidate.ending = e;
        candidate.tens = e / 10;
        candidate.units = e % 10;
        candidate.probability = unitsRow[static_cast<std::size_t>(candidate.units)] *
                                tensRow[static_cast<std::size_t>(candidate.tens)];
        candidate.expectedPayout = ExpectedMiniPayout(stats, e);
        candidate.score = candidate.expectedPayout * candidate.probability;
        OfferCandidate(best, kMiniCandidateCount, candidate);
    }
    return best;
}

}  // namespace tessimo
