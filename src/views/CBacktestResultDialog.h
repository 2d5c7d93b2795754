#pragma once
// The modal report window: the backtest and diagnosis report in a read-only, scrollable field
// in a font where a full-width character is two half-width ones, so the columns line up.
// The report can be saved as a text file and its replays seen as a chart.

#include <QDialog>
#include <functional>

#include "backtest/ReturnSeries.h"

class QAction;
class QPlainTextEdit;
class QPushButton;

namespace tessimo {

// What the window needs beyond the text, given by its owner.
struct ReportWindowExtras {
    QString suggestedFileName;  // "backtest-501-7054.txt"
    ReturnSeries series;        // for the chart; no chart button when empty
    // Asks where to save; an empty answer means the user cancelled. By default a file dialog.
    std::function<QString(QWidget* owner, const QString& suggested)> chooseSaveFile;
    // Tells the user that the save failed. By default a message box.
    std::function<void(QWidget* owner, const QString& text)> reportFailure;
};

class CBacktestResultDialog : public QDialog {
    Q_OBJECT

  public:
    CBacktestResultDialog(const QString& report, QWidget* owner, ReportWindowExtras extras = {});

    QPlainTextEdit* reportField() const { return reportField_; }
    QPushButton* closeButton() const { return closeButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* chartButton() const { return chartButton_; }

    // The report font: 14 pixels of the first installed face that keeps the columns.
    static QFont ReportFont();
    // "backtest-501-7054.txt" for the span of tested draws.
    static QString SuggestedFileName(std::int32_t firstTested, std::int32_t lastTested);

    // 保存...: asks for a file and writes the report there (UTF-8, CR LF), atomically.
    void SaveReport();
    void ShowChart();

  private:
    QString report_;  // as built, with CR LF line ends
    ReportWindowExtras extras_;
    QPlainTextEdit* reportField_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* chartButton_ = nullptr;
    QAction* saveAction_ = nullptr;
};

}  // namespace tessimo
