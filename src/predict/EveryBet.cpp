// SPDX-License-Identifier: MIT
#include "predict/EveryBet.h"

#include <algorithm>
#include <cmath>

#include "common/TextFormat.h"
#include "predict/NumberType.h"

namespace tessimo {

// Values tickets of each bet from a straight payout per number and the digit probabilities, then
// ranks them. PrizesFromStraight derives a drawn number's other prizes, WinningNumbersOf lists the
// draws a ticket wins on, and BetValues::Ticket combines the two into a prize, a probability and a
// score. Rank and RankOf both walk the candidates through ForEachTicket, so they leave out the
// same tickets. Numbers index tables of 1,000 entries and must stay within 0 to 999.
std::string_view BetName(Bet bet) {
    for (const BetEntry& entry : kBets) {
        if (entry.bet == bet) {
            return entry.name;
        }
    }
    return kBets[0].name;
}

std::string_view BetKey(Bet bet) {
    for (const BetEntry& entry : kBets) {
        if (entry.bet == bet) {
            return entry.key;
        }
    }
    return kBets[0].key;
}

// Matches the key exactly, case included. An unknown key gives nullopt, whereas BetKey and BetName
// fall back to the first entry of kBets.
std::optional<Bet> ParseBetKey(std::string_view key) {
    for (const BetEntry& entry : kBets) {
        if (entry.key == key) {
            return entry.bet;
        }
    }
    return std::nullopt;
}

double RoundDownTo100(double yen) {
    // Rounds towards the lower hundred: 15,833 becomes 15,800, and anything from 0 to below 100
    // becomes 0.
    return std::floor(yen / 100.0) * 100.0;
}

namespace {

// Only the first `count` entries hold orders. The rest stay 0, which is itself a valid number, so
// readers must respect the count.
struct NumberOrders {
    std::array<std::int32_t, 6> orders{};
    std::int32_t count = 0;
};

// Every number's orders, built once; a function-local static is initialised thread-safely.
const std::array<NumberOrders, kStraightNumberCount>& OrdersTable() {
    static const std::array<NumberOrders, kStraightNumberCount> table = [] {
        std::array<NumberOrders, kStraightNumberCount> built{};
        for (std::int32_t n = 0; n < 1000; ++n) {
            std::array<std::int32_t, 3> digits = {n / 100, (n / 10) % 10, n % 10};
            // next_permutation reaches every order only from the sorted start: 211 begins at 112
            // and gives 112, 121, 211. The lowest order comes first, which DigitSetOf relies on.
            std::sort(digits.begin(), digits.end());
            NumberOrders& entry = built[static_cast<std::size_t>(n)];
            do {  // permutations of sorted digits come distinct and ascending
                entry.orders[static_cast<std::size_t>(entry.count++)] =
                    100 * digits[0] + 10 * digits[1] + digits[2];
            } while (std::next_permutation(digits.begin(), digits.end()));
        }
        return built;
    }();
    return table;
}

// 6 for three different digits, 3 for a repeated digit, 1 for a triple.
std::int32_t OrderCount(std::int32_t number) {
    return OrdersTable()[static_cast<std::size_t>(number)].count;
}

double BoxPrize(double straight, std::int32_t orders) {
    return orders > 1 ? RoundDownTo100(straight / orders) : 0.0;
}

}  // namespace

DrawnNumberPrizes PrizesFromStraight(double straight, std::int32_t number) {
    DrawnNumberPrizes prizes;
    prizes.straight = straight;
    prizes.mini = RoundDownTo100(straight / 10.0);
    const std::int32_t orders = OrderCount(number);
    if (orders > 1) {
        // The set prizes build on the box prize after its rounding, so it comes first. With 95,000
        // on 123, the box is 95,000 / 6 rounded down to 15,800, the set pays 55,400 in the drawn
        // order and 7,900 in another.
        prizes.box = BoxPrize(straight, orders);
        prizes.setStraight = RoundDownTo100((straight + prizes.box) / 2.0);
        prizes.setBox = RoundDownTo100(prizes.box / 2.0);
    }
    return prizes;
}

// The view points into the static table, so it stays valid after the call.
std::span<const std::int32_t> OrdersOf(std::int32_t number) {
    const NumberOrders& entry = OrdersTable()[static_cast<std::size_t>(number)];
    return {entry.orders.data(), static_cast<std::size_t>(entry.count)};
}

std::int32_t DigitSetOf(std::int32_t number) {
    // The lowest order stands for the whole set: 312 gives 123, and 100 gives 1, meaning 001.
    return OrdersOf(number).front();
}

namespace {

// The numbers a ticket of `bet` on `number` wins on: the number itself; its orders (none for a
// triple's box or set); the ten numbers ending in a mini's two digits.
std::span<const std::int32_t> WinningNumbersOf(Bet bet, std::int32_t number) {
    // Ending 23 holds 23, 123 and so on to 923. The table is static because the returned span
    // points into it.
    static const auto kEndings = [] {
        std::array<std::array<std::int32_t, 10>, kMiniEndingCount> endings{};
        for (std::size_t e = 0; e < endings.size(); ++e) {
            for (std::size_t hundreds = 0; hundreds < 10; ++hundreds) {
                endings[e][hundreds] = static_cast<std::int32_t>(100 * hundreds + e);
            }
        }
        return endings;
    }();
    switch (bet) {
        case Bet::Box:
        case Bet::Set: {
            const std::span<const std::int32_t> orders = OrdersOf(number);
            return orders.size() > 1 ? orders : std::span<const std::int32_t>();
        }
        case Bet::Mini:
            return kEndings[static_cast<std::size_t>(number % 100)];
        default: {
            const std::span<const std::int32_t> orders = OrdersOf(number);
            // A number is among its own orders, so the search succeeds. Pointing into the table
            // matters: a span over the parameter would dangle on return.
            return {std::find(orders.begin(), orders.end(), number), 1};
        }
    }
}

// What a ticket of `bet` on `number` pays when `drawn` comes with the straight prize `straight`.
double PrizeWhenDrawn(Bet bet, std::int32_t number, std::int32_t drawn, double straight) {
    // Expects a `drawn` that the ticket wins on, as both callers take it from WinningNumbersOf; a
    // losing number is not turned into 0 here.
    const DrawnNumberPrizes prizes = PrizesFromStraight(straight, drawn);
    switch (bet) {
        case Bet::Box:
            return prizes.box;
        case Bet::Set:
            return drawn == number ? prizes.setStraight : prizes.setBox;
        case Bet::Mini:
            return prizes.mini;
        default:
            return prizes.straight;
    }
}

}  // namespace

double PrizeIfWins(Bet bet, std::span<const double> straightPayouts, std::int32_t number) {
    const std::span<const std::int32_t> wins = WinningNumbersOf(bet, number);
    if (wins.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const std::int32_t m : wins) {
        sum += PrizeWhenDrawn(bet, number, m, straightPayouts[static_cast<std::size_t>(m)]);
    }
    // A plain mean, each winning number weighing the same. For a set on 112 with 90,000 on all
    // three orders, it is (60,000 + 15,000 + 15,000) / 3 = 30,000.
    return sum / static_cast<double>(wins.size());
}

BetBands EstimateBetBands(const PayoutWalk& walk, std::int32_t drawIndex) {
    const auto band = [&](const std::vector<PayoutError>& errors) {
        return EstimatePayoutBands(errors, drawIndex, kDerivedBetRangeSettings).rest;
    };
    // Filled by position, so this order must match the fields of BetBands.
    return {band(walk.boxErrors), band(walk.setErrors), band(walk.miniErrors)};
}

BetValues::BetValues(std::span<const double> straightPayouts,
                     const PlaceProbabilities& probabilities, const BetBands& bands)
    : payouts_(straightPayouts), bands_(bands) {
    const auto& [hundredsRow, tensRow, unitsRow] = probabilities.rows;
    for (std::size_t n = 0; n < kStraightNumberCount; ++n) {
        // In the straight ranking's order of operations, so a straight ticket scores the same.
        probabilities_[n] = (tensRow[(n / 10) % 10] * hundredsRow[n / 100]) * unitsRow[n % 10];
    }
}

BetTicket BetValues::Ticket(Bet bet, std::int32_t number) const {
    BetTicket ticket;
    ticket.bet = bet;
    // A box on 321 is kept as 123, so each order of the same digits names one ticket.
    ticket.number = bet == Bet::Box ? DigitSetOf(number) : number;
    ticket.type = bet == Bet::Mini ? NumberType::Other : ClassifyNumber(ticket.number);
    const std::span<const std::int32_t> wins = WinningNumbersOf(bet, number);
    if (wins.empty()) {
        return ticket;  // a triple has neither box nor set
    }
    ticket.winningNumbers = static_cast<std::int32_t>(wins.size());
    ticket.prizeIfWins = PrizeIfWins(bet, payouts_, number);
    for (const std::int32_t m : wins) {
        const double p = probabilities_[static_cast<std::size_t>(m)];
        ticket.probability += p;
        // Each prize is weighted by the probability of its own drawn number, so the score is an
        // expected payout, unlike the evenly weighted prizeIfWins.
        ticket.score += PrizeWhenDrawn(bet, number, m, payouts_[static_cast<std::size_t>(m)]) * p;
    }
    const PayoutBand band = bet == Bet::Box    ? bands_.box
                            : bet == Bet::Set  ? bands_.set
                            : bet == Bet::Mini ? bands_.mini
                                               : PayoutBand{};
    // Takes all 1,000 numbers as equally likely and leaves the probabilities out: a mini worth
    // 9,000 on ten numbers returns 9,000 * 10 / 1,000 = 90.
    ticket.ticketReturn =
        ticket.prizeIfWins * ticket.winningNumbers / static_cast<double>(kStraightNumberCount);
    ticket.range = RangeOf(ticket.prizeIfWins, band);
    return ticket;
}

std::vector<BetTicket> BetValues::TicketsOn(std::int32_t number) const {
    std::vector<BetTicket> tickets;
    for (const BetEntry& entry : kBets) {
        // A mini is reduced to its ending, 123 to 23, the form ForEachTicket and FormatBetNumber
        // work with.
        BetTicket ticket = Ticket(entry.bet, entry.bet == Bet::Mini ? number % 100 : number);
        if (ticket.winningNumbers > 0) {
            tickets.push_back(ticket);
        }
    }
    return tickets;
}

namespace {

// Whether a ticket of `bet` on `number` wins on a number of a type `exclusions` names.
bool Excluded(Bet bet, std::int32_t number, const ExclusionFlags* exclusions) {
    if (exclusions == nullptr || bet == Bet::Mini) {
        return false;
    }
    // For a box or a set, one excluded order rules out the whole ticket. The straight's span views
    // the parameter and must not leave this function.
    const std::span<const std::int32_t> orders =
        bet == Bet::Straight ? std::span<const std::int32_t>(&number, 1) : OrdersOf(number);
    return std::any_of(orders.begin(), orders.end(),
                       [&](std::int32_t m) { return exclusions->Excludes(ClassifyNumber(m)); });
}

}  // namespace

template <typename Visit>
void BetValues::ForEachTicket(Bet bet, const ExclusionFlags* exclusions, Visit visit) const {
    const std::int32_t end = bet == Bet::Mini ? 100 : 1000;
    for (std::int32_t n = 0; n < end; ++n) {
        if (bet == Bet::Box && DigitSetOf(n) != n) {
            continue;  // each digit set once, by its ascending number
        }
        if (Excluded(bet, n, exclusions)) {
            continue;
        }
        const BetTicket ticket = Ticket(bet, n);
        if (ticket.winningNumbers > 0) {
            visit(ticket);
        }
    }
}

std::vector<BetTicket> BetValues::Rank(Bet bet, std::size_t count,
                                       const ExclusionFlags* exclusions) const {
    std::vector<BetTicket> best;
    best.reserve(count + 1);
    ForEachTicket(bet, exclusions,
                  [&](const BetTicket& ticket) { OfferCandidate(best, count, ticket); });
    return best;
}

std::int32_t BetValues::RankOf(const BetTicket& ticket, const ExclusionFlags* exclusions) const {
    if (ticket.winningNumbers == 0 || Excluded(ticket.bet, ticket.number, exclusions)) {
        return 0;
    }
    std::int32_t rank = 1;
    ForEachTicket(ticket.bet, exclusions, [&](const BetTicket& other) {
        // Counts the tickets ahead of this one, equal scores going to the lower number. The ticket
        // meets itself in the walk and adds nothing, so the best one gets rank 1; 0 is kept for
        // tickets outside the ranking.
        rank += other.score > ticket.score ||
                        (other.score == ticket.score && other.number < ticket.number)
                    ? 1
                    : 0;
    });
    return rank;
}

const BetTicket* BestBet(std::span<const BetTicket> tickets) {
    const BetTicket* best = nullptr;
    for (const BetTicket& ticket : tickets) {
        // The strict comparison keeps the earlier ticket on a tie. The result points into the
        // caller's tickets, and is null when there are none.
        if (best == nullptr || ticket.ticketReturn > best->ticketReturn) {
            best = &ticket;
        }
    }
    return best;
}

std::string FormatWinChance(const BetTicket& ticket) {
    // Only a mini wins on ten numbers; the other bets win on 1, 3 or 6, giving texts such as
    // 6/1,000.
    if (ticket.winningNumbers == 10) {
        return "1/100";
    }
    return std::to_string(ticket.winningNumbers) + "/1,000";
}

std::string FormatBetNumber(const BetTicket& ticket) {
    // Adding 1000 and dropping the leading 1 keeps the zeros: 7 becomes 1007, then 007, and a mini
    // drops one more digit to show 07.
    const std::string digits = std::to_string(1000 + ticket.number).substr(1);
    return ticket.bet == Bet::Mini ? digits.substr(1) : digits;
}

}  // namespace tessimo
