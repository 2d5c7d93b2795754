#include "views/BacktestReportWindow.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "views/ReturnChart.h"
#include "views/Theme.h"

namespace tessimo {

QFont BacktestReportWindow::ReportFont() {
    QFont font;
    font.setFamilies(theme::ReportFamilies());
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::Monospace);
    return font;
}

BacktestReportWindow::BacktestReportWindow(const QString& report, ReturnSeries series,
                                           QWidget* owner)
    : QDialog(owner), series_(std::move(series)) {
    using theme::DialogUnitRect;
    setWindowTitle(QStringLiteral("バックテスト / データ診断"));
    setFont(theme::DialogFont());
    setFixedSize(theme::DialogUnits(440), theme::DialogUnits(330));
    setModal(true);

    reportField_ = new QPlainTextEdit(this);
    reportField_->setObjectName(QStringLiteral("reportField"));
    reportField_->setGeometry(DialogUnitRect(7, 7, 426, 300));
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
    closeButton_->setGeometry(DialogUnitRect(383, 311, 50, 14));
    closeButton_->setDefault(true);
    closeButton_->setFocus();
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    // Beside 閉じる, leaving everything else where it is.
    saveAction_ = new QAction(QStringLiteral("保存(&S)..."), this);
    saveAction_->setShortcut(QKeySequence::Save);
    addAction(saveAction_);
    connect(saveAction_, &QAction::triggered, this, &BacktestReportWindow::saveRequested);
    saveButton_ = new QPushButton(QStringLiteral("保存..."), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    saveButton_->setGeometry(DialogUnitRect(329, 311, 50, 14));
    saveButton_->setAutoDefault(false);
    connect(saveButton_, &QPushButton::clicked, this, &BacktestReportWindow::saveRequested);

    if (!series_.drawNumbers.empty()) {
        chartButton_ = new QPushButton(QStringLiteral("グラフ..."), this);
        chartButton_->setObjectName(QStringLiteral("chartButton"));
        chartButton_->setGeometry(DialogUnitRect(275, 311, 50, 14));
        chartButton_->setAutoDefault(false);
        connect(chartButton_, &QPushButton::clicked, this, &BacktestReportWindow::ShowChart);
    }
    setTabOrder(closeButton_, saveButton_);
    if (chartButton_ != nullptr) {
        setTabOrder(saveButton_, chartButton_);
    }

    // The field's own menu (copy, select all) with 保存... below it.
    reportField_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(reportField_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = reportField_->createStandardContextMenu(at);
        menu->addSeparator();
        menu->addAction(saveAction_);
        menu->exec(reportField_->viewport()->mapToGlobal(at));
        delete menu;
    });
}

void BacktestReportWindow::ShowChart() {
    ReturnChartWindow chart(series_, this);
    chart.exec();
}

}  // namespace tessimo
