// tessimo-cli: the core of Tessimo on CSV files, for scripts and for checking results.

#include <iostream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/ImportHelper.h"
#include "cli/ProgramFolder.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The report carries its own CR LF line ends; text mode would double them.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    const tessimo::cli::CliCommand importCommand = tessimo::cli::RunImportHelper;
    const int status = tessimo::cli::RunCli(args, std::cout, std::cerr,
                                            tessimo::cli::ExecutableFolder(), importCommand);
    std::cout.flush();
    return std::cout ? status : 1;
}
