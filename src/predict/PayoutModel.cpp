// SPDX-License-Identifier: MIT
#include "predict/PayoutModel.h"

namespace tessimo {

// Turns past payouts into an expected payout for each number or ending, then ranks them by that
// payout times probability. Draws are added to running sums and counts, which the payout functions
// read to pull sparse averages toward broader ones. StandardPayoutModel caches its result until a
// draw changes the statistics. StraightScores multiplies payouts by digit probabilities, and the
// ranking functions offer candidates in ascending number order to a short sorted list.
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

// Same acceptance test as for straight payouts, made before the ending is used as an index;
// writing it as !(payout > 0.0) rejects NaN too.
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

namespace {

// The number weight times each type's mean (shrunk toward the overall mean): the part of an
// expected payout that all numbers of a type share.
std::array<double, kNumberTypeCount> WeightedTypeMeans(const StraightPayoutStats& stats) {
    // The uniform payout stands in while nothing is counted, which also avoids dividing by zero.
    const double overall =
        stats.totalCount > 0 ? stats.totalSum / stats.totalCount : kUniformStraightPayout;
    std::array<double, kNumberTypeCount> means{};
    for (std::size_t t = 0; t < means.size(); ++t) {
        // With an overall mean of 90,000 and five payouts of a type totalling 500,000, the type's
        // mean is (20 × 90,000 + 500,000) / 25 = 92,000, stored as 4 × 92,000 = 368,000.
        means[t] = kNumberWeight * ((kTypeWeight * overall + stats.sumByType[t]) /
                                    (stats.countByType[t] + kTypeWeight));
    }
    return means;
}

}  // namespace

std::array<double, kStraightNumberCount> StandardStraightPayouts(const StraightPayoutStats& stats) {
    const std::array<double, kNumberTypeCount> means = WeightedTypeMeans(stats);
    const std::array<NumberType, kStraightNumberCount>& types = StraightNumberTypes();
    std::array<double, kStraightNumberCount> payouts{};
    for (std::size_t n = 0; n < payouts.size(); ++n) {
        // The stored mean already carries kNumberWeight, so it is added as it is: 368,000 and one
        // past payout of 120,000 give 488,000 / 5 = 97,600. A number without payouts gets its
        // type's mean.
        payouts[n] = (means[static_cast<std::size_t>(types[n])] + stats.sumByNumber[n]) /
                     (stats.countByNumber[n] + kNumberWeight);
    }
    return payouts;
}

std::array<double, kMiniEndingCount> ExpectedMiniPayouts(const MiniPayoutStats& stats) {
    const double overall =
        stats.totalCount > 0 ? stats.totalSum / stats.totalCount : kUniformMiniPayout;
    std::array<double, kMiniEndingCount> payouts{};
    for (std::size_t e = 0; e < payouts.size(); ++e) {
        // Only one level of shrinking here: with an overall mean of 9,000, two payouts totalling
        // 24,000 give (90,000 + 24,000) / 12 = 9,500.
        payouts[e] = (kEndingWeight * overall + stats.sumByEnding[e]) /
                     (stats.countByEnding[e] + kEndingWeight);
    }
    return payouts;
}

void StandardPayoutModel::Add(const DrawRecord& draw) {
    const std::int32_t counted = stats_.totalCount;
    stats_.Add(draw);
    // An unchanged count means the draw was not accepted, so the cached payouts still hold. An
    // earlier stale mark is kept until the payouts are next asked for.
    stale_ = stale_ || stats_.totalCount != counted;
}

std::span<const double> StandardPayoutModel::ExpectedPayouts() const {
    if (stale_) {
        payouts_ = StandardStraightPayouts(stats_);
        stale_ = false;
    }
    // The span views the model's own array: it must not outlive the model, and a call after a
    // newly counted draw overwrites the values it shows.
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

// Keeps a pointer to the units row and a view of the payouts, which Candidate reads later, so both
// arguments must outlive this object.
StraightScores::StraightScores(const PlaceProbabilities& probabilities,
                               std::span<const double> payouts)
    : unitsRow_(&probabilities.rows[2]), payouts_(payouts) {
    for (std::size_t h = 0; h < 10; ++h) {
        for (std::size_t t = 0; t < 10; ++t) {
            leadingPair_[h * 10 + t] = probabilities.rows[1][t] * probabilities.rows[0][h];
        }
    }
    // In a loop the compiler vectorises.
    for (std::size_t group = 0; group < kStraightNumberCount / 10; ++group) {
        const double leading = leadingPair_[group];
        for (std::size_t u = 0; u < 10; ++u) {
            // A group is the number's first two digits: 427 is group 42, unit 7. The probability
            // is multiplied in the same grouping as in Candidate.
            scores_[group * 10 + u] = payouts_[group * 10 + u] * (leading * (*unitsRow_)[u]);
        }
    }
}

StraightCandidate StraightScores::Candidate(std::size_t number) const {
    StraightCandidate candidate;
    candidate.hundreds = static_cast<std::int32_t>(number / 100);
    candidate.tens = static_cast<std::int32_t>((number / 10) % 10);
    candidate.units = static_cast<std::int32_t>(number % 10);
    candidate.probability = leadingPair_[number / 10] * (*unitsRow_)[number % 10];
    candidate.expectedPayout = payouts_[number];
    candidate.score = scores_[number];
    candidate.type = StraightNumberTypes()[number];
    return candidate;
}

std::vector<StraightCandidate> RankStraightByPayouts(const PlaceProbabilities& probabilities,
                                                     std::span<const double> payouts,
                                                     const ExclusionFlags* exclusions) {
    const StraightScores scores(probabilities, payouts);
    const std::array<NumberType, kStraightNumberCount>& types = StraightNumberTypes();
    std::vector<StraightCandidate> best;
    best.reserve(kStraightCandidateCount + 1);
    // Once ten are kept, a number must beat the tenth; the bar is held in a register.
    bool full = false;
    double bar = 0.0;
    for (std::size_t n = 0; n < kStraightNumberCount; ++n) {
        // Numbers come in ascending order, so one that only equals the bar loses to the smaller
        // number already kept. This also spares building a candidate that would be refused.
        if (full && !(scores[n] > bar)) {
            continue;
        }
        if (exclusions != nullptr && exclusions->Excludes(types[n])) {
            continue;
        }
        OfferCandidate(best, kStraightCandidateCount, scores.Candidate(n));
        full = best.size() == kStraightCandidateCount;
        // Each accepted number can push out the last one, so the bar is read again after every
        // offer.
        bar = full ? best.back().score : bar;
    }
    return best;
}

MiniCandidate MiniCandidateOf(const PlaceProbabilities& probabilities,
                              std::span<const double> payouts, std::int32_t ending) {
    MiniCandidate candidate;
    candidate.ending = ending;
    candidate.tens = ending / 10;
    candidate.units = ending % 10;
    // The hundreds digit plays no part: ending 07 takes the tens row at 0 and the units row at 7.
    candidate.probability = probabilities.rows[2][static_cast<std::size_t>(candidate.units)] *
                            probabilities.rows[1][static_cast<std::size_t>(candidate.tens)];
    candidate.expectedPayout = payouts[static_cast<std::size_t>(ending)];
    candidate.score = candidate.expectedPayout * candidate.probability;
    return candidate;
}

std::vector<MiniCandidate> RankMiniCandidates(const PlaceProbabilities& probabilities,
                                              std::span<const double> payouts) {
    std::vector<MiniCandidate> best;
    best.reserve(kMiniCandidateCount + 1);
    for (std::int32_t e = 0; e < static_cast<std::int32_t>(kMiniEndingCount); ++e) {
        // The ascending loop is what makes equal scores keep the smaller ending.
        OfferCandidate(best, kMiniCandidateCount, MiniCandidateOf(probabilities, payouts, e));
    }
    return best;
}

}  // namespace tessimo
