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

// The standard model's expected payout of every number: its past payouts, shrunk toward its
// type's mean and that toward the overall mean; 90,000 yen each without statistics.
std::array<double, kStraightNumberCount> StandardStraightPayouts(const StraightPayoutStats& stats);

// The standard straight model, one draw at a time.
class StandardPayoutModel final : public StraightPayoutModel {
  public:
    void Add(const DrawRecord& draw) override;
    std::span<const double> ExpectedPayouts() const override;

  private:
    StraightPayoutStats stats_;
    // Computed when asked after a draw changed the statistics: a replay adds every draw but
    // asks only at the draws it predicts.
    mutable std::array<double, kStraightNumberCount> payouts_{};
    mutable bool stale_ = true;
};

// Every number worth the uniform 90,000 yen: a choice by the digit probabilities alone.
std::span<const double> FlatStraightPayouts();
// The expected payout of every ending (0–99), shrunk toward the overall mean; 9,000 yen each
// without statistics.
std::array<double, kMiniEndingCount> ExpectedMiniPayouts(const MiniPayoutStats& stats);

// Every straight number's score, expected payout times probability: the one place it is
// computed, so the top ten and every number's rank cannot disagree.
class StraightScores {
  public:
    // `payouts`: kStraightNumberCount expected payouts from any model; kept by reference.
    StraightScores(const PlaceProbabilities& probabilities, std::span<const double> payouts);
    double operator[](std::size_t number) const { return scores_[number]; }
    // Number n with its probability, payout, score and type.
    StraightCandidate Candidate(std::size_t number) const;

  private:
    std::array<double, 100> leadingPair_{};  // tens × hundreds, the probability's first product
    const DigitProbabilities* unitsRow_;
    std::span<const double> payouts_;
    std::array<double, kStraightNumberCount> scores_;
};

// The ten best straight numbers: greater score first, equal scores by the smaller number.
std::vector<StraightCandidate> RankStraightByPayouts(const PlaceProbabilities& probabilities,
                                                     std::span<const double> payouts,
                                                     const ExclusionFlags* exclusions);
// Ending e with its probability, payout (of kMiniEndingCount `payouts`) and score.
MiniCandidate MiniCandidateOf(const PlaceProbabilities& probabilities,
                              std::span<const double> payouts, std::int32_t ending);
// The five best mini endings, greater score first, equal scores by the smaller ending.
std::vector<MiniCandidate> RankMiniCandidates(const PlaceProbabilities& probabilities,
                                              std::span<const double> payouts);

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
