#include "data/ImportSummary.h"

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

std::string SaveFailedText(const std::string& path, const std::string& reason) {
    return "当せんデータを保存できませんでした。\n" + path + "\n\n" + reason +
           "\n以前のファイルはそのまま残っています。";
}

std::string FileUnreadableText(const std::string& path) {
    return "CSV ファイルを開けませんでした。\n" + path + "\n" + kFilesUnchanged;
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

std::string StoredFileUnreadableText(const std::string& path) {
    return "保存済みの当せんデータを読み込めないため、上書きしませんでした。\n" + path +
           "\n\nファイルの読み取り権限を確認してください。";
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
