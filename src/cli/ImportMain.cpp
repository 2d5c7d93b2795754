// SPDX-License-Identifier: MIT
// tessimo-import: the download of tessimo-cli import, in a program of its own because it needs
// Qt Network. Started by tessimo-cli as: tessimo-import PROGRAM-FOLDER [import options].

#include <QCoreApplication>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/Console.h"
#include "cli/ImportCommand.h"
#include "data/DataFiles.h"
#include "storage/AtomicFile.h"

int main(int argc, char** argv) {
    tessimo::cli::UseUtf8Output();
    tessimo::LetWritesFailAtTheFileSizeLimit();
    tessimo::RemoveTemporaryFilesOnStopSignals();
    const std::vector<std::string> words = tessimo::cli::CommandLineArguments(argc, argv);
    if (words.empty()) {
        std::cerr << "tessimo-import is started by tessimo-cli import\n";
        return tessimo::cli::kExitUsage;
    }
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), words.begin() + 1, words.end());
    // The application outlives the import: a transfer stopped at its deadline leaves its
    // network manager to it, and tearing that down could wait seconds for Qt's network thread.
    int applicationArgc = 1;
    char applicationName[] = "tessimo-import";
    char* applicationArgv[] = {applicationName, nullptr};
    const QCoreApplication application(applicationArgc, applicationArgv);
    const int status =
        tessimo::cli::RunImport(args, std::cout, std::cerr, tessimo::PathFromText(words.front()));
    std::cout.flush();
    std::cerr.flush();
    // Every file is saved and synced by now; the process ends here, without that teardown.
    // A saved import whose message standard output could not take has said so on stderr: its
    // status stays the import's, so a script does not run it (or an undo) again.
    std::_Exit(status);
}
