/*
 * Builds a small fixed-size box showing the application icon, the version line and a one-line
 * description, with an OK button that closes it.
 */
#include "views/CAboutDlg.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "common/Version.h"
#include "views/Theme.h"

namespace tessimo {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    using theme::DuRect;
    setWindowTitle(QStringLiteral("テシモ"));
    setFont(theme::DialogFont());
    setFixedSize(theme::Du(226), theme::Du(118));

    auto* icon = new QLabel(this);
    icon->setGeometry(DuRect(12, 14, 20, 20));
    // The pixmap is requested at the label's own size, so the geometry has to be set first.
    icon->setPixmap(theme::AppIcon().pixmap(icon->size()));
    icon->setAccessibleName(QStringLiteral("アイコン"));

    auto* name =
        new QLabel(QStringLiteral("テシモ  バージョン ") + QString::fromLatin1(kVersion), this);
    name->setGeometry(DuRect(44, 12, 178, 10));
    auto* what = new QLabel(QStringLiteral("NUMBERS3 配当重視型 候補選定ソフト (ミニ対応)"), this);
    // Wider than the template's box where the system's font runs wider than the original.
    what->setGeometry(DuRect(44, 26, 178, 10));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(DuRect(170, 96, 46, 14));
    ok->setDefault(true);
    // As the default button, OK also answers Enter; both ways end in accept().
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tessimo
