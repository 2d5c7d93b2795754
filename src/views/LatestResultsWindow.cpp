// SPDX-License-Identifier: MIT
#include "views/LatestResultsWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "data/LatestResults.h"
#include "predict/RankingCheck.h"
#include "views/FocusCueStyle.h"
#include "views/Painting.h"
#include "views/Theme.h"

namespace tessimo {
namespace {

struct Column {
    const char* heading;
    Qt::Alignment alignment;
};

const std::array<Column, 8> kColumns = {{
    {"回別", Qt::AlignLeft},
    {"抽せん日", Qt::AlignLeft},
    {"番号", Qt::AlignHCenter},
    {"ストレート", Qt::AlignRight},
    {"ボックス", Qt::AlignRight},
    {"セット(S)", Qt::AlignRight},
    {"セット(B)", Qt::AlignRight},
    {"ミニ", Qt::AlignRight},
}};

// The list's cells keep three pixels each side of their text, clear of the grid lines and of
// the focus frame, which is the program's own dark frame as on every other control; its scroll
// bar is a little slimmer, for eight columns of Japanese amounts.
class ListCellStyle : public FocusCueStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int usual = FocusCueStyle::pixelMetric(metric, option, widget);
        switch (metric) {
            case PM_FocusFrameHMargin:  // plus one, each side of a cell's text
                return 2;
            case PM_ScrollBarExtent:
                return std::max(10, usual * 3 / 4);
            default:
                return usual;
        }
    }
};

// A row's height: the text and three pixels above and below it, clear of the focus frame.
int RowHeight(const QFontMetrics& metrics) {
    return metrics.height() + 6;
}

}  // namespace

LatestResultsWindow::LatestResultsWindow(std::vector<DrawRecord> newest, QWidget* owner,
                                         const RankingCheck* check)
    : QDialog(owner), newest_(std::move(newest)) {
    using theme::DialogUnitRect;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("最新当せん番号"));
    setFont(theme::DialogFont());
    setModal(false);
    setFixedSize(theme::DialogUnits(460), theme::DialogUnits(350));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::Background());
    palette.setColor(QPalette::WindowText, theme::DarkText());
    setPalette(palette);

    std::string note = FormatLatestNote(newest_);
    if (check != nullptr && !check->draws.empty()) {
        note += "\n答え合わせ: " + FormatRankingCheckTotal(*check) +
                "。\n予想順位: その回の前までのデータで予想した 1,000 通り中の順位 (★ は予想の "
                "10 点で的中)。";
    }
    note_ = new QLabel(this);
    painting::SetTextKeepingWordsWhole(note_, QString::fromStdString(note));
    note_->setGeometry(DialogUnitRect(12, 212, 436, 10));
    note_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    const bool ranks = check != nullptr && !check->draws.empty();
    list_ = new QTableWidget(static_cast<int>(newest_.size()),
                             static_cast<int>(kColumns.size()) + (ranks ? 1 : 0), this);
    list_->setGeometry(DialogUnitRect(12, 226, 436, 96));
    list_->setAccessibleName(QStringLiteral("当せん番号一覧"));
    theme::Explain(list_, QStringLiteral("直近 10 回の当せん番号と配当。矢印で読みます。"));
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(true);
    auto* style = new ListCellStyle;
    style->setParent(this);  // outlives the list, which was made first
    list_->setStyle(style);
    list_->verticalScrollBar()->setStyle(style);
    list_->horizontalScrollBar()->setStyle(style);
    list_->setSortingEnabled(false);
    list_->setWordWrap(false);
    list_->verticalHeader()->setVisible(false);
    list_->verticalHeader()->setDefaultSectionSize(RowHeight(list_->fontMetrics()));
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setTabKeyNavigation(false);  // Tab moves on to the buttons, arrows move in the list
    list_->horizontalHeader()->setSectionsClickable(false);
    list_->horizontalHeader()->setHighlightSections(false);
    list_->horizontalHeader()->setStretchLastSection(false);
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(kColumns[c].heading));
        header->setTextAlignment(kColumns[c].alignment | Qt::AlignVCenter);
        list_->setHorizontalHeaderItem(static_cast<int>(c), header);
    }
    for (std::size_t row = 0; row < newest_.size(); ++row) {
        const auto cells = LatestRowCells(newest_[row]);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
            item->setTextAlignment(kColumns[c].alignment | Qt::AlignVCenter);
            list_->setItem(static_cast<int>(row), static_cast<int>(c), item);
        }
    }
    if (ranks) {
        // Where the ranking before each checked draw put its winning number.
        const int column = static_cast<int>(kColumns.size());
        auto* header = new QTableWidgetItem(QStringLiteral("予想順位"));
        header->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list_->setHorizontalHeaderItem(column, header);
        for (std::size_t row = 0; row < newest_.size(); ++row) {
            std::string cell;
            for (const DrawCheck& draw : check->draws) {
                if (draw.drawNumber == newest_[row].drawNumber) {
                    cell = FormatCheckedRank(draw);
                }
            }
            auto* item = new QTableWidgetItem(QString::fromStdString(cell));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            list_->setItem(static_cast<int>(row), column, item);
        }
        theme::Explain(list_, QStringLiteral("直近 10 回の当せん番号と配当、取り込む前の予想での"
                                             "順位。矢印で読みます。"));
    }
    // Selecting a row changes nothing else: the panel always shows the newest draw.

    officialSiteButton_ = new QPushButton(QStringLiteral("公式サイトで確認"), this);
    officialSiteButton_->setGeometry(DialogUnitRect(12, 330, 84, 14));
    theme::Explain(officialSiteButton_,
                   QStringLiteral("公式サイトの当せん番号のページをブラウザで開きます。"));
    connect(officialSiteButton_, &QPushButton::clicked, this,
            &LatestResultsWindow::officialSiteRequested);

    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setGeometry(DialogUnitRect(406, 330, 42, 14));
    closeButton_->setDefault(true);
    theme::Explain(closeButton_, QStringLiteral("最新当せん番号を閉じます(Esc)。"));
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    // Enter presses the focused button, else 閉じる; the window opens with the focus there.
    closeButton_->setFocus();
    GrowToFitFonts();

    panel_ = new LatestPanel(newest_, this);
    panel_->setGeometry(0, 0, width(), note_->geometry().top());
    panel_->lower();
}

namespace {

// Pixels of a list cell that its text cannot use: the style's text margins and the cell's
// padding on both sides (the style lays a probe text out for us), and the grid line.
int ListTextMargin(const QTableWidget* list, const QFont& font) {
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("0");
    option.rect = QRect(0, 0, 200, RowHeight(option.fontMetrics));
    const QRect text = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list);
    const int textMargins = text.width() - option.fontMetrics.horizontalAdvance(option.text);
    const int padding = 2 * (text.left() - option.rect.left());
    return textMargins + padding + 1;
}

}  // namespace

int LatestResultsWindow::SizeColumns() {
    // Every cell whole in the dialog font: the short columns as wide as their widest text, the
    // payout columns sharing the rest. Returns how much wider the list must be where the
    // columns need more than it has (faces with wide digits), so the window can grow.
    constexpr std::size_t kShortColumns = 3;
    // The list's own scroll bar takes its width from the cells, where the rows need it.
    const int scrollBar =
        RowsHeight() <= list_->height() ? 0 : list_->verticalScrollBar()->sizeHint().width();
    const int available = list_->width() - 2 * list_->frameWidth() - scrollBar;
    const int headerMargin =
        2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list_->horizontalHeader()) + 2;
    // Each column's need in a font: its widest text, rounded up (texts are laid out with
    // fractional advances), and what the cell keeps around it.
    const auto columnNeeds = [&](const QFont& font) {
        const QFontMetricsF metrics(font);
        const auto width = [&metrics](const QString& text) {
            return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
        };
        const int margin = ListTextMargin(list_, font);
        std::vector<int> needs(static_cast<std::size_t>(list_->columnCount()));
        for (int c = 0; c < list_->columnCount(); ++c) {
            // The header keeps no section narrower than its minimum.
            int need = std::max(width(list_->horizontalHeaderItem(c)->text()) + headerMargin,
                                list_->horizontalHeader()->minimumSectionSize());
            for (int row = 0; row < list_->rowCount(); ++row) {
                need = std::max(need, width(list_->item(row, c)->text()) + margin);
            }
            needs[static_cast<std::size_t>(c)] = need;
        }
        return needs;
    };
    const QFont font = list_->font();
    const auto needs = columnNeeds(font);
    list_->verticalHeader()->setDefaultSectionSize(RowHeight(QFontMetrics(font)));

    int rest = available;
    for (std::size_t c = 0; c < needs.size(); ++c) {
        if (c < kShortColumns || c >= kColumns.size()) {  // 予想順位 is short too
            list_->setColumnWidth(static_cast<int>(c), needs[c]);
            rest -= needs[c];
        }
    }
    // Each payout column its need, and an even share of what is left over (the odd pixels to
    // the first columns), so the columns never add up to more than the list has.
    const int payoutColumns = static_cast<int>(kColumns.size() - kShortColumns);
    for (std::size_t c = kShortColumns; c < kColumns.size(); ++c) {
        rest -= needs[c];
    }
    const int slack = std::max(0, rest);
    for (std::size_t c = kShortColumns; c < kColumns.size(); ++c) {
        const int index = static_cast<int>(c - kShortColumns);
        const int share = slack / payoutColumns + (index < slack % payoutColumns ? 1 : 0);
        list_->setColumnWidth(static_cast<int>(c), needs[c] + share);
    }
    return std::max(0, std::accumulate(needs.begin(), needs.end(), 0) - available);
}

void LatestResultsWindow::GrowToFitFonts() {
    // Wider where the list's columns need it: the list, the note and the window grow, and
    // 閉じる keeps its place at the right.
    if (const int wider = SizeColumns(); wider > 0) {
        setFixedSize(width() + wider, height());
        list_->resize(list_->width() + wider, list_->height());
        note_->resize(note_->width() + wider, note_->height());
        closeButton_->move(closeButton_->x() + wider, closeButton_->y());
        SizeColumns();
    }
    note_->setWordWrap(true);
    FitNoteHeight();
}

void LatestResultsWindow::FitNoteHeight() {
    // The note on as many lines as it takes, the list and the buttons moving down.
    const int needed = note_->fontMetrics()
                           .boundingRect(QRect(0, 0, note_->width(), 10000),
                                         Qt::AlignLeft | Qt::TextWordWrap, note_->text())
                           .height() +
                       2;
    if (const int taller = needed - note_->height(); taller > 0) {
        setFixedSize(width(), height() + taller);
        note_->resize(note_->width(), needed);
        for (QWidget* below :
             std::initializer_list<QWidget*>{list_, officialSiteButton_, closeButton_}) {
            below->move(below->x(), below->y() + taller);
        }
    }
    if (panel_ != nullptr) {
        panel_->setGeometry(0, 0, width(), note_->geometry().top());
    }
}

void LatestResultsWindow::NarrowTo(int newWidth) {
    const int narrower = width() - std::max(newWidth, kNarrowestWidth);
    if (narrower <= 0) {
        return;
    }
    setFixedSize(width() - narrower, height());
    note_->resize(note_->width() - narrower, note_->height());
    list_->resize(list_->width() - narrower, list_->height());
    closeButton_->move(closeButton_->x() - narrower, closeButton_->y());
    FitNoteHeight();
    SizeColumns();  // the columns keep their widths: the list scrolls sideways
}

int LatestResultsWindow::RowsHeight() const {
    // Where the columns are wider than the list (a narrow window), its sideways scroll bar too.
    const int columns = list_->horizontalHeader()->length();
    const int sideways = columns > list_->width() - 2 * list_->frameWidth()
                             ? list_->horizontalScrollBar()->sizeHint().height()
                             : 0;
    return list_->horizontalHeader()->sizeHint().height() +
           list_->rowCount() * list_->verticalHeader()->defaultSectionSize() +
           2 * list_->frameWidth() + sideways;
}

void LatestResultsWindow::FitInto(QSize available) {
    NarrowTo(available.width());
    // Every row in sight where the work area allows; where it is too low for the window as laid
    // out, the list gives up rows (it scrolls), down to three, so the buttons stay on screen.
    const int smallestList = list_->horizontalHeader()->sizeHint().height() +
                             3 * list_->verticalHeader()->defaultSectionSize() +
                             2 * list_->frameWidth();
    int taller = std::min(RowsHeight() - list_->height(), available.height() - height());
    taller = std::max(taller, std::min(0, smallestList - list_->height()));
    if (taller == 0) {
        return;
    }
    setFixedSize(width(), height() + taller);
    list_->resize(list_->width(), list_->height() + taller);
    for (QWidget* below : std::initializer_list<QWidget*>{officialSiteButton_, closeButton_}) {
        below->move(below->x(), below->y() + taller);
    }
    SizeColumns();  // without the scroll bar where every row is in sight
}

void LatestResultsWindow::done(int result) {
    QDialog::done(result);
    close();
}

}  // namespace tessimo
