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
    // three rows in sight.
    void FitInto(QSize available);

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

    std::vector<DrawRecord> newest_;
    QWidget* panel_ = nullptr;
    QLabel* note_ = nullptr;
    QTableWidget* list_ = nullptr;
    QPushButton* officialSiteButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace tessimo
