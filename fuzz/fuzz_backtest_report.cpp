// SPDX-License-Identifier: MIT
// The replays and the report on small histories built from the input (at least 600 draws):
// the fast replays must match the literal ones bit for bit, and the report must be built.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "backtest/BacktestReport.h"
#include "support/LiteralBacktest.h"

namespace {

bool Same(const tessimo::BacktestResult& a, const tessimo::BacktestResult& b) {
    return a.testedDraws == b.testedDraws && a.ticketsPerDraw == b.ticketsPerDraw &&
           a.hits == b.hits && a.boxHits == b.boxHits &&
           std::bit_cast<std::uint64_t>(a.purchaseAmount) ==
               std::bit_cast<std::uint64_t>(b.purchaseAmount) &&
           std::bit_cast<std::uint64_t>(a.payoutAmount) ==
               std::bit_cast<std::uint64_t>(b.payoutAmount) &&
           std::bit_cast<std::uint64_t>(a.averageHitPayout) ==
               std::bit_cast<std::uint64_t>(b.averageHitPayout) &&
           std::bit_cast<std::uint64_t>(a.uniformExpectedHits) ==
               std::bit_cast<std::uint64_t>(b.uniformExpectedHits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) {
        return 0;
    }
    // The first byte picks the options and the length; the rest, read in turn, the draws.
    const std::uint8_t options = data[0];
    const int drawCount = 600 + (data[1] % 64);
    std::vector<tessimo::DrawRecord> draws;
    std::size_t at = 2;
    const auto next = [&] {
        const std::uint8_t byte = data[at];
        at = at + 1 < size ? at + 1 : 2;
        return byte;
    };
    for (int i = 0; i < drawCount; ++i) {
        tessimo::DrawRecord draw;
        draw.drawNumber = i + 1;
        draw.drawDate = "2024/05/01";
        const std::uint8_t a = next(), b = next();
        draw.digits = {a % 10, (a / 10) % 10, b % 11};  // now and then a digit out of range
        const std::uint8_t p = next();
        draw.prizes[0].payout = p < 16 ? 0.0 : p * 1000.0;
        draw.prizes[4].payout = p % 7 == 0 ? 0.0 : (p ^ b) * 100.0;
        draws.push_back(draw);
    }
    tessimo::DrawHistory history;
    tessimo::MergeDraws(history, draws);
    const tessimo::BacktestOptions backtestOptions{
        (options & 1) != 0, {(options & 2) != 0, (options & 4) != 0, (options & 8) != 0}};
    const tessimo::BacktestRuns fast = tessimo::RunBacktests(history, backtestOptions);
    if ((options & 16) != 0) {
        const tessimo::BacktestRuns literal = tessimo::literal::ReplayAll(history, backtestOptions);
        if (!Same(fast.model, literal.model) || !Same(fast.recentDigits, literal.recentDigits) ||
            !Same(fast.mini, literal.mini) || !Same(fast.box, literal.box)) {
            std::abort();
        }
    }
    const std::string report = tessimo::BuildBacktestReport(history, backtestOptions, fast);
    if (report.size() < 100 || report.substr(report.size() - 2) != "\r\n") {
        std::abort();
    }
    return 0;
}
