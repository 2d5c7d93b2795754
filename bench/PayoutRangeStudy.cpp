// SPDX-License-Identifier: MIT
// How the payout range's settings were chosen: every half-life and top band of a small grid is
// tried walk-forward on draws 501..3000 of the shipped history alone, for both straight models
// and the mini, and the one whose coverage stays closest to 80 % (for every drawn number and
// for drawn numbers ranked in the top 50, the worst of the models counting) wins; narrower
// ranges break ties. Then the chosen settings' coverage on draws 3001..7054, which the choice
// never saw.

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "support/PayoutFigures.h"
#include "support/TestHistories.h"

namespace {

using namespace tessimo;
using namespace tessimo::testing;

struct Model {
    const char* name;
    std::vector<PayoutError> errors;
    bool mini;
};

double Miss(const RangeCoverage& c) {
    return std::max(std::abs(c.all - 0.8), std::abs(c.top - 0.8));
}

}  // namespace

int main() {
    const DrawHistory history = testing::RealHistory();
    const std::vector<Model> models = {
        {"standard", WalkStraightPayouts(history, StraightModel::Standard).errors, false},
        {"structural", WalkStraightPayouts(history, StraightModel::Structural).errors, false},
        {"mini", WalkMiniPayouts(history).errors, true}};

    std::printf("draws 501..3000: coverage all / top 50 (mean ln width)\n");
    for (const bool mini : {false, true}) {
        PayoutRangeSettings best;
        double bestMiss = std::numeric_limits<double>::infinity();
        double bestWidth = 0;
        for (const double halfLife : {100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0}) {
            for (const std::int32_t band : {0, 20, 50, 100, 200}) {
                if (mini && band > 50) {
                    continue;  // a mini ending has 100 places only
                }
                PayoutRangeSettings settings = mini ? kMiniRangeSettings : kStraightRangeSettings;
                settings.halfLifeDraws = halfLife;
                settings.topBand = band;
                double miss = 0, width = 0;
                std::printf("%s half-life %5.0f top band %3d:", mini ? "mini    " : "straight",
                            halfLife, band);
                for (const Model& model : models) {
                    if (model.mini != mini) {
                        continue;
                    }
                    const RangeCoverage c =
                        MeasureRangeCoverage(history, model.errors, settings, 501, 3000);
                    std::printf("  %s %.1f%% / %.1f%% (%.3f)", model.name, 100 * c.all, 100 * c.top,
                                c.meanWidth);
                    miss = std::max(miss, Miss(c));
                    width += c.meanWidth;
                }
                std::printf("\n");
                if (miss < bestMiss - 1e-9 || (miss < bestMiss + 1e-9 && width < bestWidth)) {
                    best = settings;
                    bestMiss = miss;
                    bestWidth = width;
                }
            }
        }
        std::printf(
            "chosen for the %s: half-life %.0f draws, top band %d (worst distance from 80 "
            "%%: %.1f points)\n",
            mini ? "mini" : "straight models", best.halfLifeDraws, best.topBand, 100 * bestMiss);
        const PayoutRangeSettings& inUse = mini ? kMiniRangeSettings : kStraightRangeSettings;
        std::printf("  in use: half-life %.0f draws, top band %d%s\n", inUse.halfLifeDraws,
                    inUse.topBand,
                    inUse.halfLifeDraws == best.halfLifeDraws && inUse.topBand == best.topBand
                        ? " (the same)"
                        : " (NOT the chosen ones)");
    }

    std::printf("\nthe settings in use, on draws 3001..7054 (never seen by the choice):\n");
    for (const Model& model : models) {
        const RangeCoverage c = MeasureRangeCoverage(
            history, model.errors, model.mini ? kMiniRangeSettings : kStraightRangeSettings, 3001,
            7054);
        std::printf("  %-10s all drawn %.1f%% (%d draws), top 50 %.1f%% (%d draws)\n", model.name,
                    100 * c.all, c.allCount, 100 * c.top, c.topCount);
    }
    return 0;
}
