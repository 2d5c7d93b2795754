// SPDX-License-Identifier: MIT
#include "backtest/Backtest.h"

#include <gtest/gtest.h>

#include <bit>

#include "support/LiteralBacktest.h"
#include "support/TestHistories.h"

namespace tessimo {
namespace {

using testing::MakeDraw;

// 500 warm-up draws without payouts, then the given tested draws.
DrawHistory WarmedUp(std::vector<DrawRecord> tested) {
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 500; ++i) {
        // None of these warm-up draws carries a payout, so the payouts on record in a test come
        // from the draws it passes in.
        draws.push_back(MakeDraw(i + 1, 5, 5, 5));
    }
    for (std::size_t i = 0; i < tested.size(); ++i) {
        // The number a caller gave is overwritten, which is why the tests pass 0. The tested draws
        // continue at 501, so each keeps a number of its own when the history is merged.
        tested[i].drawNumber = 501 + static_cast<int>(i);
        draws.push_back(tested[i]);
    }
    DrawHistory history;
    MergeDraws(history, draws);
    return history;
}

TEST(Replays, TooShortHistoriesGiveEmptyResults) {
    const DrawHistory history = testing::SyntheticHistory(500);
    // 500 draws are just the warm-up, so no draw is left to test.
    const BacktestRuns runs = RunBacktests(history, {true, {}});
    // The ticket counts, 10 and 5, are set even when nothing is tested. The average payout must be
    // a plain 0.0: a division by zero hits would give NaN, which compares unequal to everything.
    EXPECT_EQ(runs.model, (BacktestResult{0, 10, 0, 0, 0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(runs.mini, (BacktestResult{0, 5, 0, 0, 0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(RunModelBacktest(history, {true, {}}), runs.model);
}

// A stop already asked for ends the replays before the first block: nothing is replayed.
TEST(Replays, AStopEndsThemBetweenBlocks) {
    const DrawHistory history = testing::RealHistory();
    const std::atomic<bool> stop{true};
    const BacktestRuns stopped = RunBacktests(history, {false, {true, true, true}}, &stop);
    EXPECT_EQ(stopped.model.hits, 0);
    EXPECT_EQ(stopped.mini.hits, 0);
    // A flag that stays false must not alter the replay: the result equals that of a call without
    // any flag.
    const std::atomic<bool> go{false};
    EXPECT_EQ(RunBacktests(history, {false, {true, true, true}}, &go).model,
              RunBacktests(history, {false, {true, true, true}}).model);
}

TEST(Replays, SixHundredDrawsTestTheLastHundred) {
    const DrawHistory history = testing::SyntheticHistory(600);
    const BacktestRuns runs = RunBacktests(history, {true, {true, true, true}});
    EXPECT_EQ(runs.model.testedDraws, 100);
    // 100 tested draws with 10 tickets each at 200 yen make 200,000 yen.
    EXPECT_EQ(runs.model.purchaseAmount, 200000.0);
    // By chance alone, 100 draws × 10 tickets among 1,000 numbers give 1 hit.
    EXPECT_EQ(runs.model.uniformExpectedHits, 1.0);
    EXPECT_EQ(runs.mini.testedDraws, 100);
    EXPECT_EQ(runs.mini.purchaseAmount, 100000.0);
    // Mini has only 100 endings, so 100 draws × 5 tickets give 5 hits by chance.
    EXPECT_EQ(runs.mini.uniformExpectedHits, 5.0);
    // Mini has no box replay, so its count stays 0 however many draws are tested.
    EXPECT_EQ(runs.mini.boxHits, 0);
}

TEST(Replays, StraightHitsBoxHitsAndCredits) {
    // Uniform digits, triples excluded, and payouts that stay equal but for the few drawn
    // numbers: the tickets are 001 … 010.
    const ExclusionFlags noTriples{false, false, true};
    const DrawHistory history = WarmedUp({
        MakeDraw(0, 1, 0, 0, 50000),  // 001 and 010 both match in box order: one box hit
        MakeDraw(0, 0, 0, 5, 70000),  // straight hit
        MakeDraw(0, 0, 0, 9, 0),      // straight hit with no payout on record: 90,000
        MakeDraw(0, 4, 4, 4, 10000),  // nothing
    });
    // The triples flag keeps 000 out, which is why the ten tickets start at 001 and reach 010.
    const BacktestResult result = RunModelBacktest(history, {false, noTriples});
    EXPECT_EQ(result.testedDraws, 4);
    // The straight hits are 005 and 009; 100 matches two tickets, but only in another order.
    EXPECT_EQ(result.hits, 2);
    // A straight hit counts as a box hit too: 005 and 009 add to the one from 100, which counts
    // once although two tickets match it.
    EXPECT_EQ(result.boxHits, 3);
    // 70,000 on record for 005 plus the 90,000 credited for 009. The 50,000 of draw 100 is not
    // added, as a box match pays nothing in this replay.
    EXPECT_EQ(result.payoutAmount, 160000.0);
    // The average is taken over the two straight hits, not over the three box hits: 160,000 / 2.
    EXPECT_EQ(result.averageHitPayout, 80000.0);
    EXPECT_EQ(result.purchaseAmount, 8000.0);
}

TEST(Replays, MiniIgnoresTheHundredsAndCreditsMissingPayouts) {
    // No mini payouts at all: the tickets stay 00 … 04.
    const DrawHistory history =
        WarmedUp({MakeDraw(0, 9, 0, 4), MakeDraw(0, 3, 0, 2), MakeDraw(0, 1, 2, 3)});
    const BacktestResult result = RunBacktests(history, {false, {}}).mini;
    // The endings drawn are 04, 02 and 23; the first two are among the tickets, whatever their
    // hundreds digit.
    EXPECT_EQ(result.hits, 2);
    // Each hit without a payout on record is credited with 9,000 yen, so two give 18,000.
    EXPECT_EQ(result.payoutAmount, 18000.0);
    EXPECT_EQ(result.boxHits, 0);
    EXPECT_EQ(result.purchaseAmount, 3000.0);
}

// Compares two results field by field, so that a failure shows which field differs; the label in
// what tells which replay it came from.
void ExpectBitIdentical(const BacktestResult& fast, const BacktestResult& literal,
                        const std::string& what) {
    EXPECT_EQ(fast.testedDraws, literal.testedDraws) << what;
    EXPECT_EQ(fast.ticketsPerDraw, literal.ticketsPerDraw) << what;
    EXPECT_EQ(fast.hits, literal.hits) << what;
    EXPECT_EQ(fast.boxHits, literal.boxHits) << what;
    // The amounts are compared by their bit patterns. A plain comparison would take 0.0 and -0.0
    // as equal and would fail on two identical NaNs.
    for (const auto member :
         {&BacktestResult::purchaseAmount, &BacktestResult::payoutAmount,
          &BacktestResult::averageHitPayout, &BacktestResult::uniformExpectedHits}) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fast.*member),
                  std::bit_cast<std::uint64_t>(literal.*member))
            << what;
    }
}

// The fast replays give exactly the literal results, for every option set.
void ExpectMatchesLiteral(const DrawHistory& history) {
    // Worked out once, outside the loops: the recent-digits replay must come out the same whatever
    // the Bayes option and the exclusions are.
    const BacktestResult literalRecent = literal::Replay(history, 200, true, false, nullptr);
    for (const bool bayes : {false, true}) {
        // The literal mini replay gets no exclusions, yet it is compared under both flag sets
        // below, so exclusions must leave mini untouched. The decay is 200 with Bayes and 0
        // without.
        const BacktestResult literalMini =
            literal::Replay(history, bayes ? 200 : 0, false, true, nullptr);
        for (const ExclusionFlags flags : {ExclusionFlags{}, ExclusionFlags{true, true, true}}) {
            const BacktestRuns fast = RunBacktests(history, {bayes, flags});
            const BacktestResult literalModel =
                literal::Replay(history, bayes ? 200 : 0, true, true, &flags);
            ExpectBitIdentical(fast.model, literalModel, "model");
            ExpectBitIdentical(fast.recentDigits, literalRecent, "recent digits");
            ExpectBitIdentical(fast.mini, literalMini, "mini");
            ExpectBitIdentical(fast.box, literal::ReplayBox(history, bayes ? 200 : 0, &flags),
                               "box");
        }
        // One replay alone, not beside the others.
        ExpectBitIdentical(RunModelBacktest(history, {bayes, {}}),
                           literal::Replay(history, bayes ? 200 : 0, true, true, nullptr),
                           "single");
    }
}

TEST(Replays, BitIdenticalToLiteralOnSyntheticHistory) {
    ExpectMatchesLiteral(testing::SyntheticHistory(1337));
}

TEST(Replays, BitIdenticalToLiteralOnRealHistory) {
    ExpectMatchesLiteral(testing::RealHistory());
}

// Every other model than the standard one, its straight and box replays and the standard
// model's beside them.
TEST(Replays, OtherModelsBitIdenticalToLiteralOnRealHistory) {
    const DrawHistory history = testing::RealHistory();
    const ExclusionFlags flags{true, true, true};
    for (const StraightModel model : testing::AllStraightModels()) {
        // The standard model is left out because the standardModel result is filled only when
        // another model is chosen, as the last check of this test shows.
        if (model == StraightModel::Standard) {
            continue;
        }
        const std::string key(StraightModelKey(model));
        for (const bool bayes : {false, true}) {
            const int decay = bayes ? 200 : 0;
            const BacktestRuns fast = RunBacktests(history, {bayes, flags, model});
            ExpectBitIdentical(fast.model,
                               literal::Replay(history, decay, true, true, &flags, model), key);
            ExpectBitIdentical(fast.box, literal::ReplayBox(history, decay, &flags, model),
                               key + " box");
            // An assertion rather than an expectation: it leaves the test before the empty
            // optional would be dereferenced below.
            ASSERT_TRUE(fast.standardModel.has_value());
            ExpectBitIdentical(*fast.standardModel,
                               literal::Replay(history, decay, true, true, &flags),
                               "standard beside " + key);
        }
    }
    EXPECT_FALSE(RunBacktests(history, {false, flags}).standardModel.has_value());
}

// Each tested draw is predicted from the draws before it only: later draws change nothing of
// what the earlier ones were paid, with either model.
TEST(Replays, LaterDrawsChangeNoEarlierOutcome) {
    const DrawHistory full = testing::RealHistory();
    DrawHistory cut;
    // The cut history holds the first 6,000 draws of the full one, so the two replays share the
    // same past up to there.
    MergeDraws(cut, std::vector<DrawRecord>(full.begin(), full.begin() + 6000));
    for (const StraightModel model : testing::AllStraightModels()) {
        for (const bool bayes : {false, true}) {
            const BacktestOptions options{bayes, {true, true, true}, model};
            const BacktestRuns whole = RunBacktests(full, options);
            const BacktestRuns first = RunBacktests(cut, options);
            // The per-draw payouts start at the first draw after the warm-up, so the part both
            // replays share is 6,000 less the warm-up draws long.
            const auto head = [&](const std::vector<double>& payouts) {
                return std::vector<double>(payouts.begin(),
                                           payouts.begin() + (6000 - kWarmUpDraws));
            };
            // Checked first, so that the comparisons below cannot pass on two empty or shortened
            // lists.
            ASSERT_EQ(first.perDraw.model.size(), 6000U - kWarmUpDraws);
            EXPECT_EQ(head(whole.perDraw.model), first.perDraw.model)
                << StraightModelKey(model) << " bayes " << bayes;
            EXPECT_EQ(head(whole.perDraw.mini), first.perDraw.mini);
            EXPECT_EQ(head(whole.perDraw.recentDigits), first.perDraw.recentDigits);
        }
    }
}

}  // namespace
}  // namespace tessimo
