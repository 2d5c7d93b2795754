// SPDX-License-Identifier: MIT
#include "commands/ModelChoiceCommand.h"

#include "commands/UserDialogs.h"
#include "qtsupport/PathConversion.h"
#include "qtsupport/Utf8Text.h"

namespace tessimo {

// Keeps the model choice in the settings by its key, not by the name shown to the user. Loading
// falls back to Standard, so callers always get a usable model.
StraightModel LoadStraightModelChoice(const SettingsFile& settings) {
    return ParseStraightModelKey(settings.StraightModelKey()).value_or(StraightModel::Standard);
}

void SaveStraightModelChoice(const SettingsFile& settings, StraightModel model, QWidget* owner,
                             UserDialogs& dialogs) {
    const std::string failure = settings.SaveStraightModelKey(StraightModelKey(model));
    if (failure.empty()) {
        return;
    }
    // One arg() call with all three texts fills the markers in a single pass, so a "%1" inside the
    // path stays as it is.
    dialogs.Inform(owner, QStringLiteral("警告"),
                   QStringLiteral("「%1」の選択を設定ファイルに保存できませんでした。\n"
                                  "この選択はテシモを終了するまで有効です。\n\n%2\n%3")
                       .arg(FromUtf8(StraightModelName(model)), ToQString(settings.path()),
                            QString::fromStdString(failure)),
                   MessageIcon::Warning);
}

}  // namespace tessimo
