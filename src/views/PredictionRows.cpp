// SPDX-License-Identifier: MIT
#include "views/PredictionRows.h"

#include "common/TextFormat.h"
#include "predict/NumberType.h"
#include "predict/Prediction.h"
#include "qtsupport/Utf8Text.h"

namespace tessimo {

namespace {

// The range as a row shows it, under the payout: "72,414〜140,909円" (the word 範囲 is left to
// what a screen reader hears and the copy: with it the line would not fit the large rows).
QString RangeText(const std::vector<PayoutRange>& ranges, std::size_t row) {
    if (row >= ranges.size() || !ranges[row].Known()) {
        return {};
    }
    return QString::fromStdString(FormatGrouped(ranges[row].low) + "〜" +
                                  FormatGrouped(ranges[row].high) + "円");
}

}  // namespace

RowText StraightRowText(const PredictionView& view, std::size_t row) {
    // The grey line gives the honest expected return of a ticket, and says where the recent
    // draws decided the order, so an order that differs from the payouts reads as intended.
    if (view.shownBet == Bet::Box || view.shownBet == Bet::Set) {
        const BetTicket& t = TicketsOfBet(view.prediction, view.shownBet)[row];
        return {QString::fromStdString(FormatGrouped(t.prizeIfWins)) + QStringLiteral("円"),
                QString::fromStdString(FormatTicketValue(t.ticketReturn)),
                t.range.Known() ? QString::fromStdString(FormatGrouped(t.range.low) + "〜" +
                                                         FormatGrouped(t.range.high) + "円")
                                : QString(),
                QString::fromStdString(FormatOrderWeight(t, view.weighted)),
                QString::fromStdString(FormatWinChance(t))};
    }
    const StraightCandidate& c = view.prediction.straight[row];
    return {QString::fromStdString(FormatGrouped(c.expectedPayout)) + QStringLiteral("円"),
            FromUtf8(NumberTypeLabel(c.type)) + QStringLiteral("・") +
                QString::fromStdString(FormatTicketValue(TicketReturn(c))),
            RangeText(view.prediction.straightRanges, row),
            QString::fromStdString(FormatOrderWeight(c, view.weighted)),
            {}};
}

// The digits of a row of the wide column.
std::vector<int> StraightRowDigits(const PredictionView& view, std::size_t row) {
    if (view.shownBet == Bet::Box || view.shownBet == Bet::Set) {
        const std::int32_t n = TicketsOfBet(view.prediction, view.shownBet)[row].number;
        return {n / 100, (n / 10) % 10, n % 10};
    }
    const StraightCandidate& c = view.prediction.straight[row];
    return {c.hundreds, c.tens, c.units};
}

RowText MiniRowText(const PredictionView& view, std::size_t row) {
    const MiniCandidate& c = view.prediction.mini[row];
    return {QString::fromStdString(FormatGrouped(c.expectedPayout)) + QStringLiteral("円"),
            QString::fromStdString(FormatTicketValue(TicketReturn(c))),
            RangeText(view.prediction.miniRanges, row),
            QString::fromStdString(FormatOrderWeight(c, view.weighted)),
            {}};
}

std::size_t ShownRowCount(const PredictionView& view) {
    return view.shownBet == Bet::Box || view.shownBet == Bet::Set
               ? TicketsOfBet(view.prediction, view.shownBet).size()
               : view.prediction.straight.size();
}

QString ShownReplayLine(const PredictionView& view) {
    switch (view.shownBet) {
        case Bet::Box:
            return view.boxReplayLine;
        case Bet::Set:
            return {};
        default:
            return view.replayLine;
    }
}

std::string ShownHeading(const PredictionView& view) {
    const bool tickets = view.shownBet == Bet::Box || view.shownBet == Bet::Set;
    return FormatPredictionHeading(view.targetDrawNumber, ShownRowCount(view),
                                   view.prediction.mini.size(),
                                   tickets ? view.shownBet : Bet::Straight);
}

}  // namespace tessimo
