// tessimo-import: the download of tessimo-cli import, in a program of its own because it needs
// Qt Network. Started by tessimo-cli as: tessimo-import PROGRAM-FOLDER [import options].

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
    const std::vector<std::string> words = tessimo::cli::CommandLineArguments(argc, argv);
    if (words.empty()) {
        std::cerr << "tessimo-import is started by tessimo-cli import\n";
        return tessimo::cli::kExitUsage;
    }
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), words.begin() + 1, words.end());
    const int status =
        tessimo::cli::RunImport(args, std::cout, std::cerr, tessimo::PathFromText(words.front()));
    std::cout.flush();
    return std::cout ? status : tessimo::cli::kExitFailure;
}
