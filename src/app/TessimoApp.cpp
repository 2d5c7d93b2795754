// SPDX-License-Identifier: MIT
#include "app/TessimoApp.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>

#include "app/KeyboardMenus.h"
#include "app/MainWindow.h"
#include "commands/UserDialogs.h"
#include "common/Version.h"
#include "storage/DataLocations.h"
#include "storage/ProgramFolder.h"
#include "views/FocusCueStyle.h"
#include "views/Theme.h"

namespace tessimo {

QString SingleInstanceFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return folder;
}

SingleInstance AcquireSingleInstance(const QString& folder) {
    SingleInstance instance;
    auto lock = std::make_unique<QLockFile>(
        QDir(folder).filePath(QStringLiteral("Tessimo-SingleInstance")));
    // A running copy holds its lock however long it runs; only a dead owner's lock is stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        instance.lock = std::move(lock);
    } else {
        // Only a lock held by a live copy means "running"; a folder we cannot write in must
        // not keep the program from starting.
        instance.otherCopyRunning = lock->error() == QLockFile::LockFailedError;
    }
    return instance;
}

TessimoApp::TessimoApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Tessimo"));
    setApplicationVersion(QString::fromLatin1(kVersion));
    setWindowIcon(theme::AppIcon());  // every window shows it
    // Message boxes, menus and tool tips in the dialog font, not whatever face the system
    // falls back to (on Linux often a monospaced one).
    setFont(theme::DialogFont());
    setStyle(new FocusCueStyle);                   // the application owns it
    installEventFilter(new ContextMenuKey(this));  // Shift+F10 as the Menu key
    // Standard buttons read はい / いいえ as the rest of the interface is Japanese: Qt's own
    // translation, compiled into the program when the build machine had it, else the system's.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    if (qtTranslator_.load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QStringLiteral(":/i18n")) ||
        qtTranslator_.load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&qtTranslator_);
    }
}

TessimoApp::~TessimoApp() = default;

int TessimoApp::Run(UserDialogs& dialogs) {
    singleInstanceLock_ = AcquireSingleInstance(SingleInstanceFolder());
    if (singleInstanceLock_.otherCopyRunning) {
        dialogs.Inform(nullptr, QStringLiteral("二重起動防止"),
                       QStringLiteral("このアプリケーションは既に起動しています。"),
                       MessageIcon::Warning);
        return 1;
    }
    MainWindowServices services;
    // Not applicationDirPath(): Qt decodes the folder's name, and a name that is no UTF-8 would
    // come back as another folder's.
    services.locations = FindDataLocations(ExecutableFolder());
    if (services.locations.userFolderMissing) {
        dialogs.Inform(nullptr, QStringLiteral("エラー"),
                       QString::fromStdString(UserFolderMissingText()), MessageIcon::Error);
        return 1;
    }
    services.dialogs = &dialogs;
    {
        MainWindow mainWindow(std::move(services));
        mainWindow.exec();
    }
    singleInstanceLock_.lock.reset();
    return 0;
}

}  // namespace tessimo
