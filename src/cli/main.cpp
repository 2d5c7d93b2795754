// SPDX-License-Identifier: MIT
// tessimo-cli: the core of Tessimo on CSV files, for scripts and for checking results.

#include <iostream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/Console.h"
#include "cli/ImportHelper.h"
#include "storage/AtomicFile.h"
#include "storage/ProgramFolder.h"

int main(int argc, char** argv) {
    tessimo::cli::UseUtf8Output();
    tessimo::LetWritesFailAtTheFileSizeLimit();
    tessimo::RemoveTemporaryFilesOnStopSignals();
    const std::vector<std::string> args = tessimo::cli::CommandLineArguments(argc, argv);
    const tessimo::cli::CliCommand importCommand = tessimo::cli::RunImportHelper;
    const int status = tessimo::cli::RunCli(args, std::cout, std::cerr, tessimo::ExecutableFolder(),
                                            importCommand);
    std::cout.flush();
    return std::cout ? status : 1;
}
