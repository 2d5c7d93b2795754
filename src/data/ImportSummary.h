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

// "第%d回〜第%d回 (%d回分) を取り込みました。"
std::string FormatNewDraws(const NewDrawSpan& span);
// "当せんデータは最新です (第%d回まで取り込み済み)。"
std::string FormatUpToDate(std::int32_t latest);
std::string DownloadFailedText();
// The warning after a load that skipped rows; `read` counts the draws of that file.
std::string SkippedRowsText(std::int32_t skipped, std::int32_t read);
// The load failure of a file that is not a winning-numbers CSV, naming it.
std::string LoadFailedText(const std::string& path);

}  // namespace tessimo
