#pragma once
// What a load or an import brought, in the words the program and the command-line tool use.

#include <cstdint>
#include <optional>
#include <string>

#include "data/DrawHistory.h"

namespace tessimo {

// The span of draw numbers beyond the old latest draw: gaps inside count, older draws that
// were filled in or replaced do not.
struct NewDrawSpan {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t count() const { return last - first + 1; }
};

// Nothing when the latest draw did not move past `latestBefore` (0 for an empty history).
std::optional<NewDrawSpan> FindNewDraws(std::int32_t latestBefore, const DrawHistory& after);

// The closing sentence of an import: the span of new draws, or that the data are up to date.
struct ImportClosing {
    std::string text;
    bool newDraws = false;
};
ImportClosing DescribeImport(std::int32_t latestBefore, const DrawHistory& after);

// What else an import did that the user must hear of, one sentence a line, empty when nothing:
// stored draws that came in different (how many, and the first few, "第7000回: 123 → 999"),
// draw numbers far beyond the stored latest draw, and the rows the reader skipped. `before` is
// the history before the import, `incoming` the rows it brought.
std::string DescribeImportChanges(const DrawHistory& before,
                                  const std::vector<DrawRecord>& incoming, std::int32_t skipped);
// How far past the stored latest draw a draw number must lie to be worth a word.
inline constexpr std::int32_t kFarDrawDistance = 1000;

// "第%d回〜第%d回 (%d回分) を取り込みました。"
std::string FormatNewDraws(const NewDrawSpan& span);
// "当せんデータは最新です (第%d回まで取り込み済み)。"
std::string FormatUpToDate(std::int32_t latest);
std::string DownloadFailedText();
// The import's other failures; each says that the data files were left as they were.
std::string DownloadTooLargeText(std::int64_t limitBytes);
std::string DownloadTimedOutText(std::int64_t seconds);
std::string ImportCancelledText();
// A data file that could not be saved, where it is, and why (`reason` is a sentence).
// `oldFileKept`: a file was there before, and stays as it was.
std::string SaveFailedText(const std::string& path, const std::string& reason,
                           bool oldFileKept = true);
// A CSV file the user chose to import: not readable, too large, or no winning-numbers CSV.
// `reason` from ReadErrorText, empty when unknown.
std::string FileUnreadableText(const std::string& path, const std::string& reason = {});
// After 直前の取り込みを元に戻す: "直前の取り込みを元に戻しました (第%d回まで)。"
std::string UndoneText(std::int32_t latest);
// When there is no earlier file to put back.
std::string NothingToUndoText();
// Another import (the program's or tessimo-cli's) kept the data folder for too long.
std::string ImportBusyText();
// A file to import whose last line has no end: cut short, or still being written.
std::string FileCutText(const std::string& path);
std::string FileTooLargeText(const std::string& path, std::int64_t limitBytes);
std::string NotWinningNumbersFileText(const std::string& path);
// The stored download could not be read, so it was not replaced.
std::string StoredFileUnreadableText(const std::string& path, const std::string& reason = {});
// Why a file could not be opened for reading, for an errno value (0: not a regular file).
std::string ReadErrorText(int errorCode);
// The warning after a load that skipped rows; `read` counts the draws of that file.
std::string SkippedRowsText(std::int32_t skipped, std::int32_t read);
// The load failure of a file that is not a winning-numbers CSV, naming it.
std::string LoadFailedText(const std::string& path);

}  // namespace tessimo
