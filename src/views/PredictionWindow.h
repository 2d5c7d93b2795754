// SPDX-License-Identifier: MIT
#pragma once
// The window of one prediction: the painted rows, scrolled where the screen is short, 閉じる and
// a copy of the ranking for the clipboard. A snapshot: it keeps copies of what it was given.

#include <QDialog>
#include <QFont>

#include "views/PredictionPainting.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;

namespace tessimo {

class PredictionCanvas;

class PredictionWindow : public QDialog {
    Q_OBJECT

  public:
    PredictionWindow(PredictionView view, QWidget* owner);

    const PredictionView& view() const { return view_; }
    QPushButton* closeButton() const { return closeButton_; }
    // What Ctrl+C and コピー put on the clipboard.
    QString CopyText() const;
    // 番号を調べる: the field a player types a number in, and the line that answers.
    QLineEdit* lookupField() const { return lookupField_; }
    QLabel* lookupResult() const { return lookupResult_; }
    // 賭け方: which ranking the wide column shows (straight, box or set).
    QComboBox* betChoice() const { return betChoice_; }
    // The short line that confirms a copy, where the look-up's answer stands, for a few seconds
    // (a screen reader hears it).
    QLabel* confirmation() const { return confirmation_; }

    // The client size: 660 wide, and tall enough for the sentence and the button to stand
    // below the tenth row (a line more for the drawn-draw note).
    QSize ClientSize() const;

    // Keeps the window within a client area of `available` (the screen's work area less the
    // window frame): where the rows do not fit the height, they scroll, and 閉じる stays at
    // the bottom right of what is shown.
    void FitInto(QSize available);
    QScrollArea* scrollArea() const { return scrollArea_; }

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Enter in the look-up field looks the number up instead of pressing 閉じる; 賭け方 scrolls
    // into sight when it takes the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void PlaceCloseButton(int rightEdge);
    void BuildBetChoice();
    QRect AnswerInStrip() const;
    void PlaceLookupResult();
    void BuildLookup();
    void LookUp();
    // Ctrl+C and コピー: the look-up's answer from its field, else the ranking.
    void Copy(bool fromLookupField);
    void Confirm(const QString& text);

    PredictionView view_;
    QScrollArea* scrollArea_ = nullptr;
    PredictionCanvas* canvas_ = nullptr;
    QLabel* betLabel_ = nullptr;
    QComboBox* betChoice_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QAction* copyAction_ = nullptr;
    QLabel* lookupLabel_ = nullptr;
    QLineEdit* lookupField_ = nullptr;
    QLabel* lookupResult_ = nullptr;
    SpokenNotice* lookupNotice_ = nullptr;  // the answer, said as soon as it shows
    QLabel* confirmation_ = nullptr;
    SpokenNotice* confirmationNotice_ = nullptr;
    QTimer* confirmationTimer_ = nullptr;
};

}  // namespace tessimo
