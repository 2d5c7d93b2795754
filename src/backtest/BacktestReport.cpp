// SPDX-License-Identifier: MIT
#include "backtest/BacktestReport.h"

#include <cmath>

#include "backtest/BiasDiagnosis.h"
#include "backtest/TypeResults.h"
#include "common/TextFormat.h"
#include "common/Utf8.h"
#include "predict/Prediction.h"

namespace tessimo {
namespace {

// Turns finished replay results and the draw history into one Japanese plain-text report, built by
// appending section after section to a single string. The straight, comparison, box and mini
// sections take their figures from the replay results, while the type and bias sections compute
// theirs from the history when the report is built. The cell helpers turn numbers into text with a
// unit, and the padding helpers line that text up by display columns, not bytes. Two functions
// stand apart from the report: one runs a replay itself for a one-line summary, the other words
// the message for a short history.
constexpr std::string_view kLineEnd = "\r\n";

// Whole counts arrive as std::int32_t and widen to double without loss, so one helper serves them
// all.
std::string CountCell(double count) {
    return FormatGrouped(count) + " 回";
}
std::string AmountCell(double amount) {
    return FormatGrouped(amount) + " 円";
}
std::string RateCell(double rate) {
    return FormatFixed(rate, 1) + " %";
}
// Keeps one decimal because an expected count is rarely whole: 6,554 draws at 0.01 each give
// 65.54, shown as 65.5.
std::string ExpectedHitsCell(double hits) {
    return FormatFixed(hits, 1) + " 回";
}

// In percent, not as a fraction: 900,000 yen back on 2,000,000 yen spent gives 45. A replay that
// bought nothing yields 0 instead of dividing by zero.
double PayoutRate(const BacktestResult& result) {
    return result.purchaseAmount > 0.0 ? result.payoutAmount * 100 / result.purchaseAmount : 0.0;
}

// Without a hit there is no average to show, so the cell holds a dash and not a misleading 0 yen.
std::string AveragePayoutCell(const BacktestResult& result) {
    return result.hits >= 1 ? AmountCell(result.averageHitPayout) : std::string("-");
}

// A table row: a left-aligned label of 20 columns and right-aligned values of 18.
std::string TableRow(std::string_view label, std::initializer_list<std::string> cells) {
    // The paddings never cut, so a label wider than 20 columns or a cell wider than 18 pushes the
    // rest of its row to the right.
    std::string row = PadRightToWidth(label, 20);
    for (const std::string& cell : cells) {
        row += PadLeftToWidth(cell, 18);
    }
    return row;
}

// A row label: one blank, then the name.
std::string Indented(std::string_view name) {
    std::string label(" ");
    label += name;
    return label;
}

// `position` counts from zero, so position 500 is the 501st draw held. Past the end the result is
// 0, which a heading would print as the draw number.
std::int32_t DrawNumberAt(const DrawHistory& history, std::size_t position) {
    return position < history.size() ? history[position].drawNumber : 0;
}

// The return if hits came at exactly their chance, one in 1,000 tickets: payout per hit over
// the 200,000 yen those tickets cost. Luck in the hit count moves it no more.
double HitNormalisedRate(const BacktestResult& result) {
    // An average hit of 108,000 yen gives 108,000 * 100 / 200,000 = 54 %. This holds for straight
    // bets only, as a box ticket covers several numbers; the box section works out its own rate.
    return result.averageHitPayout * 100 / (kTicketPrice * kStraightNumbers);
}

// How far luck in the hit count alone moves the return: hits are binomial (`chance` a tested
// draw's chance of a hit); two standard deviations of their count, as a share of the expected
// count, move the return by that share of `hitRate`, the return had the tickets hit at exactly
// their chance (without a hit, of the uniform 45 %).
std::string LuckBandSentence(const BacktestResult& result, double chance, double hitRate) {
    const double p = chance;
    const double expectedHits = result.uniformExpectedHits;
    // With no hit the average payout gives a rate of 0 and the band would shrink to ±0, so the
    // uniform return stands in.
    const double rate = result.hits >= 1 ? hitRate : kPayoutRatio * 100;
    // Ten straight tickets over 6,554 draws expect 65.54 hits at p = 0.01: the deviation is
    // sqrt(65.54 * 0.99), about 8.06, two of them are about 24.6 % of the expected count, and at a
    // rate of 54 that prints ±13. The guard avoids dividing by zero when no draw was tested.
    const double swing =
        expectedHits > 0.0 ? 2.0 * std::sqrt(expectedHits * (1.0 - p)) / expectedHits * rate : 0.0;
    return "   的中数の運だけで、この期間の払戻率は約 ±" + FormatFixed(swing, 0) +
           " ポイント動きます。\r\n";
}

void AppendStraightSection(std::string& out, const DrawHistory& history,
                           const BacktestOptions& options, const BacktestResult& a,
                           const BacktestResult& b) {
    // The first kWarmUpDraws draws serve only as data to predict from, so the zero-based position
    // equal to that count is the first tested draw.
    const std::int32_t firstTested = DrawNumberAt(history, static_cast<std::size_t>(kWarmUpDraws));
    // Any model but the standard one is named: its name takes the place of the word, so the
    // heading keeps its width.
    const bool named = options.straightModel != StraightModel::Standard;
    out += "■ バックテスト(";
    out += named ? StraightModelName(options.straightModel) : "ストレート";
    out += ")  第" + std::to_string(firstTested) + "回〜第" +
           std::to_string(LatestDrawNumber(history)) + "回 (" + FormatGrouped(a.testedDraws) +
           "回分)、各回 " + std::to_string(kStraightCandidateCount) + " 口 (" +
           FormatGrouped(kTicketPrice * kStraightCandidateCount) + "円)\r\n";
    out +=
        "   各回の予想は、その回より前のデータだけで行い、実際の当せん番号と照合しています。\r\n";
    out += "   " + FormatExclusionText(options.exclusions) + "   " +
           FormatMethodText(options.useRecentWeighting, options.straightModel) + "\r\n\r\n";
    // The third column is no replay: its figures are worked out below from the stake of `a` and
    // the uniform payout ratio. Each row that follows has to list its cells in this order.
    out +=
        TableRow("", {named ? std::string(StraightModelName(options.straightModel))
                            : std::string("期待配当モデル"),
                      "直近の出目のみ", "一様に" + std::to_string(kStraightCandidateCount) + "口"});
    out += kLineEnd;
    out += TableRow(" ストレート的中", {CountCell(a.hits), CountCell(b.hits),
                                        ExpectedHitsCell(a.uniformExpectedHits)});
    out += kLineEnd;
    // The uniform column has a dash because the result carries an expected count for straight
    // hits, not for these box-order matches.
    out += TableRow(" ボックス的中", {CountCell(a.boxHits), CountCell(b.boxHits), "-"});
    out += kLineEnd;
    out += TableRow(" 購入金額", {AmountCell(a.purchaseAmount), AmountCell(b.purchaseAmount),
                                  AmountCell(a.purchaseAmount)});
    out += kLineEnd;
    out += TableRow(" 払戻金額", {AmountCell(a.payoutAmount), AmountCell(b.payoutAmount),
                                  AmountCell(a.purchaseAmount * kPayoutRatio)});
    out += kLineEnd;
    out += TableRow(" 払戻率", {RateCell(PayoutRate(a)), RateCell(PayoutRate(b)),
                                RateCell(kPayoutRatio * 100)});
    out += kLineEnd;
    out +=
        TableRow(" 的中時の平均配当",
                 {AveragePayoutCell(a), AveragePayoutCell(b),
                  AmountCell(kUniformStraightPayout)});  // what every straight hit pays on average
    out += "\r\n\r\n";
    // The chance of a draw is the number of tickets over the 1,000 numbers, which holds as long as
    // the tickets of a draw are all different: 10 tickets give 0.01.
    out += LuckBandSentence(a, static_cast<double>(kStraightCandidateCount) / kStraightNumbers,
                            HitNormalisedRate(a));
    out += "   " + FormatReplayReturnSentence(PayoutRate(a)) + "\r\n";
    out += "   的中率はどの手法でも理論値(1口あたり 1/1,000)と変わりません。\r\n";
    out += "   このソフトが変えるのは、当たったときの配当です。「直近の出目のみ」は出現回数の\r\n";
    out +=
        "   "
        "偏りだけで選んだ場合の参考値で、配当の高い番号を外しやすいぶん払戻率が下がります。\r\n\r"
        "\n";
}

// The two payout models side by side on what luck moves least, and how much luck moves the rest.
void AppendModelComparison(std::string& out, const BacktestOptions& options,
                           const BacktestResult& chosen, const BacktestResult& standard) {
    constexpr int kLabelWidth = 28;
    // Has its own label width of 28 because the last label is too wide for the 20 columns of
    // TableRow.
    const auto row = [&out](std::string_view label, const std::string& a, const std::string& b) {
        out += PadRightToWidth(label, kLabelWidth) + PadLeftToWidth(a, 18) + PadLeftToWidth(b, 18) +
               "\r\n";
    };
    out += "■ 2つのモデルの比較  (同じ期間、同じ除外と選び方)\r\n";
    row("", std::string(StraightModelName(options.straightModel)),
        std::string(StraightModelName(StraightModel::Standard)));
    row(" ストレート的中", CountCell(chosen.hits), CountCell(standard.hits));
    row(" 払戻率", RateCell(PayoutRate(chosen)), RateCell(PayoutRate(standard)));
    row(" 的中時の平均配当", AveragePayoutCell(chosen), AveragePayoutCell(standard));
    // Tests for a hit here because HitNormalisedRate has no such case itself and would turn a
    // missing average into a rate of 0.
    row(" 的中数の運を除いた払戻率",
        chosen.hits >= 1 ? RateCell(HitNormalisedRate(chosen)) : std::string("-"),
        standard.hits >= 1 ? RateCell(HitNormalisedRate(standard)) : std::string("-"));
    out +=
        "   運を除いた払戻率 = 的中時の平均配当 ÷ 200,000円(確率どおり 1,000 口に 1 "
        "回当たった場合)。\r\n";
    out += "   比べるなら的中1回あたりの数字(的中時の平均配当、運を除いた払戻率)です。\r\n\r\n";
}

// The ten best box digit sets each draw, beside ten random boxes, which return 45 % in the long
// run as every bet does.
void AppendBoxSection(std::string& out, const BacktestOptions& options, const BacktestResult& b) {
    const std::string count = std::to_string(kBoxCandidateCount);
    out += "■ バックテスト(ボックス)  同じ期間、各回 期待値の高い数字の組 " + count + " 口 (" +
           FormatGrouped(kTicketPrice * kBoxCandidateCount) + "円)\r\n";
    out +=
        "   ボックスは数字の並びを問わず当たり、配当はその回のストレート配当の 1/6 (3 つとも\r\n";
    out +=
        "   違う数字)か 1/3 "
        "(同じ数字を含む)、100円未満切り捨て。期待値もこの規則で予想配当から\r\n";
    // The note on skipped sets is added only when the flags differ from a default ExclusionFlags,
    // so a replay without exclusions doesn't mention them.
    out +=
        "   求めます。" + FormatExclusionText(options.exclusions) +
        (options.exclusions == ExclusionFlags{} ? "" : " (その型になる並びを含む組は買いません)") +
        "\r\n\r\n";
    const std::string model = options.straightModel != StraightModel::Standard
                                  ? std::string(StraightModelName(options.straightModel))
                                  : std::string("期待配当モデル");
    out += TableRow("", {model, "無作為に" + count + "口"});
    out += kLineEnd;
    out += TableRow(" ボックス的中", {CountCell(b.hits), "-"});
    out += kLineEnd;
    out += TableRow(" 確率どおりなら", {ExpectedHitsCell(b.uniformExpectedHits), "-"});
    out += kLineEnd;
    out += TableRow(" 購入金額", {AmountCell(b.purchaseAmount), AmountCell(b.purchaseAmount)});
    out += kLineEnd;
    out += TableRow(" 払戻金額",
                    {AmountCell(b.payoutAmount), AmountCell(b.purchaseAmount * kPayoutRatio)});
    out += kLineEnd;
    out += TableRow(" 払戻率", {RateCell(PayoutRate(b)), RateCell(kPayoutRatio * 100)});
    out += kLineEnd;
    out += TableRow(" 的中時の平均配当", {AveragePayoutCell(b), "-"});
    out += "\r\n\r\n";
    // Sets differ in chance: three different digits cover 6 of the 1,000 orders, a set with a pair
    // only 3. The chance of a draw is therefore the average taken back from the expected hits. Ten
    // sets of different digits expect 393.24 hits in 6,554 draws, or 0.06 a draw.
    const double chance = b.testedDraws > 0 ? b.uniformExpectedHits / b.testedDraws : 0.0;
    // The return had the hits come exactly as often as expected. With an average of 18,000 yen,
    // 393.24 expected hits and 13,108,000 yen spent (6,554 draws of ten 200 yen tickets), it is 54
    // %.
    const double hitRate = b.purchaseAmount > 0.0
                               ? b.averageHitPayout * b.uniformExpectedHits * 100 / b.purchaseAmount
                               : 0.0;
    out += LuckBandSentence(b, chance, hitRate);
    out += "   " + FormatReplayReturnSentence(PayoutRate(b)) + "\r\n\r\n";
}

// Laid out like the box table, but the uniform column can show expected hits and an average payout
// too. No luck band follows the table.
void AppendMiniSection(std::string& out, const BacktestResult& m) {
    out += "■ バックテスト(ミニ = 下2桁)  同じ期間、各回 " + std::to_string(kMiniCandidateCount) +
           " 口 (" + FormatGrouped(kTicketPrice * kMiniCandidateCount) + "円)\r\n";
    out += TableRow("", {"期待配当モデル", "一様に" + std::to_string(kMiniCandidateCount) + "口"});
    out += kLineEnd;
    out += TableRow(" ミニ的中", {CountCell(m.hits), ExpectedHitsCell(m.uniformExpectedHits)});
    out += kLineEnd;
    out += TableRow(" 購入金額", {AmountCell(m.purchaseAmount), AmountCell(m.purchaseAmount)});
    out += kLineEnd;
    out += TableRow(" 払戻金額",
                    {AmountCell(m.payoutAmount), AmountCell(m.purchaseAmount * kPayoutRatio)});
    out += kLineEnd;
    out += TableRow(" 払戻率", {RateCell(PayoutRate(m)), RateCell(kPayoutRatio * 100)});
    out += kLineEnd;
    out += TableRow(" 的中時の平均配当", {AveragePayoutCell(m), AmountCell(kUniformMiniPayout)});
    out += kLineEnd;
    out +=
        "   ミニは 100 "
        "通りしかないので的中が多く、配当差の効果を偶然に左右されずに確かめやすい賭け方です。\r\n\r"
        "\n";
}

// Depends on the history alone, so neither the options nor the replays change this table. The
// heading counts just the draws whose payout is known.
void AppendTypeSection(std::string& out, const DrawHistory& history) {
    const TypeResults results = TabulateTypeResults(history);
    out += "■ 番号の型ごとの実績  (配当が分かる " + FormatGrouped(results.knownPayoutDraws) +
           " 回分)\r\n";
    out += PadRightToWidth(" 型", 14) + PadLeftToWidth("回数", 8) +
           PadLeftToWidth("平均ストレート配当", 22) + PadLeftToWidth("一様1口の払戻率", 18) +
           "\r\n";
    for (const TypeResultRow& row : results.rows) {
        // A type with no counted draw has no average or return, so both cells show a dash while
        // its count still prints as 0.
        const bool known = row.count >= 1;
        out += PadRightToWidth(Indented(NumberTypeLabel(row.type)), 14);
        out += PadLeftToWidth(FormatGrouped(row.count), 8);
        out += PadLeftToWidth(known ? AmountCell(row.averageStraightPayout) : "-", 22);
        // The return is held as a fraction and scaled here: 0.45 prints as 45 %.
        out +=
            PadLeftToWidth(known ? FormatFixed(row.uniformTicketReturn * 100, 0) + " %" : "-", 18);
        out += kLineEnd;
    }
    out +=
        "   買う人が多い型ほど、当たったときの配当が下がります(パリミューチュエル方式)。\r\n\r\n";
}

// Looks at the whole history from its first draw, warm-up draws included, unlike the replay
// sections, which start after them.
void AppendBiasSection(std::string& out, const DrawHistory& history) {
    const DrawBiasDiagnosis diagnosis = DiagnoseDrawBias(history);
    const LargestDeviation largest = FindLargestDeviation(diagnosis);
    out += "■ 抽せんの偏り診断  (第" + std::to_string(DrawNumberAt(history, 0)) + "回〜第" +
           std::to_string(LatestDrawNumber(history)) + "回 " + FormatGrouped(diagnosis.drawCount) +
           " 回分、カイ二乗検定)\r\n";
    out += PadRightToWidth(" 位", 8);
    // The widths here, 8 for the place, 6 a digit and 10 for the statistic, must match those of
    // the rows below or the digits no longer head their own counts.
    for (int digit = 0; digit < 10; ++digit) {
        out += PadLeftToWidth(std::to_string(digit), 6);
    }
    // In characters of one width in every face: χ and ² are half or full width by the font.
    out += PadLeftToWidth("カイ二乗", 10);
    out += kLineEnd;
    for (std::size_t place = 0; place < 3; ++place) {
        out += PadRightToWidth(Indented(kPlaceNames[place]), 8);
        for (std::size_t digit = 0; digit < 10; ++digit) {
            out += PadLeftToWidth(FormatGrouped(diagnosis.digitCounts[place][digit]), 6);
        }
        out += PadLeftToWidth(FormatFixed(diagnosis.placeChiSquare[place], 1), 10);
        out += kLineEnd;
    }
    // The symbol χ² can stand here since this is running text, where its width shifts no column.
    out += "   位ごとの5%水準の臨界値は " + FormatFixed(kPlaceCriticalValue, 1) + " (自由度" +
           std::to_string(kPlaceDegreesOfFreedom) +
           ")。3位合算 χ²=" + FormatFixed(diagnosis.totalChiSquare, 1) + "、臨界値 " +
           FormatFixed(kCombinedCriticalValue, 1) + " (自由度" +
           std::to_string(kCombinedDegreesOfFreedom) + ")。\r\n";
    // The place comes back as a number that indexes kPlaceNames, so it must lie in 0 to 2 like the
    // rows of the table above.
    out += "   最も大きなずれは " +
           std::string(kPlaceNames[static_cast<std::size_t>(largest.place)]) + " の " +
           std::to_string(largest.digit) + " で、出現率 " + FormatFixed(largest.sharePercent, 1) +
           "% (期待 10.0%)。" + std::string(BiasVerdictSentence(JudgeBias(diagnosis))) + "\r\n";
    out += "   賭けに使えるほどの偏りはなく、出現回数から次の番号を当てることはできません。\r\n";
}

}  // namespace

// Walks the text one UTF-8 step at a time. "66 回" is 6 bytes but 5 columns: three ASCII characters
// and one full-width one. A character that needs two UTF-16 units counts as four columns. The loop
// ends only if each step reports at least one byte.
int DisplayWidth(std::string_view text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = NextUtf8Step(text, i);
        width += step.ascii ? 1 : 2 * step.utf16Units;  // full width: two columns a unit
        i += step.bytes;
    }
    return width;
}

// The shortfall is counted in columns, and a space is one column and one byte, so it can be
// appended as it is. Text already at or past the width comes back unchanged.
std::string PadRightToWidth(std::string_view text, int width) {
    std::string padded(text);
    const int missing = width - DisplayWidth(text);
    if (missing > 0) {
        padded.append(static_cast<std::size_t>(missing), ' ');
    }
    return padded;
}

std::string PadLeftToWidth(std::string_view text, int width) {
    const int missing = width - DisplayWidth(text);
    // A negative shortfall has to become 0 before the cast, or it would wrap to a huge length. "66
    // 回" padded to 18 gets 13 spaces.
    std::string padded(missing > 0 ? static_cast<std::size_t>(missing) : 0, ' ');
    padded += text;
    return padded;
}

std::string FormatReplayReturnSentence(double payoutRate) {
    std::string sentence = "毎回この選び方で " + std::to_string(kStraightCandidateCount) +
                           " 口買うと、戻ったのは使った金額の約 " + FormatFixed(payoutRate, 0) +
                           " % でした";
    // Tests the rounded rate so that the remark about half agrees with the whole number in the
    // sentence: 55.4 counts as 55 and gets it, 56 does not.
    if (const double shown = std::round(payoutRate); shown >= 45.0 && shown <= 55.0) {
        sentence += "(約半分)";
    }
    return sentence + "。";
}

// Runs a whole replay on each call, the box or the straight one but not both, so it costs far more
// than formatting text.
std::string FormatPredictionReplayLine(const DrawHistory& history, const BacktestOptions& options,
                                       bool box) {
    // At the minimum of 600 draws, 100 are left to test after the warm-up of 500. Returning here
    // also keeps the draw lookup below within the history.
    if (history.size() < static_cast<std::size_t>(kMinimumBacktestDraws)) {
        return {};
    }
    return "第" + std::to_string(DrawNumberAt(history, static_cast<std::size_t>(kWarmUpDraws))) +
           "回〜第" + std::to_string(LatestDrawNumber(history)) + "回に" +
           FormatReplayReturnSentence(PayoutRate(box ? RunBoxBacktest(history, options)
                                                     : RunModelBacktest(history, options)));
}

// `runs` must come from this same history and these options: draw ranges and model names in the
// headings are read from the arguments, the figures from `runs`, and nothing checks that they
// agree. The history must also reach past the warm-up, or the first tested draw prints as 0.
std::string BuildBacktestReport(const DrawHistory& history, const BacktestOptions& options,
                                const BacktestRuns& runs) {
    std::string report;
    // Only saves reallocations while the sections append; a longer report still grows as needed.
    report.reserve(6000);
    AppendStraightSection(report, history, options, runs.model, runs.recentDigits);
    // Present only when the chosen model isn't the standard one, as there would otherwise be
    // nothing to compare. The check must come before the dereference.
    if (runs.standardModel.has_value()) {
        AppendModelComparison(report, options, runs.model, *runs.standardModel);
    }
    AppendBoxSection(report, options, runs.box);
    AppendMiniSection(report, runs.mini);
    AppendTypeSection(report, history);
    AppendBiasSection(report, history);
    return report;
}

// Names the same minimum that FormatPredictionReplayLine tests, so the message and the check
// change together.
std::string FormatTooFewDrawsForBacktest(std::int32_t drawCount) {
    return "バックテストには " + std::to_string(kMinimumBacktestDraws) +
           " 回分以上の当せんデータが必要です(現在 " + std::to_string(drawCount) + " 回分)。";
}

}  // namespace tessimo
