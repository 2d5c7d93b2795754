// SPDX-License-Identifier: MIT
#pragma once
// Every kind of ticket, valued from the straight model's 1,000 predicted prizes. The retailer
// pays every prize as a fixed function of the drawn number's straight prize S, each step
// rounded down to 100 yen: box = S / 6 (three different digits) or S / 3 (a repeated digit),
// セット(ストレート) = (S + box) / 2, セット(ボックス) = box / 2, mini = S / 10. So a box, a set
// or a mini ticket is worth what the numbers it wins on are worth by that rule, and none is
// worth more than the best straight among them.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/DrawRecord.h"
#include "predict/PayoutModel.h"
#include "predict/PayoutRange.h"
#include "predict/PlaceProbabilities.h"

namespace tessimo {

enum class Bet { Straight, Box, Set, Mini };

struct BetEntry {
    Bet bet;
    std::string_view key;   // for command lines
    std::string_view name;  // what the program shows
};
// Every kind of ticket, in the order a look-up lists them.
inline constexpr std::array<BetEntry, 4> kBets{{{Bet::Straight, "straight", "ストレート"},
                                                {Bet::Box, "box", "ボックス"},
                                                {Bet::Set, "set", "セット"},
                                                {Bet::Mini, "mini", "ミニ"}}};
std::string_view BetName(Bet bet);
std::string_view BetKey(Bet bet);
std::optional<Bet> ParseBetKey(std::string_view key);

// The prize rule: `yen` rounded down to a multiple of 100.
double RoundDownTo100(double yen);
// Every prize a draw of `number` (000–999) pays when its straight prize is `straight`; box and
// both set prizes are 0 for a triple, which has no box and no set.
struct DrawnNumberPrizes {
    double straight = 0.0;
    double box = 0.0;
    double setStraight = 0.0;
    double setBox = 0.0;
    double mini = 0.0;
};
DrawnNumberPrizes PrizesFromStraight(double straight, std::int32_t number);

// The distinct orders of a number's digits, the number itself among them, ascending: 1 for a
// triple, 3 with a repeated digit, 6 with three different digits.
std::span<const std::int32_t> OrdersOf(std::int32_t number);
// The number a box is named by: its digits in ascending order (211 → 112).
std::int32_t DigitSetOf(std::int32_t number);

// One ticket of one kind, valued per 200 yen.
struct BetTicket {
    Bet bet = Bet::Straight;
    // Straight and set: the number bought; box: its digit set (DigitSetOf); mini: the ending.
    std::int32_t number = 0;
    std::int32_t winningNumbers = 0;      // of the 1,000 numbers, how many it wins on
    double prizeIfWins = 0.0;             // the mean prize over those numbers
    double ticketReturn = 0.0;            // expected yen back a ticket: every number 1 in 1,000
    double probability = 0.0;             // the digit estimates' chance that it wins
    double score = 0.0;                   // expected yen back under those estimates: the order
    NumberType type = NumberType::Other;  // of `number`; Other for a mini
    PayoutRange range;                    // of prizeIfWins; unknown where no band is

    friend bool operator==(const BetTicket&, const BetTicket&) = default;
};

// The mean prize over the numbers a ticket of `bet` on `number` wins on, from every number's
// predicted straight prize by the rule; 0 for a box or set of a triple.
double PrizeIfWins(Bet bet, std::span<const double> straightPayouts, std::int32_t number);

// Each kind of ticket's own band of walk-forward errors: how far its prize, when it won, fell
// from the model's prizeIfWins.
struct BetBands {
    PayoutBand box;
    PayoutBand set;
    PayoutBand mini;
};
// Settings of the derived bets' ranges: errors of every draw, one band, weighted as the
// straight range's.
inline constexpr PayoutRangeSettings kDerivedBetRangeSettings{500.0, 0, 0.1, 0.9, 30};
BetBands EstimateBetBands(const PayoutWalk& walk, std::int32_t drawIndex);

// Every ticket's value from one set of predictions: `straightPayouts` the model's 1,000
// expected straight prizes, `probabilities` the digit estimates that order the rankings.
// `straightPayouts` is read, not copied: it outlives the values.
class BetValues {
  public:
    BetValues(std::span<const double> straightPayouts, const PlaceProbabilities& probabilities,
              const BetBands& bands = {});

    // `number` 000–999 (a mini ending: 00–99) bought as `bet`; a box or set of a triple has
    // winningNumbers 0.
    BetTicket Ticket(Bet bet, std::int32_t number) const;
    // The bets `number` can be played as, in kBets order: all four, or straight and mini for a
    // triple (the mini on its last two digits).
    std::vector<BetTicket> TicketsOn(std::int32_t number) const;
    // The best `count` tickets of `bet` by score (boxes: each digit set once), equal scores by the
    // smaller number; a box or set is left out when any number it wins on is of a type
    // `exclusions` names.
    std::vector<BetTicket> Rank(Bet bet, std::size_t count, const ExclusionFlags* exclusions) const;

    // `ticket`'s place in its bet's ranking under `exclusions` (1 the best, as Rank orders
    // them); 0 where they leave it out.
    std::int32_t RankOf(const BetTicket& ticket, const ExclusionFlags* exclusions) const;

  private:
    template <typename Visit>
    void ForEachTicket(Bet bet, const ExclusionFlags* exclusions, Visit visit) const;

    std::span<const double> payouts_;
    std::array<double, kStraightNumberCount> probabilities_{};
    BetBands bands_;
};

// The ticket with the highest expected return among `tickets` (the first where equal).
const BetTicket* BestBet(std::span<const BetTicket> tickets);

// "1/1,000", "6/1,000", "1/100": how often a ticket wins.
std::string FormatWinChance(const BetTicket& ticket);
// "112", "012" for straight, box and set; "12" for a mini.
std::string FormatBetNumber(const BetTicket& ticket);

}  // namespace tessimo
