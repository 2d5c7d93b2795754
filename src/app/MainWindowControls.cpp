// SPDX-License-Identifier: MIT
// The main window's controls as the player sees them: the menu, the field, buttons and
// options, the graph with its place toggles, the picture and the clock, and the status text.

#include <QActionGroup>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DrawNumberField.h"
#include "app/KeyboardMenus.h"
#include "app/MainWindow.h"
#include "common/TextFormat.h"
#include "data/DrawRecord.h"
#include "data/ImportSummary.h"
#include "qtsupport/Utf8Text.h"
#include "views/AccessibleItems.h"
#include "views/ClockLabel.h"
#include "views/DigitGraph.h"
#include "views/GroupFrame.h"
#include "views/Theme.h"
#include "views/WideCheckBox.h"

namespace tessimo {
namespace {

using theme::DialogUnitRect;

// Builds the menu bar and the widgets inside the main window, connects their signals to the
// window's handlers, and writes the status text. BuildControls makes client_ first, because
// BuildButtons, BuildOptions and BuildGraph parent their widgets to it; BuildGraph comes last, as
// its tab order starts from a box made in BuildOptions. The menu bar has to exist before
// BuildControls hands it to the layout. Status changes run from ShowHistoryStatus through
// StatusText to ShowStatus, which fits the label to the new text. Most places are in dialog units,
// then adjusted where a font needs more room.
void SetTextColor(QWidget* widget, const QColor& color) {
    // Works on a copy of the widget's palette, so the roles not named here keep their colors.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

}  // namespace
void MainWindow::BuildMenu() {
    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->addAction(QStringLiteral("CSVファイルから取り込み(&I)..."), this,
                    &MainWindow::OnImportFile);
    file->addAction(QStringLiteral("直前の取り込みを元に戻す(&U)..."), this,
                    &MainWindow::OnUndoImport);
    file->addSeparator();
    file->addAction(QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"), this, [this] { done(0); });
    // Menus appear in the order they are added, so this call puts the options between file and
    // help.
    BuildOptionsMenu();
    QMenu* help = menuBar_->addMenu(QStringLiteral("ヘルプ(&H)"));
    QAction* guide = help->addAction(QStringLiteral("使い方(&H)"), this, &MainWindow::OnHelp);
    guide->setShortcut(QKeySequence::HelpContents);  // F1, from the result windows too
    guide->setShortcutContext(Qt::ApplicationShortcut);
    addAction(guide);
    help->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報 (&A)..."), this, &MainWindow::OnAbout);
    // F10 reaches the menu bar as Alt alone does.
    auto* menuKey = new QAction(this);
    menuKey->setShortcut(Qt::Key_F10);
    menuKey->setShortcutContext(Qt::WindowShortcut);
    connect(menuKey, &QAction::triggered, this, [this] { FocusMenuBar(menuBar_); });
    // This action is in no menu, and a shortcut stays dead until its action belongs to a widget;
    // adding it to the window is what makes F10 work.
    addAction(menuKey);
}

// Adds one checkable item per entry of kStraightModels and keeps the actions in modelActions_ in
// the same order. It reads straightModel_ for the first tick, so that must be set beforehand.
void MainWindow::BuildOptionsMenu() {
    QMenu* options = menuBar_->addMenu(QStringLiteral("オプション(&O)"));
    auto* group = new QActionGroup(options);
    group->setExclusive(true);
    for (const StraightModelEntry& entry : kStraightModels) {
        const StraightModel model = entry.model;
        QAction* action = options->addAction(FromUtf8(entry.name));
        action->setCheckable(true);
        action->setChecked(model == straightModel_);
        ReadAsRadioMenuItem(action);  // which model is in use, heard on either item
        group->addAction(action);
        // triggered comes from the user's choice and not from setChecked, so code can move the
        // tick without calling the handler. Choosing the item already ticked does emit it, so the
        // handler can receive the model in use.
        connect(action, &QAction::triggered, this, [this, model] { OnStraightModelChosen(model); });
        modelActions_.push_back(action);
    }
}

void MainWindow::BuildControls() {
    client_ = new QWidget(this);
    client_->setFixedSize(theme::DialogUnits(536), theme::DialogUnits(337));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    // The client keeps its fixed size in the top left corner, and the stretch below takes any
    // spare height.
    layout->addWidget(client_, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);

    BuildButtons();
    BuildOptions();
    BuildGraph();
}

void MainWindow::BuildButtons() {
    auto* drawLabel = new QLabel(QStringLiteral("予想回号"), client_);
    drawLabel->setGeometry(DialogUnitRect(14, 7, 45, 8));
    theme::GrowToFitText(drawLabel);
    drawNumberField_ = new DrawNumberField(client_);
    drawNumberField_->setObjectName(QStringLiteral("drawNumberField"));
    drawNumberField_->setGeometry(DialogUnitRect(14, 17, 67 + 10, 14));
    // Ties the caption to the field for assistive tools; the text has no & mnemonic, so no Alt key
    // comes with it.
    drawLabel->setBuddy(drawNumberField_);
    theme::Explain(drawNumberField_,
                   QStringLiteral("予想する回。見出しに使うだけで、順位は読み込んだすべての回から"
                                  "学びます。Enter で予想します。"));

    const auto addButton = [this](const QString& text, QRect rect, const char* name) {
        auto* button = new QPushButton(text, client_);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(rect);
        // Enter goes to the focused button only; elsewhere it closes the window.
        button->setAutoDefault(false);
        return button;
    };
    importButton_ = addButton(QStringLiteral("データ取り込み"), DialogUnitRect(100, 18, 64, 14),
                              "importButton");
    predictButton_ =
        addButton(QStringLiteral("予想"), DialogUnitRect(14, 44, 50, 14), "predictButton");
    backtestButton_ =
        addButton(QStringLiteral("バックテスト"), DialogUnitRect(66, 44, 52, 14), "backtestButton");
    latestButton_ =
        addButton(QStringLiteral("最新結果"), DialogUnitRect(120, 44, 46, 14), "latestButton");

    statusLabel_ = new QLabel(QStringLiteral("データ未読込"), client_);
    statusLabel_->setObjectName(QStringLiteral("statusLabel"));
    // Only the starting box: ShowStatus sets the geometry again for each text it shows.
    statusLabel_->setGeometry(StatusBox());
    statusLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusLabel_->setWordWrap(true);
    SetTextColor(statusLabel_, theme::Accent());

    theme::Explain(importButton_,
                   QStringLiteral("公式サイトの当せん番号 CSV を取得し、新しい回を取り込みます。"));
    theme::Explain(predictButton_, QStringLiteral("当たったときの配当が高い番号を 10 口(ミニ 5 "
                                                  "口)選びます。当たる確率はどの番号も同じです。"));
    theme::Explain(backtestButton_,
                   QStringLiteral("過去の回を 1 回ずつ、その回より前のデータだけで予想して照合し、"
                                  "払戻率と抽せんの偏りを表示します。"));
    theme::Explain(latestButton_, QStringLiteral("取り込み済みの最新の回と直近 10 回の当せん番号、"
                                                 "配当を表示します。"));
    connect(predictButton_, &QPushButton::clicked, this, &MainWindow::OnPredict);
    connect(backtestButton_, &QPushButton::clicked, this, &MainWindow::OnBacktest);
    connect(importButton_, &QPushButton::clicked, this, &MainWindow::OnImportData);
    connect(latestButton_, &QPushButton::clicked, this, &MainWindow::OnLatestResults);

    // Each call puts the second widget right after the first, so the pairs are chained from front
    // to back. The order follows the screen: the upper row, then the lower row from left to right.
    setTabOrder(drawNumberField_, importButton_);
    setTabOrder(importButton_, predictButton_);
    setTabOrder(predictButton_, backtestButton_);
    setTabOrder(backtestButton_, latestButton_);
}

// The boxes are children of client_, not of the frame, so both share one coordinate system and can
// be compared directly below. The frame is made first, which keeps it beneath the boxes in
// stacking order.
void MainWindow::BuildOptions() {
    auto* exclusions = new GroupFrame(QStringLiteral("除外する番号の型"), client_);
    exclusions->setGeometry(DialogUnitRect(276, 35, 180, 25));
    const auto addCheck = [this](const QString& text, QRect rect, bool checked, const char* name) {
        auto* box = new WideCheckBox(text, client_);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(rect);
        theme::GrowToFitText(box);
        box->setChecked(checked);
        return box;
    };
    excludeDateLike_ = addCheck(QStringLiteral("日付型"), DialogUnitRect(286, 44, 44, 10), true,
                                "excludeDateLike");
    excludeConsecutive_ = addCheck(QStringLiteral("連番"), DialogUnitRect(340, 44, 44, 10), true,
                                   "excludeConsecutive");
    excludeTriple_ =
        addCheck(QStringLiteral("ゾロ目"), DialogUnitRect(394, 44, 44, 10), true, "excludeTriple");
    useRecentWeighting_ = addCheck(QStringLiteral("直近の出目も考慮する(ベイズ)"),
                                   DialogUnitRect(336, 67, 124, 10), false, "useRecentWeighting");
    // The frame's title is painted: a screen reader hears the group with each box instead.
    for (QCheckBox* box : {excludeDateLike_, excludeConsecutive_, excludeTriple_}) {
        // The box's own text replaces %1, so the hint for 連番 speaks of 連番の番号.
        theme::Explain(
            box, QStringLiteral("除外する番号の型。チェックすると、%1の番号を予想から外します。")
                     .arg(box->text()));
    }
    theme::Explain(useRecentWeighting_,
                   QStringLiteral("順位を決めるとき最近よく出た数字を重く見ます。表示する期待値は"
                                  "変わらず、当たりやすくなるわけではありません。"));
    // The boxes stand below the frame's title line, and the frame holds them, in any face.
    const int titleBottom = exclusions->y() + exclusions->fontMetrics().height();
    int lowest = 0;
    for (QCheckBox* box : {excludeDateLike_, excludeConsecutive_, excludeTriple_}) {
        // Moves a box down only. With the title ending at 64, a box at 60 goes to 64; with the
        // title ending at 55 it stays at 60.
        box->move(box->x(), std::max(box->y(), titleBottom));
        lowest = std::max(lowest, box->geometry().bottom() + 1);
    }
    // QRect::bottom() is the last row inside, hence the + 1 for the edge. The frame grows only if
    // fewer than 3 pixels remain under the lowest box: a frame at y 50 with height 30 ends at 80,
    // so a lowest edge of 79 needs 82 and the height becomes 32.
    if (lowest + 3 > exclusions->geometry().bottom() + 1) {
        exclusions->resize(exclusions->width(), lowest + 3 - exclusions->y());
    }
}

void MainWindow::BuildGraph() {
    auto* graphCaption = new QLabel(QStringLiteral("出現回数(直近100回)"), client_);
    graphCaption->setGeometry(DialogUnitRect(31, 68, 100, 8));
    // The caption's parentheses reach past an 8-unit line in our fonts: a pixel more than its
    // font's line above and below, from the same top (the graph starts lower).
    graphCaption->resize(graphCaption->width(), std::max(graphCaption->height(),
                                                         graphCaption->fontMetrics().height() + 2));
    graph_ = new DigitGraph(client_);
    graph_->setObjectName(QStringLiteral("trendGraph"));
    graph_->setGeometry(DialogUnitRect(31, 81, 448, 209));
    graph_->setAccessibleName(QStringLiteral("出現回数グラフ"));
    SetTextColor(graph_, theme::Accent());

    picture_ = new QLabel(client_);
    // The corner is in dialog units, but the size is fixed at 96 by 96 pixels to match the pixmap
    // requested below.
    picture_->setGeometry(theme::DialogUnits(461), theme::DialogUnits(7), 96, 96);
    picture_->setPixmap(QIcon(QStringLiteral(":/tessimo/picture.png")).pixmap(96, 96));
    picture_->setAccessibleName(QStringLiteral("テシモ"));

    clockLabel_ = new ClockLabel(client_);
    clockLabel_->setObjectName(QStringLiteral("clockLabel"));
    clockLabel_->setFont(theme::PointFont(QStringLiteral("MS UI Gothic"), 14, QFont::Bold));
    // Where the face's digits are wider than the box was laid out for (Wine's fallback fonts),
    // the box grows leftward into the free space, so the time is never cut at the picture.
    QRect clockBox = DialogUnitRect(302, 7, 159, 15);
    // Measures a sample shaped like date, weekday and time, plus one average character of slack.
    // The font must already be set, since the metrics are taken from the label.
    const int clockText =
        clockLabel_->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00(水) 00:00:00")) +
        clockLabel_->fontMetrics().averageCharWidth();
    if (clockText > clockBox.width()) {
        // setLeft keeps the right edge, which lies at 302 + 159 = 461 units, where the picture
        // starts. For a box from 400 to 599 and a text 230 wide, the left edge becomes 370 and the
        // width exactly 230.
        clockBox.setLeft(clockBox.right() + 1 - clockText);
    }
    clockLabel_->setGeometry(clockBox);
    SetTextColor(clockLabel_, theme::Accent());

    // Taken from the graph's final geometry, so the graph must be placed before this.
    const std::array<QRect, 3> toggleRects = PlaceToggleRects(graph_->geometry());
    for (int i = 0; i < 3; ++i) {
        const std::string_view name = kPlaceNames[static_cast<std::size_t>(i)];
        auto* toggle = new WideCheckBox(FromUtf8(name), client_);
        toggle->setGeometry(toggleRects[static_cast<std::size_t>(i)]);
        theme::GrowToFitText(toggle);
        // Ticked before the connect below, because setChecked emits toggled and would call
        // OnPlaceToggle while placeToggles_ is still being filled.
        toggle->setChecked(true);
        // Short: the graph's new totals are said when it changes, not repeated here.
        theme::Explain(toggle, QStringLiteral("グラフに足す位。外すと、その位の回数を除きます。"));
        connect(toggle, &QCheckBox::toggled, this, [this, i] { OnPlaceToggle(i); });
        placeToggles_[static_cast<std::size_t>(i)] = toggle;
    }
    graphNotice_ = new SpokenNotice(client_);
    // Reached with Tab after the option boxes, so the keyboard alone can switch them.
    setTabOrder(useRecentWeighting_, placeToggles_[0]);
    setTabOrder(placeToggles_[0], placeToggles_[1]);
    setTabOrder(placeToggles_[1], placeToggles_[2]);
}

// Sets three boxes in a row above the graph, starting at 24% of its width and spaced 14% apart, in
// whole pixels. For a graph at left 50 and 1000 wide, the first runs from 290 for 134 pixels and
// the next starts at 430, a gap of 6. Each is 18 high and ends 6 above the graph.
std::array<QRect, 3> MainWindow::PlaceToggleRects(const QRect& graph) {
    const int w = graph.width();
    const int x0 = graph.left() + w * 24 / 100;
    const int a = w * 14 / 100;
    std::array<QRect, 3> rects;
    for (int i = 0; i < 3; ++i) {
        const int left = x0 + i * a;
        const int right = x0 + (i + 1) * a - 6;
        rects[static_cast<std::size_t>(i)] = QRect(left, graph.top() - 24, right - left, 18);
    }
    return rects;
}

QString MainWindow::StatusText(const DrawHistory& history, std::int32_t waiting) {
    // Returns before first() and last() are needed; waiting plays no part for an empty history.
    if (history.empty()) {
        return QStringLiteral("データ未読込\n「データ取り込み」で取得してください");
    }
    // Each arg() fills the lowest marker left, so the four calls must keep the order of the
    // markers.
    QString text =
        QStringLiteral("第%1回〜第%2回\n全 %3回分\n配当データ %4回分")
            .arg(history.first().drawNumber)
            .arg(history.last().drawNumber)
            .arg(QString::fromStdString(FormatGrouped(static_cast<double>(history.size()))))
            .arg(QString::fromStdString(FormatGrouped(CountDrawsWithPayout(history))));
    // Zero or less adds nothing. Otherwise the text grows from three lines to five, and ShowStatus
    // makes the room.
    if (waiting > 0) {
        text += QStringLiteral("\n未取込の結果 約%1回分\n「データ取り込み」で取得")
                    .arg(QString::fromStdString(FormatGrouped(waiting)));
    }
    return text;
}

void MainWindow::ShowHistoryStatus() {
    // Takes the time from services_ rather than the system clock directly, cut to whole seconds.
    const auto now = std::chrono::system_clock::time_point(
        std::chrono::seconds(services_.now().toSecsSinceEpoch()));
    const QString text = StatusText(history_, CountDrawsWaiting(history_, now));
    // Compares with what the label shows now, so an unchanged status costs no new layout, while
    // any other text put there by ShowStatus is replaced.
    if (text != statusLabel_->text()) {
        ShowStatus(text);
    }
}

void MainWindow::ShowStatus(const QString& text) {
    // In the dialog font, wrapped in its box; where the face's lines are taller than the box
    // was laid out for (Noto Sans CJK), the box grows upward into the free space above it.
    const QRect design = StatusBox();
    // Uses the label's own alignment and word wrap at the laid-out width; the 10000 only leaves
    // the height open.
    const QRect need = statusLabel_->fontMetrics().boundingRect(
        QRect(0, 0, design.width(), 10000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    QRect box = design;
    // The bottom edge stays and the top rises for the text plus 2 pixels. With a top of 80 and a
    // bottom of 124, a need of 60 gives 63, while a need of 30 gives 93 and the top stays at 80.
    // Starting from the design box each time lets it shrink back after a long text.
    box.setTop(std::min(design.top(), design.bottom() + 1 - need.height() - 2));
    statusLabel_->setGeometry(box);
    statusLabel_->setText(text);
}

// Shared by BuildButtons and ShowStatus so both start from the same place. It spans 170 to 274
// units, between the last button's end at 166 and the exclusion frame at 276.
QRect MainWindow::StatusBox() {
    return DialogUnitRect(170, 40, 104, 28);
}

QRect MainWindow::ControlsOnScreen() const {
    // The fields, buttons and options a player goes back to; a result window that opens
    // should leave them in sight where the screen allows.
    QRect area;
    const QWidget* controls[] = {drawNumberField_,    importButton_,  predictButton_,
                                 backtestButton_,     latestButton_,  excludeDateLike_,
                                 excludeConsecutive_, excludeTriple_, useRecentWeighting_};
    for (const QWidget* control : controls) {
        if (control != nullptr) {
            // Uniting with a null rectangle gives the other one, so the first control sets the
            // area and the screen's origin is not drawn in. With no controls the result stays
            // null.
            area |= QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
        }
    }
    return area;
}

}  // namespace tessimo
