#include "cli/ImportHelper.h"

#include <ostream>
#include <system_error>

#include "cli/CliCommands.h"
#include "cli/Console.h"
#include "data/DataFiles.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#include <cerrno>
#include <cstring>
#endif

#ifndef TESSIMO_LIBEXEC_FROM_BIN
#define TESSIMO_LIBEXEC_FROM_BIN "../libexec/tessimo"
#endif

namespace tessimo::cli {
namespace {

#ifdef _WIN32
constexpr const char* kHelperName = "tessimo-import.exe";
#else
constexpr const char* kHelperName = "tessimo-import";
#endif

}  // namespace

std::filesystem::path FindImportHelper(const std::filesystem::path& programFolder) {
    std::error_code error;
    for (const std::filesystem::path& folder :
         {programFolder,
          (programFolder / std::filesystem::path(TESSIMO_LIBEXEC_FROM_BIN)).lexically_normal()}) {
        std::filesystem::path helper = folder / kHelperName;
        if (std::filesystem::is_regular_file(helper, error)) {
            return helper;
        }
    }
    return {};
}

int RunImportHelper(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::filesystem::path& programFolder) {
    const std::filesystem::path helper = FindImportHelper(programFolder);
    if (helper.empty()) {
        err << "tessimo-cli: this build cannot download (" << kHelperName << " is missing)\n";
        return kExitFailure;
    }
    // The helper gets the folder whose data files it imports into, then the import's words.
    out.flush();
    err.flush();
#ifdef _WIN32
    std::vector<std::string> words = {PathText(helper), PathText(programFolder)};
    words.insert(words.end(), args.begin() + 1, args.end());
    std::vector<std::wstring> quoted;
    quoted.reserve(words.size());  // the pointers below must stay valid
    std::vector<const wchar_t*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& word : words) {
        quoted.push_back(PathFromText(QuoteCommandLineArgument(word)).wstring());
        argv.push_back(quoted.back().c_str());
    }
    argv.push_back(nullptr);
    const intptr_t status = _wspawnv(_P_WAIT, helper.c_str(), argv.data());
    if (status < 0) {
        err << "tessimo-cli: cannot start " << kHelperName << '\n';
        return kExitFailure;
    }
    return static_cast<int>(status);
#else
    std::vector<std::string> words = {helper.string(), programFolder.string()};
    words.insert(words.end(), args.begin() + 1, args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    ::execv(helper.c_str(), argv.data());
    err << "tessimo-cli: cannot start " << helper.string() << ": " << std::strerror(errno) << '\n';
    return kExitFailure;
#endif
}

}  // namespace tessimo::cli
