// SPDX-License-Identifier: MIT
#include "app/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "app/DrawNumberField.h"
#include "app/WindowPlacement.h"
#include "commands/BacktestCommand.h"
#include "commands/HistoryFiles.h"
#include "commands/ModelChoiceCommand.h"
#include "commands/PredictCommand.h"
#include "commands/UserDialogs.h"
#include "common/TextFormat.h"
#include "qtsupport/PathConversion.h"
#include "storage/SettingsFile.h"
#include "views/AboutBox.h"
#include "views/DigitGraph.h"
#include "views/HelpWindow.h"
#include "views/LatestResultsWindow.h"
#include "views/PredictionWindow.h"
#include "views/Theme.h"

namespace tessimo {

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QDialog(parent),
      services_(std::move(services)),
      locations_(services_.locations),
      network_(new QNetworkAccessManager(this)) {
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

    straightModel_ = LoadStraightModelChoice(SettingsFile(locations_.settingsFile));
    BuildMenu();
    BuildControls();
    shownDrawNumber_ = drawNumberField_->fieldText();

    // The clock first, then the timer that keeps it running.
    UpdateClock();
    theme::GrowToFitText(clockLabel_);  // its text's width and height do not change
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
    loadedStamps_ = DataFileStamps();
    lastCheck_.reset();
    history_ = LoadStartupHistory(locations_);
    return !history_.empty();
}

std::array<MainWindow::FileStamp, 2> MainWindow::DataFileStamps() const {
    std::array<FileStamp, 2> stamps;
    const std::filesystem::path* files[] = {&locations_.historyFile, &locations_.downloadFile};
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        std::error_code error;
        if (!files[i]->empty() && std::filesystem::is_regular_file(*files[i], error)) {
            stamps[i].exists = true;
            stamps[i].size = std::filesystem::file_size(*files[i], error);
            stamps[i].written = std::filesystem::last_write_time(*files[i], error);
        }
    }
    return stamps;
}

bool MainWindow::ReloadChangedFiles() {
    if (DataFileStamps() == loadedStamps_) {
        return false;
    }
    LoadStartupData();
    UpdateDataStatus();
    services_.dialogs->Inform(
        this, QStringLiteral("確認"),
        QStringLiteral("当せんデータのファイルがほかのプログラムで変更されたため、読み込み直しまし"
                       "た。\n") +
            StatusText(history_).replace(QLatin1Char('\n'), QStringLiteral("、")),
        MessageIcon::Information);
    return true;
}

void MainWindow::UpdateDataStatus() {
    // The latest results window shows a copy of the records, so a new load closes it.
    delete latestWindow_.data();
    latestWindow_ = nullptr;

    if (history_.empty()) {
        graph_->ClearCounts();
        ShowHistoryStatus();
        return;
    }
    // The next draw, unless the player typed a number of their own: that one stays.
    if (drawNumberField_->fieldText() == shownDrawNumber_) {
        const std::int32_t next = LatestDrawNumber(history_) + 1;
        shownDrawNumber_ = QString::number(next);
        drawNumberField_->setFieldText(shownDrawNumber_);
        drawNumberField_->setPosition(next);
    }

    PlaceDigitCounts counts;
    for (int place = 0; place < 3; ++place) {
        counts[static_cast<std::size_t>(place)] = CountRecentDigits(history_, place);
    }
    graph_->SetCounts(counts);
    ShowHistoryStatus();
}

void MainWindow::OnPredict() {
    ReloadChangedFiles();  // what the files hold now, said first
    PredictionWindow* window = RunPredictCommand(
        history_, SelectedOptions(), drawNumberField_->fieldText(), this, *services_.dialogs);
    if (window != nullptr) {
        window->FitInto(RoomForResultWindow(window->size(), latestWindow_));
        // 最新当せん番号, open already, narrows where that lets the two stand side by side.
        auto* latest = qobject_cast<LatestResultsWindow*>(latestWindow_.data());
        if (latest != nullptr && latest->isVisible() && screen() != nullptr) {
            const QSize frame = frameGeometry().size() - geometry().size();
            if (const std::optional<int> width =
                    WidthToStandBeside(latest->frameGeometry().size(), window->size() + frame,
                                       screen()->availableGeometry());
                width && *width - frame.width() >= LatestResultsWindow::kNarrowestWidth) {
                latest->FitInto(QSize(*width - frame.width(), latest->height()));
            }
        }
        ShowResultWindow(window, predictionWindow_, latestWindow_);
    }
}

PredictionOptions MainWindow::SelectedOptions() const {
    PredictionOptions options;
    options.useRecentWeighting = useRecentWeighting_->isChecked();
    options.exclusions = {excludeDateLike_->isChecked(), excludeConsecutive_->isChecked(),
                          excludeTriple_->isChecked()};
    options.straightModel = straightModel_;
    return options;
}

void MainWindow::OnStraightModelChosen(StraightModel model) {
    if (model == straightModel_) {
        return;
    }
    straightModel_ = model;
    SaveStraightModelChoice(SettingsFile(locations_.settingsFile), model, this, *services_.dialogs);
}

void MainWindow::OnBacktest() {
    if (backtestRunning_) {
        return;  // its report is on the way
    }
    ReloadChangedFiles();
    const PredictionOptions options = SelectedOptions();
    backtestRunning_ = StartBacktestCommand(
        history_,
        BacktestOptions{options.useRecentWeighting, options.exclusions, options.straightModel},
        ProgramFiles(locations_), this, *services_.dialogs, [this] { backtestRunning_ = false; },
        [this] { QTimer::singleShot(0, this, [this] { FocusFrontWindow(); }); },
        [this](QWidget* report) {
            // Closed, it gives the keyboard back to the result window in front, not to the
            // main window under it: the window manager returns it to the window it stands for.
            if (QWidget* front = FrontResultWindow();
                front != nullptr && front->windowHandle() != nullptr) {
                report->winId();
                report->windowHandle()->setTransientParent(front->windowHandle());
            }
            // Beside 予想結果 where the screen has room for both, so the picks stay in sight.
            QWidget* prediction = predictionWindow_;
            if (prediction == nullptr || !prediction->isVisible() || screen() == nullptr) {
                return;
            }
            const QSize frame = frameGeometry().size() - geometry().size();
            if (!PairFitsApart(report->size() + frame, prediction->frameGeometry().size(),
                               screen()->availableGeometry())) {
                return;  // no room for both apart: where Qt puts it, over the main window
            }
            PlaceBesideWindow(report, prediction, this);
        });
}

void MainWindow::OnPlaceToggle(int place) {
    placeShown_[static_cast<std::size_t>(place)] =
        placeToggles_[static_cast<std::size_t>(place)]->isChecked();
    graph_->SetPlaceSelection(placeShown_);
    // The graph's new totals, heard after the toggle's new state.
    graphNotice_->Say(DigitGraphSummary(graph_->data()));
}

void MainWindow::OnHelp() {
    // One help window: F1 again brings it forward.
    if (helpWindow_ == nullptr) {
        helpWindow_ = new HelpWindow(HelpHtml(ToQString(locations_.downloadFile.parent_path()),
                                              ToQString(locations_.settingsFile)),
                                     this);
    }
    TrackResultWindow(helpWindow_);
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void MainWindow::OnAbout() {
    AboutBox about(this);
    about.exec();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape ends the program only from the main window with no result window over it: with
    // one open, it brings that window forward instead, so no Escape ends what is not in sight.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (QWidget* front = FrontResultWindow()) {
            front->raise();
            front->activateWindow();
            return;
        }
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        if (auto* button = qobject_cast<QPushButton*>(focus)) {
            button->click();
        } else if (focus != nullptr &&
                   (focus == drawNumberField_ || drawNumberField_->isAncestorOf(focus))) {
            // The one field a player types in: Enter there means 予想, not "end the program".
            OnPredict();
        } else if (qobject_cast<QCheckBox*>(focus) == nullptr) {
            accept();  // Space, not Enter, toggles a check box
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::Background());
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    KeepFrameOnScreen();
}

void MainWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        KeepFrameOnScreen();
        if (isActiveWindow()) {
            ShowHistoryStatus();  // draws made meanwhile, by the calendar
        }
        if (isActiveWindow() && QApplication::activeModalWidget() == nullptr) {
            // After the event, so the message does not open inside the activation.
            QTimer::singleShot(0, this, [this] { ReloadChangedFiles(); });
        }
    }
}

void MainWindow::KeepFrameOnScreen() {
    // Some window managers place a window by its client area and put the title bar above the
    // screen's top edge (openbox at 1366 x 768, 125 %): the first framing is moved inside.
    if (frameChecked_ || !isVisible() || frameGeometry() == geometry() || screen() == nullptr) {
        return;
    }
    frameChecked_ = true;
    const QRect frame = frameGeometry();
    const QPoint inside = FramePositionInside(frame, screen()->availableGeometry());
    if (inside != frame.topLeft()) {
        move(inside);
    }
}

void MainWindow::done(int result) {
    clockTimer_->stop();
    delete predictionWindow_.data();
    delete latestWindow_.data();
    QDialog::done(result);
}

}  // namespace tessimo
