// How well the two straight payout models foresee the payouts of the shipped history, walk
// forward: each draw is predicted from the draws before it only. With --tune it searches the
// structural model's settings on draws 501..3000 alone, by the correlation of the winning
// number's predicted and actual log payout.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

#include "backtest/Backtest.h"
#include "predict/PayoutModel.h"
#include "predict/StructuralPayoutModel.h"
#include "support/TestHistories.h"

namespace {

using namespace tessimo;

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
                    ranked.emplace_back(-payoutOf(n), n);
                }
            }
            std::partial_sort(ranked.begin(), ranked.begin() + 10, ranked.end());
            double paid = 0.0;
            for (std::size_t i = 0; i < 10; ++i) {
                if (ranked[i].second == winning) {
                    const double prize = draw.prize(PrizeKind::Straight).payout;
                    paid = prize > 0.0 ? prize : kDefaultStraightPayout;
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

std::vector<double> Ranks(const std::vector<double>& values) {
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

double Pearson(const std::vector<double>& x, const std::vector<double>& y) {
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

// Over tested draws from `first` on (draw numbers), up to `last`, those with a prize.
struct Figures {
    double spearman = 0, logPearson = 0, perHit = 0, rate = 0;
    int hits = 0;
};

Figures Measure(const DrawHistory& history, const Trace& trace, int first, int last) {
    std::vector<double> p, a, lp, la;
    double paid = 0;
    int hits = 0, draws = 0;
    for (std::size_t i = 0; i < trace.actual.size(); ++i) {
        const int drawNumber = history[i + kWarmUpDraws].drawNumber;
        if (drawNumber < first || drawNumber > last)
            continue;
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

Trace StandardTrace(const DrawHistory& history) {
    StraightPayoutStats stats;
    return Replay(
        history, [&](std::int32_t n) { return ExpectedStraightPayout(&stats, n); },
        [&](const DrawRecord& d) { stats.Add(d); });
}

Trace StructuralTrace(const DrawHistory& history, const StructuralModelSettings& settings) {
    StructuralPayoutModel model(settings);
    return Replay(
        history, [&](std::int32_t n) { return model.ExpectedPayouts()[n]; },
        [&](const DrawRecord& d) { model.Add(d); });
}

void Print(const char* name, const DrawHistory& h, const Trace& t) {
    const Figures all = Measure(h, t, 501, 7054);
    const Figures late = Measure(h, t, 3001, 7054);
    const Figures tune = Measure(h, t, 501, 3000);
    std::printf(
        "%-10s 501..7054: rate %.1f%% hits %d perHit %.0f norm %.1f%% spearman %.3f | "
        "3001..: perHit %.0f spearman %.3f | 501..3000 logr %.4f\n",
        name, 100 * all.rate, all.hits, all.perHit, all.perHit / 2000.0, all.spearman, late.perHit,
        late.spearman, tune.logPearson);
}

}  // namespace

int main(int argc, char** argv) {
    const DrawHistory history = testing::RealHistory();
    if (argc > 1 && std::strcmp(argv[1], "--tune") == 0) {
        // Coordinate search, each setting by factors of 2, until no step improves.
        StructuralModelSettings best;
        const auto score = [&](const StructuralModelSettings& s) {
            return Measure(history, StructuralTrace(history, s), 501, 3000).logPearson;
        };
        double bestScore = score(best);
        double* const fields[] = {&best.halfLifeDraws,    &best.ridge,       &best.numberPrior,
                                  &best.straightSetPrior, &best.boxSetPrior, &best.endingPrior};
        for (bool improved = true; improved;) {
            improved = false;
            for (double* field : fields) {
                for (const double factor : {0.5, 2.0}) {
                    const double old = *field;
                    *field = old * factor;
                    const double value = score(best);
                    if (value > bestScore + 1e-5) {
                        bestScore = value;
                        improved = true;
                    } else {
                        *field = old;
                    }
                }
            }
            std::printf("half %g ridge %g number %g straight-set %g box-set %g ending %g: %.4f\n",
                        best.halfLifeDraws, best.ridge, best.numberPrior, best.straightSetPrior,
                        best.boxSetPrior, best.endingPrior, bestScore);
            std::fflush(stdout);
        }
        Print("tuned", history, StructuralTrace(history, best));
        return 0;
    }
    Print("standard", history, StandardTrace(history));
    Print("structural", history, StructuralTrace(history, {}));
    return 0;
}
