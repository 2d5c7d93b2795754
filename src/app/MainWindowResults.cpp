// SPDX-License-Identifier: MIT
// The main window's result windows: where each opens beside the others, and which one the
// keyboard returns to when one closes.

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/MainWindow.h"
#include "app/WindowPlacement.h"
#include "commands/LatestCommand.h"
#include "commands/UserDialogs.h"
#include "storage/SettingsFile.h"
#include "views/LatestResultsWindow.h"
#include "views/Theme.h"

namespace tessimo {

void MainWindow::OnLatestResults() {
    ReloadChangedFiles();
    if (history_.empty()) {
        RunLatestCommand(history_, QString(), nullptr, this, *services_.dialogs);  // tells
        return;
    }
    OpenLatestResultsWindow();
}

void MainWindow::OpenLatestResultsWindow() {
    delete latestWindow_.data();
    latestWindow_ = nullptr;
    const QString url =
        QString::fromStdString(SettingsFile(locations_.settingsFile).OfficialPageUrl());
    if (QWidget* window = RunLatestCommand(history_, url, lastCheck_ ? &*lastCheck_ : nullptr, this,
                                           *services_.dialogs)) {
        if (auto* latest = qobject_cast<LatestResultsWindow*>(window)) {
            latest->FitInto(RoomForResultWindow(latest->size(), predictionWindow_,
                                                LatestResultsWindow::kNarrowestWidth));
        }
        ShowResultWindow(window, latestWindow_, predictionWindow_);
    }
}

QSize MainWindow::RoomForResultWindow(QSize client, const QWidget* other, int narrowest) const {
    QSize room = AvailableClientSize(this);
    if (other == nullptr || !other->isVisible() || screen() == nullptr) {
        return room;
    }
    const QSize frame = frameGeometry().size() - geometry().size();
    const QRect workArea = screen()->availableGeometry();
    if (PairFitsApart(client + frame, other->frameGeometry().size(), workArea)) {
        return room;
    }
    // A window that may be narrower (最新当せん番号) narrows to stand beside the other.
    if (const std::optional<int> width =
            WidthToStandBeside(client + frame, other->frameGeometry().size(), workArea)) {
        if (*width - frame.width() >= narrowest) {
            room.setWidth(*width - frame.width());
            return room;
        }
    }
    // No room for both apart: the new window, at the top, ends above the older one's row of
    // buttons, which then shows below it.
    int buttonsTop = other->height();
    for (const QPushButton* button :
         other->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        buttonsTop = std::min(buttonsTop, button->y());
    }
    const int frameBottom = other->frameGeometry().bottom() - other->geometry().bottom();
    room.rheight() -= other->height() - buttonsTop + theme::DialogUnits(5) + frameBottom;
    return room;
}

void MainWindow::ShowResultWindow(QWidget* window, QPointer<QWidget>& slot, QWidget* other) {
    delete slot.data();
    slot = window;
    PlaceBesideWindow(window, other, this, ControlsOnScreen());
    TrackResultWindow(window);
    window->show();
}

void MainWindow::TrackResultWindow(QWidget* window) {
    const bool known = std::any_of(resultWindowOrder_.begin(), resultWindowOrder_.end(),
                                   [window](const QPointer<QWidget>& w) { return w == window; });
    std::erase_if(resultWindowOrder_,
                  [window](const QPointer<QWidget>& w) { return w == nullptr || w == window; });
    resultWindowOrder_.emplace_back(window);
    auto* dialog = qobject_cast<QDialog*>(window);
    if (!known && dialog != nullptr) {
        // Once the window is closed and the system has given the focus where it likes.
        connect(dialog, &QDialog::finished, this,
                [this] { QTimer::singleShot(0, this, [this] { FocusFrontWindow(); }); });
    }
}

QWidget* MainWindow::FrontResultWindow() const {
    const auto front =
        std::find_if(resultWindowOrder_.rbegin(), resultWindowOrder_.rend(),
                     [](const QPointer<QWidget>& w) { return w != nullptr && w->isVisible(); });
    return front == resultWindowOrder_.rend() ? nullptr : front->data();
}

void MainWindow::FocusFrontWindow() {
    if (QApplication::activeModalWidget() != nullptr || !isVisible()) {
        return;  // a question or a report has the keyboard, or the program is ending
    }
    QWidget* front = FrontResultWindow();
    QWidget* target = front != nullptr ? front : this;
    target->raise();
    target->activateWindow();
}

}  // namespace tessimo
