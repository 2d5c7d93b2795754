// SPDX-License-Identifier: MIT
#pragma once
// A direct, one-draw-at-a-time reading of the replays: every tested draw weighs every earlier
// draw with its own exp, scores all numbers and sorts them. Slow on purpose; it is the oracle
// the fast replays must match bit for bit, and the baseline of the benchmark.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "backtest/Backtest.h"
#include "data/DrawHistory.h"
#include "predict/StraightModel.h"

namespace tessimo::literal {

// The oracle's own number types, the rules written out plainly in their order of precedence,
// so that a fault in the production table cannot hide behind an agreeing oracle.
// 0 triple, 1 consecutive, 2 date-like, 3 pair, 4 other.
inline int Classify(int h, int t, int u) {
    if (h == t && t == u) {
        return 0;
    }
    if ((t == h + 1 && u == t + 1) || (t == h - 1 && u == t - 1)) {
        return 1;
    }
    const bool monthThenDay = h >= 1 && h <= 9 && 10 * t + u >= 1 && 10 * t + u <= 31;
    const bool twoDigitMonth = 10 * h + t >= 10 && 10 * h + t <= 12 && u >= 1 && u <= 9;
    if (monthThenDay || twoDigitMonth) {
        return 2;
    }
    if (h == t || t == u || h == u) {
        return 3;
    }
    return 4;
}

inline bool Excluded(const ExclusionFlags& flags, int type) {
    return (type == 0 && flags.excludeTriple) || (type == 1 && flags.excludeConsecutive) ||
           (type == 2 && flags.excludeDateLike);
}

inline std::array<double, 10> Estimate(const std::vector<int>& digits, int decay, double prior) {
    std::array<double, 10> result{};
    if (decay <= 0) {
        result.fill(0.1);
        return result;
    }
    double weight[10] = {};
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (digits[i] >= 0 && digits[i] <= 9) {
            weight[digits[i]] +=
                std::exp(-static_cast<double>(n - 1 - i) / static_cast<double>(decay));
        }
    }
    double total = (weight[0] + 10 * prior) + weight[1] + weight[2] + weight[3] + weight[4] +
                   weight[5] + weight[6] + weight[7] + weight[8] + weight[9];
    for (int d = 0; d < 10; ++d) {
        result[d] = (weight[d] + prior) / total;
    }
    return result;
}

struct Straight {
    double sumByNumber[1000] = {};
    int countByNumber[1000] = {};
    double sumByType[5] = {};
    int countByType[5] = {};
    double totalSum = 0;
    int totalCount = 0;

    void Add(const DrawRecord& draw) {
        const auto& g = draw.digits;
        const double payout = draw.prizes[0].payout;
        if (g[0] < 0 || g[0] > 9 || g[1] < 0 || g[1] > 9 || g[2] < 0 || g[2] > 9 || !(payout > 0)) {
            return;
        }
        const int n = 100 * g[0] + 10 * g[1] + g[2];
        const int t = Classify(g[0], g[1], g[2]);
        sumByNumber[n] += payout;
        sumByType[t] += payout;
        totalSum += payout;
        countByNumber[n] += 1;
        countByType[t] += 1;
        totalCount += 1;
    }
    double Expected(int n) const {
        const double overall = totalCount > 0 ? totalSum / totalCount : 90000;
        const int t = Classify(n / 100, n / 10 % 10, n % 10);
        const double typeMean = (20 * overall + sumByType[t]) / (countByType[t] + 20);
        return (4 * typeMean + sumByNumber[n]) / (countByNumber[n] + 4);
    }
};

struct Mini {
    double sumByEnding[100] = {};
    int countByEnding[100] = {};
    double totalSum = 0;
    int totalCount = 0;

    void Add(const DrawRecord& draw) {
        const auto& g = draw.digits;
        const double payout = draw.prizes[4].payout;
        if (g[0] < 0 || g[0] > 9 || g[1] < 0 || g[1] > 9 || g[2] < 0 || g[2] > 9 || !(payout > 0)) {
            return;
        }
        const int e = 10 * g[1] + g[2];
        sumByEnding[e] += payout;
        totalSum += payout;
        countByEnding[e] += 1;
        totalCount += 1;
    }
    double Expected(int e) const {
        const double overall = totalCount > 0 ? totalSum / totalCount : 9000;
        return (10 * overall + sumByEnding[e]) / (countByEnding[e] + 10);
    }
};

struct Scored {
    int number;
    double score;
};

inline std::vector<int> Best(std::vector<Scored> all, std::size_t count) {
    std::sort(all.begin(), all.end(), [](const Scored& a, const Scored& b) {
        return a.score != b.score ? a.score > b.score : a.number < b.number;
    });
    std::vector<int> best;
    for (std::size_t i = 0; i < all.size() && i < count; ++i) {
        best.push_back(all[i].number);
    }
    return best;
}

// What a literal replay knows before a tested draw: every digit in its place, the mini
// statistics and the chosen straight model's payouts, the standard model's arithmetic written
// out here, another model brought forward through its own class.
struct PastDraws {
    std::vector<int> seq[3];
    Straight straightStats;
    Mini miniStats;
    StraightModel model;
    std::unique_ptr<StraightPayoutModel> other;

    explicit PastDraws(StraightModel chosen)
        : model(chosen), other(MakeStraightPayoutModel(chosen)) {}

    void Pass(const DrawRecord& draw) {
        for (int p = 0; p < 3; ++p) {
            seq[p].push_back(draw.digits[p]);
        }
        straightStats.Add(draw);
        miniStats.Add(draw);
        if (model != StraightModel::Standard) {
            other->Add(draw);
        }
    }
    double StraightPayout(int x) const {
        return model != StraightModel::Standard
                   ? other->ExpectedPayouts()[static_cast<std::size_t>(x)]
                   : straightStats.Expected(x);
    }
};

// With another model than the standard one, the straight payouts come from that model brought
// forward draw by draw (the standard model's arithmetic is written out here).
inline BacktestResult Replay(const DrawHistory& history, int decay, bool straight,
                             bool usePayoutModel, const ExclusionFlags* exclusions,
                             StraightModel model = StraightModel::Standard) {
    BacktestResult result;
    result.ticketsPerDraw = straight ? 10 : 5;
    const int n = static_cast<int>(history.size());
    if (n <= 500) {
        return result;
    }
    PastDraws past(model);
    for (int d = 0; d < 500; ++d) {
        past.Pass(history[d]);
    }
    double runningSum = 0;
    for (int d = 500; d < n; ++d) {
        const DrawRecord& draw = history[d];
        const std::array<double, 10> ph = Estimate(past.seq[0], decay, 1.0);
        const std::array<double, 10> pt = Estimate(past.seq[1], decay, 1.0);
        const std::array<double, 10> pu = Estimate(past.seq[2], decay, 1.0);
        std::vector<Scored> all;
        if (straight) {
            for (int x = 0; x < 1000; ++x) {
                const int h = x / 100, t = x / 10 % 10, u = x % 10;
                if (exclusions && Excluded(*exclusions, Classify(h, t, u))) {
                    continue;
                }
                const double probability = pt[t] * ph[h] * pu[u];
                const double expected = usePayoutModel ? past.StraightPayout(x) : 90000;
                all.push_back({x, expected * probability});
            }
        } else {
            for (int e = 0; e < 100; ++e) {
                all.push_back({e, past.miniStats.Expected(e) * (pu[e % 10] * pt[e / 10])});
            }
        }
        const std::vector<int> tickets = Best(all, straight ? 10 : 5);
        result.purchaseAmount += straight ? 2000 : 1000;
        bool boxHit = false;
        for (const int ticket : tickets) {
            const int drawn = straight ? 100 * draw.digits[0] + 10 * draw.digits[1] + draw.digits[2]
                                       : 10 * draw.digits[1] + draw.digits[2];
            if (ticket == drawn) {
                result.hits += 1;
                const double payout = draw.prizes[straight ? 0 : 4].payout;
                const double credit = payout > 0 ? payout : (straight ? 90000 : 9000);
                result.payoutAmount += credit;
                runningSum += credit;
            }
            if (straight) {
                int a[3] = {ticket / 100, ticket / 10 % 10, ticket % 10};
                int b[3] = {draw.digits[0], draw.digits[1], draw.digits[2]};
                std::sort(a, a + 3);
                std::sort(b, b + 3);
                if (std::equal(a, a + 3, b)) {
                    boxHit = true;
                }
            }
        }
        if (boxHit) {
            result.boxHits += 1;
        }
        past.Pass(draw);
    }
    result.testedDraws = n - 500;
    result.averageHitPayout = result.hits > 0 ? runningSum / result.hits : 0;
    result.uniformExpectedHits =
        straight ? result.testedDraws * 10.0 / 1000.0 : result.testedDraws * 5.0 / 100.0;
    return result;
}

// Ten box tickets a draw: every digit set with two or more different digits, valued as the
// sum over its orders of (straight payout ÷ orders, rounded down to 100 yen) × probability,
// left out where any order is of an excluded type; a hit pays the box prize (the one the
// straight prize gives where the file has none).
inline BacktestResult ReplayBox(const DrawHistory& history, int decay,
                                const ExclusionFlags* exclusions,
                                StraightModel model = StraightModel::Standard) {
    BacktestResult result;
    result.ticketsPerDraw = 10;
    const int n = static_cast<int>(history.size());
    if (n <= 500) {
        return result;
    }
    PastDraws past(model);
    for (int d = 0; d < 500; ++d) {
        past.Pass(history[d]);
    }
    const auto sortedDigits = [](int x) {
        std::array<int, 3> digits = {x / 100, x / 10 % 10, x % 10};
        std::sort(digits.begin(), digits.end());
        return digits;
    };
    std::vector<std::vector<int>> orders(1000);
    for (int x = 0; x < 1000; ++x) {
        for (int m = 0; m < 1000; ++m) {
            if (sortedDigits(m) == sortedDigits(x)) {
                orders[static_cast<std::size_t>(x)].push_back(m);
            }
        }
    }
    double runningSum = 0;
    for (int d = 500; d < n; ++d) {
        const DrawRecord& draw = history[d];
        const std::array<double, 10> ph = Estimate(past.seq[0], decay, 1.0);
        const std::array<double, 10> pt = Estimate(past.seq[1], decay, 1.0);
        const std::array<double, 10> pu = Estimate(past.seq[2], decay, 1.0);
        std::vector<Scored> all;
        for (int x = 0; x < 1000; ++x) {
            const std::vector<int>& own = orders[static_cast<std::size_t>(x)];
            if (own.size() < 2 || own.front() != x) {
                continue;  // a triple, or not the digit set's smallest order
            }
            double score = 0;
            bool excluded = false;
            for (const int m : own) {
                const int h = m / 100, t = m / 10 % 10, u = m % 10;
                excluded = excluded || (exclusions && Excluded(*exclusions, Classify(h, t, u)));
                const double straightPayout = past.StraightPayout(m);
                const double box =
                    std::floor(straightPayout / static_cast<double>(own.size()) / 100.0) * 100.0;
                score += box * (pt[t] * ph[h] * pu[u]);
            }
            if (!excluded) {
                all.push_back({x, score});
            }
        }
        const std::vector<int> tickets = Best(all, 10);
        result.purchaseAmount += 2000;
        const auto& g = draw.digits;
        const bool valid =
            g[0] >= 0 && g[0] <= 9 && g[1] >= 0 && g[1] <= 9 && g[2] >= 0 && g[2] <= 9;
        const int drawn = 100 * g[0] + 10 * g[1] + g[2];
        static const std::vector<int> kNoOrders;  // digits out of range win no box
        const std::vector<int>& drawnOrders =
            valid ? orders[static_cast<std::size_t>(drawn)] : kNoOrders;
        double expectedHits = 0;
        for (const int ticket : tickets) {
            expectedHits +=
                static_cast<double>(orders[static_cast<std::size_t>(ticket)].size()) / 1000.0;
            if (drawnOrders.size() >= 2 && ticket == drawnOrders.front()) {
                result.hits += 1;
                const double straightPayout =
                    draw.prizes[0].payout > 0 ? draw.prizes[0].payout : 90000;
                const double credit =
                    draw.prizes[1].payout > 0
                        ? draw.prizes[1].payout
                        : std::floor(straightPayout / static_cast<double>(drawnOrders.size()) /
                                     100.0) *
                              100.0;
                result.payoutAmount += credit;
                runningSum += credit;
            }
        }
        result.uniformExpectedHits += expectedHits;
        past.Pass(draw);
    }
    result.testedDraws = n - 500;
    result.averageHitPayout = result.hits > 0 ? runningSum / result.hits : 0;
    return result;
}

// The four replays of the report, one after the other.
inline BacktestRuns ReplayAll(const DrawHistory& history, const BacktestOptions& options) {
    const int decay = options.useRecentWeighting ? 200 : 0;
    return {Replay(history, decay, true, true, &options.exclusions),
            Replay(history, 200, true, false, nullptr),
            Replay(history, decay, false, true, nullptr),
            ReplayBox(history, decay, &options.exclusions),
            BacktestDrawPayouts{},  // the oracle keeps the totals only
            std::nullopt};
}

}  // namespace tessimo::literal
