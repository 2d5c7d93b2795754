// SPDX-License-Identifier: MIT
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

#include "support/PayoutFigures.h"
#include "support/TestHistories.h"

namespace {

using namespace tessimo;
using namespace tessimo::testing;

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
