#pragma once
// The plain-text backtest report: fixed-width columns for a font in which a full-width
// character is two half-width ones. UTF-8 with CR LF line ends.

#include <cstdint>
#include <string>
#include <string_view>

#include "backtest/Backtest.h"
#include "data/DrawHistory.h"
#include "predict/PayoutModel.h"

namespace tessimo {

// Columns of a text: one per UTF-16 code unit up to U+007F, two per unit above.
int DisplayWidth(std::string_view text);
// Spaces after (left-aligned) or before (right-aligned) until the width is reached; never cuts.
std::string PadRightToWidth(std::string_view text, int width);
std::string PadLeftToWidth(std::string_view text, int width);

// The report of the three replays that RunBacktests made with `options`.
std::string BuildBacktestReport(const DrawHistory& history, const BacktestOptions& options,
                                const BacktestRuns& runs);

// The message for a history too short to replay.
std::string FormatTooFewDrawsForBacktest(std::int32_t drawCount);

}  // namespace tessimo
