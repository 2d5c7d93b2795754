#include "views/CBacktestResultDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "views/Theme.h"

namespace tessimo {

QFont CBacktestResultDialog::ReportFont() {
    QFont font;
    font.setFamilies(theme::ReportFamilies());
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::Monospace);
    return font;
}

CBacktestResultDialog::CBacktestResultDialog(const QString& report, QWidget* owner)
    : QDialog(owner) {
    using theme::DuRect;
    setWindowTitle(QStringLiteral("バックテスト / データ診断"));
    setFont(theme::DialogFont());
    setFixedSize(theme::Du(440), theme::Du(330));
    setModal(true);

    reportField_ = new QPlainTextEdit(this);
    reportField_->setObjectName(QStringLiteral("reportField"));
    reportField_->setGeometry(DuRect(7, 7, 426, 300));
    reportField_->setFont(ReportFont());
    reportField_->setReadOnly(true);
    reportField_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    reportField_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reportField_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reportField_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    reportField_->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    reportField_->setAccessibleName(QStringLiteral("レポート"));
    // The report's lines end with CR LF; the field keeps lines apart by itself.
    QString text = report;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    reportField_->setPlainText(text);

    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setGeometry(DuRect(383, 311, 50, 14));
    closeButton_->setDefault(true);
    closeButton_->setFocus();
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tessimo
