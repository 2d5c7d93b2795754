#pragma once
// The painted result of one prediction: ten straight numbers as rows of balls with their
// expected payouts and types, and the five mini numbers beside them. A snapshot: it keeps
// copies of what it was given.

#include <QDialog>
#include <QFont>
#include <array>
#include <vector>

#include "predict/PayoutModel.h"

class QAction;
class QPainter;
class QPushButton;
class QScrollArea;

namespace tessimo {

struct PredictionView {
    std::int32_t targetDrawNumber = 0;
    QString infoLine;
    std::vector<StraightCandidate> straight;
    std::vector<MiniCandidate> mini;
};

// Where the rows of a prediction stand in a client area of the given size.
struct PredictionLayout {
    int bottom = 0;  // of the panel
    int right = 0;
    int split = 0;                    // where the straight column ends and the mini column begins
    std::vector<QRect> straightRows;  // the first three large, the rest small
    std::vector<QRect> miniRows;
    QRect sentence;
};

PredictionLayout ComputePredictionLayout(QSize client, std::size_t straightCount,
                                         std::size_t miniCount);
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

class PredictionWindow : public QDialog {
    Q_OBJECT

  public:
    PredictionWindow(PredictionView view, QWidget* owner);

    const PredictionView& view() const { return view_; }
    QPushButton* closeButton() const { return closeButton_; }
    // What Ctrl+C and コピー put on the clipboard.
    QString CopyText() const;

    // The client size: 660 wide, and tall enough for the sentence and the button to stand
    // below the tenth row.
    static QSize ClientSize();

    // Keeps the window within a client area of `available` (the screen's work area less the
    // window frame): where the rows do not fit the height, they scroll, and 閉じる stays at
    // the bottom right of what is shown.
    void FitInto(QSize available);
    QScrollArea* scrollArea() const { return scrollArea_; }

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void done(int result) override;

  private:
    void PlaceCloseButton(int rightEdge);

    PredictionView view_;
    QScrollArea* scrollArea_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QAction* copyAction_ = nullptr;
};

}  // namespace tessimo
