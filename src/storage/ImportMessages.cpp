// SPDX-License-Identifier: MIT
#include "storage/ImportMessages.h"

#include <cerrno>
#include <system_error>

namespace tessimo {
namespace {

// Builds the Japanese texts for failed downloads, imports, undos and saves; nothing here touches a
// file or keeps state. ReadErrorText and FileChangedWhileReadText return bare reasons, which
// callers pass on as the `reason` of a longer text, and WritableFolderHint is appended to a save's
// reason. This shared ending promises that no data file was touched, so a text that carries it
// fits only failures met before the stored file is replaced.
constexpr const char* kFilesUnchanged = "データファイルは変更していません。";

}  // namespace

std::string DownloadFailedText() {
    return "NUMBERS3 サイトから CSV ファイルをダウンロードできませんでした。\n"
           "インターネット接続と Tessimo.ini の URL を確認してください。";
}

std::string DownloadTooLargeText(std::int64_t limitBytes) {
    // Whole MiB, rounded down: 16777216 bytes show as 16, and a limit below 1 MiB would show as 0.
    return "ダウンロードするファイルが大きすぎるため中止しました (上限 " +
           std::to_string(limitBytes / (1024 * 1024)) +
           " MiB)。\nTessimo.ini の Numbers3CsvUrl を確認してください。" + kFilesUnchanged;
}

std::string DownloadTimedOutText(std::int64_t seconds) {
    // Whole minutes are shown as minutes, anything else as seconds: 120 gives "2 分", 90 gives "90
    // 秒".
    const std::string span =
        seconds % 60 == 0 ? std::to_string(seconds / 60) + " 分" : std::to_string(seconds) + " 秒";
    return "ダウンロードが " + span + "以内に終わらなかったため中止しました。\n" + kFilesUnchanged;
}

std::string ImportCancelledText() {
    // One side must be a std::string, since + cannot join two C strings.
    return std::string("データ取り込みを中止しました。\n") + kFilesUnchanged;
}

std::string SaveFailedText(const std::string& path, const std::string& reason, bool oldFileKept) {
    // Without an earlier file the last sentence is dropped, as there is nothing it could
    // truthfully say was kept.
    return "当せんデータを保存できませんでした。\n" + path + "\n\n" + reason +
           (oldFileKept ? "\n以前のファイルはそのまま残っています。" : "");
}

std::string FileUnreadableText(const std::string& path, const std::string& reason) {
    // An empty reason drops its line break too, so no blank line appears.
    return "CSV ファイルを開けませんでした。\n" + path + "\n" +
           (reason.empty() ? "" : reason + "\n") + kFilesUnchanged;
}

std::string FileChangedWhileReadText() {
    return "読み込むあいだにファイルの大きさが変わりました。ほかのプログラムがまだ書き込んでいる"
           "なら、終わってからもう一度お試しください。";
}

std::string ReadErrorText(int errorCode) {
    switch (errorCode) {
        // Not an errno value: callers pass 0 for a folder, pipe or device found where a file was
        // expected. ImportFailureText replaces -1 with another text before it could get here.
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
            // The system words this part, so it may not be in Japanese; the cases above avoid that
            // for the common errors.
            return "読み込みに失敗しました (" + std::generic_category().message(errorCode) + ")。";
    }
}

std::string ImportBusyText() {
    return std::string("ほかのデータ取り込みが実行中です。終わってからもう一度お試しください。\n") +
           kFilesUnchanged;
}

std::string DataFolderUnusableText(const std::string& path, const std::string& reason) {
    return "当せんデータのフォルダーを開けないため、取り込みを始められませんでした。\n" + path +
           "\n\n" + reason + "\n" + kFilesUnchanged;
}

std::string WritableFolderHint() {
    return "このフォルダーに書き込めるようにするか、Tessimo のフォルダーごと書き込める場所 "
           "(ドキュメントなど) に移してください。";
}

std::string UndoCopyUnusableText(const std::string& copyPath, const std::string& reason) {
    return "元に戻すための控えが当せんデータとして読めないため、元に戻しませんでした。\n" +
           copyPath + "\n" + (reason.empty() ? "" : reason + "\n") + kFilesUnchanged;
}

std::string UndoChangedMeanwhileText() {
    return std::string(
               "確認のあいだに当せんデータのファイルが変わったため、元に戻しませんでした。"
               "もう一度お試しください。\n") +
           kFilesUnchanged;
}

// Leaves out the unchanged-files ending, because the stored file has already been replaced or
// removed by then.
std::string UndoCopyNotKeptText(const std::string& failure) {
    return "元に戻すための控えを保存できなかったため、この変更は元に戻せません。\n" + failure;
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

std::string NotWinningNumbersDownloadText(const std::string& url, const std::string& received) {
    return "ダウンロードしたデータは当せん番号の CSV ではありませんでした。\n" + url +
           "\n届いたもの: " + (received.empty() ? "当せん番号の行がないデータ" : received) +
           "\nアドレスが変わったか、サイトが一時的に別のページを返しています。Tessimo.ini の "
           "Numbers3CsvUrl を確認してください。\n" +
           kFilesUnchanged;
}

std::string StoredFileUnreadableText(const std::string& path, const std::string& reason) {
    // The permission hint stands in when the caller has no errno value to explain.
    return "保存済みの当せんデータを読み込めないため、上書きしませんでした。\n" + path + "\n\n" +
           (reason.empty() ? "ファイルの読み取り権限を確認してください。" : reason);
}

// ImportFailureText falls back to this when the result has neither a download address nor a source
// path to name.
std::string LoadFailedText(const std::string& path) {
    return "CSV を読み込めませんでした。\n" + path +
           "\n\n取得したファイルが NUMBERS3 の当せん番号 CSV ではないようです。Tessimo.ini の "
           "Numbers3CsvUrl "
           "を確認してください。";
}

}  // namespace tessimo
