// SPDX-License-Identifier: MIT
#include "commands/PredictCommand.h"

#include <utility>

#include "backtest/BacktestReport.h"
#include "commands/UserDialogs.h"
#include "common/TextFormat.h"
#include "predict/Prediction.h"
#include "views/PredictionWindow.h"

namespace tessimo {

// Turns a history and the options into a prediction window: it checks that there are enough draws,
// settles the target number, ranks the numbers and fills a PredictionView for the window to take
// over. The typed number only labels the view and picks its note; the ranking uses the whole
// history whatever was typed.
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
    // An empty field (or 0, no draw's number) means the next draw, as the field shows at start.
    const std::int32_t typed = ParseDrawNumberText(drawNumberText.toStdString());
    // With 7054 as the latest draw, an empty field gives 7055, while a typed 7000 stays 7000.
    const std::int32_t target = typed >= 1 ? typed : LatestDrawNumber(history) + 1;
    PredictionWithEveryNumber computed = ComputePredictionWithEveryNumber(history, options);
    if (computed.prediction.straight.empty()) {
        dialogs.Inform(owner, QStringLiteral("エラー"), QStringLiteral("候補を作れませんでした。"),
                       MessageIcon::Error);
        return nullptr;
    }
    // Moves the prediction out of `computed`; after this only its everyNumber may still be read.
    PredictionView view =
        ViewOfPrediction(target, std::move(computed.prediction), options.useRecentWeighting);
    view.drawnNote = QString::fromStdString(FormatDrawnTargetNote(history, target));
    // The same choice replayed over the history: what it really gave back (about half).
    const BacktestOptions replayed{options.useRecentWeighting, options.exclusions,
                                   options.straightModel};
    view.replayLine = QString::fromStdString(FormatPredictionReplayLine(history, replayed));
    view.boxReplayLine =
        QString::fromStdString(FormatPredictionReplayLine(history, replayed, true));
    // Shared and const, so copies of the view point to one full ranking instead of each holding
    // its own.
    view.everyNumber = std::make_shared<const EveryNumberRanked>(std::move(computed.everyNumber));
    return new PredictionWindow(std::move(view), owner);
}

}  // namespace tessimo
