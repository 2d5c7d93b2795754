// SPDX-License-Identifier: MIT
#pragma once
// 予想: ranks the numbers and makes the prediction window.

#include <QString>

#include "data/DrawHistory.h"
#include "predict/Prediction.h"

class QWidget;

namespace tessimo {

class PredictionWindow;
class UserDialogs;

// The prediction for the draw number typed in `drawNumberText`, in a new window owned by
// `owner` and not shown yet; null after telling the user why there is none.
PredictionWindow* RunPredictCommand(const DrawHistory& history, const PredictionOptions& options,
                                    const QString& drawNumberText, QWidget* owner,
                                    UserDialogs& dialogs);

}  // namespace tessimo
