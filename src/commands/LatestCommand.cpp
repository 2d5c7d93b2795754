// SPDX-License-Identifier: MIT
#include "commands/LatestCommand.h"

#include <QDesktopServices>
#include <QUrl>

#include "commands/UserDialogs.h"
#include "data/LatestResults.h"
#include "views/LatestResultsWindow.h"

namespace tessimo {

// Builds the window of the newest draws and hands web addresses to the browser. An empty history
// ends in a message and a null result; otherwise the window's request for the official site runs
// OpenOfficialPage with that window as the owner of its messages. The connection keeps its own
// copy of the address but only a reference to `dialogs`, which must therefore outlive the window.
LatestResultsWindow* RunLatestCommand(const DrawHistory& history, const QString& officialPageUrl,
                                      const RankingCheck* check, QWidget* owner,
                                      UserDialogs& dialogs) {
    if (history.empty()) {
        dialogs.Inform(
            owner, QStringLiteral("最新当せん番号"),
            QStringLiteral("当せんデータがありません。\n「データ取り込み」で取得してください。"),
            MessageIcon::Information);
        return nullptr;
    }
    auto* window = new LatestResultsWindow(NewestDraws(history), owner, check);
    QObject::connect(window, &LatestResultsWindow::officialSiteRequested, window,
                     [window, officialPageUrl, &dialogs] {
                         OpenOfficialPage(officialPageUrl, window, dialogs);
                     });
    return window;
}

void OpenOfficialPage(const QString& officialPageUrl, QWidget* owner, UserDialogs& dialogs) {
    if (officialPageUrl.isEmpty()) {
        dialogs.Inform(owner, ApplicationTitle(),
                       QStringLiteral("公式サイトの URL が設定されていません(Tessimo.ini の "
                                      "[Download] OfficialPageUrl)。"),
                       MessageIcon::None);
        return;
    }
    // Only web addresses go to the browser; the setting must not open files or programs.
    const QUrl url(officialPageUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool web = url.isValid() &&
                     (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
                     !url.host().isEmpty();
    // An address turned down here never reaches openUrl; it gets the same message as a browser
    // that would not start.
    if (!web || !QDesktopServices::openUrl(url)) {
        dialogs.Inform(owner, ApplicationTitle(),
                       QStringLiteral("ブラウザーを開けませんでした。\n") + officialPageUrl,
                       MessageIcon::None);
    }
}

}  // namespace tessimo
