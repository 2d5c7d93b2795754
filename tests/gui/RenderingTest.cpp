// SPDX-License-Identifier: MIT
// Every window drawn with the fonts this machine has, every text recorded as it is painted: its
// ink must lie inside the box it belongs to, no two texts' inks may meet, and no text may be
// cut short with "…". The fonts the test ran with are printed; without any of the families the
// program asks for, the test fails rather than check boxes of missing glyphs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineF>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <cmath>
#include <iostream>
#include <set>
#include <sstream>

#include "app/MainWindow.h"
#include "app/SystemDialogs.h"
#include "data/LatestResults.h"
#include "predict/Prediction.h"
#include "predict/RankingCheck.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDialogs.h"
#include "support/TestHistories.h"
#include "views/DigitGraph.h"
#include "views/HelpWindow.h"
#include "views/LatestResultsWindow.h"
#include "views/Painting.h"
#include "views/PredictionWindow.h"
#include "views/Theme.h"

namespace tessimo {
namespace {

struct PaintedText {
    QString text;
    QFont font;
    QRectF ink;        // in the window's coordinates
    QPointF baseline;  // where the text starts, and where the next on its line would
    QPointF end;
};

// A paint engine that keeps what is painted instead of drawing it: each text with its font and
// ink, and the bounds of every filled or outlined shape (row frames, badges, balls, cells).
class RecordingEngine : public QPaintEngine {
  public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform) {
            transform_ = state.transform();  // with the offset of the widget being painted
        }
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath& path) override { AddShape(path.boundingRect()); }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            AddShape(rects[i]);
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i) {
            polygon << points[i];
        }
        AddShape(polygon.boundingRect());
    }
    void drawEllipse(const QRectF& rect) override { AddShape(rect); }
    void drawTextItem(const QPointF& baseline, const QTextItem& item) override {
        const QFontMetricsF metrics(item.font());
        const QRectF ink = metrics.tightBoundingRect(item.text()).translated(baseline);
        const QPointF end = baseline + QPointF(metrics.horizontalAdvance(item.text()), 0);
        PaintedText text{item.text(), item.font(), transform_.mapRect(ink),
                         transform_.map(baseline), transform_.map(end)};
        // One line arrives in pieces where the font or the format changes (a fallback face for
        // some characters, an underlined mnemonic): a piece that goes on where the last one
        // ended belongs to the same text.
        if (!texts.empty()) {
            PaintedText& last = texts.back();
            if (std::abs(last.end.y() - text.baseline.y()) < 0.5 &&
                std::abs(last.end.x() - text.baseline.x()) < 1.0) {
                last.text += text.text;
                last.ink = last.ink.united(text.ink);
                last.end = text.end;
                return;
            }
        }
        texts.push_back(text);
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<PaintedText> texts;
    std::vector<QRectF> shapes;

  private:
    void AddShape(const QRectF& rect) {
        const QRectF mapped = transform_.mapRect(rect);
        if (mapped.width() >= 4 && mapped.height() >= 4) {  // lines are no boxes
            shapes.push_back(mapped);
        }
    }

    QTransform transform_;
};

class RecordingDevice : public QPaintDevice {
  public:
    explicit RecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    RecordingEngine& engine() const { return engine_; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmWidthMM:
                return size_.width() * 254 / 960;
            case PdmHeightMM:
                return size_.height() * 254 / 960;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;  // as the program's windows: the offscreen screen's resolution
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    QSize size_;
    mutable RecordingEngine engine_;
};

struct Rendering {
    std::vector<PaintedText> texts;
    std::vector<QRectF> boxes;  // a text belongs to the smallest that holds its centre
    QRectF canvas;
    std::vector<QRectF> paragraphs;  // labels, whose lines belong together
    std::vector<QRectF> smallFonts;  // widgets drawn in fonts below 12 pixels by design
};

Rendering RenderPainting(QSize size, const std::function<void(QPainter&)>& paint) {
    RecordingDevice device(size);
    {
        QPainter painter(&device);
        paint(painter);
    }
    return {device.engine().texts, device.engine().shapes, QRectF(QPoint(0, 0), size), {}, {}};
}

Rendering RenderWindow(QWidget* window) {
    RecordingDevice device(window->size());
    window->render(&device);
    Rendering rendering{{}, device.engine().shapes, QRectF(QPoint(0, 0), window->size()), {}, {}};
    // What scrolling views paint runs past their edges by design (cut off by the view, shown by
    // scrolling): those texts are taken out here, and only checked for "…".
    std::vector<std::pair<QString, QPointF>> scrolled;
    for (const auto* view : window->findChildren<QAbstractScrollArea*>()) {
        if (!view->isVisibleTo(window)) {
            continue;
        }
        QWidget* viewport = view->viewport();
        RecordingDevice own(viewport->size());
        viewport->render(&own);
        const QPointF offset = viewport->mapTo(window, QPoint(0, 0));
        for (const PaintedText& text : own.engine().texts) {
            EXPECT_FALSE(text.text.contains(QChar(0x2026))) << "cut " << text.text.toStdString();
            scrolled.emplace_back(text.text, text.baseline + offset);
        }
    }
    for (const PaintedText& text : device.engine().texts) {
        const bool fromView = std::any_of(scrolled.begin(), scrolled.end(), [&](const auto& s) {
            return s.first == text.text && QLineF(s.second, text.baseline).length() < 0.5;
        });
        if (!fromView) {
            rendering.texts.push_back(text);
        }
    }
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isVisibleTo(window)) {
            const QRectF rect(child->mapTo(window, QPoint(0, 0)), child->size());
            rendering.boxes.push_back(rect);
            // The lines of one label are one text: they may come close.
            // The graph's scale and counts are drawn in 8 points, as the graph was designed.
            if (qobject_cast<const DigitGraph*>(child) != nullptr) {
                rendering.smallFonts.push_back(rect);
            }
            if (qobject_cast<const QLabel*>(child) != nullptr) {
                rendering.paragraphs.push_back(rect);
            }
        }
    }
    return rendering;
}

std::string Describe(const PaintedText& text) {
    const QFontInfo info(text.font);
    std::ostringstream out;
    out << '"' << text.text.toStdString() << "\" in " << info.family().toStdString() << ' '
        << info.pixelSize() << " px, ink (" << text.ink.left() << ", " << text.ink.top() << ") "
        << text.ink.width() << " x " << text.ink.height();
    return out.str();
}

bool Inside(const QRectF& inner, const QRectF& outer) {
    return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner);
}

// The checks every window must pass; `where` names the window in failures.
void ExpectReadable(const Rendering& rendering, const std::string& where) {
    std::vector<const PaintedText*> texts;
    for (const PaintedText& text : rendering.texts) {
        if (!text.text.trimmed().isEmpty()) {
            texts.push_back(&text);
        }
    }
    ASSERT_FALSE(texts.empty()) << where;
    for (const PaintedText* text : texts) {
        EXPECT_FALSE(text->text.contains(QChar(0x2026))) << where << ": cut " << Describe(*text);
        const bool smallByDesign =
            std::any_of(rendering.smallFonts.begin(), rendering.smallFonts.end(),
                        [&](const QRectF& area) { return area.contains(text->ink.center()); });
        EXPECT_TRUE(smallByDesign || QFontInfo(text->font).pixelSize() >= 12)
            << where << ": too small " << Describe(*text);
        QRectF box = rendering.canvas;
        for (const QRectF& candidate : rendering.boxes) {
            if (candidate.contains(text->ink.center()) &&
                candidate.width() * candidate.height() < box.width() * box.height()) {
                box = candidate;
            }
        }
        EXPECT_TRUE(Inside(text->ink, box))
            << where << ": " << Describe(*text) << " leaves its box (" << box.left() << ", "
            << box.top() << ") " << box.width() << " x " << box.height();
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const bool oneLabel = std::any_of(rendering.paragraphs.begin(),
                                              rendering.paragraphs.end(), [&](const QRectF& label) {
                                                  return label.contains(texts[i]->ink.center()) &&
                                                         label.contains(texts[j]->ink.center());
                                              });
            EXPECT_TRUE(oneLabel || !texts[i]->ink.intersects(texts[j]->ink))
                << where << ": " << Describe(*texts[i]) << " meets " << Describe(*texts[j]);
        }
    }
}

// The families the program asks for on Linux; one of them must be here for the test to mean
// anything.
const QStringList kDesignFamilies = {QStringLiteral("Noto Sans CJK JP"),
                                     QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};

class RenderingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const QStringList installed = QFontDatabase::families();
        QStringList found;
        for (const QString& family : kDesignFamilies) {
            if (installed.contains(family)) {
                found << family;
            }
        }
        ASSERT_FALSE(found.isEmpty())
            << "none of " << kDesignFamilies.join(QStringLiteral(", ")).toStdString()
            << " is installed: the windows cannot be checked as players see them";
        // As the program does: message boxes and menus in the dialog font.
        previousFont_ = QApplication::font();
        QApplication::setFont(theme::DialogFont());
        std::cout << "fonts installed: " << found.join(QStringLiteral(", ")).toStdString()
                  << "; dialog font: " << QFontInfo(theme::DialogFont()).family().toStdString()
                  << ", painted texts: "
                  << QFontInfo(theme::PixelFont(QStringLiteral("Yu Gothic UI"), 15))
                         .family()
                         .toStdString()
                  << '\n';
    }
    void TearDown() override { QApplication::setFont(previousFont_); }

  private:
    QFont previousFont_;
};

TEST_F(RenderingTest, MainWindowWithAndWithoutData) {
    {
        testing::MainWindowFixture f(
            {{"Numbers3data_all.csv", testing::ReadFile(testing::RealHistoryPath())}});
        f.window->show();
        ExpectReadable(RenderWindow(f.window.get()), "main window with the shipped history");
    }
    testing::MainWindowFixture empty;
    empty.window->show();
    ExpectReadable(RenderWindow(empty.window.get()), "main window without data");
}

TEST_F(RenderingTest, PredictionWithWeightingOnAndOff) {
    const DrawHistory history = testing::RealHistory();
    for (const bool weighting : {false, true}) {
        PredictionOptions options;
        options.useRecentWeighting = weighting;
        Prediction prediction = ComputePrediction(history, options);
        const PredictionView view =
            ViewOfPrediction(history.last().drawNumber + 1, prediction, weighting);
        const std::string where = weighting ? "prediction, weighting on" : "prediction";
        const QSize client = PredictionClientSize();
        const Rendering rendering = RenderPainting(
            client, [&](QPainter& painter) { PaintPredictionResult(painter, client, view); });
        ExpectReadable(rendering, where);
        // One payout size for each group of rows, the small rows' never above the large
        // rows', none below 12 pixels.
        const PredictionLayout layout = ComputePredictionLayout(client, 10, 5);
        std::set<int> large, small, mini;
        for (const PaintedText& text : rendering.texts) {
            if (!text.text.startsWith(QStringLiteral("予想配当"))) {
                continue;
            }
            const int pixels = QFontInfo(text.font).pixelSize();
            if (text.ink.left() > layout.split) {
                mini.insert(pixels);
            } else {
                (text.ink.top() < layout.straightRows[3].top() ? large : small).insert(pixels);
            }
        }
        ASSERT_EQ(large.size(), 1u) << where;
        ASSERT_EQ(small.size(), 1u) << where;
        ASSERT_EQ(mini.size(), 1u) << where;
        EXPECT_GE(*small.begin(), 12) << where;
        EXPECT_GE(*large.begin(), *small.begin()) << where;
        EXPECT_GE(*mini.begin(), *small.begin()) << where;
        PredictionWindow dialog(view, nullptr);
        dialog.show();
        ExpectReadable(RenderWindow(&dialog), where + " window");
    }
}

TEST_F(RenderingTest, LatestWindowAndEveryListCell) {
    const DrawHistory real = testing::RealHistory();
    PredictionOptions options;
    options.exclusions = {true, true, true};
    const RankingCheck check = CheckRankingOnDraws(
        real, {7045, 7046, 7047, 7048, 7049, 7050, 7051, 7052, 7053, 7054}, options);
    for (const RankingCheck* checked : {static_cast<const RankingCheck*>(nullptr), &check}) {
        LatestResultsWindow dialog(NewestDraws(real), nullptr, checked);
        dialog.show();
        ExpectReadable(RenderWindow(&dialog), checked ? "latest window, checked" : "latest window");
        EXPECT_EQ(dialog.list()->horizontalScrollBar()->maximum(), 0)
            << "the list scrolls sideways: " << dialog.list()->horizontalHeader()->length()
            << " in " << dialog.list()->viewport()->width() << " of " << dialog.list()->width();
        // Every row at once, as tall as it takes: no cell of any row may be cut short.
        QTableWidget* list = dialog.list();
        list->resize(list->width(), 2000);
        RecordingDevice device(list->size());
        list->render(&device);
        std::set<QString> painted;
        for (const PaintedText& text : device.engine().texts) {
            EXPECT_FALSE(text.text.contains(QChar(0x2026))) << "cut cell " << Describe(text);
            painted.insert(text.text);
        }
        for (int row = 0; row < list->rowCount(); ++row) {
            for (int column = 0; column < list->columnCount(); ++column) {
                EXPECT_TRUE(painted.count(list->item(row, column)->text()))
                    << "not painted whole: " << list->item(row, column)->text().toStdString();
            }
        }
    }
}

// Narrowed to stand beside 予想結果 on a small screen: the draw, its date and its five prizes
// whole and readable; the list scrolls sideways.
TEST_F(RenderingTest, TheNarrowLatestWindow) {
    for (const int width : {LatestResultsWindow::kNarrowestWidth, 468}) {
        LatestResultsWindow dialog(NewestDraws(testing::RealHistory()), nullptr);
        dialog.FitInto(QSize(width, 560));
        EXPECT_EQ(dialog.width(), width);
        EXPECT_LE(dialog.height(), 560);
        dialog.show();
        ExpectReadable(RenderWindow(&dialog), "latest window " + std::to_string(width) + " wide");
        EXPECT_TRUE(QRect(QPoint(0, 0), dialog.size()).contains(dialog.closeButton()->geometry()));
        EXPECT_FALSE(
            dialog.closeButton()->geometry().intersects(dialog.officialSiteButton()->geometry()));
    }
}

// Japanese lines break between phrases, never inside a word: laid out at every width from wide
// to narrow, no line of the help, a message or the look-up's answer begins inside one of the
// words players saw cut (期/待値, 口/数, ませ/ん。, してく/ださい).
TEST(LineBreaks, NeverInsideAWord) {
    const QString texts[] = {
        QString::fromStdString(FormatNumberLookup(
            RankEveryNumber(testing::RealHistory(), {false, {true, true, true}}), "676")),
        QStringLiteral("予想の 10 点を 10 回買うと: 購入 20,000円、払戻 0円 (的中 0回)。"
                       "口数は当せんした口の数です。取り込みを始められませんでした。"
                       "もう一度お試しください。データ取り込みで取得してください。"),
        QTextDocumentFragment::fromHtml(
            HelpHtml(QStringLiteral("/home/player/Tessimo"),
                     QStringLiteral("/home/player/Tessimo/Tessimo.ini")))
            .toPlainText(),
    };
    const QStringList words = {QStringLiteral("期待値"), QStringLiteral("口数"),
                               QStringLiteral("ません"), QStringLiteral("ください"),
                               QStringLiteral("円/口")};
    const QFont font = theme::DialogFont();
    for (const QString& text : texts) {
        const QString kept = painting::KeepWordsWhole(text);
        EXPECT_EQ(QString(kept).remove(QChar(0x2060)), text);
        for (int width = 600; width >= 220; width -= 7) {  // the narrowest of these windows
            QTextLayout layout(kept, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                const int start = line.textStart();
                for (const QString& word : words) {
                    // The word in the kept text, its joiners counted: a line may begin at it,
                    // never after its first character.
                    for (qsizetype at = QString(kept).indexOf(word.at(0)); at >= 0;
                         at = kept.indexOf(word.at(0), at + 1)) {
                        const QString there = kept.mid(at, word.size() * 2).remove(QChar(0x2060));
                        if (there.startsWith(word)) {
                            const qsizetype end = at + kept.mid(at).indexOf(word.back()) + 1;
                            EXPECT_FALSE(start > at && start < end)
                                << word.toStdString() << " cut at " << width << " px in "
                                << text.left(30).toStdString();
                        }
                    }
                }
            }
            layout.endLayout();
        }
    }
}

TEST_F(RenderingTest, ReportAboutAndMessageBox) {
    testing::MainWindowFixture f(
        {{"Numbers3data_all.csv", testing::ReadFile(testing::RealHistoryPath())}});
    f.window->show();
    EXPECT_TRUE(testing::WithModalWindow(
        [&] { f.Click("backtestButton"); },
        [](QWidget* report) { ExpectReadable(RenderWindow(report), "report"); }));
    EXPECT_TRUE(testing::WithModalWindow(
        [&] { f.ChooseMenuItem(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報 (&A)...")); },
        [](QWidget* about) { ExpectReadable(RenderWindow(about), "about"); }));
    // The longest kind of message the program shows: a failed save, with its path.
    SystemDialogs boxes;
    EXPECT_TRUE(testing::WithModalWindow(
        [&] {
            boxes.Inform(f.window.get(), QStringLiteral("エラー"),
                         QStringLiteral("当せんデータを保存できませんでした。\n"
                                        "/home/player/.local/share/Tessimo/numbers3jnb.csv\n\n"
                                        "ディスクの空き容量が足りません。以前のファイルはそのまま残"
                                        "っています。"),
                         MessageIcon::Error);
        },
        [](QWidget* box) { ExpectReadable(RenderWindow(box), "message box"); }));
}

}  // namespace
}  // namespace tessimo
