// SPDX-License-Identifier: MIT
#include "backtest/TypeResults.h"

#include <gtest/gtest.h>

#include "support/TestHistories.h"

namespace tessimo {
namespace {

using testing::MakeDraw;

// Tabulates four hand-made draws by number type and checks the count, average payout and return of
// three rows. Rows sit at fixed positions, and a draw with payout 0 adds to no row and not to the
// total.
TEST(TypeResults, AveragesAndReturnsByType) {
    DrawHistory history;
    MergeDraws(history, {MakeDraw(1, 1, 0, 1, 30000), MakeDraw(2, 1, 2, 5, 50000),  // DateLike
                         MakeDraw(3, 7, 7, 7, 90000),                               // Triple
                         MakeDraw(4, 3, 5, 8, 0)});  // no payout: counted nowhere
    const TypeResults results = TabulateTypeResults(history);
    EXPECT_EQ(results.knownPayoutDraws, 3);
    const TypeResultRow& triple = results.rows[0];
    EXPECT_EQ(triple.type, NumberType::Triple);
    EXPECT_EQ(triple.count, 1);
    // The return is the average payout over 200,000: 90,000 gives 0.45 here, and 40,000 gives 0.2
    // below.
    EXPECT_DOUBLE_EQ(triple.uniformTicketReturn, 0.45);
    const TypeResultRow& date = results.rows[2];
    EXPECT_EQ(date.count, 2);
    EXPECT_EQ(date.averageStraightPayout, 40000.0);
    EXPECT_DOUBLE_EQ(date.uniformTicketReturn, 0.2);
    const TypeResultRow& other = results.rows[4];
    EXPECT_EQ(other.type, NumberType::Other);
    EXPECT_EQ(other.count, 0);
    // An empty row must yield 0, not the NaN of 0/0.
    EXPECT_EQ(other.averageStraightPayout, 0.0);
    EXPECT_EQ(other.uniformTicketReturn, 0.0);
}

}  // namespace
}  // namespace tessimo
