// SPDX-License-Identifier: MIT
#include "predict/EveryBet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "predict/Prediction.h"
#include "support/TestHistories.h"

namespace tessimo {
namespace {

// The rule read off the retailer's prizes: every draw of the shipped history with all five
// prizes known pays exactly what its straight prize gives.
TEST(EveryBet, EveryRecordedPrizeFollowsFromTheStraightPrize) {
    std::int32_t checked = 0;
    for (const DrawRecord& draw : testing::RealHistory()) {
        const auto known = [&draw](PrizeKind kind) { return draw.prize(kind).payout > 0.0; };
        if (!known(PrizeKind::Straight) || !known(PrizeKind::Mini)) {
            continue;
        }
        const DrawnNumberPrizes rule =
            PrizesFromStraight(draw.prize(PrizeKind::Straight).payout, draw.winningNumber());
        EXPECT_EQ(rule.mini, draw.prize(PrizeKind::Mini).payout) << draw.drawNumber;
        if (OrdersOf(draw.winningNumber()).size() == 1) {
            EXPECT_EQ(rule.box + rule.setStraight + rule.setBox, 0.0);  // a triple has neither
            continue;
        }
        if (known(PrizeKind::Box) && known(PrizeKind::SetStraight) && known(PrizeKind::SetBox)) {
            EXPECT_EQ(rule.box, draw.prize(PrizeKind::Box).payout) << draw.drawNumber;
            EXPECT_EQ(rule.setStraight, draw.prize(PrizeKind::SetStraight).payout)
                << draw.drawNumber;
            EXPECT_EQ(rule.setBox, draw.prize(PrizeKind::SetBox).payout) << draw.drawNumber;
            ++checked;
        }
    }
    EXPECT_GT(checked, 6900);
}

// A number's orders and its digit set, as a player names a box.
TEST(EveryBet, OrdersAndDigitSets) {
    const struct {
        std::int32_t number;
        std::vector<std::int32_t> orders;
    } cases[] = {{777, {777}},
                 {112, {112, 121, 211}},
                 {211, {112, 121, 211}},
                 {70, {7, 70, 700}},
                 {321, {123, 132, 213, 231, 312, 321}}};
    for (const auto& c : cases) {
        const std::span<const std::int32_t> orders = OrdersOf(c.number);
        EXPECT_EQ(std::vector<std::int32_t>(orders.begin(), orders.end()), c.orders) << c.number;
        EXPECT_EQ(DigitSetOf(c.number), c.orders.front()) << c.number;
    }
}

double Floor100(double yen) {
    return std::floor(yen / 100.0) * 100.0;
}

// Every ticket of every number, valued from both models' predictions on the shipped history,
// equals what its orders' straight prizes give by the rule (computed here apart), returns no
// more than the best straight among the numbers it wins on, and never more than the stake.
TEST(EveryBet, EveryTicketFollowsItsNumbersStraightPrizes) {
    const DrawHistory real = testing::RealHistory();
    for (const StraightModelEntry& model : kStraightModels) {
        const EveryNumberRanked every = RankEveryNumber(real, {false, {}, model.model});
        const std::vector<double>& s = every.straightPayouts;
        ASSERT_EQ(s.size(), kStraightNumberCount);
        const BetValues values(s, every.probabilities, every.betBands);
        for (std::int32_t n = 0; n < 1000; ++n) {
            std::vector<std::int32_t> orders;
            for (std::int32_t m = 0; m < 1000; ++m) {
                std::string a = std::to_string(1000 + n).substr(1);
                std::string b = std::to_string(1000 + m).substr(1);
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                if (a == b) {
                    orders.push_back(m);
                }
            }
            const auto p = static_cast<double>(orders.size());
            double box = 0.0;
            double set = 0.0;
            double best = 0.0;
            for (const std::int32_t m : orders) {
                const double straight = s[static_cast<std::size_t>(m)];
                const double b = Floor100(straight / p);
                box += b;
                set += m == n ? Floor100((straight + b) / 2) : Floor100(b / 2);
                best = std::max(best, straight);
            }
            double mini = 0.0;
            double bestOfEnding = 0.0;
            for (std::int32_t h = 0; h < 10; ++h) {
                const double straight = s[static_cast<std::size_t>(100 * h + n % 100)];
                mini += Floor100(straight / 10);
                bestOfEnding = std::max(bestOfEnding, straight);
            }
            const std::vector<BetTicket> tickets = values.TicketsOn(n);
            ASSERT_EQ(tickets.size(), orders.size() == 1 ? 2u : 4u) << n;
            for (const BetTicket& t : tickets) {
                const double expected = t.bet == Bet::Straight ? s[static_cast<std::size_t>(n)]
                                        : t.bet == Bet::Box    ? box / p
                                        : t.bet == Bet::Set    ? set / p
                                                               : mini / 10;
                EXPECT_DOUBLE_EQ(t.prizeIfWins, expected) << n << ' ' << BetKey(t.bet);
                EXPECT_DOUBLE_EQ(t.ticketReturn, t.prizeIfWins * t.winningNumbers / 1000.0);
                const double cover = t.bet == Bet::Mini ? bestOfEnding : best;
                EXPECT_LE(t.ticketReturn, cover / 1000.0) << n << ' ' << BetKey(t.bet);
                EXPECT_LE(t.ticketReturn, kTicketPrice) << n << ' ' << BetKey(t.bet);
                if (t.bet != Bet::Straight) {
                    ASSERT_TRUE(t.range.Known()) << n << ' ' << BetKey(t.bet);
                    EXPECT_LT(t.range.low, t.prizeIfWins);
                    EXPECT_GT(t.range.high, t.prizeIfWins);
                }
            }
        }
    }
}

// The rankings: the best tickets by score, ties by the smaller number, each box once by its
// digit set; a box or set is left out when any number it wins on is of an excluded type; a
// ticket's rank is its place in that order.
TEST(EveryBet, RanksByScoreLeavingExcludedOrdersOut) {
    const EveryNumberRanked every =
        RankEveryNumber(testing::RealHistory(), {true, {}, StraightModel::Standard});
    const BetValues values(every.straightPayouts, every.probabilities, every.betBands);
    const ExclusionFlags dates{true, false, false};
    for (const Bet bet : {Bet::Box, Bet::Set}) {
        for (const ExclusionFlags* exclusions :
             {static_cast<const ExclusionFlags*>(nullptr), &dates}) {
            std::vector<BetTicket> all;
            for (std::int32_t n = 0; n < 1000; ++n) {
                const BetTicket t = values.Ticket(bet, n);
                const std::span<const std::int32_t> orders = OrdersOf(n);
                const bool excluded = exclusions != nullptr &&
                                      std::any_of(orders.begin(), orders.end(), [](std::int32_t m) {
                                          return ClassifyNumber(m) == NumberType::DateLike;
                                      });
                if (t.winningNumbers > 0 && !excluded && (bet != Bet::Box || t.number == n)) {
                    all.push_back(t);
                }
            }
            if (bet == Bet::Box) {  // of 210 digit sets, 86 have no date-like order
                EXPECT_EQ(all.size(), exclusions != nullptr ? 86u : 210u);
            }
            std::stable_sort(all.begin(), all.end(), [](const BetTicket& a, const BetTicket& b) {
                return a.score > b.score;
            });
            const std::vector<BetTicket> ranked = values.Rank(bet, 10, exclusions);
            ASSERT_EQ(ranked.size(), 10u);
            for (std::size_t i = 0; i < ranked.size(); ++i) {
                EXPECT_EQ(ranked[i], all[i]) << BetKey(bet) << ' ' << i;
                EXPECT_EQ(values.RankOf(ranked[i], exclusions), static_cast<std::int32_t>(i) + 1);
            }
            EXPECT_EQ(values.RankOf(all.back(), exclusions), static_cast<std::int32_t>(all.size()));
        }
    }
    EXPECT_EQ(values.RankOf(values.Ticket(Bet::Box, 112), &dates), 0);  // 112 is date-like
    EXPECT_EQ(values.Ticket(Bet::Box, 777).winningNumbers, 0);
}

// The look-up's texts: how often a ticket wins and how its number is written.
TEST(EveryBet, ChanceAndNumberTexts) {
    const struct {
        Bet bet;
        std::int32_t number;
        std::int32_t winning;
        const char* chance;
        const char* shown;
    } cases[] = {{Bet::Straight, 7, 1, "1/1,000", "007"},
                 {Bet::Box, 70, 3, "3/1,000", "070"},
                 {Bet::Set, 123, 6, "6/1,000", "123"},
                 {Bet::Mini, 7, 10, "1/100", "07"}};
    for (const auto& c : cases) {
        BetTicket t;
        t.bet = c.bet;
        t.number = c.number;
        t.winningNumbers = c.winning;
        EXPECT_EQ(FormatWinChance(t), c.chance);
        EXPECT_EQ(FormatBetNumber(t), c.shown);
    }
    for (const BetEntry& entry : kBets) {
        EXPECT_EQ(ParseBetKey(entry.key), entry.bet);
        EXPECT_EQ(BetName(entry.bet), entry.name);
    }
    EXPECT_EQ(ParseBetKey("boxes"), std::nullopt);
}

}  // namespace
}  // namespace tessimo
