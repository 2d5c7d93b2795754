// SPDX-License-Identifier: MIT
#include "predict/PayoutRange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>

#include "predict/EveryBet.h"
#include "predict/PayoutModel.h"
#include "predict/StraightModel.h"

namespace tessimo {
namespace {

// Whether a recorded prize can be compared with a prediction.
bool KnownPrize(double payout) {
    // A zero, negative, NaN or infinite prize would give no usable logarithm of the ratio.
    return payout > 0.0 && std::isfinite(payout);
}

// The errors of the tickets a straight prize decides, at one draw whose straight payouts
// `payouts` predicted.
void AddDerivedErrors(PayoutWalk& walk, std::int32_t drawIndex, const DrawRecord& draw,
                      std::span<const double> payouts) {
    const auto add = [&](std::vector<PayoutError>& errors, Bet bet, std::int32_t number,
                         double actual) {
        const double predicted = PrizeIfWins(bet, payouts, number);
        if (KnownPrize(actual) && predicted > 0.0 && std::isfinite(predicted)) {
            // Errors are logarithms of actual over predicted: 45,000 against 90,000 gives log 0.5,
            // about -0.69. The rank is stored as 0, as none is worked out for these tickets.
            errors.push_back({drawIndex, 0, std::log(actual / predicted)});
        }
    };
    const std::int32_t drawn = draw.winningNumber();
    // Comes before the triple check because a mini ticket can win on a triple too.
    add(walk.miniErrors, Bet::Mini, draw.miniNumber(), draw.prize(PrizeKind::Mini).payout);
    if (OrdersOf(drawn).size() < 2) {
        return;  // a triple pays no box and no set
    }
    add(walk.boxErrors, Bet::Box, drawn, draw.prize(PrizeKind::Box).payout);
    // One draw gives a set error for each order of its digits. For 211, the ticket on 211 is
    // compared with the SetStraight prize, those on 112 and 121 with SetBox.
    for (const std::int32_t order : OrdersOf(drawn)) {
        add(walk.setErrors, Bet::Set, order,
            draw.prize(order == drawn ? PrizeKind::SetStraight : PrizeKind::SetBox).payout);
    }
}

// Walks the history once, asking `predicted` for every number's payout before each draw and
// `add` to learn the draw afterwards; at the end, the payouts for the draw after the last. A
// straight walk also records the errors of the tickets its prizes decide.
template <typename Predicted, typename Add>
PayoutWalk Walk(const DrawHistory& history, PrizeKind kind, Predicted predicted, Add add) {
    PayoutWalk walk;
    for (std::size_t d = 0; d < history.size(); ++d) {
        const DrawRecord& draw = history[d];
        if (draw.hasValidDigits()) {
            const double actual = draw.prize(kind).payout;
            const bool anyDerived =
                kind == PrizeKind::Straight &&
                std::any_of(draw.prizes.begin() + 1, draw.prizes.end(),
                            [](const PrizeResult& p) { return KnownPrize(p.payout); });
            // Payouts are asked for only when some prize can be compared, since working them out
            // may be costly. A draw without a known straight prize can still yield errors for the
            // other tickets.
            if (KnownPrize(actual) || anyDerived) {
                const std::span<const double> payouts = predicted();
                if (anyDerived) {
                    AddDerivedErrors(walk, static_cast<std::int32_t>(d), draw, payouts);
                }
                const auto drawn = static_cast<std::size_t>(
                    kind == PrizeKind::Mini ? draw.miniNumber() : draw.winningNumber());
                const double mine = payouts[drawn];
                if (KnownPrize(actual) && mine > 0.0 && std::isfinite(mine)) {
                    std::int32_t rank = 1;
                    // Counts the numbers placed ahead, equal payouts going to the smaller number,
                    // as in RanksByPayout. With payouts 5, 7, 7 and number 2 drawn, only number 1
                    // is ahead, so the rank is 2.
                    for (std::size_t n = 0; n < payouts.size(); ++n) {
                        rank += payouts[n] > mine || (n < drawn && payouts[n] == mine) ? 1 : 0;
                    }
                    walk.errors.push_back(
                        {static_cast<std::int32_t>(d), rank, std::log(actual / mine)});
                }
            }
        }
        // Must follow the prediction, or a draw would help predict itself. Draws that gave no
        // error are passed on too; the statistics apply their own test.
        add(draw);
    }
    const std::span<const double> next = predicted();
    // Copied, because the span views storage owned by the caller's model or local array, which is
    // gone once the walk is returned.
    walk.nextPayouts.assign(next.begin(), next.end());
    return walk;
}

// The smallest error whose weight, with all smaller ones, reaches `quantile` of the total.
double WeightedQuantile(const std::vector<std::pair<double, double>>& sortedWithWeights,
                        double total, double quantile) {
    // Errors -0.2, 0 and 0.3 with weights 1, 1 and 2 have a total of 4; quantile 0.5 needs a sum
    // of 2, reached at 0.
    double sum = 0.0;
    for (const auto& [value, weight] : sortedWithWeights) {
        sum += weight;
        if (sum >= quantile * total) {
            return value;
        }
    }
    // Reached if rounding keeps the sum just short of the target; the list must not be empty.
    return sortedWithWeights.back().first;
}

PayoutBand BandOf(std::vector<std::pair<double, double>> errorsWithWeights,
                  const PayoutRangeSettings& settings) {
    // The floor of 1 keeps an empty list away from WeightedQuantile even when the settings ask for
    // no minimum.
    if (errorsWithWeights.size() < static_cast<std::size_t>(std::max(1, settings.minimumErrors))) {
        return {};
    }
    // Pairs compare by error first, the ascending order WeightedQuantile needs.
    std::sort(errorsWithWeights.begin(), errorsWithWeights.end());
    double total = 0.0;
    for (const auto& entry : errorsWithWeights) {
        total += entry.second;
    }
    // The exponential turns log errors back into factors on the predicted payout: log 0.5 becomes
    // 0.5.
    return {std::exp(WeightedQuantile(errorsWithWeights, total, settings.lowQuantile)),
            std::exp(WeightedQuantile(errorsWithWeights, total, settings.highQuantile))};
}

}  // namespace

PayoutWalk WalkStraightPayouts(const DrawHistory& history, StraightModel model) {
    const std::unique_ptr<StraightPayoutModel> straight = MakeStraightPayoutModel(model);
    return Walk(
        history, PrizeKind::Straight, [&] { return straight->ExpectedPayouts(); },
        [&](const DrawRecord& draw) { straight->Add(draw); });
}

PayoutWalk WalkMiniPayouts(const DrawHistory& history) {
    MiniPayoutStats stats;
    std::array<double, kMiniEndingCount> payouts{};
    return Walk(
        history, PrizeKind::Mini,
        [&] {
            // The array is declared outside the callback so that the returned span stays valid
            // after it ends.
            payouts = ExpectedMiniPayouts(stats);
            return std::span<const double>(payouts);
        },
        [&](const DrawRecord& draw) { stats.Add(draw); });
}

PayoutBands EstimatePayoutBands(std::span<const PayoutError> errors, std::int32_t drawIndex,
                                const PayoutRangeSettings& settings) {
    std::vector<std::pair<double, double>> all;
    std::vector<std::pair<double, double>> top;
    std::vector<std::pair<double, double>> rest;
    // With a half-life of 500 draws, an error 500 draws back weighs 0.5 and one 1,000 back 0.25.
    const double perDraw = std::log(0.5) / settings.halfLifeDraws;
    for (const PayoutError& error : errors) {
        // Stopping here relies on errors being in ascending draw order, as Walk appends them. Only
        // draws before drawIndex count, so a band never uses the result it is meant for.
        if (error.drawIndex >= drawIndex) {
            break;
        }
        const double weight = std::exp(perDraw * (drawIndex - error.drawIndex));
        const bool inTop = error.rank <= settings.topBand;
        (inTop ? top : rest).emplace_back(error.logRatio, weight);
        all.emplace_back(error.logRatio, weight);
    }
    PayoutBands bands;
    bands.topBand = settings.topBand;
    if (settings.topBand <= 0) {
        bands.rest = BandOf(std::move(all), settings);
        bands.top = bands.rest;
        return bands;
    }
    // A short history has few errors of top-ranked numbers: until there are enough, every
    // number shares the band of all errors.
    const PayoutBand shared = BandOf(std::move(all), settings);
    bands.top = BandOf(std::move(top), settings);
    bands.rest = BandOf(std::move(rest), settings);
    // Both bands are replaced together, so a separate band for one group is never paired with the
    // shared band for the other.
    if (!bands.top.Known() || !bands.rest.Known()) {
        bands.top = shared;
        bands.rest = shared;
    }
    return bands;
}

std::vector<std::int32_t> RanksByPayout(std::span<const double> payouts) {
    std::vector<std::int32_t> order(payouts.size());
    std::iota(order.begin(), order.end(), 0);
    // The order starts ascending and the sort is stable, so equal payouts keep the smaller number
    // first.
    std::stable_sort(order.begin(), order.end(), [&payouts](std::int32_t a, std::int32_t b) {
        return payouts[static_cast<std::size_t>(a)] > payouts[static_cast<std::size_t>(b)];
    });
    std::vector<std::int32_t> ranks(payouts.size());
    for (std::size_t place = 0; place < order.size(); ++place) {
        // Inverts the order into ranks by number: payouts 5, 9, 9 sort to numbers 1, 2, 0 and give
        // ranks 3, 1, 2.
        ranks[static_cast<std::size_t>(order[place])] = static_cast<std::int32_t>(place) + 1;
    }
    return ranks;
}

}  // namespace tessimo
