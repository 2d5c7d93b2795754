// SPDX-License-Identifier: MIT
#pragma once
// The newest draws: a painted panel with the latest draw's number, date, balls and the five
// prize categories, a note on how far the data goes, a list of the ten newest draws, and a
// button that asks for the official results page. Works on copies taken when it opens.

#include <QDialog>
#include <vector>

#include "data/DrawRecord.h"
#include "views/LatestPanel.h"

class QLabel;
class QPainter;
class QPushButton;
class QTableWidget;

namespace tessimo {

struct RankingCheck;

class LatestResultsWindow : public QDialog {
    Q_OBJECT

  public:
    // `newest` is newest first. `check`, where given, is the last import's 答え合わせ: a
    // column 予想順位 beside the draws it checked, and its total under the note.
    LatestResultsWindow(std::vector<DrawRecord> newest, QWidget* owner,
                        const RankingCheck* check = nullptr);

    const std::vector<DrawRecord>& newest() const { return newest_; }
    QLabel* note() const { return note_; }
    QWidget* panel() const { return panel_; }
    QTableWidget* list() const { return list_; }
    QPushButton* officialSiteButton() const { return officialSiteButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    // Taller, so that every row of the list is in sight, as far as a client area of
    // `available` allows; shorter where that area is lower than the window, the list keeping
    // three rows in sight; narrower where it is narrower (to stand beside 予想結果 on a small
    // screen), down to kNarrowestWidth: the panel's date goes under the draw number, the note
    // takes more lines and the list scrolls sideways.
    void FitInto(QSize available);
    static constexpr int kNarrowestWidth = 280;

  signals:
    // 公式サイトで確認 was pressed.
    void officialSiteRequested();

  protected:
    void done(int result) override;

  private:
    int SizeColumns();
    // The list's height with every row in sight.
    int RowsHeight() const;
    void GrowToFitFonts();
    // The window `width` wide: the note, the list and 閉じる follow its right edge, the note's
    // height follows its lines.
    void NarrowTo(int width);
    // The note as tall as its lines, the list and the buttons below it.
    void FitNoteHeight();

    std::vector<DrawRecord> newest_;
    QWidget* panel_ = nullptr;
    QLabel* note_ = nullptr;
    QTableWidget* list_ = nullptr;
    QPushButton* officialSiteButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace tessimo
