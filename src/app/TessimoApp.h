// SPDX-License-Identifier: MIT
#pragma once
// The application object: refuses a second running copy, then runs the main window.

#include <QApplication>
#include <QLockFile>
#include <QTranslator>
#include <memory>

namespace tessimo {

class UserDialogs;

// The lock every running copy holds; a lock left by a dead process is taken over.
struct SingleInstance {
    bool otherCopyRunning = false;    // another live copy holds the lock
    std::unique_ptr<QLockFile> lock;  // ours; empty when no lock could be made at all
};
SingleInstance AcquireSingleInstance(const QString& folder);
// Where the lock lives: the user's runtime folder, else the temporary folder.
QString SingleInstanceFolder();

class TessimoApp : public QApplication {
    Q_OBJECT

  public:
    TessimoApp(int& argc, char** argv);
    ~TessimoApp() override;

    // Shows the double-start message and returns 1 when another copy runs; otherwise runs the
    // main window until it closes and returns 0.
    int Run(UserDialogs& dialogs);

  private:
    SingleInstance singleInstanceLock_;
    QTranslator qtTranslator_;
};

}  // namespace tessimo
