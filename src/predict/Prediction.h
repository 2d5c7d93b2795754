// SPDX-License-Identifier: MIT
#pragma once
// One whole prediction from a history and the user's options, and the texts describing them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/DrawHistory.h"
#include "predict/EveryBet.h"
#include "predict/PayoutModel.h"
#include "predict/PayoutRange.h"
#include "predict/StraightModel.h"

namespace tessimo {

inline constexpr std::int32_t kMinimumPredictionDraws = 100;

struct PredictionOptions {
    bool useRecentWeighting = false;  // the Bayes switch
    ExclusionFlags exclusions;
    StraightModel straightModel = StraightModel::Standard;
};

struct Prediction {
    std::vector<StraightCandidate> straight;  // best first, up to 10
    std::vector<MiniCandidate> mini;          // best first, up to 5
    std::string infoLine;                     // exclusion text, three blanks, method text
    // How far each candidate's expected payout may be off, candidate by candidate.
    std::vector<PayoutRange> straightRanges;
    std::vector<PayoutRange> miniRanges;
    // The ten best box digit sets and set tickets by expected return, ranges included.
    std::vector<BetTicket> boxes;
    std::vector<BetTicket> sets;
};

inline constexpr std::size_t kBetCandidateCount = 10;

// One number as the ranking sees it: its candidate values and its place among all numbers
// (1 the best, equal scores by the smaller number, as the ranking orders them); 0 where the
// options exclude its type.
struct RankedStraightNumber {
    StraightCandidate candidate;
    std::int32_t rank = 0;
    PayoutRange range;
};
struct RankedMiniEnding {
    MiniCandidate candidate;
    std::int32_t rank = 0;
    PayoutRange range;
};
struct EveryNumberRanked {
    std::vector<RankedStraightNumber> straight;  // by number, 000 to 999
    std::vector<RankedMiniEnding> mini;          // by ending, 00 to 99
    bool weighted = false;                       // the recent draws weighed in (ベイズ)
    // What values every kind of ticket on a number: the model's straight prizes, the digit
    // estimates and the bands of the bets derived from the straight prize.
    std::vector<double> straightPayouts;
    PlaceProbabilities probabilities;
    BetBands betBands;
    // Every bet `number` (000–999) can be played as, the straight one with its range.
    std::vector<BetTicket> TicketsOn(std::int32_t number) const;
};
// Every straight number and mini ending under the options: a player's own number looked up.
EveryNumberRanked RankEveryNumber(const DrawHistory& history, const PredictionOptions& options);

// Both from one learning of the history: what 予想 shows and what its look-up answers.
struct PredictionWithEveryNumber {
    Prediction prediction;
    EveryNumberRanked everyNumber;
};
PredictionWithEveryNumber ComputePredictionWithEveryNumber(const DrawHistory& history,
                                                           const PredictionOptions& options);

// Whether `number` names what can be looked up: three digits (a straight number, 000–999) or
// two (a mini ending, 00–99).
bool IsLookupNumber(std::string_view number);

// What a player's number is worth under the options: "676: 1,000 通り中 1位  予想配当
// 124,628円(範囲 72,461〜140,948円)  AAB・期待値 124.6円/口", then a line for each other bet
// it can be played as (FormatBetTicketLine) and one naming the bet with the highest expected
// return; two digits: a mini ending among 100, in one line; or why the number cannot be looked
// up. `number` is what the player typed.
std::string FormatNumberLookup(const EveryNumberRanked& every, std::string_view number);

// "除外: 日付型 連番 ゾロ目" (only those set), or "除外なし".
std::string FormatExclusionText(const ExclusionFlags& flags);
// "選び方: 期待配当 × 直近の出目(ベイズ)" or "選び方: 期待配当のみ"; with the structural
// model, "選び方: 構造モデルの期待配当…".
std::string FormatMethodText(bool useRecentWeighting,
                             StraightModel model = StraightModel::Standard);

// Probabilities and payout statistics from every draw, then both rankings and the info line.
Prediction ComputePrediction(const DrawHistory& history, const PredictionOptions& options);

// Where the target draw is one of the history's: "第100回の当せん番号は 123。この順位はその後の
// 回も含む全データから学んでいます。"; else empty.
std::string FormatDrawnTargetNote(const DrawHistory& history, std::int32_t targetDrawNumber);

// The message for a history too short to predict from.
std::string FormatTooFewDrawsForPrediction(std::int32_t drawCount);
// The heading of a prediction: "第 N 回  期待配当順の候補  ストレート 10 口 / ミニ 5 口", the
// first count's bet named ("ボックス 10 口 / …" where the box ranking is shown).
std::string FormatPredictionHeading(std::int32_t targetDrawNumber, std::size_t straightCount,
                                    std::size_t miniCount, Bet bet = Bet::Straight);

// The expected return of one 200-yen ticket (口) in yen: the predicted payout times the chance
// every number has, 1 in 1,000 for a straight number and 1 in 100 for a mini ending. Whatever
// decided the order, this is the figure shown: no number is likelier than another.
inline double TicketReturn(const StraightCandidate& c) {
    return c.expectedPayout / static_cast<double>(kStraightNumberCount);
}
inline double TicketReturn(const MiniCandidate& c) {
    return c.expectedPayout / static_cast<double>(kMiniEndingCount);
}
// "範囲 72,461〜140,948円": where the payout fell 8 times out of 10; empty where unknown.
std::string FormatPayoutRange(const PayoutRange& range);
// "期待値 124.6円/口": the honest expected return of a ticket, whatever set the order.
std::string FormatTicketValue(double ticketReturn);
// What a row says of its worth: "期待値 124.6円/口", and where the recent draws weighed in
// (ベイズ), the weight they gave the number, which set its place with 期待値:
// "期待値 124.6円/口・直近×1.06" (its probability over the uniform one; the rows are in the
// order of 期待値 × that weight).
std::string FormatCandidateValue(const StraightCandidate& c, bool weighted);
std::string FormatCandidateValue(const MiniCandidate& c, bool weighted);
std::string FormatCandidateValue(const BetTicket& t, bool weighted);
// One ticket of any bet: "ボックス 667: 当せん時 38,567円(範囲 24,309〜45,231円)・3/1,000・
// 期待値 115.7円/口", and "・直近×1.06" where the recent draws weighed in.
std::string FormatBetTicketLine(const BetTicket& t, bool weighted);
// The weight alone, "×1.06", as a painted row shows it beside the payout; empty unweighted.
std::string FormatOrderWeight(const StraightCandidate& c, bool weighted);
std::string FormatOrderWeight(const MiniCandidate& c, bool weighted);
std::string FormatOrderWeight(const BetTicket& t, bool weighted);
// The prediction as plain text for the clipboard: the heading and the info line, then one
// tab-separated line a number (rank, number, expected payout, its range where known, 期待値,
// and the straight numbers' type), then `closing` on a line of its own where given.
// `headingNote`, where given, stands under the heading. With `bet` box or set, that ranking
// takes the straight rows' place (the type's column then says how often the ticket wins).
// LF line ends.
std::string FormatPredictionText(std::int32_t targetDrawNumber, const Prediction& prediction,
                                 bool weighted = false, const std::string& closing = {},
                                 const std::string& headingNote = {}, Bet bet = Bet::Straight);

// The box or set ranking of a prediction; the straight one is its candidates.
const std::vector<BetTicket>& TicketsOfBet(const Prediction& prediction, Bet bet);

// The draw number typed by the user, read like strtol: blanks, sign, digits; else 0.
std::int32_t ParseDrawNumberText(const std::string& text);

}  // namespace tessimo
