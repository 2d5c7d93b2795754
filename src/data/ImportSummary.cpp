// SPDX-License-Identifier: MIT
#include "data/ImportSummary.h"

#include <algorithm>

#include "common/TextFormat.h"
#include "data/DrawSchedule.h"

namespace tessimo {

// Compares two histories and puts the differences into Japanese messages for an import, an undo
// and draws still to be fetched. The comparison yields added, removed and changed draws, and the
// import and undo texts are built from it line by line. Both histories must be ascending, since
// they are walked in step; the lists of added and removed numbers come out ascending too, which
// the folding of runs and the check for far-off numbers depend on.
HistoryChange CompareHistories(const DrawHistory& before, const DrawHistory& after) {
    HistoryChange change;
    auto b = before.begin();
    auto a = after.begin();
    while (b != before.end() || a != after.end()) {
        // The end tests stand before the reads, so neither iterator is read past its end. Before
        // 1, 2, 3 and after 2, 3, 4 gives 1 removed, 4 added, and 2 and 3 compared.
        if (a == after.end() || (b != before.end() && b->drawNumber < a->drawNumber)) {
            change.removed.push_back((b++)->drawNumber);
        } else if (b == before.end() || a->drawNumber < b->drawNumber) {
            change.added.push_back((a++)->drawNumber);
        } else {
            // Equality covers the whole record, so a different date text, payout or count of given
            // prizes is a change even with the same digits.
            if (!(*b == *a)) {
                change.changed.emplace_back(*b, *a);
            }
            ++a;
            ++b;
        }
    }
    return change;
}

// Folds consecutive numbers into runs, so the input must be ascending: 1, 2, 3, 5 becomes
// "第1回〜第3回、第5回". An empty list gives an empty text.
std::string FormatDrawNumbers(const std::vector<std::int32_t>& numbers) {
    constexpr std::size_t kListedRuns = 3;
    std::string text;
    std::size_t runs = 0;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t end = i + 1;
        while (end < numbers.size() && numbers[end] == numbers[end - 1] + 1) {
            ++end;
        }
        // Tested only once another run has been found, so exactly three runs end without ほか.
        if (runs == kListedRuns) {
            return text + " ほか";
        }
        text += (runs == 0 ? "" : "、") + ("第" + std::to_string(numbers[i]) + "回");
        if (end - i > 1) {
            text += "〜第" + std::to_string(numbers[end - 1]) + "回";
        }
        ++runs;
        i = end;
    }
    return text;
}

namespace {

std::string Digits(const DrawRecord& record) {
    // Written digit by digit to keep leading zeros: 0, 0, 7 gives "007".
    return std::to_string(record.digits[0]) + std::to_string(record.digits[1]) +
           std::to_string(record.digits[2]);
}

// "第7000回: 123 → 999", or "第7000回: 配当・口数" where only the prizes differ.
std::string DescribeChange(const DrawRecord& stored, const DrawRecord& incoming) {
    std::string text = "第" + std::to_string(stored.drawNumber) + "回: ";
    // Only the first difference is named, the winning number before the date, so a record whose
    // number and prizes both changed shows just the number.
    if (stored.digits != incoming.digits) {
        return text + Digits(stored) + " → " + Digits(incoming);
    }
    if (stored.drawDate != incoming.drawDate) {
        return text + stored.drawDate + " → " + incoming.drawDate;
    }
    return text + "配当・口数";
}

// " (第7000回: 123 → 999、… ほか)。"
std::string ListChanges(const std::vector<std::pair<DrawRecord, DrawRecord>>& changed) {
    constexpr std::size_t kListed = 3;
    std::string text = " (";
    for (std::size_t i = 0; i < changed.size() && i < kListed; ++i) {
        text += (i == 0 ? "" : "、") + DescribeChange(changed[i].first, changed[i].second);
    }
    // Closes the bracket and the sentence, so callers add no full stop of their own.
    return text + (changed.size() > kListed ? " ほか)。" : ")。");
}

void AddLine(std::string& text, const std::string& line) {
    text += (text.empty() ? "" : "\n") + line;
}

}  // namespace

// The change must run from the present history to the one being restored: its removed draws are
// those the undo takes away, its added ones those that come back.
std::string UndoQuestionText(const HistoryChange& change, const std::string& doubt) {
    std::string text = "直前のデータ取り込みで変わる前の当せんデータに戻します。";
    const std::string what = DescribeUndo(change, false);
    AddLine(text, what.empty() ? "回ごとの内容は変わりません。" : what);
    if (!doubt.empty()) {
        AddLine(text, doubt);
    }
    AddLine(text, "よろしいですか?");
    return text;
}

std::string FormatNewDraws(const std::vector<std::int32_t>& added) {
    // The count covers every added draw, even those the list shortens to ほか.
    return FormatDrawNumbers(added) + " (" + std::to_string(added.size()) +
           "回分) を取り込みました。";
}

ImportClosing DescribeImport(const DrawHistory& before, const DrawHistory& after,
                             std::int32_t skipped) {
    const HistoryChange change = CompareHistories(before, after);
    ImportClosing closing;
    closing.newDraws = !change.added.empty();
    if (closing.newDraws) {
        closing.text = FormatNewDraws(change.added);
        closing.added = change.added;
    } else if (!change.changed.empty()) {
        closing.text = "新しい回はありませんでした (第" + std::to_string(LatestDrawNumber(after)) +
                       "回まで取り込み済み)。";
    } else {
        closing.text = FormatUpToDate(LatestDrawNumber(after));
    }
    if (!change.changed.empty()) {
        AddLine(closing.text, "保存済みの " + std::to_string(change.changed.size()) +
                                  " 回分の内容が取り込んだデータで変わりました" +
                                  ListChanges(change.changed));
    }
    const std::int32_t latest = LatestDrawNumber(before);
    // The added numbers are ascending, so the last is the highest.
    const std::int32_t farthest = change.added.empty() ? 0 : change.added.back();
    // An empty earlier history is left out, because its latest number is 0 and a first import
    // would seem far ahead.
    if (!before.empty() && farthest > latest + kFarDrawDistance) {
        AddLine(closing.text, "第" + std::to_string(farthest) + "回は保存済みの最新回 (第" +
                                  std::to_string(latest) + "回) より " +
                                  FormatGrouped(kFarDrawDistance) +
                                  " 回以上先です。回号を確認してください。");
    }
    if (skipped > 0) {
        AddLine(closing.text, std::to_string(skipped) +
                                  " 行は当せんデータとして読めなかったため読み飛ばしました。");
    }
    return closing;
}

// The flag only switches the tense: false for the question beforehand, true for the report
// afterwards. An empty text means the two histories are the same.
std::string DescribeUndo(const HistoryChange& change, bool done) {
    std::string text;
    if (!change.removed.empty()) {
        AddLine(text, FormatDrawNumbers(change.removed) + " (" +
                          std::to_string(change.removed.size()) + "回分) が" +
                          (done ? "なくなりました。" : "なくなります。"));
    }
    if (!change.added.empty()) {
        AddLine(text, FormatDrawNumbers(change.added) + " (" + std::to_string(change.added.size()) +
                          "回分) が" + (done ? "戻りました。" : "戻ります。"));
    }
    if (!change.changed.empty()) {
        AddLine(text, std::to_string(change.changed.size()) + " 回分の内容が" +
                          (done ? "変わりました" : "変わります") + ListChanges(change.changed));
    }
    return text;
}

std::int32_t CountDrawsWaiting(const DrawHistory& history,
                               std::chrono::system_clock::time_point now) {
    if (history.empty()) {
        return 0;
    }
    // A newest date that cannot be read gives 0, the same as no draws waiting.
    return DrawsMadeSince(history.last().drawDate, now).value_or(0);
}

std::string FormatDrawsWaiting(const DrawHistory& history,
                               std::chrono::system_clock::time_point now) {
    const std::int32_t waiting = CountDrawsWaiting(history, now);
    // Returning here also covers the empty history, so last() below has a record to read.
    if (waiting <= 0) {
        return {};
    }
    return "新しい抽せん結果が約 " + FormatGrouped(waiting) + " 回分あります (第" +
           std::to_string(history.last().drawNumber) + "回 " + history.last().drawDate +
           " のあと)。";
}

// The number is printed as given; the 0 that LatestDrawNumber returns for an empty history would
// show as 第0回.
std::string FormatUpToDate(std::int32_t latest) {
    return "当せんデータは最新です (第" + std::to_string(latest) + "回まで取り込み済み)。";
}

std::string UndoneText(std::int32_t latest) {
    return "直前の取り込みを元に戻しました (第" + std::to_string(latest) + "回まで)。";
}

std::string NothingToUndoText() {
    return "元に戻せる取り込みがありません。";
}

}  // namespace tessimo
