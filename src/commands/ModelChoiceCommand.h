// SPDX-License-Identifier: MIT
#pragma once
// The straight model the player chose in the オプション menu, kept in Tessimo.ini.

#include <QWidget>

#include "predict/StraightModel.h"
#include "storage/SettingsFile.h"

namespace tessimo {

class UserDialogs;

// The model Tessimo.ini names; the standard model when it names none or one it does not know.
StraightModel LoadStraightModelChoice(const SettingsFile& settings);
// Writes the choice at once. When the file cannot be written the user is told why, and that
// the choice holds until the program ends.
void SaveStraightModelChoice(const SettingsFile& settings, StraightModel model, QWidget* owner,
                             UserDialogs& dialogs);

}  // namespace tessimo
