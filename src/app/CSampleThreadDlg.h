#pragma once
// The main window: the loaded history, the draw-number field and options, the clock, the
// status, the occurrence graph, and the commands of its four buttons.

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <array>
#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

#include "appbase/CsvTransfer.h"
#include "appbase/DataLocations.h"
#include "appbase/WinningNumbersImport.h"
#include "data/DrawCsvReader.h"
#include "data/DrawHistory.h"
#include "predict/PayoutModel.h"

class QCheckBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QTimer;

namespace tessimo {

class CTrendGraphStatic;
class DrawNumberField;
class UserMessages;

// What the main window needs from outside, injectable for tests.
struct MainWindowServices {
    QString programFolder;  // the folder of the program, ending with '/'
    UserMessages* messages = nullptr;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    TransferLimits downloadLimits;
    // Asks for a CSV file to import; empty when cancelled. By default a file dialog.
    std::function<QString(QWidget* owner)> chooseCsvFile;
    // Asks where to save the report; empty when cancelled. By default a file dialog.
    std::function<QString(QWidget* owner, const QString& suggested)> chooseReportFile;
};

class CSampleThreadDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CSampleThreadDlg(MainWindowServices services, QWidget* parent = nullptr);
    ~CSampleThreadDlg() override;

    // Empties the history and reads the two data files of the program folder, silently.
    bool LoadStartupData();
    // Reads one file and merges it into the history; with messages, reports skipped rows and
    // failure.
    bool LoadDataFile(const QString& path, bool showMessages);
    // The second half of a load: merges what the reader made of the file at `path`.
    bool MergeRead(CsvReadResult result, const QString& path, bool showMessages);
    // Refreshes the draw-number field, the graph and the status from the history.
    void UpdateDataStatus();
    void UpdateClock();

    const DrawHistory& history() const { return history_; }
    DrawNumberField* drawNumberField() const { return drawNumberField_; }
    QLabel* statusLabel() const { return statusLabel_; }
    QLabel* clockLabel() const { return clockLabel_; }
    CTrendGraphStatic* graph() const { return graph_; }
    const std::array<QCheckBox*, 3>& placeToggles() const { return placeToggles_; }

    QWidget* predictionWindow() const { return predictionWindow_; }
    QWidget* latestWindow() const { return latestWindow_; }

    // Shows the newest draws, replacing an open latest results window.
    void OpenLatestResultsWindow();

    // The place toggles' rectangles for a graph rectangle, in client coordinates.
    static std::array<QRect, 3> PlaceToggleRects(const QRect& graph);
    // The status text of a history.
    static QString StatusText(const DrawHistory& history);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;

  private:
    // Commands of the buttons and the menu; tests reach them through the widgets.
    void OnPredict();
    void OnBacktest();
    void OnImportData();
    // ファイル → CSVファイルから取り込み..., and a .csv file dropped on the window.
    void OnImportFile();
    void ImportCsvFile(const QString& path);
    void OnLatestResults();

    void BuildControls();
    void BuildMenu();
    void OnPlaceToggle(int place);
    void OnAbout();
    ExclusionFlags SelectedExclusions() const;
    void ShowLoadFailure(const QString& path);
    // The status text, whole in its box.
    void ShowStatus(const QString& text);
    // The end of an import, from the download or a file: messages, load, refresh, latest window.
    void FinishImport(ImportResult result, std::int32_t latestBefore, const QString& target,
                      const QString& source);
    // Where a data file lives, and the folder of the settings file (ending with '/').
    QString DataFilePath(std::string_view name) const;
    QString SettingsFolder() const;
    // The fields, buttons and options, in screen coordinates: what a result window should
    // leave in sight.
    QRect ControlsOnScreen() const;

    MainWindowServices services_;
    DataLocations locations_;
    DrawHistory history_;
    QMenuBar* menuBar_ = nullptr;
    QWidget* client_ = nullptr;
    DrawNumberField* drawNumberField_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* clockLabel_ = nullptr;
    QLabel* picture_ = nullptr;
    CTrendGraphStatic* graph_ = nullptr;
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
    std::array<std::array<std::int32_t, 10>, 3> placeCounts_{};
    QTimer* clockTimer_ = nullptr;
    QPointer<QWidget> predictionWindow_;
    QPointer<QWidget> latestWindow_;
};

}  // namespace tessimo
