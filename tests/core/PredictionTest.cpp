// SPDX-License-Identifier: MIT
#include "predict/Prediction.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <bit>

#include "support/LiteralBacktest.h"
#include "support/TestHistories.h"

namespace tessimo {
namespace {

TEST(PredictionTexts, ExclusionMethodAndHeading) {
    EXPECT_EQ(FormatExclusionText({}), "除外なし");
    EXPECT_EQ(FormatExclusionText({true, false, true}), "除外: 日付型 ゾロ目");
    EXPECT_EQ(FormatExclusionText({true, true, true}), "除外: 日付型 連番 ゾロ目");
    EXPECT_EQ(FormatExclusionText({false, true, false}), "除外: 連番");
    EXPECT_EQ(FormatMethodText(true), "選び方: 期待配当 × 直近の出目(ベイズ)");
    EXPECT_EQ(FormatMethodText(false), "選び方: 期待配当のみ");
    EXPECT_EQ(FormatTooFewDrawsForPrediction(99),
              "当せんデータが 100 回分以上必要です(現在 99 "
              "回分)。\n「データ取り込み」で取得してください。");
    EXPECT_EQ(FormatPredictionHeading(1234, 10, 5),
              "第 1234 回  期待配当順の候補  ストレート 10 口 / ミニ 5 口");
}

TEST(ParseDrawNumberText, ReadsLikeStrtol) {
    EXPECT_EQ(ParseDrawNumberText("1234"), 1234);
    EXPECT_EQ(ParseDrawNumberText(""), 0);
    EXPECT_EQ(ParseDrawNumberText("  +42abc"), 42);
    EXPECT_EQ(ParseDrawNumberText("-7"), -7);
    EXPECT_EQ(ParseDrawNumberText("abc"), 0);
    EXPECT_EQ(ParseDrawNumberText("99999999999"), 2147483647);
}

TEST(ComputePrediction, InfoLineJoinsBothTexts) {
    const Prediction p = ComputePrediction(testing::SyntheticHistory(120), {});
    EXPECT_EQ(p.infoLine, "除外なし   選び方: 期待配当のみ");
    const Prediction q =
        ComputePrediction(testing::SyntheticHistory(120), {true, {true, false, true}});
    EXPECT_EQ(q.infoLine, "除外: 日付型 ゾロ目   選び方: 期待配当 × 直近の出目(ベイズ)");
}

// The whole ranking on the real history matches a direct reading, bit for bit.
TEST(ComputePrediction, RealHistoryMatchesADirectReading) {
    const DrawHistory history = testing::RealHistory();
    literal::Straight straightStats;
    literal::Mini miniStats;
    std::vector<int> seq[3];
    for (const DrawRecord& draw : history) {
        straightStats.Add(draw);
        miniStats.Add(draw);
        for (int p = 0; p < 3; ++p) {
            seq[p].push_back(draw.digits[p]);
        }
    }
    for (const bool bayes : {false, true}) {
        for (const ExclusionFlags flags : {ExclusionFlags{}, ExclusionFlags{true, true, true},
                                           ExclusionFlags{false, true, false}}) {
            const int decay = bayes ? 200 : 0;
            const auto ph = literal::Estimate(seq[0], decay, 1.0);
            const auto pt = literal::Estimate(seq[1], decay, 1.0);
            const auto pu = literal::Estimate(seq[2], decay, 1.0);
            std::vector<literal::Scored> straight;
            for (int x = 0; x < 1000; ++x) {
                if (!literal::Excluded(flags, literal::Classify(x / 100, x / 10 % 10, x % 10))) {
                    straight.push_back({x, straightStats.Expected(x) *
                                               (pt[x / 10 % 10] * ph[x / 100] * pu[x % 10])});
                }
            }
            std::vector<literal::Scored> mini;
            for (int e = 0; e < 100; ++e) {
                mini.push_back({e, miniStats.Expected(e) * (pu[e % 10] * pt[e / 10])});
            }
            const Prediction prediction = ComputePrediction(history, {bayes, flags});
            const std::vector<int> expectedStraight = literal::Best(straight, 10);
            const std::vector<int> expectedMini = literal::Best(mini, 5);
            ASSERT_EQ(prediction.straight.size(), 10u);
            ASSERT_EQ(prediction.mini.size(), 5u);
            for (std::size_t i = 0; i < 10; ++i) {
                const StraightCandidate& c = prediction.straight[i];
                EXPECT_EQ(c.number(), expectedStraight[i]) << bayes << ' ' << i;
                const int x = expectedStraight[i];
                EXPECT_EQ(std::bit_cast<std::uint64_t>(c.expectedPayout),
                          std::bit_cast<std::uint64_t>(straightStats.Expected(x)));
                EXPECT_EQ(static_cast<int>(c.type), literal::Classify(c.hundreds, c.tens, c.units));
            }
            for (std::size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(prediction.mini[i].ending, expectedMini[i]) << bayes << ' ' << i;
            }
        }
    }
}

TEST(ComputePrediction, PinnedRealHistoryRanking) {
    // Default window options: all three types excluded, no weighting.
    const Prediction p = ComputePrediction(testing::RealHistory(), {false, {true, true, true}});
    EXPECT_EQ(p.straight[0].number(), 676);
    EXPECT_EQ(p.straight[1].number(), 70);
    EXPECT_EQ(p.straight[2].number(), 686);
    EXPECT_NEAR(p.straight[0].expectedPayout, 124627.954719, 1e-6);
    EXPECT_EQ(p.mini[0].ending, 70);
    EXPECT_NEAR(p.mini[0].expectedPayout, 11207.188311, 1e-6);
}

// The copied text carries what the window shows: each row's honest expected return (the payout
// over 1,000, or over 100 for a mini ending), and, with the weighting on, that the recent
// draws decided the order, so a lower payout can stand above a higher one.
TEST(PredictionText, EveryRowWithItsRankingValue) {
    std::vector<StraightCandidate> straight(2);
    straight[0] = {6, 7, 6, 0.00112, 173106.4, 193.879, NumberType::Pair};
    straight[1] = {0, 1, 9, 0.0008, 213092.0, 170.4736, NumberType::Other};
    std::vector<MiniCandidate> mini(1);
    mini[0] = {76, 7, 6, 0.01, 9012.3, 90.123};
    // The range's column stays where no range is known (the second row), so columns line up.
    const Prediction prediction{straight,
                                mini,
                                "除外: 日付型 連番 ゾロ目   選び方: 期待配当 × 直近の出目(ベイズ)",
                                {{120000.4, 190000.6}, {}},
                                {{7000.0, 10500.0}},
                                {},
                                {}};
    EXPECT_EQ(FormatPredictionText(7055, prediction, true),
              "第 7055 回  期待配当順の候補  ストレート 2 口 / ミニ 1 口\n"
              "除外: 日付型 連番 ゾロ目   選び方: 期待配当 × 直近の出目(ベイズ)\n"
              "ストレート\n"
              "1位\t676\t予想配当 173,106円\t範囲 120,000〜190,001円\t期待値 173.1円/口・直近×1.12"
              "\tAAB\n"
              "2位\t019\t予想配当 213,092円\t\t期待値 213.1円/口・直近×0.80\t全部違う\n"
              "ミニ(下2桁)\n"
              "1位\t76\t予想配当 9,012円\t範囲 7,000〜10,500円\t期待値 90.1円/口・直近×1.00\n");
    // The order reads from the rows: 173.1 × 1.12 = 193.9 stands above 213.1 × 0.80 = 170.5.
    EXPECT_EQ(FormatTicketValue(124.6279), "期待値 124.6円/口");
    EXPECT_EQ(FormatCandidateValue(straight[0], false), "期待値 173.1円/口");
}

// A number looked up has the rank, payout and score the ranking gives it: the ranking's ten
// and five are the look-up's first ten and five, for both models, with and without ベイズ and
// the exclusions; an excluded number has no rank.
TEST(RankEveryNumber, AgreesWithTheRanking) {
    const DrawHistory real = testing::RealHistory();
    for (const StraightModel model : testing::AllStraightModels()) {
        for (const bool bayes : {false, true}) {
            for (const ExclusionFlags exclusions :
                 {ExclusionFlags{true, true, true}, ExclusionFlags{}}) {
                const PredictionOptions options{bayes, exclusions, model};
                const Prediction top = ComputePrediction(real, options);
                const EveryNumberRanked every = RankEveryNumber(real, options);
                // Learnt once for both, they come out the same.
                const PredictionWithEveryNumber both =
                    ComputePredictionWithEveryNumber(real, options);
                EXPECT_EQ(both.prediction.straight, top.straight);
                EXPECT_EQ(both.prediction.straightRanges, top.straightRanges);
                EXPECT_EQ(both.prediction.mini, top.mini);
                EXPECT_EQ(both.everyNumber.straight[676].rank, every.straight[676].rank);
                EXPECT_EQ(both.everyNumber.mini[70].range, every.mini[70].range);
                for (std::size_t i = 0; i < top.straight.size(); ++i) {
                    const StraightCandidate& c = top.straight[i];
                    const RankedStraightNumber& r =
                        every.straight[static_cast<std::size_t>(c.number())];
                    EXPECT_EQ(r.candidate, c);
                    EXPECT_EQ(r.rank, static_cast<std::int32_t>(i) + 1);
                    EXPECT_EQ(r.range, top.straightRanges[i]);
                    EXPECT_TRUE(r.range.Known());
                }
                for (std::size_t i = 0; i < top.mini.size(); ++i) {
                    const MiniCandidate& c = top.mini[i];
                    const RankedMiniEnding& r = every.mini[static_cast<std::size_t>(c.ending)];
                    EXPECT_EQ(r.candidate, c);
                    EXPECT_EQ(r.rank, static_cast<std::int32_t>(i) + 1);
                    EXPECT_EQ(r.range, top.miniRanges[i]);
                }
                std::vector<std::int32_t> ranks;
                for (const RankedStraightNumber& r : every.straight) {
                    EXPECT_EQ(r.rank == 0, exclusions.Excludes(r.candidate.type));
                    if (r.rank > 0) {
                        ranks.push_back(r.rank);
                    }
                }
                std::sort(ranks.begin(), ranks.end());
                for (std::size_t i = 0; i < ranks.size(); ++i) {
                    ASSERT_EQ(ranks[i], static_cast<std::int32_t>(i) + 1);  // 1, 2, … once each
                }
                EXPECT_EQ(every.straight[777].rank == 0, exclusions.excludeTriple);
            }
        }
    }
}

// A target already drawn: its real number, and that the ranking learnt from later draws too.
TEST(PredictionTexts, ATargetAlreadyDrawnIsNoted) {
    const DrawHistory real = testing::RealHistory();
    EXPECT_EQ(FormatDrawnTargetNote(real, 1),
              "第1回の当せん番号は 191。この順位はその後の回も含む全データから学んでいます。");
    EXPECT_EQ(FormatDrawnTargetNote(real, 7055), "");
    EXPECT_EQ(FormatPredictionText(100, Prediction{{}, {}, "除外なし", {}, {}, {}, {}}, false, {},
                                   "note"),
              "第 100 回  期待配当順の候補  ストレート 0 口 / ミニ 0 口\nnote\n除外なし\n"
              "ストレート\nミニ(下2桁)\n");
}

// A straight number's first line, then every other bet it can be played as and the best; a
// mini ending in one line.
TEST(RankEveryNumber, ALookedUpNumberAsEveryBet) {
    const EveryNumberRanked every =
        RankEveryNumber(testing::RealHistory(), {false, {true, true, true}});
    const struct {
        const char* typed;
        const char* line;
    } cases[] = {
        {"676",
         "676: 1,000 通り中 1位  予想配当 124,628円(範囲 72,414〜140,909円)  "
         "AAB・期待値 124.6円/口\n"
         "ボックス 667: 当せん時 38,567円(範囲 24,309〜45,231円)・3/1,000・期待値 115.7円/口\n"
         "セット 676: 当せん時 40,033円(範囲 13,258〜117,094円)・3/1,000・期待値 120.1円/口\n"
         "ミニ 76: 当せん時 10,650円(範囲 6,764〜12,656円)・1/100・期待値 106.5円/口\n"
         "期待値が最も高い賭け方: ストレート 676 (期待値 124.6円/口)"},
        {"777",
         "777: 除外した型(ゾロ目)  予想配当 69,960円(範囲 45,914〜81,253円)  "
         "ゾロ目・期待値 70.0円/口\n"
         "ミニ 77: 当せん時 10,440円(範囲 6,630〜12,406円)・1/100・期待値 104.4円/口\n"
         "期待値が最も高い賭け方: ミニ 77 (期待値 104.4円/口)"},
        {"70",
         "70: ミニ 100 通り中 1位  予想配当 11,207円(範囲 6,089〜13,149円)  "
         "期待値 112.1円/口"},
        {"7", "3桁(ストレート)か2桁(ミニ)の番号を入れてください。"},
        {"67a", "3桁(ストレート)か2桁(ミニ)の番号を入れてください。"},
        {"", "3桁(ストレート)か2桁(ミニ)の番号を入れてください。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumberLookup(every, c.typed), c.line) << c.typed;
    }
}

// The 期待値 a row shows is the payout over 1,000 (over 100 for a mini ending) whatever decided
// the order, so with the recent draws weighed in it never reads as a ticket worth more than its
// 200 yen: on 100-draw spans of the real history, those around its largest payouts included,
// with either straight model.
TEST(ComputePrediction, TheExpectedReturnShownNeverExceedsTheStake) {
    const DrawHistory real = testing::RealHistory();
    std::vector<std::size_t> starts = {0, 19, 94, 98, 114, 148, 369, 468};
    for (std::size_t start = 500; start + 100 <= real.size(); start += 500) {
        starts.push_back(start);
    }
    for (const std::size_t start : starts) {
        DrawHistory span;
        MergeDraws(
            span, std::vector<DrawRecord>(real.records().begin() + static_cast<long>(start),
                                          real.records().begin() + static_cast<long>(start) + 100));
        for (const StraightModel model : testing::AllStraightModels()) {
            const Prediction p = ComputePrediction(span, {true, {true, true, true}, model});
            for (const StraightCandidate& c : p.straight) {
                EXPECT_LE(TicketReturn(c), 200.0) << start << " " << c.number();
                EXPECT_DOUBLE_EQ(TicketReturn(c), c.expectedPayout / 1000.0);
            }
            for (const MiniCandidate& c : p.mini) {
                EXPECT_LE(TicketReturn(c), 200.0) << start << " " << c.ending;
            }
            for (const std::vector<BetTicket>* tickets : {&p.boxes, &p.sets}) {
                ASSERT_EQ(tickets->size(), 10u);
                for (const BetTicket& t : *tickets) {
                    EXPECT_LE(t.ticketReturn, 200.0) << start << " " << t.number;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tessimo
