// SPDX-License-Identifier: MIT
#include "predict/RankingCheck.h"

#include <algorithm>

#include "common/TextFormat.h"
#include "predict/NumberType.h"

namespace tessimo {

// Replays the newest added draws against rankings learnt only from the draws before each, then
// words the outcome for screens and terminals. CheckRankingOnDraws does all the counting into a
// RankingCheck, and the Format functions only read it, so one result can feed several of them. In
// a DrawCheck, ranked is tested before rank, because a draw that was not ranked also holds rank 0.
// The history must ascend by draw number, since draws are found by binary search and the part
// before a draw is taken as its past.
RankingCheck CheckRankingOnDraws(const DrawHistory& history, const std::vector<std::int32_t>& added,
                                 const PredictionOptions& options) {
    RankingCheck check;
    check.addedCount = added.size();
    // Leaves out the front of the list, so added must ascend for the newest to remain: 12 added
    // skip 2, 10 or fewer skip none. The comparison comes first because the unsigned subtraction
    // would wrap for a shorter list.
    const std::size_t skipped =
        added.size() > kCheckedDrawsAtMost ? added.size() - kCheckedDrawsAtMost : 0;
    for (auto number = added.begin() + static_cast<std::ptrdiff_t>(skipped); number != added.end();
         ++number) {
        const auto drawn = std::lower_bound(
            history.begin(), history.end(), *number,
            [](const DrawRecord& draw, std::int32_t n) { return draw.drawNumber < n; });
        // lower_bound stops at the first draw not below the number, which may be a later draw or
        // the end. Such a number is passed over, so draws can hold fewer entries than were added,
        // even below the cap.
        if (drawn == history.end() || drawn->drawNumber != *number) {
            continue;
        }
        DrawCheck draw;
        draw.drawNumber = drawn->drawNumber;
        draw.digits = drawn->digits;
        draw.straightPayout = drawn->prize(PrizeKind::Straight).payout;
        const std::int32_t value = drawn->winningNumber();
        draw.type = std::string(NumberTypeLabel(ClassifyNumber(value)));
        // The distance from the start is the number of earlier draws, which is what the minimum
        // applies to. A draw with too few before it is still listed, but adds nothing to the cost
        // or the hits.
        if (drawn - history.begin() >= kMinimumPredictionDraws) {
            // Walk-forward: what the program would have ranked just before this draw.
            DrawHistory before;
            // The range ends before drawn itself, so the ranking cannot learn from the result it
            // is checked against.
            MergeDraws(before, std::vector<DrawRecord>(history.begin(), drawn));
            const EveryNumberRanked every = RankEveryNumber(before, options);
            draw.ranked = true;
            draw.rank = every.straight[static_cast<std::size_t>(value)].rank;
            ++check.boughtDraws;
            // Charged for each ranked draw, hit or miss, and also when the options exclude the
            // drawn type, since the ten picks would have been bought anyway.
            check.cost += kPicksBought * kTicketPrice;
            if (draw.InPicks()) {
                ++check.hits;
                check.returned += draw.straightPayout;
                // Once a hit has no published payout this stays false, whatever later hits bring.
                // That hit has added 0 to returned, so the sum then covers published prizes only.
                check.returnKnown = check.returnKnown && draw.straightPayout > 0;
            }
        }
        check.draws.push_back(std::move(draw));
    }
    return check;
}

std::string FormatCheckedRank(const DrawCheck& draw) {
    if (!draw.ranked) {
        return "-";
    }
    // Must follow the ranked test: rank 0 is also the default of an unranked draw, which would
    // otherwise read as excluded.
    if (draw.rank == 0) {
        return "除外";
    }
    return FormatGrouped(draw.rank) + "位" + (draw.InPicks() ? " ★" : "");
}

std::vector<std::string> FormatRankingCheckLines(const RankingCheck& check) {
    std::vector<std::string> lines;
    for (const DrawCheck& draw : check.draws) {
        std::string line = "第" + std::to_string(draw.drawNumber) + "回 " +
                           std::to_string(draw.digits[0]) + std::to_string(draw.digits[1]) +
                           std::to_string(draw.digits[2]) + "  ";
        if (!draw.ranked) {
            line += "予想なし(前の回が " + std::to_string(kMinimumPredictionDraws) + " 回未満)";
        } else if (draw.rank == 0) {
            line += "除外した型(" + draw.type + ")";
        } else {
            line += "予想 " + FormatGrouped(draw.rank) + "位 / 1,000";
            line += draw.InPicks() ? " ★10点に的中" : "";
        }
        // A payout of 0 means not published, so it is worded as such and not shown as 0 yen.
        line += "  配当 " + (draw.straightPayout > 0 ? FormatPayout(draw.straightPayout)
                                                     : std::string("未発表"));
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string FormatRankingCheckTotal(const RankingCheck& check) {
    // Without a ranked draw there is no purchase to report, and the empty text lets the report
    // leave the line out.
    if (check.boughtDraws == 0) {
        return {};
    }
    std::string text = "予想の " + std::to_string(kPicksBought) + " 点を " +
                       std::to_string(check.boughtDraws) + " 回買うと: 購入 " +
                       FormatGrouped(check.cost) + "円、払戻 " + FormatGrouped(check.returned) +
                       "円 (的中 " + std::to_string(check.hits) + "回";
    // The bracket opened before the hit count is still open here, so the note lands inside it and
    // the return closes it either way.
    if (!check.returnKnown) {
        text += "、配当未発表の的中あり";
    }
    return text + ")";
}

std::string FormatRankingCheckSentence(const RankingCheck& check) {
    if (check.boughtDraws == 0) {
        return {};
    }
    // Two short lines: a message box wraps long ones, and may break inside "0円".
    std::string text = "答え合わせ: 予想の " + std::to_string(kPicksBought) + " 点は新しい " +
                       std::to_string(check.boughtDraws) + " 回で的中 " +
                       std::to_string(check.hits) + " 回、\n購入 " + FormatGrouped(check.cost) +
                       "円に払戻 " + FormatGrouped(check.returned) + "円";
    if (!check.returnKnown) {
        text += " (配当未発表の的中あり)";
    }
    return text + "でした。";
}

std::string FormatRankingCheckHeading(const RankingCheck& check, const PredictionOptions& options) {
    // The longer wording appears whenever fewer draws were checked than added: 12 added with 10
    // checked names both counts, 3 of 3 names one.
    const std::string which = check.addedCount > check.draws.size()
                                  ? "取り込んだ " + std::to_string(check.addedCount) +
                                        " 回のうち新しい " + std::to_string(check.draws.size()) +
                                        " 回"
                                  : "取り込んだ " + std::to_string(check.draws.size()) + " 回";
    return "答え合わせ: " + which + "を、それぞれの回の前までのデータで予想した順位 (" +
           FormatExclusionText(options.exclusions) + "  " +
           FormatMethodText(options.useRecentWeighting, options.straightModel) + ")";
}

std::string FormatRankingCheckReport(const RankingCheck& check, const PredictionOptions& options) {
    std::string text = FormatRankingCheckHeading(check, options);
    for (const std::string& line : FormatRankingCheckLines(check)) {
        text.append("\n").append(line);
    }
    // The line break is added only together with a total, so a report without purchases does not
    // end in an empty line.
    if (const std::string total = FormatRankingCheckTotal(check); !total.empty()) {
        text.append("\n").append(total);
    }
    return text;
}

}  // namespace tessimo
