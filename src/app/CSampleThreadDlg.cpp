/*
 * Runs the main window: it lays out the menu and controls, holds the draw history in memory and
 * hands it to the graph, the prediction, the backtest and the latest results. Draws enter from the
 * data files at construction, and later from a download, a chosen file or a dropped CSV, which all
 * end in FinishImport. Loading fills history_ without touching the screen, so UpdateDataStatus has
 * to follow it. The prediction and latest results windows stay open beside this one, each replaced
 * when a new one opens, while the backtest report and the about box are modal. Messages, the clock
 * and the file choosers come in through services_.
 */
#include "app/CSampleThreadDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "app/DrawNumberField.h"
#include "app/UserMessages.h"
#include "app/WaitCursor.h"
#include "app/WindowPlacement.h"
#include "appbase/DataLocations.h"
#include "appbase/PathConversion.h"
#include "appbase/SettingsFile.h"
#include "appbase/WinningNumbersImport.h"
#include "backtest/BacktestReport.h"
#include "backtest/ReturnSeries.h"
#include "common/TextFormat.h"
#include "data/DataFiles.h"
#include "data/DrawCsvReader.h"
#include "data/ImportSummary.h"
#include "data/LatestResults.h"
#include "predict/Prediction.h"
#include "views/CAboutDlg.h"
#include "views/CBacktestResultDialog.h"
#include "views/CLatestResultDialog.h"
#include "views/CPredictionResultDialog.h"
#include "views/CTrendGraphStatic.h"
#include "views/GroupFrame.h"
#include "views/Theme.h"
#include "views/WideCheckBox.h"

namespace tessimo {
namespace {

using theme::DuRect;

// "受信済み 123 KB / 750 KB", the total only when the server announced it.
QString DownloadProgressText(std::int64_t received, std::int64_t total) {
    // Adding 1023 before the integer division rounds up: 0 bytes give 0 KB, 1 and 1024 give 1 KB,
    // 1025 gives 2 KB.
    const auto kilobytes = [](std::int64_t bytes) {
        const std::int64_t rounded = (bytes + 1023) / 1024;  // whole KB, a started one counts
        return QString::fromStdString(FormatGrouped(static_cast<double>(rounded))) +
               QStringLiteral(" KB");
    };
    QString text =
        QStringLiteral("公式サイトから当せんデータをダウンロードしています。\n受信済み ") +
        kilobytes(received);
    // OnImportData passes -1 before the transfer has reported anything, so zero and negative
    // totals both leave this half out.
    if (total > 0) {
        text += QStringLiteral(" / ") + kilobytes(total);
    }
    return text;
}

// Widgets draw their text from different palette roles, so all three get the colour. The change is
// made on a copy of the widget's palette, which keeps its other roles.
void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

}  // namespace

// The parameter has been moved from by the time locations_ is set up, so the folder is read from
// services_. Members are initialised in the order the class declares them, so services_ has to
// stay declared before locations_.
CSampleThreadDlg::CSampleThreadDlg(MainWindowServices services, QWidget* parent)
    : QDialog(parent),
      services_(std::move(services)),
      locations_(FindDataLocations(ToFilesystemPath(services_.programFolder))) {
    setWindowTitle(QStringLiteral("テシモ"));
    // Spelling out the hints leaves the maximise button off; the client area has a fixed size and
    // would gain nothing from a larger window.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(theme::DialogFont());
    setSizeGripEnabled(false);
    setAcceptDrops(true);  // a winning-numbers CSV dropped here is imported

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::Background());
    palette.setColor(QPalette::WindowText, theme::DarkText());
    palette.setColor(QPalette::ButtonText, theme::DarkText());
    setPalette(palette);
    setAutoFillBackground(true);

    // The menu comes first because BuildControls hands menuBar_ to the layout. Both must run
    // before the clock, the graph and the status label are used below.
    BuildMenu();
    BuildControls();

    // The clock first, then the timer that keeps it running.
    UpdateClock();
    clockTimer_ = new QTimer(this);
    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this, &CSampleThreadDlg::UpdateClock);
    clockTimer_->start();

    // The graph starts empty with the current place selection, so the counts that UpdateDataStatus
    // sets later appear with the right places shown.
    graph_->ClearCounts();
    graph_->SetPlaceSelection(placeShown_);
    // The result can be ignored: UpdateDataStatus looks at history_ itself and shows the empty
    // state when nothing was loaded.
    LoadStartupData();
    UpdateDataStatus();
}

CSampleThreadDlg::~CSampleThreadDlg() = default;

void CSampleThreadDlg::BuildMenu() {
    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->addAction(QStringLiteral("CSVファイルから取り込み(&I)..."), this,
                    &CSampleThreadDlg::OnImportFile);
    file->addSeparator();
    // Leaving through done runs the same clean-up as the other ways of closing the window.
    file->addAction(QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"), this, [this] { done(0); });
    QMenu* help = menuBar_->addMenu(QStringLiteral("ヘルプ"));
    help->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報 (&A)..."), this, &CSampleThreadDlg::OnAbout);
}

// The outer layout only stacks the menu bar over client_ and lets the stretch take the spare
// height. The controls are children of client_ at fixed positions, so moving one does not shift
// the others. The toggles are placed from the graph's geometry, so the graph has to be set up
// before them.
void CSampleThreadDlg::BuildControls() {
    client_ = new QWidget(this);
    client_->setFixedSize(theme::Du(536), theme::Du(337));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(client_, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);

    auto* drawLabel = new QLabel(QStringLiteral("予想回号"), client_);
    drawLabel->setGeometry(DuRect(14, 7, 45, 8));
    drawNumberField_ = new DrawNumberField(client_);
    drawNumberField_->setObjectName(QStringLiteral("drawNumberField"));
    drawNumberField_->setGeometry(DuRect(14, 17, 67 + 10, 14));
    drawLabel->setBuddy(drawNumberField_);

    const auto addButton = [this](const QString& text, QRect rect, const char* name) {
        auto* button = new QPushButton(text, client_);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(rect);
        // Enter goes to the focused button only; elsewhere it closes the window.
        button->setAutoDefault(false);
        return button;
    };
    importButton_ =
        addButton(QStringLiteral("データ取り込み"), DuRect(100, 18, 64, 14), "importButton");
    predictButton_ = addButton(QStringLiteral("予想"), DuRect(14, 44, 50, 14), "predictButton");
    backtestButton_ =
        addButton(QStringLiteral("バックテスト"), DuRect(66, 44, 52, 14), "backtestButton");
    latestButton_ = addButton(QStringLiteral("最新結果"), DuRect(120, 44, 46, 14), "latestButton");

    statusLabel_ = new QLabel(QStringLiteral("データ未読込"), client_);
    statusLabel_->setObjectName(QStringLiteral("statusLabel"));
    statusLabel_->setGeometry(DuRect(170, 40, 104, 28));
    statusLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusLabel_->setWordWrap(true);
    SetTextColor(statusLabel_, theme::Accent());

    auto* exclusions = new GroupFrame(QStringLiteral("除外する番号の型"), client_);
    exclusions->setGeometry(DuRect(276, 35, 180, 25));
    // The boxes are children of client_, not of the frame drawn around them, so their positions
    // are in the same coordinates as the frame's. The last exclusion box runs from 394 to 438,
    // inside the frame's 276 to 456; moving the frame means moving the boxes too.
    const auto addCheck = [this](const QString& text, QRect rect, bool checked, const char* name) {
        auto* box = new WideCheckBox(text, client_);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(rect);
        box->setChecked(checked);
        return box;
    };
    // These states are read when a prediction or backtest starts, so changing a box leaves results
    // already on screen as they are.
    excludeDateLike_ =
        addCheck(QStringLiteral("日付型"), DuRect(286, 44, 44, 10), true, "excludeDateLike");
    excludeConsecutive_ =
        addCheck(QStringLiteral("連番"), DuRect(340, 44, 44, 10), true, "excludeConsecutive");
    excludeTriple_ =
        addCheck(QStringLiteral("ゾロ目"), DuRect(394, 44, 44, 10), true, "excludeTriple");
    useRecentWeighting_ = addCheck(QStringLiteral("直近の出目も考慮する(ベイズ)"),
                                   DuRect(336, 67, 124, 10), false, "useRecentWeighting");

    auto* graphCaption = new QLabel(QStringLiteral("出現回数(直近100回)"), client_);
    graphCaption->setGeometry(DuRect(31, 68, 100, 8));
    // The caption's parentheses reach past an 8-unit line in our fonts: a pixel more than its
    // font's line above and below, from the same top (the graph starts lower).
    graphCaption->resize(graphCaption->width(), std::max(graphCaption->height(),
                                                         graphCaption->fontMetrics().height() + 2));
    graph_ = new CTrendGraphStatic(client_);
    graph_->setObjectName(QStringLiteral("trendGraph"));
    graph_->setGeometry(DuRect(31, 81, 448, 209));
    graph_->setAccessibleName(QStringLiteral("出現回数グラフ"));
    SetTextColor(graph_, theme::Accent());

    picture_ = new QLabel(client_);
    // Only the position is scaled; the size stays at 96 pixels to match the pixmap requested
    // below.
    picture_->setGeometry(theme::Du(461), theme::Du(7), 96, 96);
    picture_->setPixmap(QIcon(QStringLiteral(":/tessimo/picture.png")).pixmap(96, 96));
    picture_->setAccessibleName(QStringLiteral("テシモ"));

    clockLabel_ = new QLabel(client_);
    clockLabel_->setObjectName(QStringLiteral("clockLabel"));
    clockLabel_->setGeometry(DuRect(302, 7, 159, 15));
    clockLabel_->setFont(theme::PointFont(QStringLiteral("MS UI Gothic"), 14, QFont::Bold));
    SetTextColor(clockLabel_, theme::Accent());

    // The graph and the toggles share client_ as parent, so the graph's geometry can be used for
    // them without mapping.
    const std::array<QRect, 3> toggleRects = PlaceToggleRects(graph_->geometry());
    for (int i = 0; i < 3; ++i) {
        const std::string_view name = kPlaceNames[static_cast<std::size_t>(i)];
        // A string_view need not end in a null character, so its length is passed along.
        auto* toggle = new WideCheckBox(
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), client_);
        toggle->setGeometry(toggleRects[static_cast<std::size_t>(i)]);
        // Set before the connection is made, so OnPlaceToggle does not run while placeToggles_
        // still lacks this box. placeShown_ is not updated here either, so its initial values must
        // agree with three checked toggles.
        toggle->setChecked(true);
        // A click can focus a toggle but Tab passes it by, which keeps the keyboard order to the
        // fields, buttons and options.
        toggle->setFocusPolicy(Qt::ClickFocus);
        // The index is captured by value, since the loop variable is gone when the signal arrives.
        connect(toggle, &QCheckBox::toggled, this, [this, i] { OnPlaceToggle(i); });
        placeToggles_[static_cast<std::size_t>(i)] = toggle;
    }

    connect(predictButton_, &QPushButton::clicked, this, &CSampleThreadDlg::OnPredict);
    connect(backtestButton_, &QPushButton::clicked, this, &CSampleThreadDlg::OnBacktest);
    connect(importButton_, &QPushButton::clicked, this, &CSampleThreadDlg::OnImportData);
    connect(latestButton_, &QPushButton::clicked, this, &CSampleThreadDlg::OnLatestResults);

    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(drawNumberField_, importButton_);
    setTabOrder(importButton_, predictButton_);
    setTabOrder(predictButton_, backtestButton_);
    setTabOrder(backtestButton_, latestButton_);
}

// Lays three equal slots in a row above the graph, in its coordinates. For a graph 1000 pixels
// wide the first slot starts 240 from the left and slots are 140 apart: the first box covers 240
// to 374, the second starts at 380. Each is 18 high and starts 24 above the graph, which leaves 6
// pixels between them.
std::array<QRect, 3> CSampleThreadDlg::PlaceToggleRects(const QRect& graph) {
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

// An empty history has no first or last draw, so it is answered before either is asked for. The
// count is shown beside the range because the range alone does not tell how many draws are held.
QString CSampleThreadDlg::StatusText(const DrawHistory& history) {
    if (history.empty()) {
        return QStringLiteral("データ未読込\n「データ取り込み」で取得してください");
    }
    return QStringLiteral("第%1回〜第%2回\n全 %3回分\n配当データ %4回分")
        .arg(history.first().drawNumber)
        .arg(history.last().drawNumber)
        .arg(QString::fromStdString(FormatGrouped(static_cast<double>(history.size()))))
        .arg(QString::fromStdString(FormatGrouped(CountDrawsWithPayout(history))));
}

void CSampleThreadDlg::ShowStatus(const QString& text) {
    // Wrapped in its box, and a pixel smaller at a time until every line fits: faces with tall
    // lines (Noto Sans CJK) need more room than the box was laid out for.
    const QRect box(QPoint(0, 0), statusLabel_->size());
    // These flags must match the alignment and word wrap given to the label in BuildControls;
    // otherwise the lines measured here would break differently from the lines drawn.
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    statusLabel_->setFont(theme::ShrinkToFit(theme::DialogFont(), 9, [&](const QFont& font) {
        return box.contains(QFontMetrics(font).boundingRect(box, flags, text));
    }));
    statusLabel_->setText(text);
}

void CSampleThreadDlg::UpdateClock() {
    if (clockLabel_ == nullptr) {
        return;
    }
    // Date and time come from one reading, so the text cannot pair the old date with the new time
    // at midnight.
    const QDateTime now = services_.now();
    const QDate date = now.date();
    const QTime time = now.time();
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves the other
    // days alone. An invalid date passes -1 instead of a day.
    const QString weekday =
        QString::fromUtf8(std::string(WeekdayNames(date.isValid() ? date.dayOfWeek() % 7 : -1)));
    clockLabel_->setText(
        QString::asprintf("%04d/%02d/%02d(", date.year(), date.month(), date.day()) + weekday +
        QString::asprintf(") %02d:%02d:%02d", time.hour(), time.minute(), time.second()));
}

// Starts from an empty history and merges the history file, then the download file. Missing files
// are skipped and unreadable ones pass without a message, so one bad file does not keep the other
// from loading. Returns whether there are any draws at all.
bool CSampleThreadDlg::LoadStartupData() {
    history_.clear();
    for (const std::string_view name : {kHistoryFileName, kDownloadFileName}) {
        const QString path = DataFilePath(name);
        if (QFileInfo::exists(path)) {
            LoadDataFile(path, false);
        }
    }
    return !history_.empty();
}

// Any name other than the history file's gives the download file, so a third data file would need
// its own case here.
QString CSampleThreadDlg::DataFilePath(std::string_view name) const {
    return ToQString(name == kHistoryFileName ? locations_.historyFile : locations_.downloadFile);
}

// parent_path drops the trailing separator, so it is put back to mark the result as a folder.
QString CSampleThreadDlg::SettingsFolder() const {
    return ToQString(locations_.settingsFile.parent_path()) + QLatin1Char('/');
}

// Changes only history_; the caller has to run UpdateDataStatus afterwards to bring the window in
// line.
bool CSampleThreadDlg::LoadDataFile(const QString& path, bool showMessages) {
    return MergeRead(ReadDrawCsv(ToFilesystemPath(path)), path, showMessages);
}

// Merges an already parsed file into history_. A failed read returns before the history is
// touched. Skipped rows do not count as failure: the good rows are merged, the user is warned if
// messages are on, and the result is true.
bool CSampleThreadDlg::MergeRead(CsvReadResult result, const QString& path, bool showMessages) {
    if (!result.ok) {
        if (showMessages) {
            ShowLoadFailure(path);
        }
        return false;
    }
    // Counted before the records are moved into the merge, after which their size can no longer be
    // relied on.
    const auto readCount = static_cast<std::int32_t>(result.records.size());
    MergeDraws(history_, std::move(result.records));
    if (result.skipped > 0 && showMessages) {
        services_.messages->Show(this, QStringLiteral("確認"),
                                 QString::fromStdString(SkippedRowsText(result.skipped, readCount)),
                                 MessageIcon::Warning);
    }
    return true;
}

void CSampleThreadDlg::ShowLoadFailure(const QString& path) {
    services_.messages->Show(
        this, QStringLiteral("エラー"),
        QString::fromStdString(LoadFailedText(QDir::toNativeSeparators(path).toStdString())),
        MessageIcon::Error);
}

// Brings the window in line with history_: closes the latest results, offers the next draw number,
// and refreshes the graph and status text. The prediction window is left open, since it holds
// results of its own.
void CSampleThreadDlg::UpdateDataStatus() {
    // The latest results window shows a copy of the records, so a new load closes it.
    delete latestWindow_.data();
    latestWindow_ = nullptr;

    if (history_.empty()) {
        graph_->ClearCounts();
        ShowStatus(StatusText(history_));
        return;
    }
    // With draw 6500 as the latest, the field is set to 6501, replacing whatever was typed there.
    const std::int32_t next = LatestDrawNumber(history_) + 1;
    drawNumberField_->setFieldText(QString::number(next));
    drawNumberField_->setPosition(next);

    // The graph takes a list of values for each digit of each place, so every count is wrapped in
    // a list of one: counts 12 and 9 become {12} and {9}. placeCounts_ keeps the plain numbers.
    std::array<std::vector<std::vector<std::int32_t>>, 3> counts;
    for (int place = 0; place < 3; ++place) {
        const auto p = static_cast<std::size_t>(place);
        placeCounts_[p] = CountRecentDigits(history_, place);
        for (const std::int32_t count : placeCounts_[p]) {
            counts[p].push_back({count});
        }
    }
    graph_->SetCounts(counts);
    ShowStatus(StatusText(history_));
}

void CSampleThreadDlg::OnPredict() {
    const auto drawCount = static_cast<std::int32_t>(history_.size());
    if (drawCount < kMinimumPredictionDraws) {
        services_.messages->Show(this, QStringLiteral("エラー"),
                                 QString::fromStdString(FormatTooFewDrawsForPrediction(drawCount)),
                                 MessageIcon::Error);
        return;
    }
    PredictionView view;
    // The target number goes only into the view. ComputePrediction gets the history and the
    // options, so changing the number alone does not change the candidates.
    view.targetDrawNumber = ParseDrawNumberText(drawNumberField_->fieldText().toStdString());
    PredictionOptions options;
    options.useRecentWeighting = useRecentWeighting_->isChecked();
    options.exclusions = SelectedExclusions();
    Prediction prediction = ComputePrediction(history_, options);
    if (prediction.straight.empty()) {
        services_.messages->Show(this, QStringLiteral("エラー"),
                                 QStringLiteral("候補を作れませんでした。"), MessageIcon::Error);
        return;
    }
    view.infoLine = QString::fromStdString(prediction.infoLine);
    view.straight = std::move(prediction.straight);
    view.mini = std::move(prediction.mini);

    // The old window goes only now that a new prediction exists, so the early returns above leave
    // the earlier result on screen.
    delete predictionWindow_.data();
    auto* window = new CPredictionResultDialog(std::move(view), this);
    predictionWindow_ = window;
    // Sized first, then placed, then shown, so that placement works with the final size and the
    // window does not jump after appearing.
    window->FitInto(AvailableClientSize(this));
    PlaceBesideWindow(window, latestWindow_, this, ControlsOnScreen());
    window->show();
}

ExclusionFlags CSampleThreadDlg::SelectedExclusions() const {
    return {excludeDateLike_->isChecked(), excludeConsecutive_->isChecked(),
            excludeTriple_->isChecked()};
}

void CSampleThreadDlg::OnBacktest() {
    const auto drawCount = static_cast<std::int32_t>(history_.size());
    if (drawCount < kMinimumBacktestDraws) {
        services_.messages->Show(this, QStringLiteral("エラー"),
                                 QString::fromStdString(FormatTooFewDrawsForBacktest(drawCount)),
                                 MessageIcon::Error);
        return;
    }
    const BacktestOptions options{useRecentWeighting_->isChecked(), SelectedExclusions()};
    BacktestRuns runs;
    {
        // The block ends the wait cursor before the report opens; otherwise it would stay on over
        // the modal dialog.
        const WaitCursor busy;
        runs = RunBacktests(history_, options);
    }
    const std::string report = BuildBacktestReport(history_, options, runs);
    ReportWindowExtras extras;
    // The first kWarmUpDraws draws are not part of the tested range, so the name runs from the
    // draw at that index to the last one; a warm-up of 500 would start it at the 501st draw. The
    // index is valid only while kMinimumBacktestDraws is larger than kWarmUpDraws.
    extras.suggestedFileName = CBacktestResultDialog::SuggestedFileName(
        history_[static_cast<std::size_t>(kWarmUpDraws)].drawNumber, history_.last().drawNumber);
    extras.series = BuildReturnSeries(history_, runs);
    extras.chooseSaveFile = services_.chooseReportFile;
    // The callback holds the message service itself and does not need this window; the service has
    // to outlive the dialog.
    UserMessages* messages = services_.messages;
    extras.reportFailure = [messages](QWidget* owner, const QString& text) {
        messages->Show(owner, QStringLiteral("エラー"), text, MessageIcon::Error);
    };
    CBacktestResultDialog dialog(QString::fromStdString(report), this, std::move(extras));
    dialog.exec();
}

void CSampleThreadDlg::OnImportData() {
    const QString title = QStringLiteral("データ取り込み");
    if (services_.messages->Show(
            this, title,
            QStringLiteral("公式サイトから最新の当せんデータを取り込みます。\nよろしいですか?"),
            MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }
    const QUrl url(SettingsFile(SettingsFolder()).CsvDownloadUrl());
    // Taken before anything is merged, so FinishImport can tell whether the import brought newer
    // draws.
    const std::int32_t before = LatestDrawNumber(history_);
    const QString target = DataFilePath(kDownloadFileName);

    // Declared outside the block so that the progress window and busy cursor are gone before
    // FinishImport shows its messages.
    ImportResult result;
    {
        // The transfer keeps the window alive: a modal progress window with キャンセル.
        QProgressDialog progress(this);
        progress.setObjectName(QStringLiteral("importProgress"));
        progress.setWindowTitle(title);
        progress.setLabelText(DownloadProgressText(0, -1));
        progress.setCancelButtonText(QStringLiteral("キャンセル"));
        progress.setWindowModality(Qt::ApplicationModal);
        // An empty range makes Qt show a moving busy bar; the progress hook sets a real range once
        // a total is known.
        progress.setRange(0, 0);
        progress.setMinimumDuration(0);
        // Without these two, Qt would reset and hide the window as soon as the bar reached its
        // maximum, although ImportFromUrl may not have returned yet.
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        progress.show();
        const WaitCursor busy(Qt::BusyCursor);
        // The hooks refer to the progress window by reference, so they must not be used after this
        // block.
        TransferHooks hooks;
        hooks.progress = [&progress](std::int64_t received, std::int64_t total) {
            progress.setLabelText(DownloadProgressText(received, total));
            if (total > 0) {
                // Per mille, so sizes beyond an int still move the bar.
                progress.setRange(0, 1000);
                // For 300000 of 768000 bytes this gives 390. The minimum caps the bar at 1000 if
                // more arrives than was announced, and the product is formed in 64 bits before the
                // cast.
                progress.setValue(
                    static_cast<int>(std::min<std::int64_t>(received, total) * 1000 / total));
            }
        };
        hooks.cancelRequested = [&progress] { return progress.wasCanceled(); };
        result = ImportFromUrl(url, ToFilesystemPath(target), services_.downloadLimits, hooks);
    }

    // A download has no source file, so the source is empty; ImportCsvFile passes the user's path
    // here.
    FinishImport(std::move(result), before, target, QString());
}

void CSampleThreadDlg::OnImportFile() {
    QString path;
    // A chooser supplied through services_ takes the place of the Qt file dialog. Either way an
    // empty path means nothing was chosen, and nothing happens.
    if (services_.chooseCsvFile) {
        path = services_.chooseCsvFile(this);
    } else {
        path = QFileDialog::getOpenFileName(
            this, QStringLiteral("CSVファイルから取り込み"), QDir::homePath(),
            QStringLiteral("CSV ファイル (*.csv *.CSV);;すべてのファイル (*)"));
    }
    if (!path.isEmpty()) {
        ImportCsvFile(path);
    }
}

// Shared by the menu and by drag and drop. It writes to the same target as the download and
// applies the same size limit to the local file.
void CSampleThreadDlg::ImportCsvFile(const QString& path) {
    const std::int32_t before = LatestDrawNumber(history_);
    const QString target = DataFilePath(kDownloadFileName);
    ImportResult result;
    {
        const WaitCursor busy;
        result = ImportFromFile(ToFilesystemPath(path), ToFilesystemPath(target),
                                services_.downloadLimits.maxBytes);
    }
    FinishImport(std::move(result), before, target, path);
}

// Last step of both import routes: reports a failure and stops, or merges the records, refreshes
// the window and tells the user what changed. Only an import that brought new draws opens the
// latest results.
void CSampleThreadDlg::FinishImport(ImportResult result, std::int32_t latestBefore,
                                    const QString& target, const QString& source) {
    const QString title = QStringLiteral("データ取り込み");
    {
        const WaitCursor busy;
        // On any failure the files and the history stay as they were. A download that is no
        // winning-numbers CSV gets the load failure under its own title, as a load does.
        if (result.status != ImportStatus::Imported) {
            const bool notCsv = result.status == ImportStatus::NotWinningNumbers;
            services_.messages->Show(
                this, notCsv ? QStringLiteral("エラー") : title,
                QString::fromStdString(ImportFailureText(
                    result, QDir::toNativeSeparators(target).toStdString(),
                    services_.downloadLimits, QDir::toNativeSeparators(source).toStdString())),
                result.status == ImportStatus::Cancelled ? MessageIcon::Information
                                                         : MessageIcon::Error);
            return;
        }
        // The file was read once to check it; that reading is the load.
        if (!MergeRead(std::move(result.read), target, true)) {
            return;
        }
    }
    // Must come before the latest results are opened below: it closes that window, and called
    // later it would remove the new one.
    UpdateDataStatus();
    const ImportClosing closing = DescribeImport(latestBefore, history_);
    if (closing.newDraws) {
        services_.messages->Show(this, title,
                                 QString::fromStdString(closing.text) +
                                     QStringLiteral("\n続けて最新当せん番号を表示します。"),
                                 MessageIcon::Information);
        OpenLatestResultsWindow();
    } else {
        services_.messages->Show(this, title, QString::fromStdString(closing.text),
                                 MessageIcon::Information);
    }
}

namespace {

// The one local .csv file a drag carries, or nothing.
QString DroppedCsvFile(const QMimeData* data) {
    // Several files at once are refused rather than one being picked from them.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().front();
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    // A remote URL leaves the path empty, which fails this test as well. Only the ending is
    // compared, so DATA.CSV passes; the contents are judged by the import.
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? path : QString();
}

}  // namespace

void CSampleThreadDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers the drop only if the drag was accepted on entry, so other kinds of data are
    // turned away here.
    if (!DroppedCsvFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CSampleThreadDlg::dropEvent(QDropEvent* event) {
    const QString path = DroppedCsvFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    // The path is captured by value because the event's data does not outlast this handler. With
    // this window as the timer's context, the import is dropped if the window is destroyed first.
    event->acceptProposedAction();
    // After the drop has finished, so the source application is not kept waiting.
    QTimer::singleShot(0, this, [this, path] { ImportCsvFile(path); });
}

void CSampleThreadDlg::OnLatestResults() {
    if (history_.empty()) {
        services_.messages->Show(
            this, QStringLiteral("最新当せん番号"),
            QStringLiteral("当せんデータがありません。\n「データ取り込み」で取得してください。"),
            MessageIcon::Information);
        return;
    }
    OpenLatestResultsWindow();
}

void CSampleThreadDlg::OpenLatestResultsWindow() {
    delete latestWindow_.data();
    // Cleared before the new window is built, so a message sent during its construction finds no
    // stale owner and falls back to this window.
    latestWindow_ = nullptr;
    const QString url = SettingsFile(SettingsFolder()).OfficialPageUrl();
    UserMessages* messages = services_.messages;
    auto* window = new CLatestResultDialog(
        NewestDraws(history_), url,
        [messages, this](const QString& text) {
            // The owner is looked up when the message is shown, not when the callback is made,
            // since latestWindow_ is assigned only after the constructor returns.
            messages->Show(latestWindow_ ? latestWindow_.data() : this, ApplicationTitle(), text,
                           MessageIcon::None);
        },
        this);
    latestWindow_ = window;
    PlaceBesideWindow(window, predictionWindow_, this, ControlsOnScreen());
    window->show();
}

QRect CSampleThreadDlg::ControlsOnScreen() const {
    // The fields, buttons and options a player goes back to; a result window that opens
    // should leave them in sight where the screen allows.
    QRect area;
    const QWidget* controls[] = {drawNumberField_,    importButton_,  predictButton_,
                                 backtestButton_,     latestButton_,  excludeDateLike_,
                                 excludeConsecutive_, excludeTriple_, useRecentWeighting_};
    for (const QWidget* control : controls) {
        if (control != nullptr) {
            // Each control is mapped to screen coordinates and joined to the area. The area starts
            // as a null rectangle, which adds nothing to the union, so the first control sets it.
            area |= QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
        }
    }
    return area;
}

void CSampleThreadDlg::OnPlaceToggle(int place) {
    // Read from the box instead of flipping the stored value, so the two cannot drift apart.
    placeShown_[static_cast<std::size_t>(place)] =
        placeToggles_[static_cast<std::size_t>(place)]->isChecked();
    graph_->SetPlaceSelection(placeShown_);
}

void CSampleThreadDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

// Enter on the main keys or the keypad clicks a focused button; with the focus elsewhere it closes
// the window. The event stops here, so QDialog does not also act on it. Other keys, such as
// Escape, keep their usual dialog behaviour.
void CSampleThreadDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        } else {
            accept();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSampleThreadDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::Background());
}

// Closing by accept, by reject or from the menu comes through here. QDialog::done by itself hides
// the window without deleting its children, so the clock is stopped and the two result windows are
// removed first.
void CSampleThreadDlg::done(int result) {
    clockTimer_->stop();
    delete predictionWindow_.data();
    delete latestWindow_.data();
    QDialog::done(result);
}

}  // namespace tessimo
