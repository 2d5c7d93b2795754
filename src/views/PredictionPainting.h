// SPDX-License-Identifier: MIT
#pragma once
// The painted prediction: ten straight numbers as rows of balls with their expected payouts and
// types, the five mini numbers beside them, and the sentence that every number is equally
// likely. Pure painting on a given size, so tests and the window share it.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "predict/PayoutModel.h"
#include "predict/Prediction.h"
#include "views/AccessibleItems.h"

class QPainter;

namespace tessimo {

struct PredictionView {
    std::int32_t targetDrawNumber = 0;
    // The ranking as computed: its rows, their payout ranges and the options line.
    Prediction prediction;
    bool weighted = false;  // the recent draws were weighed in (ベイズ)
    // What buying the picks every draw gave back over the replayed draws, said after the
    // closing sentence; empty where the history is too short to replay.
    QString replayLine;
    QString boxReplayLine;  // the same for the box ranking; the set ranking is not replayed
    // Where the target draw is already in the history: its number, and that the ranking learnt
    // from later draws too; a line under the heading.
    QString drawnNote;
    // Every number under the same options, for the player's own number; none where not made.
    std::shared_ptr<const EveryNumberRanked> everyNumber;
    // The ranking the wide column shows: straight numbers, box digit sets or set tickets.
    Bet shownBet = Bet::Straight;
};

// The number of rows of the wide column: the shown bet's tickets.
std::size_t ShownRowCount(const PredictionView& view);
// The replay line of the shown bet.
QString ShownReplayLine(const PredictionView& view);

// The view of a prediction for draw `target`: the drawn-draw note, the replay line and the
// look-up are the caller's to add.
inline PredictionView ViewOfPrediction(std::int32_t target, Prediction prediction,
                                       bool weighted = false) {
    PredictionView view;
    view.targetDrawNumber = target;
    view.prediction = std::move(prediction);
    view.weighted = weighted;
    return view;
}

// Where the rows of a prediction stand in a client area of the given size.
struct PredictionLayout {
    int bottom = 0;  // of the panel
    int right = 0;
    int split = 0;                    // where the straight column ends and the mini column begins
    std::vector<QRect> straightRows;  // the first three large, the rest small
    std::vector<QRect> miniRows;
    QRect sentence;
    QRect title;        // "NUMBERS3"
    QRect heading;      // "第 N 回  期待配当順の候補 …", under the title
    QRect infoLine;     // the options line
    QRect miniHeading;  // "ミニ(下2桁)"
    QRect drawnNote;    // under the heading, where the view has the note; else empty
};

// With `drawnNote`, a line is kept for the note under the heading and the options line and the
// rows stand lower by as much (the client is as much taller: PredictionClientSize(view)).
PredictionLayout ComputePredictionLayout(QSize client, std::size_t straightCount,
                                         std::size_t miniCount, bool drawnNote = false);
// Ball colour index of digit i of the row of rank r.
inline int BallColorIndex(int rank, int digitIndex) {
    return (rank + digitIndex) % 4;
}
// One payout size in pixels for each group of rows (the three large straight rows, the small
// ones, the mini rows): the largest at which every row of the group is whole, never below
// 12; a small row's never larger than a large row's.
struct PayoutSizes {
    int largeStraight = 0;
    int smallStraight = 0;
    int mini = 0;
};
PayoutSizes ChoosePayoutSizes(QSize client, const PredictionView& view);
// Paints the whole window's client area with the payout sizes chosen for it.
void PaintPredictionResult(QPainter& painter, QSize client, const PredictionView& view,
                           const PayoutSizes& sizes);
// The same, choosing the sizes first.
void PaintPredictionResult(QPainter& painter, QSize client, const PredictionView& view);

// What the painted prediction says, item by item in reading order, each where it is painted:
// the heading, the options line, the straight rows ("1位 676 予想配当 124,628円 範囲
// 72,461〜140,948円 AAB 期待値 124.6円/口"; a box or set row says how often it wins in the
// type's place), the mini heading and rows, and the sentence.
std::vector<AccessibleItem> PredictionTexts(QSize client, const PredictionView& view);
// The item of the first straight row: the heading and the options line (and the drawn-draw
// note) come before it.
inline int FirstRankingItem(const PredictionView& view) {
    return view.drawnNote.isEmpty() ? 2 : 3;
}

// The client size the rows are laid out for: 660 wide, and tall enough for the sentence and
// the button to stand below the tenth row.
QSize PredictionClientSize();
// The same for a view: taller by a line where it has the drawn-draw note.
QSize PredictionClientSize(const PredictionView& view);

}  // namespace tessimo
