// SPDX-License-Identifier: MIT
#include "cli/ImportHelper.h"

#include <ostream>
#include <system_error>

#include "cli/CliCommands.h"
#include "cli/Console.h"
#include "data/DataFiles.h"

#ifdef _WIN32
#include <process.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;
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

#ifndef _WIN32
// The running helper, for the handler that passes Ctrl+C and SIGTERM on to it: a signal handler
// can reach nothing but a variable like this one.
volatile std::sig_atomic_t runningHelper = 0;

extern "C" void PassSignalToHelper(int signal) {
    if (runningHelper > 0) {
        ::kill(static_cast<pid_t>(runningHelper), signal);
    }
}

// The dynamic loader's exit status when a library the helper links is not there.
constexpr int kLoaderFailed = 127;
#endif

}  // namespace

std::string MissingQtText() {
    return "tessimo-cli: import needs Qt 6, whose libraries are missing on this system; install "
           "libqt6widgets6 libqt6network6 qt6-qpa-plugins and a Japanese font (fonts-noto-cjk)";
}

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

#ifdef _WIN32
// Runs the helper with `words` as its arguments and waits for its exit status.
int RunAndWait(const std::filesystem::path& helper, const std::vector<std::string>& words,
               std::ostream& err) {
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
}
#else
// Runs the helper with `words` as its arguments (stop signals passed on to it) and waits for
// its exit status.
int RunAndWait(const std::filesystem::path& helper, std::vector<std::string> words,
               std::ostream& err) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // The stop signals wait until the handler knows the helper; the helper starts with them open.
    sigset_t stopSignals, previousMask;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &stopSignals, &previousMask);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &previousMask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int spawnError =
        ::posix_spawn(&child, helper.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawnError != 0) {
        ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
        err << "tessimo-cli: cannot start " << helper.string() << ": " << std::strerror(spawnError)
            << '\n';
        return kExitFailure;
    }
    runningHelper = child;
    struct sigaction pass = {};
    pass.sa_handler = PassSignalToHelper;
    sigemptyset(&pass.sa_mask);
    struct sigaction previousInterrupt = {}, previousTerminate = {}, previousHangUp = {};
    ::sigaction(SIGINT, &pass, &previousInterrupt);
    ::sigaction(SIGTERM, &pass, &previousTerminate);
    ::sigaction(SIGHUP, &pass, &previousHangUp);
    ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);

    int status = 0;
    pid_t waited = 0;
    while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    const int waitError = errno;
    ::sigaction(SIGINT, &previousInterrupt, nullptr);
    ::sigaction(SIGTERM, &previousTerminate, nullptr);
    ::sigaction(SIGHUP, &previousHangUp, nullptr);
    runningHelper = 0;

    if (waited < 0) {
        err << "tessimo-cli: lost " << helper.string() << ": " << std::strerror(waitError) << '\n';
        return kExitFailure;
    }
    if (WIFSIGNALED(status)) {
        err << "tessimo-cli: " << kHelperName << " ended by signal " << WTERMSIG(status) << '\n';
        return kExitFailure;
    }
    if (WEXITSTATUS(status) == kLoaderFailed) {
        err << MissingQtText() << '\n';
        return kExitFailure;
    }
    return WEXITSTATUS(status);
}
#endif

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
    std::vector<std::string> words = {PathText(helper), PathText(programFolder)};
    words.insert(words.end(), args.begin() + 1, args.end());
    return RunAndWait(helper, std::move(words), err);
}

}  // namespace tessimo::cli
