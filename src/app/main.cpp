// SPDX-License-Identifier: MIT
// Tessimo: ranks NUMBERS3 numbers by expected payout. Every number is equally likely to be
// drawn; the program picks those that pay more when they win.

#include "app/SystemDialogs.h"
#include "app/TessimoApp.h"
#include "storage/AtomicFile.h"

int main(int argc, char** argv) {
    tessimo::LetWritesFailAtTheFileSizeLimit();
    tessimo::RemoveTemporaryFilesOnStopSignals();
    tessimo::TessimoApp app(argc, argv);
    tessimo::SystemDialogs dialogs;
    return app.Run(dialogs);
}
