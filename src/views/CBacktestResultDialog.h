#pragma once
// The modal report window: the backtest and diagnosis report in a read-only, scrollable field
// in a font where a full-width character is two half-width ones, so the columns line up.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tessimo {

class CBacktestResultDialog : public QDialog {
    Q_OBJECT

  public:
    CBacktestResultDialog(const QString& report, QWidget* owner);

    QPlainTextEdit* reportField() const { return reportField_; }
    QPushButton* closeButton() const { return closeButton_; }

    // The report font: 14 pixels of the first installed face that keeps the columns.
    static QFont ReportFont();

  private:
    QPlainTextEdit* reportField_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace tessimo
