#include "cli/ImportCommand.h"

#include <QCoreApplication>
#include <QUrl>
#include <atomic>
#include <charconv>
#include <csignal>
#include <optional>
#include <ostream>

#include "cli/CliCommands.h"
#include "data/DataFiles.h"
#include "data/ImportSummary.h"
#include "download/WinningNumbersDownload.h"
#include "storage/DataLocations.h"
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
    }
    ~StopSignals() {
        std::signal(SIGINT, previousInterrupt_);
        std::signal(SIGTERM, previousTerminate_);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    void (*previousInterrupt_)(int) = SIG_DFL;
    void (*previousTerminate_)(int) = SIG_DFL;
};

struct ImportOptions {
    QString url;
    std::string file;   // a CSV file on disk instead of the download
    bool undo = false;  // put back the file the last import replaced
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

// import --undo: the file the last import replaced, back in place.
int RunUndo(const DataLocations& locations, std::ostream& out, std::ostream& err) {
    const UndoResult undo = UndoLastImport(locations.downloadFile);
    switch (undo.status) {
        case UndoStatus::Restored:
            out << UndoneText(LatestDrawNumber(ReadDataFiles(locations))) << '\n';
            return kExitOk;
        case UndoStatus::NothingToUndo:
            err << NothingToUndoText() << '\n';
            break;
        case UndoStatus::Busy:
            err << ImportBusyText() << '\n';
            break;
        case UndoStatus::SaveFailed:
            err << SaveFailedText(PathText(locations.downloadFile), undo.saveFailure) << '\n';
            break;
    }
    return kExitFailure;
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const std::filesystem::path& programFolder) {
    std::optional<ImportOptions> options = ParseImportOptions(args);
    if (!options || (!options->file.empty() && !options->url.isEmpty()) ||
        (options->undo && (!options->file.empty() || !options->url.isEmpty()))) {
        err << "tessimo-cli: import takes --url URL or --file PATH, and --max-time SECONDS (1 to "
               "86400), or --undo alone\nTry 'tessimo-cli --help'.\n";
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
        return RunUndo(locations, out, err);
    }
    if (options->url.isEmpty() && options->file.empty()) {
        options->url =
            QString::fromStdString(SettingsFile(locations.settingsFile).CsvDownloadUrl());
    }
    DrawHistory history = ReadDataFiles(locations);
    const std::int32_t before = LatestDrawNumber(history);
    const std::filesystem::path& target = locations.downloadFile;

    ImportResult result;
    const std::filesystem::path source = PathFromText(options->file);
    if (!options->file.empty()) {
        result = ImportFromFile(source, target, options->limits.maxBytes);
    } else {
        const StopSignals stopSignals;
        TransferHooks hooks;
        hooks.cancelRequested = [] { return stopRequested.load(); };
        result = ImportFromUrl(QUrl(options->url), target, options->limits, hooks);
    }
    if (result.status != ImportStatus::Imported) {
        err << ImportFailureText(result, PathText(target), options->limits,
                                 options->file.empty() ? std::string() : PathText(source))
            << '\n';
        if (!result.transferCause.empty()) {
            err << "理由: " << result.transferCause << '\n';
        }
        return kExitFailure;
    }
    const std::string changes =
        DescribeImportChanges(history, result.read.records, result.read.skipped);
    MergeDraws(history, std::move(result.read.records));
    out << DescribeImport(before, history).text << '\n';
    if (!changes.empty()) {
        out << changes << '\n';
    }
    return kExitOk;
}

}  // namespace tessimo::cli
