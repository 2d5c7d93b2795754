// SPDX-License-Identifier: MIT
#pragma once
// The straight payout models judged on what luck moves least: each draw of a history predicted
// from the draws before it only, ten tickets a draw by expected payout (default exclusions, no
// weighting), and the winning number's predicted payout set against the one it really paid.
// The benchmark prints these figures; the tests hold the texts that quote them to them.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "backtest/Backtest.h"
#include "predict/PayoutModel.h"
#include "predict/PayoutRange.h"
#include "predict/StructuralPayoutModel.h"
#include "support/RangeCoverage.h"

namespace tessimo::testing {

struct Trace {
    std::vector<double> predicted;  // the winning number's predicted payout, draw by draw
    std::vector<double> actual;     // its straight prize, 0 where unknown
    std::vector<double> paid;       // what ten tickets by expected payout were paid
};

template <typename PayoutOf, typename AddDraw>
Trace Replay(const DrawHistory& history, PayoutOf payoutOf, AddDraw add) {
    Trace trace;
    const ExclusionFlags exclusions{true, true, true};
    for (std::size_t d = 0; d < history.size(); ++d) {
        const DrawRecord& draw = history[d];
        if (d >= static_cast<std::size_t>(kWarmUpDraws)) {
            const std::int32_t winning = draw.winningNumber();
            std::vector<std::pair<double, std::int32_t>> ranked;
            for (std::int32_t n = 0; n < 1000; ++n) {
                if (!exclusions.Excludes(ClassifyNumber(n))) {
                    ranked.emplace_back(-payoutOf(n), n);  // greater payout first, ties by number
                }
            }
            std::partial_sort(ranked.begin(), ranked.begin() + 10, ranked.end());
            double paid = 0.0;
            for (std::size_t i = 0; i < 10; ++i) {
                if (ranked[i].second == winning) {
                    const double prize = draw.prize(PrizeKind::Straight).payout;
                    paid = prize > 0.0 ? prize : kUniformStraightPayout;
                }
            }
            trace.predicted.push_back(payoutOf(winning));
            trace.actual.push_back(draw.prize(PrizeKind::Straight).payout);
            trace.paid.push_back(paid);
        }
        add(draw);
    }
    return trace;
}

inline std::vector<double> Ranks(const std::vector<double>& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](auto a, auto b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) {
            ++j;
        }
        for (std::size_t k = i; k <= j; ++k) {
            ranks[order[k]] = 0.5 * static_cast<double>(i + j);
        }
        i = j + 1;
    }
    return ranks;
}

inline double Pearson(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    const double mx = std::accumulate(x.begin(), x.end(), 0.0) / n;
    const double my = std::accumulate(y.begin(), y.end(), 0.0) / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

// What a replay gave over the tested draws numbered first..last.
struct Figures {
    double spearman = 0;    // rank correlation of predicted and actual payout (draws with one)
    double logPearson = 0;  // correlation of their logs: what the settings were chosen by
    double perHit = 0;      // mean payout per straight hit
    double rate = 0;        // payout over stake
    int hits = 0;
    double HitNormalised() const { return perHit / 200000.0; }
};

inline Figures Measure(const DrawHistory& history, const Trace& trace, int first, int last) {
    std::vector<double> p, a, lp, la;
    double paid = 0;
    int hits = 0, draws = 0;
    for (std::size_t i = 0; i < trace.actual.size(); ++i) {
        const int drawNumber = history[i + kWarmUpDraws].drawNumber;
        if (drawNumber < first || drawNumber > last) {
            continue;
        }
        ++draws;
        if (trace.paid[i] > 0) {
            ++hits;
            paid += trace.paid[i];
        }
        if (trace.actual[i] > 0) {
            p.push_back(trace.predicted[i]);
            a.push_back(trace.actual[i]);
            lp.push_back(std::log(trace.predicted[i]));
            la.push_back(std::log(trace.actual[i]));
        }
    }
    Figures f;
    f.spearman = Pearson(Ranks(p), Ranks(a));
    f.logPearson = Pearson(lp, la);
    f.hits = hits;
    f.perHit = hits > 0 ? paid / hits : 0;
    f.rate = paid / (draws * 2000.0);
    return f;
}

// The two models' figures as the benchmark prints them and the texts quote them: over draws
// 501..7054 and over 3001..7054, which the settings were not chosen on.
struct ModelFigures {
    Figures standard, structural, lateStandard, lateStructural;
};
inline ModelFigures MeasureModels(const DrawHistory& history, const Trace& standardTrace,
                                  const Trace& structuralTrace) {
    return {
        Measure(history, standardTrace, 501, 7054), Measure(history, structuralTrace, 501, 7054),
        Measure(history, standardTrace, 3001, 7054), Measure(history, structuralTrace, 3001, 7054)};
}

inline Trace StandardTrace(const DrawHistory& history) {
    StandardPayoutModel model;
    return Replay(
        history,
        [&](std::int32_t n) { return model.ExpectedPayouts()[static_cast<std::size_t>(n)]; },
        [&](const DrawRecord& d) { model.Add(d); });
}

inline Trace StructuralTrace(const DrawHistory& history, const StructuralModelSettings& settings) {
    StructuralPayoutModel model(settings);
    return Replay(
        history, [&](std::int32_t n) { return model.ExpectedPayouts()[n]; },
        [&](const DrawRecord& d) { model.Add(d); });
}

}  // namespace tessimo::testing
