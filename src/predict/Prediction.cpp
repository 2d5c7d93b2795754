// SPDX-License-Identifier: MIT
#include "predict/Prediction.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "common/TextFormat.h"
#include "predict/NumberType.h"

namespace tessimo {

// Builds a ranked prediction from a draw history and words it as Japanese text. LearntHistory does
// all the learning once, in its constructor: digit probabilities, payouts for the next draw, their
// ranks and the error bands. PredictFrom takes the short candidate lists from it and
// RankEveryNumberFrom values every number, so the two agree when they share one LearntHistory. The
// formatting functions only read these results and build on one another, from the weight and value
// texts up to the ticket line, the look-up answer and the clipboard table.
std::string FormatExclusionText(const ExclusionFlags& flags) {
    std::string names;
    if (flags.excludeDateLike) {
        names += "日付型 ";
    }
    if (flags.excludeConsecutive) {
        names += "連番 ";
    }
    if (flags.excludeTriple) {
        names += "ゾロ目 ";
    }
    // Each name brings its own trailing blank, so the last one has to go: "日付型 連番 " becomes "日付型
    // 連番".
    while (!names.empty() && (names.back() == ' ' || names.back() == '\t')) {
        names.pop_back();
    }
    return names.empty() ? std::string("除外なし") : "除外: " + names;
}

std::string FormatMethodText(bool useRecentWeighting, StraightModel model) {
    std::string text = "選び方: ";
    if (model != StraightModel::Standard) {  // the default goes unnamed
        text += StraightModelName(model);
        text += "の";
    }
    return text + (useRecentWeighting ? "期待配当 × 直近の出目(ベイズ)" : "期待配当のみ");
}

namespace {

// What a ranking learns from every draw under the options: the digit probabilities, the
// payouts the chosen straight model and the mini statistics expect, and how far each model's
// predictions were off before.
struct LearntHistory {
    PlaceProbabilities probabilities;
    std::vector<double> straightPayouts;  // every number's expected payout, 000 to 999
    std::vector<double> miniPayouts;      // every ending's, 00 to 99
    std::vector<std::int32_t> straightPayoutRanks;
    std::vector<std::int32_t> miniPayoutRanks;
    PayoutBands straightBands;
    PayoutBands miniBands;
    BetBands betBands;

    // Without recent weighting the decay length passed is 0, which makes every digit's probability
    // 0.1.
    LearntHistory(const DrawHistory& history, const PredictionOptions& options)
        : probabilities(EstimateHistoryProbabilities(
              history, history.size(), options.useRecentWeighting ? kRecentDecayLength : 0,
              kDigitPriorCount)) {
        // One walk of each model gives both its past errors and its payouts for the next draw.
        PayoutWalk straight = WalkStraightPayouts(history, options.straightModel);
        PayoutWalk mini = WalkMiniPayouts(history);
        // Only nextPayouts is moved out of each walk, so the error lists are still there for the
        // band estimates below.
        straightPayouts = std::move(straight.nextPayouts);
        miniPayouts = std::move(mini.nextPayouts);
        // Ranked from the members, because the walks' own payout vectors have been moved from by
        // now.
        straightPayoutRanks = RanksByPayout(straightPayouts);
        miniPayoutRanks = RanksByPayout(miniPayouts);
        // The index of the draw still to come: after 3,000 draws the last index is 2,999 and this
        // is 3,000, so every past error counts as earlier.
        const auto next = static_cast<std::int32_t>(history.size());
        straightBands = EstimatePayoutBands(straight.errors, next, kStraightRangeSettings);
        miniBands = EstimatePayoutBands(mini.errors, next, kMiniRangeSettings);
        betBands = EstimateBetBands(straight, next);
    }

    BetValues Bets() const { return BetValues(straightPayouts, probabilities, betBands); }

    // `number` must be 0 to 999, as it indexes without a check. The band goes by the rank of the
    // payout alone, not by the place in the final ranking: with a topBand of 100, payout rank 100
    // takes the top band and 101 the rest.
    PayoutRange StraightRange(std::int32_t number) const {
        const auto n = static_cast<std::size_t>(number);
        return RangeOf(straightPayouts[n], straightBands.For(straightPayoutRanks[n]));
    }
    // Works as StraightRange does, for endings 0 to 99. With a topBand of 0 no rank passes the
    // test in PayoutBands::For, so every ending takes the `rest` band.
    PayoutRange MiniRange(std::int32_t ending) const {
        const auto e = static_cast<std::size_t>(ending);
        return RangeOf(miniPayouts[e], miniBands.For(miniPayoutRanks[e]));
    }
};

}  // namespace

namespace {

Prediction PredictFrom(const LearntHistory& learnt, const PredictionOptions& options) {
    const PlaceProbabilities& probabilities = learnt.probabilities;
    Prediction prediction;
    prediction.straight =
        RankStraightByPayouts(probabilities, learnt.straightPayouts, &options.exclusions);
    // Endings are ranked without the exclusions, just as RankEveryNumberFrom lets every ending
    // through.
    prediction.mini = RankMiniCandidates(probabilities, learnt.miniPayouts);
    // Ranges are pushed in candidate order, so straightRanges[i] belongs to straight[i].
    // FormatPredictionText pairs them by index, so reordering one list means reordering the other.
    for (const StraightCandidate& c : prediction.straight) {
        prediction.straightRanges.push_back(learnt.StraightRange(c.number()));
    }
    for (const MiniCandidate& c : prediction.mini) {
        prediction.miniRanges.push_back(learnt.MiniRange(c.ending));
    }
    const BetValues bets = learnt.Bets();
    prediction.boxes = bets.Rank(Bet::Box, kBetCandidateCount, &options.exclusions);
    prediction.sets = bets.Rank(Bet::Set, kBetCandidateCount, &options.exclusions);
    prediction.infoLine = FormatExclusionText(options.exclusions) + "   " +
                          FormatMethodText(options.useRecentWeighting, options.straightModel);
    return prediction;
}

}  // namespace

Prediction ComputePrediction(const DrawHistory& history, const PredictionOptions& options) {
    // The temporary LearntHistory lives until the whole return expression is evaluated, so the
    // reference PredictFrom takes stays valid throughout.
    return PredictFrom(LearntHistory(history, options), options);
}

namespace {

// Ranks of candidates by score, greater first, equal scores by the smaller number; those
// `allowed` says no to keep rank 0.
template <typename Ranked, typename Allowed>
void AssignRanks(std::vector<Ranked>& all, Allowed allowed) {
    // Positions are sorted instead of the entries, because `all` must stay in number order:
    // callers look a number up by its index.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (allowed(all[i].candidate)) {
            order.push_back(i);
        }
    }
    // `order` starts out ascending and the sort is stable, so equal scores keep the smaller number
    // first. A plain sort could swap them.
    std::stable_sort(order.begin(), order.end(), [&all](std::size_t a, std::size_t b) {
        return all[a].candidate.score > all[b].candidate.score;
    });
    // Places count the allowed entries only, so ranks have no gaps. Scores 5, 9, 9 give ranks 3,
    // 1, 2; with the middle entry not allowed they give 2, 0, 1.
    for (std::size_t place = 0; place < order.size(); ++place) {
        all[order[place]].rank = static_cast<std::int32_t>(place) + 1;
    }
}

}  // namespace

namespace {

EveryNumberRanked RankEveryNumberFrom(const LearntHistory& learnt,
                                      const PredictionOptions& options) {
    const StraightScores scores(learnt.probabilities, learnt.straightPayouts);
    EveryNumberRanked ranked;
    ranked.straight.resize(kStraightNumberCount);
    // Index and number are the same thing here, which FormatNumberLookup and TicketsOn depend on.
    for (std::size_t n = 0; n < kStraightNumberCount; ++n) {
        ranked.straight[n].candidate = scores.Candidate(n);
        ranked.straight[n].range = learnt.StraightRange(static_cast<std::int32_t>(n));
    }
    // An excluded number loses only its rank; its candidate values and range stay filled in, so a
    // look-up can still show them.
    AssignRanks(ranked.straight, [&options](const StraightCandidate& c) {
        return !options.exclusions.Excludes(c.type);
    });
    ranked.mini.resize(kMiniEndingCount);
    for (std::int32_t e = 0; e < static_cast<std::int32_t>(kMiniEndingCount); ++e) {
        auto& entry = ranked.mini[static_cast<std::size_t>(e)];
        entry.candidate = MiniCandidateOf(learnt.probabilities, learnt.miniPayouts, e);
        entry.range = learnt.MiniRange(e);
    }
    AssignRanks(ranked.mini, [](const MiniCandidate&) { return true; });
    ranked.weighted = options.useRecentWeighting;
    // Copies of what was learnt, so that TicketsOn can build its BetValues again after the
    // LearntHistory is gone.
    ranked.straightPayouts = learnt.straightPayouts;
    ranked.probabilities = learnt.probabilities;
    ranked.betBands = learnt.betBands;
    return ranked;
}

}  // namespace

std::vector<BetTicket> EveryNumberRanked::TicketsOn(std::int32_t number) const {
    // A default-constructed ranking has no payouts and yields no tickets, as does a number outside
    // 0 to 999.
    if (straightPayouts.size() != kStraightNumberCount || number < 0 || number > 999) {
        return {};
    }
    std::vector<BetTicket> tickets =
        BetValues(straightPayouts, probabilities, betBands).TicketsOn(number);
    // `straight` is a vector of its own, so its size is tested apart from that of straightPayouts.
    // The assignment relies on the list not being empty and on the straight ticket coming first in
    // it.
    if (static_cast<std::size_t>(number) < straight.size()) {
        tickets.front().range = straight[static_cast<std::size_t>(number)].range;
    }
    return tickets;
}

EveryNumberRanked RankEveryNumber(const DrawHistory& history, const PredictionOptions& options) {
    return RankEveryNumberFrom(LearntHistory(history, options), options);
}

PredictionWithEveryNumber ComputePredictionWithEveryNumber(const DrawHistory& history,
                                                           const PredictionOptions& options) {
    // Learning walks the history with both models, so it is done once and shared. It also makes
    // the short lists and the look-up rest on the same payouts and bands.
    const LearntHistory learnt(history, options);
    return {PredictFrom(learnt, options), RankEveryNumberFrom(learnt, options)};
}

namespace {

// "予想配当 124,628円(範囲 72,461〜140,948円)", without the brackets where no range is known.
std::string PayoutWithRange(double payout, const PayoutRange& range) {
    std::string text = "予想配当 " + FormatGrouped(payout) + "円";
    if (range.Known()) {
        text.append("(").append(FormatPayoutRange(range)).append(")");
    }
    return text;
}

}  // namespace

bool IsLookupNumber(std::string_view number) {
    // The size counts bytes, so a single full-width digit in UTF-8, three bytes long, passes the
    // length test; it then fails the digit test, which takes only ASCII 0 to 9.
    return (number.size() == 3 || number.size() == 2) &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string FormatNumberLookup(const EveryNumberRanked& every, std::string_view number) {
    constexpr std::string_view kHint = "3桁(ストレート)か2桁(ミニ)の番号を入れてください。";
    if (!IsLookupNumber(number)) {
        return std::string(kHint);
    }
    const std::string shown(number);
    // std::stoi cannot throw here, since IsLookupNumber left only two or three ASCII digits. It
    // reads decimal despite leading zeros, so "007" gives 7, while `shown` keeps the zeros for the
    // answer.
    const auto value = static_cast<std::size_t>(std::stoi(shown));
    // The typed length, not the value, decides the kind: "007" is straight number 7 and "07" is
    // mini ending 7.
    if (number.size() == 3 && value < every.straight.size()) {
        const RankedStraightNumber& r = every.straight[value];
        const std::string type(NumberTypeLabel(r.candidate.type));
        // Rank 0 means the options exclude the number's type, so the type is named in place of a
        // position. Its payout and value still follow.
        const std::string place = r.rank > 0 ? "1,000 通り中 " + std::to_string(r.rank) + "位"
                                             : "除外した型(" + type + ")";
        std::string answer = shown + ": " + place + "  " +
                             PayoutWithRange(r.candidate.expectedPayout, r.range) + "  " + type +
                             "・" + FormatCandidateValue(r.candidate, every.weighted);
        const std::vector<BetTicket> tickets = every.TicketsOn(static_cast<std::int32_t>(value));
        for (const BetTicket& ticket : tickets) {
            // The first line of the answer already covers the straight bet.
            if (ticket.bet != Bet::Straight) {
                answer.append("\n").append(FormatBetTicketLine(ticket, every.weighted));
            }
        }
        // BestBet gets the whole list, the straight ticket included, though that one had no line
        // in the loop above. When it returns null the closing line is left out.
        if (const BetTicket* best = BestBet(tickets); best != nullptr) {
            answer.append("\n期待値が最も高い賭け方: ")
                .append(BetName(best->bet))
                .append(" ")
                .append(FormatBetNumber(*best))
                .append(" (")
                .append(FormatTicketValue(best->ticketReturn))
                .append(")");
        }
        return answer;
    }
    if (number.size() == 2 && value < every.mini.size()) {
        const RankedMiniEnding& r = every.mini[value];
        return shown + ": ミニ 100 通り中 " + std::to_string(r.rank) + "位  " +
               PayoutWithRange(r.candidate.expectedPayout, r.range) + "  " +
               FormatCandidateValue(r.candidate, every.weighted);
    }
    return std::string(kHint);  // a ranking without its numbers
}

std::string FormatDrawnTargetNote(const DrawHistory& history, std::int32_t targetDrawNumber) {
    // Draws are matched by their own draw number, not by their position in the history.
    const auto drawn = std::find_if(history.begin(), history.end(), [&](const DrawRecord& draw) {
        return draw.drawNumber == targetDrawNumber;
    });
    if (drawn == history.end()) {
        return {};
    }
    const std::string number = std::to_string(targetDrawNumber);
    std::string digits;
    // Digits are joined one by one so that leading zeros survive: 0, 4, 7 gives "047".
    for (const std::int32_t digit : drawn->digits) {
        digits += std::to_string(digit);
    }
    return "第" + number + "回の当せん番号は " + digits +
           "。この順位はその後の回も含む全データから学んでいます。";
}

std::string FormatTooFewDrawsForPrediction(std::int32_t drawCount) {
    return "当せんデータが " + std::to_string(kMinimumPredictionDraws) + " 回分以上必要です(現在 " +
           std::to_string(drawCount) + " 回分)。\n「データ取り込み」で取得してください。";
}

std::string FormatPredictionHeading(std::int32_t targetDrawNumber, std::size_t straightCount,
                                    std::size_t miniCount, Bet bet) {
    std::string heading = "第 " + std::to_string(targetDrawNumber) + " 回  期待配当順の候補  ";
    heading.append(BetName(bet)).append(" ");
    return heading + std::to_string(straightCount) + " 口 / ミニ " + std::to_string(miniCount) +
           " 口";
}

std::string FormatPayoutRange(const PayoutRange& range) {
    // The empty text matters to FormatPredictionText, which appends it unconditionally to keep the
    // range's column. Callers that put brackets around the range test Known() first.
    if (!range.Known()) {
        return {};
    }
    return "範囲 " + FormatGrouped(range.low) + "〜" + FormatGrouped(range.high) + "円";
}

std::string FormatTicketValue(double ticketReturn) {
    return "期待値 " + FormatFixed(ticketReturn, 1) + "円/口";
}

namespace {

// "×1.06": the weight the recent digits gave a number (its probability over `uniform`).
std::string WeightText(double probability, double uniform, bool weighted) {
    // A probability of 0.00106 over a uniform 0.001 gives "×1.06". The empty text for an
    // unweighted ranking is what the FormatCandidateValue functions test to leave out 直近.
    return weighted ? "×" + FormatFixed(probability / uniform, 2) : std::string();
}

}  // namespace

std::string FormatOrderWeight(const StraightCandidate& c, bool weighted) {
    return WeightText(c.probability, 1.0 / kStraightNumberCount, weighted);
}

std::string FormatOrderWeight(const MiniCandidate& c, bool weighted) {
    return WeightText(c.probability, 1.0 / kMiniEndingCount, weighted);
}

std::string FormatOrderWeight(const BetTicket& t, bool weighted) {
    // The uniform chance grows with the numbers a ticket wins on: 3 of 1,000 make 0.003, so a
    // probability of 0.00318 shows "×1.06".
    return WeightText(t.probability, t.winningNumbers / static_cast<double>(kStraightNumberCount),
                      weighted);
}

std::string FormatBetTicketLine(const BetTicket& t, bool weighted) {
    std::string line(BetName(t.bet));
    line.append(" ").append(FormatBetNumber(t)).append(": 当せん時 ");
    line.append(FormatGrouped(t.prizeIfWins)).append("円");
    if (t.range.Known()) {
        line.append("(").append(FormatPayoutRange(t.range)).append(")");
    }
    line.append("・")
        .append(FormatWinChance(t))
        .append("・")
        .append(FormatCandidateValue(t, weighted));
    return line;
}

std::string FormatCandidateValue(const StraightCandidate& c, bool weighted) {
    const std::string weight = FormatOrderWeight(c, weighted);
    // The weight stands beside the return and is not multiplied into it: a payout of 124,628 with
    // a weight of 1.06 reads 124.6 and ×1.06, not 132.1.
    return FormatTicketValue(TicketReturn(c)) + (weight.empty() ? "" : "・直近" + weight);
}

std::string FormatCandidateValue(const BetTicket& t, bool weighted) {
    const std::string weight = FormatOrderWeight(t, weighted);
    // A ticket carries its return ready-made, whereas the candidates' is worked out from the
    // payout by TicketReturn.
    return FormatTicketValue(t.ticketReturn) + (weight.empty() ? "" : "・直近" + weight);
}

std::string FormatCandidateValue(const MiniCandidate& c, bool weighted) {
    const std::string weight = FormatOrderWeight(c, weighted);
    // Here TicketReturn divides by the 100 endings, so a payout of 12,000 reads 120.0.
    return FormatTicketValue(TicketReturn(c)) + (weight.empty() ? "" : "・直近" + weight);
}

const std::vector<BetTicket>& TicketsOfBet(const Prediction& prediction, Bet bet) {
    // Every bet other than Set gets the boxes, Straight included, so a caller must deal with the
    // straight ranking first, as FormatPredictionText does. The reference points into `prediction`
    // and is valid only as long as that is.
    return bet == Bet::Set ? prediction.sets : prediction.boxes;
}

std::string FormatPredictionText(std::int32_t targetDrawNumber, const Prediction& prediction,
                                 bool weighted, const std::string& closing,
                                 const std::string& headingNote, Bet bet) {
    // Any bet other than box and set falls back to the straight rows, and the heading and the
    // section title then say Bet::Straight too, so that the name matches the rows.
    const bool straightShown = bet != Bet::Box && bet != Bet::Set;
    const std::vector<StraightCandidate>& straight = prediction.straight;
    const std::vector<MiniCandidate>& mini = prediction.mini;
    const std::size_t firstCount =
        straightShown ? straight.size() : TicketsOfBet(prediction, bet).size();
    std::string text = FormatPredictionHeading(targetDrawNumber, firstCount, mini.size(),
                                               straightShown ? Bet::Straight : bet);
    if (!headingNote.empty()) {
        text.append("\n").append(headingNote);
    }
    text.append("\n").append(prediction.infoLine).append("\n");
    text.append(straightShown ? BetName(Bet::Straight) : BetName(bet)).append("\n");
    // Writes five tab-separated columns and leaves the line open: the straight and ticket loops
    // add a sixth column before the line end, and the mini loop only the line end.
    const auto row = [&text](std::size_t rank, const std::string& number, double payout,
                             const PayoutRange& range, const std::string& value) {
        text +=
            std::to_string(rank) + "位\t" + number + "\t予想配当 " + FormatGrouped(payout) + "円\t";
        // The range's column stays, empty where no range is known, so columns line up.
        text.append(FormatPayoutRange(range)).append("\t").append(value);
    };
    // A range list shorter than its candidates is allowed for: the rows past its end get an
    // unknown range, hence an empty column.
    const auto rangeAt = [](const std::vector<PayoutRange>& ranges, std::size_t i) {
        return i < ranges.size() ? ranges[i] : PayoutRange{};
    };
    if (straightShown) {
        for (std::size_t i = 0; i < straight.size(); ++i) {
            const StraightCandidate& c = straight[i];
            row(i + 1,
                std::to_string(c.hundreds) + std::to_string(c.tens) + std::to_string(c.units),
                c.expectedPayout, rangeAt(prediction.straightRanges, i),
                FormatCandidateValue(c, weighted));
            text.append("\t").append(NumberTypeLabel(c.type)).append("\n");
        }
    } else {
        const std::vector<BetTicket>& tickets = TicketsOfBet(prediction, bet);
        for (std::size_t i = 0; i < tickets.size(); ++i) {
            const BetTicket& t = tickets[i];
            // A ticket holds its own range, so no parallel list is needed as for the straight and
            // mini rows.
            row(i + 1, FormatBetNumber(t), t.prizeIfWins, t.range,
                FormatCandidateValue(t, weighted));
            text.append("\t").append(FormatWinChance(t)).append("\n");
        }
    }
    text += "ミニ(下2桁)\n";
    for (std::size_t i = 0; i < mini.size(); ++i) {
        const MiniCandidate& c = mini[i];
        row(i + 1, std::to_string(c.tens) + std::to_string(c.units), c.expectedPayout,
            rangeAt(prediction.miniRanges, i), FormatCandidateValue(c, weighted));
        text += "\n";
    }
    if (!closing.empty()) {
        text.append(closing).append("\n");
    }
    return text;
}

std::int32_t ParseDrawNumberText(const std::string& text) {
    std::size_t pos = 0;
    // The span from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
    // return, whatever the locale.
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::int64_t value = 0;
    // One more than the largest 32-bit value, 2,147,483,648, which is also the magnitude of the
    // smallest one, so that "-2147483648" can still be read exactly.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    // Stops at the first character that is not a digit: "12回" gives 12, and text with no digits
    // after the blanks and sign leaves 0.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Clamping at each digit keeps the next step small: at most 2,147,483,648 × 10 + 9, which
        // fits 64 bits however long the input is. Once at the limit, the value stays there, since
        // further digits only make it larger.
        value = std::min<std::int64_t>(value * 10 + (text[pos] - '0'), kLimit);
        ++pos;
    }
    if (negative) {
        value = -value;
    }
    // Out-of-range numbers clamp, as strtol does.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        // "5000000000" was held at the limit above and comes down to 2,147,483,647 here.
        return std::numeric_limits<std::int32_t>::max();
    }
    // No lower test is needed: the most negative value possible is minus the limit, exactly the
    // smallest 32-bit integer.
    return static_cast<std::int32_t>(value);
}

}  // namespace tessimo
