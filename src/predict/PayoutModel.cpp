#include "predict/PayoutModel.h"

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

double ExpectedStraightPayout(const StraightPayoutStats* stats, std::int32_t number) {
    if (stats == nullptr) {
        return kDefaultStraightPayout;
    }
    const auto n = static_cast<std::size_t>(number);
    const double typeMean = StraightTypeMean(
        *stats, OverallStraightMean(*stats),
        ClassifyNumber(number / 100, (number / 10) % 10, number % 10));
    return (kNumberWeight * typeMean + stats->sumByNumber[n]) /
           (stats->countByNumber[n] + kNumberWeight);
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

std::vector<StraightCandidate> RankStraightCandidates(const PlaceProbabilities& probabilities,
                                                      const StraightPayoutStats* stats,
                                                      const ExclusionFlags* exclusions) {
    const DigitProbabilities& hundredsRow = probabilities.rows[0];
    const DigitProbabilities& tensRow = probabilities.rows[1];
    const DigitProbabilities& unitsRow = probabilities.rows[2];

    // The five type means are the same for every number: compute them once.
    std::array<double, kNumberTypeCount> typeMeans{};
    if (stats != nullptr) {
        const double overall = OverallStraightMean(*stats);
        for (int t = 0; t < kNumberTypeCount; ++t) {
            typeMeans[static_cast<std::size_t>(t)] =
                StraightTypeMean(*stats, overall, static_cast<NumberType>(t));
        }
    }

    std::vector<StraightCandidate> best;
    best.reserve(kStraightCandidateCount + 1);
    for (std::int32_t n = 0; n < 1000; ++n) {
        StraightCandidate candidate;
        candidate.hundreds = n / 100;
        candidate.tens = (n / 10) % 10;
        candidate.units = n % 10;
        candidate.type = ClassifyNumber(candidate.hundreds, candidate.tens, candidate.units);
        if (exclusions != nullptr && exclusions->Excludes(candidate.type)) {
            continue;
        }
        candidate.probability = tensRow[static_cast<std::size_t>(candidate.tens)] *
                                hundredsRow[static_cast<std::size_t>(candidate.hundreds)] *
                                unitsRow[static_cast<std::size_t>(candidate.units)];
        if (stats == nullptr) {
            candidate.expectedPayout = kDefaultStraightPayout;
        } else {
            const auto i = static_cast<std::size_t>(n);
            candidate.expectedPayout =
                (kNumberWeight * typeMeans[static_cast<std::size_t>(candidate.type)] +
                 stats->sumByNumber[i]) /
                (stats->countByNumber[i] + kNumberWeight);
        }
        candidate.score = candidate.expectedPayout * candidate.probability;
        OfferCandidate(best, kStraightCandidateCount, candidate);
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
