#include "app/MainWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/DrawNumberField.h"
#include "app/WindowPlacement.h"
#include "commands/BacktestCommand.h"
#include "commands/HistoryFiles.h"
#include "commands/ImportCommands.h"
#include "commands/LatestCommand.h"
#include "commands/PredictCommand.h"
#include "commands/UserDialogs.h"
#include "common/TextFormat.h"
#include "download/PathConversion.h"
#include "storage/SettingsFile.h"
#include "views/AboutBox.h"
#include "views/DigitGraph.h"
#include "views/GroupFrame.h"
#include "views/LatestResultsWindow.h"
#include "views/PredictionWindow.h"
#include "views/Theme.h"
#include "views/WideCheckBox.h"

namespace tessimo {
namespace {

using theme::DialogUnitRect;

void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

}  // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QDialog(parent),
      services_(std::move(services)),
      locations_(FindDataLocations(services_.programFolder)) {
    setWindowTitle(QStringLiteral("テシモ"));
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

    BuildMenu();
    BuildControls();

    // The clock first, then the timer that keeps it running.
    UpdateClock();
    clockTimer_ = new QTimer(this);
    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this, &MainWindow::UpdateClock);
    clockTimer_->start();

    graph_->ClearCounts();
    graph_->SetPlaceSelection(placeShown_);
    LoadStartupData();
    UpdateDataStatus();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildMenu() {
    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->addAction(QStringLiteral("CSVファイルから取り込み(&I)..."), this,
                    &MainWindow::OnImportFile);
    file->addSeparator();
    file->addAction(QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"), this, [this] { done(0); });
    QMenu* help = menuBar_->addMenu(QStringLiteral("ヘルプ"));
    help->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報 (&A)..."), this, &MainWindow::OnAbout);
}

void MainWindow::BuildControls() {
    client_ = new QWidget(this);
    client_->setFixedSize(theme::DialogUnits(536), theme::DialogUnits(337));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(client_, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);

    BuildButtons();
    BuildOptions();
    BuildGraph();
}

void MainWindow::BuildButtons() {
    auto* drawLabel = new QLabel(QStringLiteral("予想回号"), client_);
    drawLabel->setGeometry(DialogUnitRect(14, 7, 45, 8));
    drawNumberField_ = new DrawNumberField(client_);
    drawNumberField_->setObjectName(QStringLiteral("drawNumberField"));
    drawNumberField_->setGeometry(DialogUnitRect(14, 17, 67 + 10, 14));
    drawLabel->setBuddy(drawNumberField_);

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
    statusLabel_->setGeometry(DialogUnitRect(170, 40, 104, 28));
    statusLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusLabel_->setWordWrap(true);
    SetTextColor(statusLabel_, theme::Accent());

    connect(predictButton_, &QPushButton::clicked, this, &MainWindow::OnPredict);
    connect(backtestButton_, &QPushButton::clicked, this, &MainWindow::OnBacktest);
    connect(importButton_, &QPushButton::clicked, this, &MainWindow::OnImportData);
    connect(latestButton_, &QPushButton::clicked, this, &MainWindow::OnLatestResults);

    setTabOrder(drawNumberField_, importButton_);
    setTabOrder(importButton_, predictButton_);
    setTabOrder(predictButton_, backtestButton_);
    setTabOrder(backtestButton_, latestButton_);
}

void MainWindow::BuildOptions() {
    auto* exclusions = new GroupFrame(QStringLiteral("除外する番号の型"), client_);
    exclusions->setGeometry(DialogUnitRect(276, 35, 180, 25));
    const auto addCheck = [this](const QString& text, QRect rect, bool checked, const char* name) {
        auto* box = new WideCheckBox(text, client_);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(rect);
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
    picture_->setGeometry(theme::DialogUnits(461), theme::DialogUnits(7), 96, 96);
    picture_->setPixmap(QIcon(QStringLiteral(":/tessimo/picture.png")).pixmap(96, 96));
    picture_->setAccessibleName(QStringLiteral("テシモ"));

    clockLabel_ = new QLabel(client_);
    clockLabel_->setObjectName(QStringLiteral("clockLabel"));
    clockLabel_->setGeometry(DialogUnitRect(302, 7, 159, 15));
    clockLabel_->setFont(theme::PointFont(QStringLiteral("MS UI Gothic"), 14, QFont::Bold));
    SetTextColor(clockLabel_, theme::Accent());

    const std::array<QRect, 3> toggleRects = PlaceToggleRects(graph_->geometry());
    for (int i = 0; i < 3; ++i) {
        const std::string_view name = kPlaceNames[static_cast<std::size_t>(i)];
        auto* toggle = new WideCheckBox(
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), client_);
        toggle->setGeometry(toggleRects[static_cast<std::size_t>(i)]);
        toggle->setChecked(true);
        toggle->setFocusPolicy(Qt::ClickFocus);
        connect(toggle, &QCheckBox::toggled, this, [this, i] { OnPlaceToggle(i); });
        placeToggles_[static_cast<std::size_t>(i)] = toggle;
    }
}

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

QString MainWindow::StatusText(const DrawHistory& history) {
    if (history.empty()) {
        return QStringLiteral("データ未読込\n「データ取り込み」で取得してください");
    }
    return QStringLiteral("第%1回〜第%2回\n全 %3回分\n配当データ %4回分")
        .arg(history.first().drawNumber)
        .arg(history.last().drawNumber)
        .arg(QString::fromStdString(FormatGrouped(static_cast<double>(history.size()))))
        .arg(QString::fromStdString(FormatGrouped(CountDrawsWithPayout(history))));
}

void MainWindow::ShowStatus(const QString& text) {
    // Wrapped in its box, and a pixel smaller at a time until every line fits: faces with tall
    // lines (Noto Sans CJK) need more room than the box was laid out for.
    const QRect box(QPoint(0, 0), statusLabel_->size());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    statusLabel_->setFont(theme::ShrinkToFit(theme::DialogFont(), 9, [&](const QFont& font) {
        return box.contains(QFontMetrics(font).boundingRect(box, flags, text));
    }));
    statusLabel_->setText(text);
}

void MainWindow::UpdateClock() {
    if (clockLabel_ == nullptr) {
        return;
    }
    const QDateTime now = services_.now();
    const QDate date = now.date();
    const QTime time = now.time();
    const QString weekday =
        QString::fromUtf8(std::string(WeekdayNames(date.isValid() ? date.dayOfWeek() % 7 : -1)));
    clockLabel_->setText(
        QString::asprintf("%04d/%02d/%02d(", date.year(), date.month(), date.day()) + weekday +
        QString::asprintf(") %02d:%02d:%02d", time.hour(), time.minute(), time.second()));
}

bool MainWindow::LoadStartupData() {
    history_ = LoadStartupHistory(locations_);
    return !history_.empty();
}

bool MainWindow::LoadDataFile(const std::filesystem::path& path, bool showMessages) {
    return MergeReadFile(history_, ReadDrawCsv(path), path, this,
                         showMessages ? services_.dialogs : nullptr);
}

void MainWindow::UpdateDataStatus() {
    // The latest results window shows a copy of the records, so a new load closes it.
    delete latestWindow_.data();
    latestWindow_ = nullptr;

    if (history_.empty()) {
        graph_->ClearCounts();
        ShowStatus(StatusText(history_));
        return;
    }
    const std::int32_t next = LatestDrawNumber(history_) + 1;
    drawNumberField_->setFieldText(QString::number(next));
    drawNumberField_->setPosition(next);

    PlaceDigitCounts counts;
    for (int place = 0; place < 3; ++place) {
        counts[static_cast<std::size_t>(place)] = CountRecentDigits(history_, place);
    }
    graph_->SetCounts(counts);
    ShowStatus(StatusText(history_));
}

void MainWindow::OnPredict() {
    PredictionWindow* window = RunPredictCommand(
        history_, SelectedOptions(), drawNumberField_->fieldText(), this, *services_.dialogs);
    if (window != nullptr) {
        window->FitInto(AvailableClientSize(this));
        ShowResultWindow(window, predictionWindow_, latestWindow_);
    }
}

PredictionOptions MainWindow::SelectedOptions() const {
    PredictionOptions options;
    options.useRecentWeighting = useRecentWeighting_->isChecked();
    options.exclusions = {excludeDateLike_->isChecked(), excludeConsecutive_->isChecked(),
                          excludeTriple_->isChecked()};
    return options;
}

void MainWindow::OnBacktest() {
    const PredictionOptions options = SelectedOptions();
    RunBacktestCommand(history_, BacktestOptions{options.useRecentWeighting, options.exclusions},
                       this, *services_.dialogs);
}

void MainWindow::OnImportData() {
    const std::int32_t before = LatestDrawNumber(history_);
    std::optional<ImportResult> result = DownloadWinningNumbers(
        SettingsFile(locations_.settingsFile), {locations_.downloadFile, services_.downloadLimits},
        this, *services_.dialogs);
    if (result) {
        FinishImport(std::move(*result), before, {});
    }
}

void MainWindow::OnImportFile() {
    const std::filesystem::path path = ChooseCsvFileToImport(this, *services_.dialogs);
    if (!path.empty()) {
        ImportCsvFile(path);
    }
}

void MainWindow::ImportCsvFile(const std::filesystem::path& path) {
    const std::int32_t before = LatestDrawNumber(history_);
    FinishImport(
        ImportWinningNumbersFile(path, {locations_.downloadFile, services_.downloadLimits}), before,
        path);
}

void MainWindow::FinishImport(ImportResult result, std::int32_t latestBefore,
                              const std::filesystem::path& source) {
    if (!AcceptImport(std::move(result), {locations_.downloadFile, services_.downloadLimits},
                      source, history_, this, *services_.dialogs)) {
        return;
    }
    UpdateDataStatus();
    if (AnnounceImport(latestBefore, history_, this, *services_.dialogs)) {
        OpenLatestResultsWindow();
    }
}

namespace {

// The one local .csv file a drag carries, or nothing.
QString DroppedCsvFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().front();
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? path : QString();
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedCsvFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = DroppedCsvFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // After the drop has finished, so the source application is not kept waiting.
    QTimer::singleShot(0, this, [this, path] { ImportCsvFile(ToFilesystemPath(path)); });
}

void MainWindow::OnLatestResults() {
    if (history_.empty()) {
        RunLatestCommand(history_, QString(), this, *services_.dialogs);  // tells the user
        return;
    }
    OpenLatestResultsWindow();
}

void MainWindow::OpenLatestResultsWindow() {
    delete latestWindow_.data();
    latestWindow_ = nullptr;
    const QString url =
        QString::fromStdString(SettingsFile(locations_.settingsFile).OfficialPageUrl());
    if (QWidget* window = RunLatestCommand(history_, url, this, *services_.dialogs)) {
        ShowResultWindow(window, latestWindow_, predictionWindow_);
    }
}

void MainWindow::ShowResultWindow(QWidget* window, QPointer<QWidget>& slot, QWidget* other) {
    delete slot.data();
    slot = window;
    PlaceBesideWindow(window, other, this, ControlsOnScreen());
    window->show();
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
            area |= QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
        }
    }
    return area;
}

void MainWindow::OnPlaceToggle(int place) {
    placeShown_[static_cast<std::size_t>(place)] =
        placeToggles_[static_cast<std::size_t>(place)]->isChecked();
    graph_->SetPlaceSelection(placeShown_);
}

void MainWindow::OnAbout() {
    AboutBox about(this);
    about.exec();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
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

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::Background());
}

void MainWindow::done(int result) {
    clockTimer_->stop();
    delete predictionWindow_.data();
    delete latestWindow_.data();
    QDialog::done(result);
}

}  // namespace tessimo
