// SPDX-License-Identifier: MIT
#pragma once
// The command line and the console as UTF-8 on every system.

#include <string>
#include <string_view>
#include <vector>

namespace tessimo::cli {

// The program's arguments as UTF-8, without the program's own name. On Windows they are read
// from the wide command line, so a Japanese file name survives whatever the code page is.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Standard output and error take UTF-8 bytes as they are: no line-end translation (the report
// carries its own CR LF), and a Windows console shows them as UTF-8.
void UseUtf8Output();

// One argument quoted for a Windows command line, so the started program's parser
// (CommandLineToArgvW, the C runtime) reads back exactly this text: spaces, quotes and
// backslashes before a quote included.
std::string QuoteCommandLineArgument(std::string_view argument);

}  // namespace tessimo::cli
