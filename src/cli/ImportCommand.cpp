#include "cli/ImportCommand.h"

#include <QCoreApplication>
#include <QUrl>
#include <ostream>

#include "app/CsvDownload.h"
#include "app/PathConversion.h"
#include "app/SettingsFile.h"
#include "cli/CliCommands.h"
#include "data/DataFiles.h"
#include "data/ImportSummary.h"

namespace tessimo::cli {
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const std::filesystem::path& programFolder) {
    QString url;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--url" && i + 1 < args.size()) {
            url = QString::fromStdString(args[++i]);
        } else if (args[i].rfind("--url=", 0) == 0) {
            url = QString::fromStdString(args[i].substr(6));
        } else {
            err << "tessimo-cli: import takes only --url URL\nTry 'tessimo-cli --help'.\n";
            return 2;
        }
    }
    int argc = 1;
    char name[] = "tessimo-cli";
    char* argv[] = {name, nullptr};
    const bool ownApplication = QCoreApplication::instance() == nullptr;
    std::unique_ptr<QCoreApplication> application;
    if (ownApplication) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }

    const QString folder = ToQString(programFolder) + QLatin1Char('/');
    if (url.isEmpty()) {
        url = SettingsFile(folder).CsvDownloadUrl();
    }
    DrawHistory history = ReadProgramFolder(programFolder);
    const std::int32_t before = LatestDrawNumber(history);
    const std::filesystem::path target =
        programFolder / std::filesystem::path(std::string(kDownloadFileName));

    DownloadResult download = DownloadWinningNumbers(QUrl(url), ToQString(target));
    switch (download.outcome) {
        case DownloadOutcome::TransferFailed:
            err << DownloadFailedText() << '\n';
            return 1;
        case DownloadOutcome::NotWinningNumbers:
            err << LoadFailedText(target.string()) << '\n';
            return 1;
        case DownloadOutcome::Replaced:
            break;
    }
    MergeDraws(history, std::move(download.read.records));
    if (const auto span = FindNewDraws(before, history)) {
        out << FormatNewDraws(*span) << '\n';
    } else {
        out << FormatUpToDate(LatestDrawNumber(history)) << '\n';
    }
    return 0;
}

}  // namespace tessimo::cli
