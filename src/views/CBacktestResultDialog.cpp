/*
 * Shows a finished report in a read-only field and lets the user save it or open its chart. The
 * constructor keeps the report text and the extras, then wires the buttons, the shortcut and the
 * context menu to SaveReport and ShowChart, which work from those stored copies and not from the
 * widgets. The extras can replace the file chooser and the failure message with callbacks; where
 * one is unset, the standard Qt dialog is used.
 */
#include "views/CBacktestResultDialog.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

#include "appbase/AtomicFile.h"
#include "views/ReturnChart.h"
#include "views/Theme.h"

namespace tessimo {

QFont CBacktestResultDialog::ReportFont() {
    QFont font;
    font.setFamilies(theme::ReportFamilies());
    // The size is in pixels, not points, so the screen's DPI setting does not change it relative
    // to the field's width.
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::Monospace);
    return font;
}

// Joins the first and last tested numbers in the order given: 6001 and 6100 give
// "backtest-6001-6100.txt".
QString CBacktestResultDialog::SuggestedFileName(std::int32_t firstTested,
                                                 std::int32_t lastTested) {
    return QStringLiteral("backtest-%1-%2.txt").arg(firstTested).arg(lastTested);
}

CBacktestResultDialog::CBacktestResultDialog(const QString& report, QWidget* owner,
                                             ReportWindowExtras extras)
    : QDialog(owner), report_(report), extras_(std::move(extras)) {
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
    // Only this local copy is changed; report_ keeps its CR LF pairs for SaveReport.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    reportField_->setPlainText(text);

    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setGeometry(DuRect(383, 311, 50, 14));
    closeButton_->setDefault(true);
    closeButton_->setFocus();
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    // Beside 閉じる, leaving everything else where it is.
    saveAction_ = new QAction(QStringLiteral("保存(&S)..."), this);
    saveAction_->setShortcut(QKeySequence::Save);
    // A shortcut fires only for an action that belongs to a widget; having the dialog as its
    // parent object is not enough.
    addAction(saveAction_);
    connect(saveAction_, &QAction::triggered, this, &CBacktestResultDialog::SaveReport);
    saveButton_ = new QPushButton(QStringLiteral("保存..."), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    saveButton_->setGeometry(DuRect(329, 311, 50, 14));
    // Buttons in a QDialog are auto-default unless told otherwise, and would take over Enter when
    // focused. Switching it off leaves 閉じる as the default.
    saveButton_->setAutoDefault(false);
    connect(saveButton_, &QPushButton::clicked, this, &CBacktestResultDialog::SaveReport);

    // Tests extras_, since the extras parameter has already been moved from. With no draw numbers
    // there is nothing to plot and no button is made.
    if (!extras_.series.drawNumbers.empty()) {
        chartButton_ = new QPushButton(QStringLiteral("グラフ..."), this);
        chartButton_->setObjectName(QStringLiteral("chartButton"));
        chartButton_->setGeometry(DuRect(275, 311, 50, 14));
        chartButton_->setAutoDefault(false);
        connect(chartButton_, &QPushButton::clicked, this, &CBacktestResultDialog::ShowChart);
    }
    setTabOrder(closeButton_, saveButton_);
    if (chartButton_ != nullptr) {
        setTabOrder(saveButton_, chartButton_);
    }

    // The field's own menu (copy, select all) with 保存... below it.
    reportField_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, hence the mapping through viewport(). The
    // standard menu belongs to the caller, and exec() blocks until it closes, so it is deleted
    // right after.
    connect(reportField_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = reportField_->createStandardContextMenu(at);
        menu->addSeparator();
        menu->addAction(saveAction_);
        menu->exec(reportField_->viewport()->mapToGlobal(at));
        delete menu;
    });
}

void CBacktestResultDialog::SaveReport() {
    const QString suggested = extras_.suggestedFileName.isEmpty() ? QStringLiteral("backtest.txt")
                                                                  : extras_.suggestedFileName;
    QString path;
    if (extras_.chooseSaveFile) {
        path = extras_.chooseSaveFile(this, suggested);
    } else {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty()) {
            folder = QDir::homePath();
        }
        path = QFileDialog::getSaveFileName(
            this, QStringLiteral("レポートを保存"), QDir(folder).filePath(suggested),
            QStringLiteral("テキスト ファイル (*.txt);;すべてのファイル (*)"));
    }
    // An empty path means the chooser was cancelled, so nothing is written and no message appears.
    if (path.isEmpty()) {
        return;
    }
    // Encodes the stored report, not the field's text, so line endings are written as they were
    // given. bytes must outlive the call below, which only views its data.
    const QByteArray bytes = report_.toUtf8();
    const std::string failure = SaveFileAtomically(
        std::filesystem::path(path.toStdU16String()),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // An empty string means success; any other text is the reason, shown to the user under the
    // path.
    if (failure.empty()) {
        return;
    }
    const QString text = QStringLiteral("レポートを保存できませんでした。\n") +
                         QDir::toNativeSeparators(path) + QStringLiteral("\n\n") +
                         QString::fromStdString(failure);
    if (extras_.reportFailure) {
        extras_.reportFailure(this, text);
    } else {
        QMessageBox::critical(this, QStringLiteral("エラー"), text);
    }
}

void CBacktestResultDialog::ShowChart() {
    // The chart can live on the stack because exec() returns only after it is closed.
    ReturnChartDialog chart(extras_.series, this);
    chart.exec();
}

}  // namespace tessimo
