// SPDX-License-Identifier: MIT
#include "views/BacktestReportWindow.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <optional>

#include "views/AccessibleItems.h"
#include "views/ReturnChart.h"
#include "views/Theme.h"

namespace tessimo {

QFont BacktestReportWindow::ReportFont() {
    QFont font;
    font.setFamilies(theme::ReportFamilies());
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::Monospace);
    // Whole-pixel advances: Noto Sans Mono CJK's fractional ones make a full-width character a
    // 64th of a pixel short of two half-width ones, and long lines drift off their columns.
    font.setHintingPreference(QFont::PreferFullHinting);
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

    reportField_ = new QTextEdit(this);
    reportField_->setObjectName(QStringLiteral("reportField"));
    reportField_->setGeometry(DialogUnitRect(7, 7, 426, 300));
    reportField_->setFont(ReportFont());
    reportField_->setReadOnly(true);
    reportField_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    reportField_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reportField_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reportField_->setLineWrapMode(QTextEdit::WidgetWidth);
    // A stop of the Tab order with a caret, so that a screen reader reads the report line by
    // line and the keyboard selects and copies it; Tab leaves it for the buttons.
    reportField_->setFocusPolicy(Qt::StrongFocus);
    reportField_->setTabChangesFocus(true);
    reportField_->setAccessibleName(QStringLiteral("レポート"));
    theme::Explain(reportField_,
                   QStringLiteral("バックテストと偏り診断の結果。矢印で 1 行ずつ読み、"
                                  "Ctrl+A と Ctrl+C でコピーします。"));
    // The report's lines end with CR LF; the field keeps lines apart by itself.
    QString text = report;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    reportField_->setAcceptRichText(false);
    reportField_->setPlainText(text);
    IndentWrappedLines();

    // Enter presses the focused button, else 閉じる, the default.
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setGeometry(DialogUnitRect(383, 311, 50, 14));
    closeButton_->setDefault(true);
    theme::Explain(closeButton_, QStringLiteral("レポートを閉じます(Esc)。"));
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    // Beside 閉じる, leaving everything else where it is.
    saveAction_ = new QAction(QStringLiteral("保存(&S)..."), this);
    saveAction_->setShortcut(QKeySequence::Save);
    addAction(saveAction_);
    connect(saveAction_, &QAction::triggered, this, &BacktestReportWindow::saveRequested);
    saveButton_ = new QPushButton(QStringLiteral("保存..."), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    theme::Explain(saveButton_, QStringLiteral("レポートをテキストファイルに保存します(Ctrl+S)。"));
    saveButton_->setGeometry(DialogUnitRect(329, 311, 50, 14));
    connect(saveButton_, &QPushButton::clicked, this, &BacktestReportWindow::saveRequested);

    if (!series_.drawNumbers.empty()) {
        chartButton_ = new QPushButton(QStringLiteral("グラフ..."), this);
        chartButton_->setObjectName(QStringLiteral("chartButton"));
        theme::Explain(chartButton_, QStringLiteral("回ごとの払戻率の累計をグラフで表示します。"));
        chartButton_->setGeometry(DialogUnitRect(275, 311, 50, 14));
        connect(chartButton_, &QPushButton::clicked, this, &BacktestReportWindow::ShowChart);
    }
    // Tab runs from the report to the buttons, left to right; the keys that read the report
    // also reach it from any button. The window opens in the report, at its first line.
    QWidget* previous = reportField_;
    for (QPushButton* button : {chartButton_, saveButton_, closeButton_}) {
        if (button != nullptr) {
            setTabOrder(previous, button);
            previous = button;
            button->installEventFilter(this);
        }
    }
    reportField_->setFocus();
    confirmation_ = new QLabel(this);
    confirmation_->setObjectName(QStringLiteral("confirmation"));
    confirmation_->setGeometry(DialogUnitRect(7, 311, 264, 14));
    confirmation_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    confirmationNotice_ = new SpokenNotice(this);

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

void BacktestReportWindow::IndentWrappedLines() {
    // A line that wraps goes on under its own first word, not at the field's left edge: each
    // line's leading spaces become its hanging indent.
    const QFontMetricsF metrics(reportField_->font());
    QTextCursor cursor(reportField_->document());
    cursor.beginEditBlock();
    for (QTextBlock block = reportField_->document()->begin(); block.isValid();
         block = block.next()) {
        const QString line = block.text();
        qsizetype spaces = 0;
        while (spaces < line.size() && line[spaces].isSpace()) {
            ++spaces;
        }
        if (spaces == 0 || spaces == line.size()) {
            continue;
        }
        const double indent = metrics.horizontalAdvance(line.left(spaces));
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(indent);
        format.setTextIndent(-indent);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

bool BacktestReportWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool control = key->modifiers().testFlag(Qt::ControlModifier);
        QScrollBar* bar = reportField_->verticalScrollBar();
        std::optional<QAbstractSlider::SliderAction> action;
        switch (key->key()) {
            case Qt::Key_PageUp:
                action = QAbstractSlider::SliderPageStepSub;
                break;
            case Qt::Key_PageDown:
                action = QAbstractSlider::SliderPageStepAdd;
                break;
            case Qt::Key_Up:
                action = QAbstractSlider::SliderSingleStepSub;
                break;
            case Qt::Key_Down:
                action = QAbstractSlider::SliderSingleStepAdd;
                break;
            case Qt::Key_Home:
                if (control) {
                    action = QAbstractSlider::SliderToMinimum;
                }
                break;
            case Qt::Key_End:
                if (control) {
                    action = QAbstractSlider::SliderToMaximum;
                }
                break;
            case Qt::Key_A:
                if (control) {
                    reportField_->selectAll();
                    return true;
                }
                break;
            case Qt::Key_C:
                if (control) {
                    reportField_->copy();
                    return true;
                }
                break;
            default:
                break;
        }
        if (action.has_value()) {
            bar->triggerAction(*action);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BacktestReportWindow::ShowChart() {
    ReturnChartWindow chart(series_, this);
    chart.exec();
}

void BacktestReportWindow::Confirm(const QString& text) {
    confirmation_->setText(text);
    confirmationNotice_->Say(text);
}

}  // namespace tessimo
