// SPDX-License-Identifier: MIT
#pragma once
// Expected payout per number from past payouts (shrunk toward type and overall means), and the
// rankings of straight numbers and mini endings by expected payout times probability.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "data/DrawRecord.h"
#include "predict/NumberType.h"
#include "predict/PlaceProbabilities.h"
#include "predict/StraightModel.h"

namespace tessimo {

inline constexpr int kTypeWeight = 20;
inline constexpr int kNumberWeight = 4;
inline constexpr int kEndingWeight = 10;
inline constexpr std::size_t kStraightCandidateCount = 10;
inline constexpr std::size_t kMiniCandidateCount = 5;

// Accumulated Straight payouts by number, by type and overall.
struct StraightPayoutStats {
    std::array<double, 1000> sumByNumber{};
    std::array<std::int32_t, 1000> countByNumber{};
    std::array<double, kNumberTypeCount> sumByType{};
    std::array<std::int32_t, kNumberTypeCount> countByType{};
    double totalSum = 0.0;
    std::int32_t totalCount = 0;

    // Counts a draw with valid digits and a Straight payout above zero.
    void Add(const DrawRecord& draw);
};

// Accumulated Mini payouts by ending (last two digits) and overall.
struct MiniPayoutStats {
    std::array<double, 100> sumByEnding{};
    std::array<std::int32_t, 100> countByEnding{};
    double totalSum = 0.0;
    std::int32_t totalCount = 0;

    // Counts a draw with valid digits and a Mini payout above zero.
    void Add(const DrawRecord& draw);
};

struct StraightCandidate {
    std::int32_t hundreds = 0;
    std::int32_t tens = 0;
    std::int32_t units = 0;
    double probability = 0.0;
    double expectedPayout = 0.0;
    double score = 0.0;
    NumberType type = NumberType::Other;

    std::int32_t number() const { return 100 * hundreds + 10 * tens + units; }
    friend bool operator==(const StraightCandidate&, const StraightCandidate&) = default;
};

struct MiniCandidate {
    std::int32_t ending = 0;
    std::int32_t tens = 0;
    std::int32_t units = 0;
    double probability = 0.0;
    double expectedPayout = 0.0;
    double score = 0.0;

    friend bool operator==(const MiniCandidate&, const MiniCandidate&) = default;
};

struct ExclusionFlags {
    bool excludeDateLike = false;
    bool excludeConsecutive = false;
    bool excludeTriple = false;

    bool Excludes(NumberType type) const {
        return (type == NumberType::Triple && excludeTriple) ||
               (type == NumberType::Consecutive && excludeConsecutive) ||
               (type == NumberType::DateLike && excludeDateLike);
    }
    friend bool operator==(const ExclusionFlags&, const ExclusionFlags&) = default;
};

// Overall Straight mean: the default when nothing is counted.
double OverallStraightMean(const StraightPayoutStats& stats);
// Mean of a type, shrunk toward the overall mean.
double StraightTypeMean(const StraightPayoutStats& stats, double overall, NumberType type);
// The number weight times each type's mean: the part of an expected payout that all numbers of
// a type share.
using WeightedTypeMeans = std::array<double, kNumberTypeCount>;
WeightedTypeMeans ComputeWeightedTypeMeans(const StraightPayoutStats& stats);
// (weighted type mean + sum) / (count + number weight) of number n, in that order.
inline double StraightPayoutNumerator(const StraightPayoutStats& stats,
                                      const WeightedTypeMeans& means, std::size_t n,
                                      NumberType type) {
    return means[static_cast<std::size_t>(type)] + stats.sumByNumber[n];
}
inline double StraightPayoutDenominator(const StraightPayoutStats& stats, std::size_t n) {
    return stats.countByNumber[n] + kNumberWeight;
}
// Expected payout of number n (0–999); 90000 without statistics.
double ExpectedStraightPayout(const StraightPayoutStats* stats, std::int32_t number);

// The standard straight model: each number's past payouts, shrunk toward its type's mean and
// that toward the overall mean.
class StandardPayoutModel final : public StraightPayoutModel {
  public:
    void Add(const DrawRecord& draw) override;
    std::span<const double> ExpectedPayouts() const override;
    const StraightPayoutStats& Stats() const { return stats_; }

  private:
    StraightPayoutStats stats_;
    // Computed when asked after a draw changed the statistics: a replay adds every draw but
    // asks only at the draws it predicts.
    mutable std::array<double, kStraightNumberCount> payouts_{};
    mutable bool stale_ = true;
};

// Every number worth the uniform 90,000 yen: a choice by the digit probabilities alone.
std::span<const double> FlatStraightPayouts();
// Expected payout of ending e (0–99); 9000 without statistics.
double ExpectedMiniPayout(const MiniPayoutStats* stats, std::int32_t ending);

// The ten best straight numbers by `payouts` (kStraightNumberCount expected payouts, from any
// model) times probability: greater score first, equal scores by the smaller number.
std::vector<StraightCandidate> RankStraightByPayouts(const PlaceProbabilities& probabilities,
                                                     std::span<const double> payouts,
                                                     const ExclusionFlags* exclusions);
// The five best mini endings, greater score first, equal scores by the smaller ending.
std::vector<MiniCandidate> RankMiniCandidates(const PlaceProbabilities& probabilities,
                                              const MiniPayoutStats* stats);

// Keeps the best `capacity` entries of a stream offered in ascending number order: an entry
// displaces another only with a strictly greater score, so equal scores keep the smaller number.
template <typename Candidate>
void OfferCandidate(std::vector<Candidate>& best, std::size_t capacity, const Candidate& offered) {
    if (best.size() == capacity && !(offered.score > best.back().score)) {
        return;
    }
    std::size_t position = best.size();
    while (position > 0 && offered.score > best[position - 1].score) {
        --position;
    }
    if (best.size() == capacity) {
        best.pop_back();
    }
    best.insert(best.begin() + static_cast<std::ptrdiff_t>(position), offered);
}

}  // namespace tessimo
