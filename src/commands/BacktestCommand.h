// SPDX-License-Identifier: MIT
#pragma once
// バックテスト: replays the history, shows the report and saves it where the user says.

#include <QString>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "backtest/Backtest.h"
#include "data/DrawHistory.h"

class QWidget;

namespace tessimo {

class UserDialogs;

// Runs the replays and shows the report window modally over `owner`; tells the user when the
// history is too short. The report is never saved over one of `programFiles`.
void RunBacktestCommand(const DrawHistory& history, const BacktestOptions& options,
                        const std::vector<std::filesystem::path>& programFiles, QWidget* owner,
                        UserDialogs& dialogs);

// "backtest-501-7054.txt" for the span of tested draws.
QString SuggestedReportFileName(std::int32_t firstTested, std::int32_t lastTested);

// Asks where to save the report (from the user's documents folder, else the home folder) and
// writes it there, UTF-8 with its CR LF line ends, atomically; says so when that fails, and
// refuses one of the program's own files.
void SaveBacktestReport(const std::string& report, const QString& suggestedName,
                        const std::vector<std::filesystem::path>& programFiles, QWidget* owner,
                        UserDialogs& dialogs);

}  // namespace tessimo
