// SPDX-License-Identifier: MIT
#include "commands/PredictCommand.h"

#include "backtest/BacktestReport.h"
#include "commands/UserDialogs.h"
#include "common/TextFormat.h"
#include "predict/Prediction.h"
#include "views/PredictionWindow.h"

namespace tessimo {

PredictionWindow* RunPredictCommand(const DrawHistory& history, const PredictionOptions& options,
                                    const QString& drawNumberText, QWidget* owner,
                                    UserDialogs& dialogs) {
    const auto drawCount = static_cast<std::int32_t>(history.size());
    if (drawCount < kMinimumPredictionDraws) {
        dialogs.Inform(owner, QStringLiteral("エラー"),
                       QString::fromStdString(FormatTooFewDrawsForPrediction(drawCount)),
                       MessageIcon::Error);
        return nullptr;
    }
    PredictionView view;
    view.targetDrawNumber = ParseDrawNumberText(drawNumberText.toStdString());
    Prediction prediction = ComputePrediction(history, options);
    if (prediction.straight.empty()) {
        dialogs.Inform(owner, QStringLiteral("エラー"), QStringLiteral("候補を作れませんでした。"),
                       MessageIcon::Error);
        return nullptr;
    }
    view.infoLine = QString::fromStdString(prediction.infoLine);
    view.drawnNote = QString::fromStdString(FormatDrawnTargetNote(history, view.targetDrawNumber));
    // The same choice replayed over the history: what it really gave back (about half).
    view.replayLine = QString::fromStdString(FormatPredictionReplayLine(
        history,
        BacktestOptions{options.useRecentWeighting, options.exclusions, options.straightModel}));
    view.weighted = options.useRecentWeighting;
    view.everyNumber = std::make_shared<const EveryNumberRanked>(RankEveryNumber(history, options));
    view.straight = std::move(prediction.straight);
    view.mini = std::move(prediction.mini);
    return new PredictionWindow(std::move(view), owner);
}

}  // namespace tessimo
