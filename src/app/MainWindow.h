// SPDX-License-Identifier: MIT
#pragma once
// The main window: the loaded history, the draw-number field and options, the clock, the
// status and the occurrence graph. Its buttons, menus and drops run the commands in commands/
// and place the windows they open.

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "commands/ImportCommands.h"
#include "data/DrawHistory.h"
#include "predict/Prediction.h"
#include "predict/RankingCheck.h"
#include "storage/DataLocations.h"
#include "storage/WinningNumbersStore.h"

class QCheckBox;
class QLabel;
class QMenuBar;
class QNetworkAccessManager;
class QPushButton;
class QTimer;

namespace tessimo {

class DigitGraph;
class SpokenNotice;
class DrawNumberField;
class UserDialogs;

// What the main window needs from outside, injectable for tests.
struct MainWindowServices {
    DataLocations locations;  // where the data and settings files are, decided once
    UserDialogs* dialogs = nullptr;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    TransferLimits downloadLimits;
};

class MainWindow : public QDialog {
    Q_OBJECT

  public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Empties the history and reads the two data files, silently.
    bool LoadStartupData();
    // Refreshes the draw-number field, the graph and the status from the history.
    void UpdateDataStatus();
    void UpdateClock();

    const DrawHistory& history() const { return history_; }
    DrawNumberField* drawNumberField() const { return drawNumberField_; }
    QLabel* statusLabel() const { return statusLabel_; }
    QLabel* clockLabel() const { return clockLabel_; }
    DigitGraph* graph() const { return graph_; }
    const std::array<QCheckBox*, 3>& placeToggles() const { return placeToggles_; }
    const SpokenNotice* graphNotice() const { return graphNotice_; }

    QWidget* predictionWindow() const { return predictionWindow_; }
    QWidget* latestWindow() const { return latestWindow_; }
    QWidget* helpWindow() const { return helpWindow_; }
    const std::vector<QAction*>& modelActions() const { return modelActions_; }

    // Shows the newest draws, replacing an open latest results window.
    void OpenLatestResultsWindow();
    // A download or a backtest is under way: its window or report has yet to come.
    bool WorkRunning() const { return importRunning_ || backtestRunning_; }

    // The place toggles' rectangles for a graph rectangle, in client coordinates.
    static std::array<QRect, 3> PlaceToggleRects(const QRect& graph);
    // The status text of a history, with the draws likely made since its newest one and not
    // in it yet (`waiting`, by the draw calendar).
    static QString StatusText(const DrawHistory& history, std::int32_t waiting = 0);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The buttons and the menu; tests reach them through the widgets.
    void OnPredict();
    void OnBacktest();
    void OnImportData();
    // ファイル → CSVファイルから取り込み..., and a .csv file dropped on the window.
    void OnImportFile();
    void ImportCsvFile(const std::filesystem::path& path);
    // ﾌｧｲﾙ → 直前の取り込みを元に戻す.
    void OnUndoImport();
    void OnLatestResults();

    void BuildControls();
    void BuildButtons();
    void BuildOptions();
    void BuildGraph();
    void BuildMenu();
    void BuildOptionsMenu();
    void OnStraightModelChosen(StraightModel model);
    void OnPlaceToggle(int place);
    void OnAbout();
    // ヘルプ → 使い方, F1.
    void OnHelp();
    PredictionOptions SelectedOptions() const;
    // The status text, whole in its box.
    void ShowStatus(const QString& text);
    // The history's status as of now: with the draws that are likely waiting.
    void ShowHistoryStatus();
    // Once the window manager has framed the window: all of the frame inside the work area.
    void KeepFrameOnScreen();
    // Where the status text stands in the window's dialog font at its design size.
    static QRect StatusBox();
    // The end of an import, from the download or a file: messages, load, refresh, latest window.
    void FinishImport(const ImportResult& result, const std::filesystem::path& source);
    // Where imports go and what they accept.
    ImportTarget Target() const;
    // The client area a new result window of size `client` may take: the work area's, less
    // the row of buttons of `other` where the two cannot stand apart; narrower, down to
    // `narrowest` (0: never), where that lets the two stand side by side.
    QSize RoomForResultWindow(QSize client, const QWidget* other, int narrowest = 0) const;
    // Shows `window`, which replaces the one in `slot`, beside `other`.
    void ShowResultWindow(QWidget* window, QPointer<QWidget>& slot, QWidget* other);
    // The result window (予想結果, 最新当せん番号, 使い方) shown or brought forward last that is
    // still open; null when none is.
    QWidget* FrontResultWindow() const;
    // Gives the keyboard to the window now in front: the front result window where one is
    // open, so that no key lands in a window hidden under another.
    void FocusFrontWindow();
    // Remembers `window` as the front result window and, when it goes, focuses the next one.
    void TrackResultWindow(QWidget* window);
    // The fields, buttons and options, in screen coordinates: what a result window should
    // leave in sight.
    QRect ControlsOnScreen() const;

    MainWindowServices services_;
    DataLocations locations_;
    // The imports' one network manager, for the window's life.
    QNetworkAccessManager* network_ = nullptr;
    bool importRunning_ = false;
    bool backtestRunning_ = false;
    DrawHistory history_;
    QMenuBar* menuBar_ = nullptr;
    // The straight model of the オプション menu, as Tessimo.ini names it at start.
    StraightModel straightModel_ = StraightModel::Standard;
    std::vector<QAction*> modelActions_;  // in the order of the list
    QWidget* client_ = nullptr;
    DrawNumberField* drawNumberField_ = nullptr;
    QString shownDrawNumber_;  // what the window last put in the field (the next draw)
    QLabel* statusLabel_ = nullptr;
    QLabel* clockLabel_ = nullptr;
    QLabel* picture_ = nullptr;
    DigitGraph* graph_ = nullptr;
    QCheckBox* excludeDateLike_ = nullptr;
    QCheckBox* excludeConsecutive_ = nullptr;
    QCheckBox* excludeTriple_ = nullptr;
    QCheckBox* useRecentWeighting_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QPushButton* predictButton_ = nullptr;
    QPushButton* backtestButton_ = nullptr;
    QPushButton* latestButton_ = nullptr;
    std::array<QCheckBox*, 3> placeToggles_{};
    std::array<bool, 3> placeShown_{true, true, true};
    SpokenNotice* graphNotice_ = nullptr;  // the graph's totals, said when a toggle changes them
    QTimer* clockTimer_ = nullptr;
    QPointer<QWidget> predictionWindow_;
    QPointer<QWidget> latestWindow_;
    QPointer<QWidget> helpWindow_;
    std::vector<QPointer<QWidget>> resultWindowOrder_;  // the front one last
    // 答え合わせ of the last import that added draws, shown in the latest results window until
    // the history is read again.
    std::optional<RankingCheck> lastCheck_;
    bool frameChecked_ = false;  // the first framing is checked; later moves are the player's
    // The two data files as last read: another program (tessimo-cli import or --undo, an
    // editor) that changes them is noticed when the window is used again.
    struct FileStamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written{};
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    std::array<FileStamp, 2> loadedStamps_{};
    std::array<FileStamp, 2> DataFileStamps() const;
    // Reads the files again and tells the user when they changed since they were read; true
    // when they did.
    bool ReloadChangedFiles();
};

}  // namespace tessimo
