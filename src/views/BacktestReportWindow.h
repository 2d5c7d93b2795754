// SPDX-License-Identifier: MIT
#pragma once
// The modal report window: the backtest and diagnosis report in a read-only, scrollable field
// in a font where a full-width character is two half-width ones, so the columns line up.
// 保存... asks its owner to save the report; グラフ... shows the replays as a chart.

#include <QDialog>

#include "backtest/ReturnSeries.h"

class QAction;
class QTextEdit;
class QPushButton;

class QLabel;

namespace tessimo {

class SpokenNotice;

class BacktestReportWindow : public QDialog {
    Q_OBJECT

  public:
    // `series` draws the chart; without it there is no グラフ... button.
    BacktestReportWindow(const QString& report, ReturnSeries series, QWidget* owner);

    QTextEdit* reportField() const { return reportField_; }
    QPushButton* closeButton() const { return closeButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* chartButton() const { return chartButton_; }

    // The report font: 14 pixels of the first installed face that keeps the columns.
    static QFont ReportFont();
    void ShowChart();
    // A short line left of the buttons that says what was done ("保存しました: …"); a screen
    // reader hears it.
    void Confirm(const QString& text);
    QLabel* confirmation() const { return confirmation_; }

  protected:
    // The keys that read the report (PageUp, PageDown, the up and down arrows, Ctrl+Home,
    // Ctrl+End) scroll it while a button has the focus; Ctrl+A selects all of it and Ctrl+C
    // copies what is selected.
    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    // 保存..., Ctrl+S or the context menu's 保存...
    void saveRequested();

  private:
    void IndentWrappedLines();

    ReturnSeries series_;
    QTextEdit* reportField_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* chartButton_ = nullptr;
    QAction* saveAction_ = nullptr;
    QLabel* confirmation_ = nullptr;
    SpokenNotice* confirmationNotice_ = nullptr;
};

}  // namespace tessimo
