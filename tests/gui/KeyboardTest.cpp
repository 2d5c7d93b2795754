// The windows from the keyboard alone: Enter presses the focused button, Tab reaches every
// control in reading order, the report scrolls from its buttons, and each window opens with
// the focus on a control.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "app/MainWindow.h"
#include "predict/Prediction.h"
#include "support/MainWindowFixture.h"
#include "support/TestHistories.h"
#include "views/BacktestReportWindow.h"
#include "views/LatestResultsWindow.h"
#include "views/PredictionWindow.h"
#include "views/Theme.h"

namespace tessimo {
namespace {

// Shows the window, makes it the active one and returns whether it became so.
bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Where the focus goes on each Tab, starting from where it is.
std::vector<QWidget*> TabStops(QWidget& window, int count) {
    std::vector<QWidget*> stops;
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget());
    }
    (void)window;
    return stops;
}

std::string LongReport() {
    std::string report;
    for (int i = 0; i < 400; ++i) {
        report += "line " + std::to_string(i) + "\r\n";
    }
    return report;
}

ReturnSeries TwoDraws() {
    ReturnSeries series;
    series.drawNumbers = {501, 502};
    series.model = series.recentDigits = series.mini = {0.0, 0.0};
    return series;
}

TEST(Keyboard, TheReportReadsAndItsButtonsPressFromTheKeyboard) {
    BacktestReportWindow window(QString::fromStdString(LongReport()), TwoDraws(), nullptr);
    ASSERT_TRUE(ShowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), window.closeButton());
    // Left to right: グラフ..., 保存..., 閉じる; the report field is no stop.
    EXPECT_EQ(TabStops(window, 3), (std::vector<QWidget*>{window.chartButton(), window.saveButton(),
                                                          window.closeButton()}));

    QScrollBar* bar = window.reportField()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Each key moves the view by what it stands for; the focus stays on the button.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const int before = bar->value();
        QTest::keyClick(window.closeButton(), key, modifiers);
        EXPECT_EQ(QApplication::focusWidget(), window.closeButton());
        return bar->value() - before;
    };
    EXPECT_GE(press(Qt::Key_PageDown), bar->pageStep() - 1);
    EXPECT_EQ(press(Qt::Key_Down), bar->singleStep());
    EXPECT_EQ(press(Qt::Key_Up), -bar->singleStep());
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_LE(press(Qt::Key_PageUp), -(bar->pageStep() - 1));
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);

    QSignalSpy saves(&window, &BacktestReportWindow::saveRequested);
    window.saveButton()->setFocus();
    QTest::keyClick(window.saveButton(), Qt::Key_Return);
    EXPECT_EQ(saves.count(), 1);
    EXPECT_TRUE(window.isVisible());
    window.closeButton()->setFocus();
    QTest::keyClick(window.closeButton(), Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
}

TEST(Keyboard, EnterOnTheOfficialSiteButtonOpensThePageAndKeepsTheWindow) {
    std::vector<DrawRecord> newest;
    for (int i = 0; i < 10; ++i) {
        newest.push_back(testing::MakeDraw(7054 - i, 1, 2, 3, 90000, 9000));
    }
    LatestResultsWindow window(newest, nullptr);
    ASSERT_TRUE(ShowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), window.closeButton());
    QSignalSpy opened(&window, &LatestResultsWindow::officialSiteRequested);
    window.officialSiteButton()->setFocus();
    QTest::keyClick(window.officialSiteButton(), Qt::Key_Enter);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(window.isVisible());
}

TEST(Keyboard, ThePredictionOpensWithTheFocusOnClose) {
    const Prediction prediction = ComputePrediction(testing::RealHistory(), {});
    PredictionWindow window({7055, QString(), prediction.straight, prediction.mini}, nullptr);
    ASSERT_TRUE(ShowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), window.closeButton());
}

TEST(Keyboard, ThePlaceTogglesFollowTheOptionBoxesInTheTabOrder) {
    testing::MainWindowFixture f;
    ASSERT_TRUE(ShowActive(*f.window));
    auto* weighting = f.window->findChild<QCheckBox*>(QStringLiteral("useRecentWeighting"));
    weighting->setFocus();
    const std::array<QCheckBox*, 3>& toggles = f.window->placeToggles();
    EXPECT_EQ(TabStops(*f.window, 3), (std::vector<QWidget*>{toggles[0], toggles[1], toggles[2]}));
    QTest::keyClick(toggles[2], Qt::Key_Space);
    EXPECT_FALSE(toggles[2]->isChecked());
}

// WCAG's contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The focused control carries a frame in the cue colour, which stands out 3:1 or more from the
// yellow around a check box and from the face of a button.
TEST(Keyboard, TheFocusFrameShowsOnTheYellow) {
    testing::MainWindowFixture f;
    ASSERT_TRUE(ShowActive(*f.window));
    EXPECT_GE(Contrast(theme::FocusCue(), theme::Background()), 3.0);
    auto* weighting = f.window->findChild<QCheckBox*>(QStringLiteral("useRecentWeighting"));
    auto* predict = f.window->findChild<QPushButton*>(QStringLiteral("predictButton"));
    for (QWidget* control : std::initializer_list<QWidget*>{weighting, predict}) {
        control->setFocus();
        const QImage image = control->grab().toImage();
        int cue = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                cue += QColor(image.pixel(x, y)) == theme::FocusCue() ? 1 : 0;
            }
        }
        EXPECT_GT(cue, 2 * (image.width() + image.height())) << control->objectName().toStdString();
    }
    // The button's face, just inside the frame.
    const QImage button = predict->grab().toImage();
    EXPECT_GE(Contrast(theme::FocusCue(), button.pixelColor(6, button.height() / 2)), 3.0);
}

}  // namespace
}  // namespace tessimo
