// SPDX-License-Identifier: MIT
#pragma once
// What a load or an import brought, in the words the program and the command-line tool use.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/DrawHistory.h"

namespace tessimo {

// What one history has that another has not: the draws added, removed and changed.
struct HistoryChange {
    std::vector<std::int32_t> added;                         // draw numbers, ascending
    std::vector<std::int32_t> removed;                       // draw numbers, ascending
    std::vector<std::pair<DrawRecord, DrawRecord>> changed;  // before, after
    bool empty() const { return added.empty() && removed.empty() && changed.empty(); }
};
HistoryChange CompareHistories(const DrawHistory& before, const DrawHistory& after);

// Draw numbers as runs, the first few of them: "第7020回〜第7030回、第7055回 ほか".
std::string FormatDrawNumbers(const std::vector<std::int32_t>& numbers);

// The closing message of an import, from the history as it was and as the stored file now makes
// it: the draws really added (how many, which), or that the data are up to date when nothing
// was added or changed; then stored draws that came in different ("第7000回: 123 → 999"), draw
// numbers far beyond the stored latest draw, and the rows the reader skipped, a sentence a line.
struct ImportClosing {
    std::string text;
    bool newDraws = false;
    std::vector<std::int32_t> added;  // the draw numbers added, ascending
};
ImportClosing DescribeImport(const DrawHistory& before, const DrawHistory& after,
                             std::int32_t skipped);
// How far past the stored latest draw a draw number must lie to be worth a word.
inline constexpr std::int32_t kFarDrawDistance = 1000;

// What an undo will do (`done` false: the question) or did: the draws it removes, brings back
// and changes, a sentence a line; empty when the draws stay the same.
std::string DescribeUndo(const HistoryChange& change, bool done);

// The undo's question: what it will change, and `doubt`, the sentence of why it cannot vouch
// that nothing else is lost (a file changed since the last import), where there is one.
std::string UndoQuestionText(const HistoryChange& change, const std::string& doubt = {});

// "第%d回〜第%d回 (%d回分) を取り込みました。" for the draws added.
std::string FormatNewDraws(const std::vector<std::int32_t>& added);
// "当せんデータは最新です (第%d回まで取り込み済み)。"
std::string FormatUpToDate(std::int32_t latest);
// After 直前の取り込みを元に戻す: "直前の取り込みを元に戻しました (第%d回まで)。"
std::string UndoneText(std::int32_t latest);
// When there is no earlier file to put back.
std::string NothingToUndoText();
// When the draws made since the history's newest one, by the draw calendar, are likely not in
// it yet: "新しい抽せん結果が約 3 回分あります (第7054回 2026/08/21 のあと)。"; else empty.
std::string FormatDrawsWaiting(const DrawHistory& history,
                               std::chrono::system_clock::time_point now);
// How many, as FormatDrawsWaiting counts them; 0 for none (or a newest date it cannot read).
std::int32_t CountDrawsWaiting(const DrawHistory& history,
                               std::chrono::system_clock::time_point now);

}  // namespace tessimo
