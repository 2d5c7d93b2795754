#include "data/ImportSummary.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "common/TextFormat.h"

namespace tessimo {

std::optional<NewDrawSpan> FindNewDraws(std::int32_t latestBefore, const DrawHistory& after) {
    const std::int32_t latest = LatestDrawNumber(after);
    if (latest <= latestBefore) {
        return std::nullopt;
    }
    NewDrawSpan span;
    span.first = latestBefore < 1 ? after.first().drawNumber : latestBefore + 1;
    span.last = latest;
    return span;
}

ImportClosing DescribeImport(std::int32_t latestBefore, const DrawHistory& after) {
    if (const auto span = FindNewDraws(latestBefore, after)) {
        return {FormatNewDraws(*span), true};
    }
    return {FormatUpToDate(LatestDrawNumber(after)), false};
}

namespace {

std::string Digits(const DrawRecord& record) {
    return std::to_string(record.digits[0]) + std::to_string(record.digits[1]) +
           std::to_string(record.digits[2]);
}

// "第7000回: 123 → 999", or "第7000回: 配当・口数" where only the prizes differ.
std::string DescribeChange(const DrawRecord& stored, const DrawRecord& incoming) {
    std::string text = "第" + std::to_string(stored.drawNumber) + "回: ";
    if (stored.digits != incoming.digits) {
        return text + Digits(stored) + " → " + Digits(incoming);
    }
    if (stored.drawDate != incoming.drawDate) {
        return text + stored.drawDate + " → " + incoming.drawDate;
    }
    return text + "配当・口数";
}

}  // namespace

std::string DescribeImportChanges(const DrawHistory& before,
                                  const std::vector<DrawRecord>& incoming, std::int32_t skipped) {
    constexpr std::size_t kListed = 3;
    std::vector<std::string> changes;
    std::int32_t farthest = 0;
    const std::int32_t latest = LatestDrawNumber(before);
    for (const DrawRecord& record : incoming) {
        const auto stored = std::lower_bound(
            before.begin(), before.end(), record.drawNumber,
            [](const DrawRecord& held, std::int32_t number) { return held.drawNumber < number; });
        if (stored != before.end() && stored->drawNumber == record.drawNumber) {
            DrawRecord merged = record;  // as the merge will keep it
            KeepMissingPrizes(merged, *stored);
            if (merged != *stored) {
                changes.push_back(DescribeChange(*stored, merged));
            }
        }
        if (!before.empty() && record.drawNumber > latest + kFarDrawDistance) {
            farthest = std::max(farthest, record.drawNumber);
        }
    }
    std::string text;
    const auto addLine = [&text](const std::string& line) {
        text += (text.empty() ? "" : "\n") + line;
    };
    if (!changes.empty()) {
        std::string line = "保存済みの " + std::to_string(changes.size()) +
                           " 回分の内容が取り込んだデータで変わりました (";
        for (std::size_t i = 0; i < changes.size() && i < kListed; ++i) {
            line += (i == 0 ? "" : "、") + changes[i];
        }
        line += changes.size() > kListed ? " ほか)。" : ")。";
        addLine(line);
    }
    if (farthest > 0) {
        addLine("第" + std::to_string(farthest) + "回は保存済みの最新回 (第" +
                std::to_string(latest) + "回) より " + FormatGrouped(kFarDrawDistance) +
                " 回以上先です。回号を確認してください。");
    }
    if (skipped > 0) {
        addLine(std::to_string(skipped) +
                " 行は当せんデータとして読めなかったため読み飛ばしました。");
    }
    return text;
}

std::string FormatNewDraws(const NewDrawSpan& span) {
    return "第" + std::to_string(span.first) + "回〜第" + std::to_string(span.last) + "回 (" +
           std::to_string(span.count()) + "回分) を取り込みました。";
}

std::string FormatUpToDate(std::int32_t latest) {
    return "当せんデータは最新です (第" + std::to_string(latest) + "回まで取り込み済み)。";
}

std::string DownloadFailedText() {
    return "NUMBERS3 サイトから CSV ファイルをダウンロードできませんでした。\n"
           "インターネット接続と Tessimo.ini の URL を確認してください。";
}

namespace {
constexpr const char* kFilesUnchanged = "データファイルは変更していません。";
}  // namespace

std::string DownloadTooLargeText(std::int64_t limitBytes) {
    return "ダウンロードするファイルが大きすぎるため中止しました (上限 " +
           std::to_string(limitBytes / (1024 * 1024)) +
           " MiB)。\nTessimo.ini の Numbers3CsvUrl を確認してください。" + kFilesUnchanged;
}

std::string DownloadTimedOutText(std::int64_t seconds) {
    const std::string span =
        seconds % 60 == 0 ? std::to_string(seconds / 60) + " 分" : std::to_string(seconds) + " 秒";
    return "ダウンロードが " + span + "以内に終わらなかったため中止しました。\n" + kFilesUnchanged;
}

std::string ImportCancelledText() {
    return std::string("データ取り込みを中止しました。\n") + kFilesUnchanged;
}

std::string SaveFailedText(const std::string& path, const std::string& reason, bool oldFileKept) {
    return "当せんデータを保存できませんでした。\n" + path + "\n\n" + reason +
           (oldFileKept ? "\n以前のファイルはそのまま残っています。" : "");
}

std::string FileUnreadableText(const std::string& path, const std::string& reason) {
    return "CSV ファイルを開けませんでした。\n" + path + "\n" +
           (reason.empty() ? "" : reason + "\n") + kFilesUnchanged;
}

std::string ReadErrorText(int errorCode) {
    switch (errorCode) {
        case 0:
            return "通常のファイルではありません。";
        case ENOENT:
        case ENOTDIR:
            return "ファイルが見つかりません。";
        case EACCES:
        case EPERM:
            return "ファイルを読み取る権限がありません。";
        case EMFILE:
        case ENFILE:
            return "開いているファイルが多すぎます。ほかのプログラムを閉じてからもう一度お試しくだ"
                   "さい。";
        case EISDIR:
            return "フォルダーです。";
        default:
            return "読み込みに失敗しました (" + std::generic_category().message(errorCode) + ")。";
    }
}

std::string UndoneText(std::int32_t latest) {
    return "直前の取り込みを元に戻しました (第" + std::to_string(latest) + "回まで)。";
}

std::string NothingToUndoText() {
    return "元に戻せる取り込みがありません。";
}

std::string ImportBusyText() {
    return std::string("ほかのデータ取り込みが実行中です。終わってからもう一度お試しください。\n") +
           kFilesUnchanged;
}

std::string FileCutText(const std::string& path) {
    return "CSV ファイルの最後の行が途中で終わっているため取り込みませんでした "
           "(ほかのプログラムが書き込み中かもしれません)。\n" +
           path + "\n" + kFilesUnchanged;
}

std::string FileTooLargeText(const std::string& path, std::int64_t limitBytes) {
    return "CSV ファイルが大きすぎるため取り込みませんでした (上限 " +
           std::to_string(limitBytes / (1024 * 1024)) + " MiB)。\n" + path + "\n" + kFilesUnchanged;
}

std::string NotWinningNumbersFileText(const std::string& path) {
    return "CSV を読み込めませんでした。\n" + path +
           "\n\nNUMBERS3 の当せん番号 CSV ではないようです。" + kFilesUnchanged;
}

std::string StoredFileUnreadableText(const std::string& path, const std::string& reason) {
    return "保存済みの当せんデータを読み込めないため、上書きしませんでした。\n" + path + "\n\n" +
           (reason.empty() ? "ファイルの読み取り権限を確認してください。" : reason);
}

std::string SkippedRowsText(std::int32_t skipped, std::int32_t read) {
    return std::to_string(skipped) +
           " 行を読み飛ばしました(当せん番号が数字でない、または回号・日付の形式が違う行)"
           "。\n読み込めた " +
           std::to_string(read) + " 回分だけを使います。";
}

std::string LoadFailedText(const std::string& path) {
    return "CSV を読み込めませんでした。\n" + path +
           "\n\n取得したファイルが NUMBERS3 の当せん番号 CSV ではないようです。Tessimo.ini の "
           "Numbers3CsvUrl "
           "を確認してください。";
}

}  // namespace tessimo
