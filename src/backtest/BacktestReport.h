// SPDX-License-Identifier: MIT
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

// "毎回この選び方で 10 口買うと、戻ったのは使った金額の約 54 % でした(約半分)。":
// what buying the picks every draw of a replay gave back, in plain words.
std::string FormatReplayReturnSentence(double payoutRate);

// The same for a prediction: the replay of `options` over the history's tested draws, named
// ("第501回〜第7054回に毎回この選び方で 10 口買うと、…"); empty where the history is too short
// to replay. `box`: the box replay's.
std::string FormatPredictionReplayLine(const DrawHistory& history, const BacktestOptions& options,
                                       bool box = false);

// The message for a history too short to replay.
std::string FormatTooFewDrawsForBacktest(std::int32_t drawCount);

}  // namespace tessimo
