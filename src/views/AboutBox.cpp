// SPDX-License-Identifier: MIT
#include "views/AboutBox.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "common/Version.h"
#include "views/Theme.h"

namespace tessimo {

// Builds a fixed-size dialog from an icon and two text labels, passes the labels and then the box
// through the theme's growth helpers, and adds an OK button that accepts the dialog.
AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    using theme::DialogUnitRect;
    setWindowTitle(QStringLiteral("テシモ"));
    setFont(theme::DialogFont());
    setFixedSize(theme::DialogUnits(226), theme::DialogUnits(118));

    auto* icon = new QLabel(this);
    icon->setGeometry(DialogUnitRect(12, 14, 20, 20));
    // The pixmap is asked for at the label's own size, so the geometry has to be set first.
    icon->setPixmap(theme::AppIcon().pixmap(icon->size()));
    icon->setAccessibleName(QStringLiteral("アイコン"));

    auto* name =
        new QLabel(QStringLiteral("テシモ  バージョン ") + QString::fromLatin1(kVersion), this);
    name->setGeometry(DialogUnitRect(44, 12, 178, 10));
    auto* what = new QLabel(QStringLiteral("NUMBERS3 配当重視型 候補選定ソフト (ミニ対応)"), this);
    // The product line, below the name and as wide.
    what->setGeometry(DialogUnitRect(44, 26, 178, 10));
    for (QLabel* label : {name, what}) {
        theme::GrowToFitText(label);
    }
    // Runs after the labels have been through GrowToFitText and before the button exists, so OK
    // keeps its place: it ends at 96 + 14 = 110 of the 118 units set above.
    theme::GrowToHoldChildren(this, theme::DialogUnits(4));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(DialogUnitRect(170, 96, 46, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tessimo
