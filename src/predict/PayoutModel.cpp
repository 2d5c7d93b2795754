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
    return stats.totalCount > 0 ? stats.totalSum / stats.totalCount : kDefaultStraightPayout;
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
        return kDefaultStraightPayout;
    }
    const auto n = static_cast<std::size_t>(number);
    const NumberType type = ClassifyNumber(number);
    return StraightPayoutNumerator(*stats, ComputeWeightedTypeMeans(*stats), n, type) /
           StraightPayoutDenominator(*stats, n);
}

double ExpectedMiniPayout(const MiniPayoutStats* stats, std::int32_t ending) {
    if (stats == nullptr) {
        return kDefaultMiniPayout;
    }
    const auto e = static_cast<std::size_t>(ending);
    const double overall =
        stats->totalCount > 0 ? stats->totalSum / stats->totalCount : kDefaultMiniPayout;
    return (kEndingWeight * overall + stats->sumByEnding[e]) /
           (stats->countByEnding[e] + kEndingWeight);
}

namespace {

// The numbers a ranking looks at, for each combination of exclusions, with their types, and
// where each group of ten (same hundreds and tens digits) starts in the list.
struct AllowedNumbers {
    std::vector<std::uint16_t> numbers;
    std::vector<NumberType> types;
    std::array<std::uint16_t, 101> groupStart{};
};

const AllowedNumbers& AllowedFor(const ExclusionFlags* exclusions) {
    static const std::array<AllowedNumbers, 8> lists = [] {
        std::array<AllowedNumbers, 8> built;
        for (unsigned mask = 0; mask < built.size(); ++mask) {
            const ExclusionFlags flags{(mask & 1U) != 0, (mask & 2U) != 0, (mask & 4U) != 0};
            AllowedNumbers& list = built[mask];
            for (int n = 0; n < 1000; ++n) {
                if (n % 10 == 0) {
                    list.groupStart[static_cast<std::size_t>(n / 10)] =
                        static_cast<std::uint16_t>(list.numbers.size());
                }
                const NumberType type = ClassifyNumber(n);
                if (!flags.Excludes(type)) {
                    list.numbers.push_back(static_cast<std::uint16_t>(n));
                    list.types.push_back(type);
                }
            }
            list.groupStart[100] = static_cast<std::uint16_t>(list.numbers.size());
        }
        return built;
    }();
    if (exclusions == nullptr) {
        return lists[0];
    }
    return lists[(exclusions->excludeDateLike ? 1U : 0U) |
                 (exclusions->excludeConsecutive ? 2U : 0U) |
                 (exclusions->excludeTriple ? 4U : 0U)];
}

// True when the exact score fl(fl(numerator / denominator) × probability) is certainly below
// `bound`, judged with multiplications only. The margin dwarfs the few roundings involved, so
// a number that could still reach the bound is never passed over.
bool CertainlyBelow(double numerator, double denominator, double probability, double bound) {
    constexpr double kMargin = 1.0 - 1e-9;
    return bound > 0.0 && bound < std::numeric_limits<double>::infinity() &&
           numerator < std::numeric_limits<double>::infinity() &&
           numerator * probability < bound * denominator * kMargin;
}

// Everything a straight score needs that is the same for all numbers of one ranking.
struct StraightScorer {
    std::array<double, 100> leadingPair{};  // tens × hundreds, in that order
    const DigitProbabilities* unitsRow = nullptr;
    double largestUnits = 0.0;
    const StraightPayoutStats* stats = nullptr;
    WeightedTypeMeans weightedTypeMeans{};

    StraightScorer(const PlaceProbabilities& probabilities, const StraightPayoutStats* payoutStats)
        : unitsRow(&probabilities.rows[2]), stats(payoutStats) {
        for (std::size_t h = 0; h < 10; ++h) {
            for (std::size_t t = 0; t < 10; ++t) {
                leadingPair[h * 10 + t] = probabilities.rows[1][t] * probabilities.rows[0][h];
            }
        }
        for (const double p : *unitsRow) {
            largestUnits = std::max(largestUnits, p);
        }
        if (stats != nullptr) {
            weightedTypeMeans = ComputeWeightedTypeMeans(*stats);
        }
    }

    double Probability(std::size_t n) const { return leadingPair[n / 10] * (*unitsRow)[n % 10]; }
    double Numerator(std::size_t n, NumberType type) const {
        return StraightPayoutNumerator(*stats, weightedTypeMeans, n, type);
    }
    double Denominator(std::size_t n) const { return StraightPayoutDenominator(*stats, n); }
    double ExpectedPayout(std::size_t n, NumberType type) const {
        return stats == nullptr ? kDefaultStraightPayout : Numerator(n, type) / Denominator(n);
    }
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

// The tenth best exact score among the allowed seeds, which bounds the final tenth best from
// below: a number scoring less can never make the list.
double SeedFloor(const StraightScorer& scorer, const ExclusionFlags* exclusions,
                 std::span<const std::int32_t> seeds) {
    constexpr double kNoFloor = -std::numeric_limits<double>::infinity();
    if (seeds.size() < kStraightCandidateCount) {
        return kNoFloor;
    }
    std::vector<double> seedScores;
    seedScores.reserve(seeds.size());
    for (const std::int32_t seed : seeds) {
        if (seed < 0 || seed > 999) {
            continue;
        }
        const auto n = static_cast<std::size_t>(seed);
        const NumberType type = ClassifyNumber(seed);
        const double score = scorer.ExpectedPayout(n, type) * scorer.Probability(n);
        if ((exclusions == nullptr || !exclusions->Excludes(type)) && !std::isnan(score)) {
            seedScores.push_back(score);
        }
    }
    if (seedScores.size() < kStraightCandidateCount) {
        return kNoFloor;
    }
    std::nth_element(seedScores.begin(), seedScores.begin() + kStraightCandidateCount - 1,
                     seedScores.end(), std::greater<>());
    return seedScores[kStraightCandidateCount - 1];
}

}  // namespace

std::vector<StraightCandidate> RankStraightCandidates(const PlaceProbabilities& probabilities,
                                                      const StraightPayoutStats* stats,
                                                      const ExclusionFlags* exclusions) {
    return RankStraightCandidates(probabilities, stats, exclusions, RankingHints{});
}

std::vector<StraightCandidate> RankStraightCandidates(const PlaceProbabilities& probabilities,
                                                      const StraightPayoutStats* stats,
                                                      const ExclusionFlags* exclusions,
                                                      const RankingHints& hints) {
    const StraightScorer scorer(probabilities, stats);
    const AllowedNumbers& allowed = AllowedFor(exclusions);
    const double floor = SeedFloor(scorer, exclusions, hints.seeds);
    const bool groupBounds = stats == nullptr || hints.payoutBoundByGroup.size() == 100;

    std::vector<StraightCandidate> best;
    best.reserve(kStraightCandidateCount + 1);
    for (std::size_t group = 0; group < 100; ++group) {
        if (groupBounds) {
            // Rounded products grow with their factors, so this bounds every score of the
            // group exactly.
            const double payoutBound =
                stats == nullptr ? kDefaultStraightPayout : hints.payoutBoundByGroup[group];
            const double scoreBound =
                payoutBound * (scorer.leadingPair[group] * scorer.largestUnits);
            if (scoreBound < floor ||
                (best.size() == kStraightCandidateCount && scoreBound <= best.back().score)) {
                continue;
            }
        }
        for (std::size_t i = allowed.groupStart[group]; i < allowed.groupStart[group + 1]; ++i) {
            const std::size_t n = allowed.numbers[i];
            const NumberType type = allowed.types[i];
            const double probability = scorer.Probability(n);
            const bool full = best.size() == kStraightCandidateCount;
            double expectedPayout = kDefaultStraightPayout;
            if (stats != nullptr) {
                const double numerator = scorer.Numerator(n, type);
                const double denominator = scorer.Denominator(n);
                const double bound = full && best.back().score > floor ? best.back().score : floor;
                if (CertainlyBelow(numerator, denominator, probability, bound)) {
                    continue;
                }
                expectedPayout = numerator / denominator;
            }
            const double score = expectedPayout * probability;
            if (score < floor || (full && !(score > best.back().score))) {
                continue;
            }
            OfferCandidate(best, kStraightCandidateCount,
                           MakeStraightCandidate(n, probability, expectedPayout, score, type));
        }
    }
    return best;
}

std::vector<StraightCandidate> RankStraightByPayouts(const PlaceProbabilities& probabilities,
                                                     std::span<const double> payouts,
                                                     const ExclusionFlags* exclusions) {
    const StraightScorer scorer(probabilities, nullptr);
    const AllowedNumbers& allowed = AllowedFor(exclusions);
    std::vector<StraightCandidate> best;
    best.reserve(kStraightCandidateCount + 1);
    for (std::size_t i = 0; i < allowed.numbers.size(); ++i) {
        const std::size_t n = allowed.numbers[i];
        const double probability = scorer.Probability(n);
        const double score = payouts[n] * probability;
        if (best.size() == kStraightCandidateCount && !(score > best.back().score)) {
            continue;
        }
        OfferCandidate(best, kStraightCandidateCount,
                       MakeStraightCandidate(n, probability, payouts[n], score, allowed.types[i]));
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
