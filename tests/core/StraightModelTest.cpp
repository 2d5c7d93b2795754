// SPDX-License-Identifier: MIT
// What every straight payout model must do, whichever it is: each listed model runs every test.
#include "predict/StraightModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/TestHistories.h"

namespace tessimo {

// The parametrised tests are named and printed by the model's key.
void PrintTo(const StraightModelEntry& entry, std::ostream* out) {
    *out << entry.key;
}

namespace {

class EveryStraightModel : public ::testing::TestWithParam<StraightModelEntry> {
  protected:
    std::unique_ptr<StraightPayoutModel> Learnt(const std::vector<DrawRecord>& draws) const {
        std::unique_ptr<StraightPayoutModel> model = GetParam().make();
        for (const DrawRecord& draw : draws) {
            model->Add(draw);
        }
        return model;
    }
};

// Bought like the average number on its digit set and ending; `straight` tickets on itself.
DrawRecord BoughtDraw(std::int32_t drawNumber, std::int32_t number, int straight) {
    return testing::DrawWithTickets(drawNumber, number, straight, 420, 1100);
}

// Every number drawn in turn, each as popular as the next, except 777, bought ten times as
// often (its prize a tenth as large).
std::vector<DrawRecord> HistoryWithAPopularNumber() {
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 3000; ++i) {
        const std::int32_t number = i % 20 == 0 ? 777 : (i * 7) % 1000;
        draws.push_back(BoughtDraw(i + 1, number, number == 777 ? 4600 : 460));
    }
    return draws;
}

TEST_P(EveryStraightModel, BeforeAnyDrawEveryNumberPaysTheUniformPrize) {
    const std::unique_ptr<StraightPayoutModel> model = Learnt({});
    const std::span<const double> payouts = model->ExpectedPayouts();
    ASSERT_EQ(payouts.size(), kStraightNumberCount);
    EXPECT_TRUE(std::all_of(payouts.begin(), payouts.end(), [](double p) { return p == 90000.0; }));
}

TEST_P(EveryStraightModel, DrawsWithoutAStraightPrizeOrDigitsTeachNothing) {
    std::vector<DrawRecord> useless = {testing::MakeDraw(1, 1, 2, 3, 0, 9000),
                                       testing::MakeDraw(2, 4, 5, 6, -5, 9000),
                                       testing::MakeDraw(3, 10, 2, 3, 90000, 9000)};
    useless[0].prize(PrizeKind::Straight).winners = 500;
    const std::unique_ptr<StraightPayoutModel> model = Learnt(useless);
    const std::span<const double> payouts = model->ExpectedPayouts();
    EXPECT_TRUE(std::all_of(payouts.begin(), payouts.end(), [](double p) { return p == 90000.0; }));
}

TEST_P(EveryStraightModel, APopularNumberIsExpectedToPayLess) {
    const std::unique_ptr<StraightPayoutModel> model = Learnt(HistoryWithAPopularNumber());
    const std::span<const double> payouts = model->ExpectedPayouts();
    std::vector<double> sorted(payouts.begin(), payouts.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_LT(payouts[777], 0.5 * sorted[500]) << "median " << sorted[500];
    EXPECT_LT(payouts[777], sorted[5]);  // among the few lowest
}

// The file reader lets through payouts up to 2^63 yen and winner counts of any size.
TEST_P(EveryStraightModel, ExtremeDrawsLeaveEveryPayoutFiniteAndPositive) {
    std::vector<DrawRecord> draws = HistoryWithAPopularNumber();
    for (int i = 0; i < 30; ++i) {
        DrawRecord rare = BoughtDraw(4001 + i, (i * 37) % 1000, 1);
        rare.prize(PrizeKind::Straight).payout = 9.2e18;
        draws.push_back(rare);
        DrawRecord crowded = BoughtDraw(5001 + i, (i * 91) % 1000, 2'000'000'000);
        crowded.prize(PrizeKind::Straight).payout = 1.0;
        draws.push_back(crowded);
    }
    DrawRecord nan = BoughtDraw(6001, 111, 460);
    nan.prize(PrizeKind::Straight).payout = std::nan("");
    draws.push_back(nan);
    const std::unique_ptr<StraightPayoutModel> model = Learnt(draws);
    const std::span<const double> payouts = model->ExpectedPayouts();
    EXPECT_TRUE(std::all_of(payouts.begin(), payouts.end(),
                            [](double p) { return std::isfinite(p) && p > 0.0; }));
}

// The list names each model once, under a key that reads back to it.
TEST(StraightModels, KeysAndNamesReadBack) {
    for (const StraightModelEntry& entry : kStraightModels) {
        EXPECT_EQ(ParseStraightModelKey(entry.key), entry.model);
        EXPECT_EQ(StraightModelKey(entry.model), entry.key);
        EXPECT_EQ(StraightModelName(entry.model), entry.name);
        EXPECT_EQ(std::count_if(kStraightModels.begin(), kStraightModels.end(),
                                [&](const StraightModelEntry& e) {
                                    return e.key == entry.key || e.name == entry.name;
                                }),
                  1);
    }
    EXPECT_EQ(kStraightModels.front().model, StraightModel::Standard);
    EXPECT_EQ(ParseStraightModelKey("Standard"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(, EveryStraightModel, ::testing::ValuesIn(kStraightModels),
                         [](const ::testing::TestParamInfo<StraightModelEntry>& info) {
                             return std::string(info.param.key);
                         });

}  // namespace
}  // namespace tessimo
