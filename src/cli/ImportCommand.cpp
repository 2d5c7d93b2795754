// SPDX-License-Identifier: MIT
#include "cli/ImportCommand.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QUrl>
#include <atomic>
#include <charconv>
#include <csignal>
#include <optional>
#include <ostream>

#include "cli/CliCommands.h"
#include "data/DataFiles.h"
#include "data/DrawHistory.h"
#include "data/ImportSummary.h"
#include "download/WinningNumbersDownload.h"
#include "predict/RankingCheck.h"
#include "storage/DataLocations.h"
#include "storage/ImportMessages.h"
#include "storage/SettingsFile.h"

namespace tessimo::cli {
namespace {

// Set by Ctrl+C or SIGTERM; the transfer polls it and stops cleanly, so nothing is left behind.
std::atomic<bool> stopRequested{false};

extern "C" void RequestStop(int) {
    stopRequested.store(true);
}

// Installs the stop handlers for the life of the import and puts the old ones back.
class StopSignals {
  public:
    StopSignals() {
        stopRequested.store(false);
        previousInterrupt_ = std::signal(SIGINT, RequestStop);
        previousTerminate_ = std::signal(SIGTERM, RequestStop);
#ifdef SIGHUP
        previousHangUp_ = std::signal(SIGHUP, RequestStop);
#endif
    }
    ~StopSignals() {
        std::signal(SIGINT, previousInterrupt_);
        std::signal(SIGTERM, previousTerminate_);
#ifdef SIGHUP
        std::signal(SIGHUP, previousHangUp_);
#endif
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    void (*previousInterrupt_)(int) = SIG_DFL;
    void (*previousTerminate_)(int) = SIG_DFL;
    void (*previousHangUp_)(int) = SIG_DFL;
};

struct ImportOptions {
    QString url;
    std::string file;    // a CSV file on disk instead of the download
    bool undo = false;   // put back the file the last import replaced
    bool force = false;  // undo even when the file changed since the last import
    TransferLimits limits;
};

// Nothing when the arguments are not import's.
std::optional<ImportOptions> ParseImportOptions(const std::vector<std::string>& args) {
    ImportOptions options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        if (name == "--undo") {
            options.undo = true;
            continue;
        }
        if (name == "--force") {
            options.force = true;
            continue;
        }
        if (const std::size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return std::nullopt;
        }
        if ((name == "--url" || name == "--file") && value.empty()) {
            return std::nullopt;  // an empty value must not mean "the configured address"
        }
        if (name == "--url") {
            options.url = QString::fromStdString(value);
        } else if (name == "--file") {
            options.file = value;
        } else if (name == "--max-time") {
            long long seconds = 0;
            const auto parsed = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (parsed.ec != std::errc{} || parsed.ptr != value.data() + value.size() ||
                seconds < 1 || seconds > 24 * 3600) {
                return std::nullopt;
            }
            options.limits.deadline = std::chrono::seconds(seconds);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// Writes the closing text; a success stays a success when standard output cannot take it (full,
// closed): the files are saved, so that is said on standard error instead.
int Report(const std::string& text, std::ostream& out, std::ostream& err) {
    out << text << '\n' << std::flush;
    if (!out) {
        err << "tessimo-cli: 結果を標準出力に書けませんでした (保存は済んでいます)。\n"
            << text << '\n';
    }
    return kExitOk;
}

// import --undo: the file the last import replaced, back in place; a second undo goes forward
// again. Refused, unless forced, when the file changed since the last import.
int RunUndo(const DataLocations& locations, bool force, std::ostream& out, std::ostream& err) {
    const UndoPlan plan = PlanUndo(locations.downloadFile);
    UndoResult undo;
    undo.status = plan.status;
    undo.systemError = plan.systemError;
    if (plan.status == UndoStatus::Ready && plan.doubt != UndoDoubt::None && !force) {
        err << UndoDoubtText(plan.doubt)
            << "\n元に戻しませんでした。それでも元に戻すには --undo --force を付けてください。\n";
        return kExitFailure;
    }
    if (plan.status == UndoStatus::Ready) {
        undo = ApplyUndo(locations.downloadFile, plan);
    }
    if (undo.status != UndoStatus::Restored) {
        err << UndoFailureText(undo, PathText(locations.downloadFile)) << '\n';
        return kExitFailure;
    }
    const DrawHistory shipped = ReadHistoryFile(locations.historyFile);
    const DrawHistory after = WithStoredDraws(shipped, plan.restored);
    std::string text = UndoneText(LatestDrawNumber(after));
    const std::string what =
        DescribeUndo(CompareHistories(WithStoredDraws(shipped, plan.current), after), true);
    if (!what.empty()) {
        text.append("\n").append(what);
    }
    if (!undo.undoCopyFailure.empty()) {
        text.append("\n").append(UndoCopyNotKeptText(undo.undoCopyFailure));
    }
    return Report(text, out, err);
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const std::filesystem::path& programFolder) {
    std::optional<ImportOptions> options = ParseImportOptions(args);
    if (!options || (!options->file.empty() && !options->url.isEmpty()) ||
        (options->undo && (!options->file.empty() || !options->url.isEmpty())) ||
        (options->force && !options->undo)) {
        err << "tessimo-cli: import takes --url URL or --file PATH, and --max-time SECONDS (1 to "
               "86400), or --undo (with --force)\nTry 'tessimo-cli --help'.\n";
        return kExitUsage;
    }
    int argc = 1;
    char name[] = "tessimo-cli";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }

    const DataLocations locations = FindDataLocations(programFolder);
    if (locations.userFolderMissing) {
        err << UserFolderMissingText() << '\n';
        return kExitFailure;
    }
    if (options->undo) {
        return RunUndo(locations, options->force, out, err);
    }
    if (options->url.isEmpty() && options->file.empty()) {
        const SettingsFile settings(locations.settingsFile);
        if (const std::string problem = settings.ReadProblem(); !problem.empty()) {
            err << problem << '\n';
        }
        options->url = QString::fromStdString(settings.CsvDownloadUrl());
    }
    const std::filesystem::path& target = locations.downloadFile;

    ImportResult result;
    const std::filesystem::path source = PathFromText(options->file);
    if (!options->file.empty()) {
        result = ImportFromFile(source, target, options->limits.maxBytes);
    } else {
        const StopSignals stopSignals;
        TransferHooks hooks;
        hooks.cancelRequested = [] { return stopRequested.load(); };
        // Left to the application: deleting a manager waits for Qt's network thread.
        auto* network = new QNetworkAccessManager(QCoreApplication::instance());
        result = ImportFromUrl(*network, QUrl(options->url), target, options->limits, hooks);
    }
    if (result.status != ImportStatus::Imported) {
        err << ImportFailureText(result, PathText(target),
                                 options->file.empty() ? std::string() : PathText(source))
            << '\n';
        if (const std::string details = ImportFailureDetails(result); !details.empty()) {
            err << "理由: " << details << '\n';
        }
        return kExitFailure;
    }
    // What the import changed, from the stored file as it found it under the lock.
    const DrawHistory shipped = ReadHistoryFile(locations.historyFile);
    const DrawHistory after = WithStoredDraws(shipped, result.storedAfter);
    ImportClosing closing =
        DescribeImport(WithStoredDraws(shipped, result.storedBefore), after, result.read.skipped);
    if (!result.undoCopyFailure.empty()) {
        closing.text.append("\n").append(UndoCopyNotKeptText(result.undoCopyFailure));
    }
    // 答え合わせ under the command line's default options, as predict ranks without any.
    PredictionOptions checkOptions;
    checkOptions.exclusions = {true, true, true};
    const RankingCheck check = CheckRankingOnDraws(after, closing.added, checkOptions);
    if (!check.draws.empty()) {
        closing.text.append("\n").append(FormatRankingCheckReport(check, checkOptions));
    }
    return Report(closing.text, out, err);
}

}  // namespace tessimo::cli
