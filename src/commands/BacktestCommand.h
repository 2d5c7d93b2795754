// SPDX-License-Identifier: MIT
#pragma once
// バックテスト: replays the history, shows the report and saves it where the user says.

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "backtest/Backtest.h"
#include "data/DrawHistory.h"

class QWidget;

namespace tessimo {

class UserDialogs;

// Starts the replays on a worker thread and returns, the windows answering meanwhile; when they
// are done, calls `computed` and shows the report window modally over `owner` (where
// `placeReport` puts it, when given), then calls `reportClosed`. False, with
// nothing started, when the history is too short (the user is told). The report is never saved
// over one of `programFiles`.
bool StartBacktestCommand(const DrawHistory& history, const BacktestOptions& options,
                          const std::vector<std::filesystem::path>& programFiles, QWidget* owner,
                          UserDialogs& dialogs, std::function<void()> computed,
                          std::function<void()> reportClosed = {},
                          std::function<void(QWidget* report)> placeReport = {});

// "backtest-501-7054.txt" for the span of tested draws.
QString SuggestedReportFileName(std::int32_t firstTested, std::int32_t lastTested);

// Asks where to save the report (from the user's documents folder, else the home folder) and
// writes it there, UTF-8 with its CR LF line ends, atomically; says so when that fails, and
// refuses one of the program's own files.
// Returns the file saved, empty when nothing was.
std::filesystem::path SaveBacktestReport(const std::string& report, const QString& suggestedName,
                                         const std::vector<std::filesystem::path>& programFiles,
                                         QWidget* owner, UserDialogs& dialogs);

}  // namespace tessimo
