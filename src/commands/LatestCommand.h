// SPDX-License-Identifier: MIT
#pragma once
// 最新結果: the newest draws in their window, and the official results page in the browser.

#include <QString>

#include "data/DrawHistory.h"

class QWidget;

namespace tessimo {

class LatestResultsWindow;
struct RankingCheck;
class UserDialogs;

// A window of the newest draws, owned by `owner` and not shown yet; its 公式サイトで確認 opens
// `officialPageUrl`. Null after telling the user when there are no draws.
// `check`, where given, is the last import's 答え合わせ, shown beside the draws it checked.
LatestResultsWindow* RunLatestCommand(const DrawHistory& history, const QString& officialPageUrl,
                                      const RankingCheck* check, QWidget* owner,
                                      UserDialogs& dialogs);

// Hands a web address (http or https only) to the browser, or tells the user why not.
void OpenOfficialPage(const QString& officialPageUrl, QWidget* owner, UserDialogs& dialogs);

}  // namespace tessimo
