// SPDX-License-Identifier: MIT
// Saving the user's data files: a save either replaces the file whole or leaves it byte for
// byte, and an import never loses a stored draw.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "storage/AtomicFile.h"
#include "storage/DataLocations.h"
#include "storage/ImportLock.h"
#include "storage/ImportMessages.h"
#include "storage/WinningNumbersStore.h"
#include "support/TempFolder.h"
#include "support/TestHistories.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#endif

namespace tessimo {
namespace {

// Rows first … last of the shipped history, with its header.
std::string RealRows(int first, int last) {
    std::ifstream in(testing::RealHistoryPath(), std::ios::binary);
    std::string line;
    std::getline(in, line);
    std::string out = line + "\n";
    for (int n = 1; std::getline(in, line) && n <= last; ++n) {
        if (n >= first) {
            out += line + "\n";
        }
    }
    return out;
}

#ifndef _WIN32
// The disk fills in the middle of the save (a file size limit does the same without root).
TEST(AtomicSave, AFullDiskLeavesTheOldFileByteForByte) {
    testing::TempFolder temp;
    const std::string stored = RealRows(6901, 7054);
    const std::filesystem::path target = temp.Write("numbers3jnb.csv", stored);
    const std::string download = RealRows(1, 7054);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100 * 1024, 100 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const ImportResult result = StoreWinningNumbers(download, target);
        const bool truthful = result.status == ImportStatus::SaveFailed &&
                              result.saveFailure == "ファイルの大きさが上限を超えます。";
        _exit(truthful ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(testing::ReadFile(target), stored);
    // A failed import changes nothing at all, the copy kept for the undo included.
    EXPECT_EQ(testing::FileNames(temp.path()), std::vector<std::string>{"numbers3jnb.csv"});
}
#endif

// The stored file after an import holds every draw it held, in the official layout, and nothing
// beside it: the temporary file a killed save left is cleared away.
TEST(StoreWinningNumbers, NoStoredDrawIsLost) {
    testing::TempFolder temp;
    const std::filesystem::path target = temp.Write("numbers3jnb.csv", RealRows(6901, 7054));
    temp.Write("numbers3jnb.csv.a1b2c3d4.part", std::string(1000, 'x'));

    // Fewer draws than the file held: merged, written in the same layout, read back whole.
    // Draw 7000 comes with a corrected payout.
    std::string fewer = RealRows(6991, 7010);
    const std::string line = "第7000回,2026/06/08,月,649,\"93,300円\"";
    ASSERT_NE(fewer.find(line), std::string::npos);
    fewer.replace(fewer.find(line), line.size(), "第7000回,2026/06/08,月,649,\"77,700円\"");
    const ImportResult result = StoreWinningNumbers(fewer, target);
    ASSERT_EQ(result.status, ImportStatus::Imported);
    EXPECT_EQ(result.read.records.size(), 20u);
    const CsvReadResult stored = ReadDrawCsv(target);
    ASSERT_TRUE(stored.ok);
    EXPECT_EQ(stored.skipped, 0);
    ASSERT_EQ(stored.records.size(), 154u);
    EXPECT_EQ(stored.records.front().drawNumber, 6901);
    EXPECT_EQ(stored.records.back().drawNumber, 7054);
    EXPECT_EQ(stored.records[99].drawNumber, 7000);
    EXPECT_EQ(stored.records[99].prize(PrizeKind::Straight).payout, 77700);  // the download's
    const CsvReadResult original = ParseDrawCsv(RealRows(6901, 7054));
    EXPECT_EQ(stored.records[98], original.records[98]);

    // A download holding every stored draw is the file, byte for byte.
    const std::string all = RealRows(6800, 7054);
    ASSERT_EQ(StoreWinningNumbers(all, target).status, ImportStatus::Imported);
    EXPECT_EQ(testing::ReadFile(target), all);
    EXPECT_EQ(testing::FileNames(temp.path()),
              (std::vector<std::string>{"numbers3jnb.csv", "numbers3jnb.csv.previous",
                                        "numbers3jnb.csv.undo"}));
}

UndoStatus Undo(const std::filesystem::path& target) {
    return ApplyUndo(target, PlanUndo(target)).status;
}

// An import that changes the stored file keeps the file as it was beside it; undoing puts that
// back, and undoing again goes forward. The first import can be undone too: the file goes.
// An import that changes nothing keeps the copy of the last real change.
TEST(UndoLastImport, PutsBackAndGoesForwardAgain) {
    testing::TempFolder temp;
    const std::filesystem::path target = temp.path() / "numbers3jnb.csv";
    EXPECT_EQ(Undo(target), UndoStatus::NothingToUndo);
    ASSERT_EQ(StoreWinningNumbers(RealRows(1, 20), target).status, ImportStatus::Imported);
    EXPECT_FALSE(std::filesystem::exists(PreviousImportPath(target)));  // nothing was there
    const std::string absurd = RealRows(1, 20) + "第9999回,2026/08/21,金,286,該当なし,0\n";
    ASSERT_EQ(StoreWinningNumbers(absurd, target).status, ImportStatus::Imported);
    EXPECT_TRUE(testing::ReadFile(PreviousImportPath(target)) == RealRows(1, 20));
    ASSERT_EQ(StoreWinningNumbers(RealRows(5, 10), target).status, ImportStatus::Imported);
    EXPECT_TRUE(testing::ReadFile(PreviousImportPath(target)) == RealRows(1, 20));  // no change

    const UndoPlan plan = PlanUndo(target);
    ASSERT_EQ(plan.status, UndoStatus::Ready);
    EXPECT_EQ(plan.doubt, UndoDoubt::None);
    EXPECT_EQ(plan.current.size(), 21u);
    EXPECT_EQ(plan.restored.size(), 20u);
    EXPECT_EQ(ApplyUndo(target, plan).status, UndoStatus::Restored);
    EXPECT_TRUE(testing::ReadFile(target) == RealRows(1, 20));
    EXPECT_EQ(Undo(target), UndoStatus::Restored);  // forward again
    EXPECT_TRUE(testing::ReadFile(target) == absurd);
    EXPECT_EQ(Undo(target), UndoStatus::Restored);
    EXPECT_TRUE(testing::ReadFile(target) == RealRows(1, 20));

    // After the file was removed, an import that creates it anew leaves no older copy behind:
    // its undo removes the file, and a second undo brings it back.
    std::filesystem::remove(target);
    ASSERT_EQ(StoreWinningNumbers(RealRows(3, 4), target).status, ImportStatus::Imported);
    EXPECT_FALSE(std::filesystem::exists(PreviousImportPath(target)));
    const UndoPlan first = PlanUndo(target);
    ASSERT_EQ(first.status, UndoStatus::Ready);
    EXPECT_TRUE(first.removesFile);
    EXPECT_EQ(ApplyUndo(target, first).status, UndoStatus::Restored);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(Undo(target), UndoStatus::Restored);
    EXPECT_TRUE(testing::ReadFile(target) == RealRows(3, 4));
}

// The kept copy is put back only when it reads as a winning-numbers CSV; a change made to the
// stored file since the last import is noticed, and a change between question and undo stops it.
TEST(UndoLastImport, RefusesWhatWouldDestroyTheHistory) {
    const std::vector<std::string> badCopies = {"", std::string(3000, '\x9c'), "<html>x</html>\n"};
    for (const std::string& bad : badCopies) {
        testing::TempFolder temp;
        const std::filesystem::path target = temp.path() / "numbers3jnb.csv";
        ASSERT_EQ(StoreWinningNumbers(RealRows(1, 20), target).status, ImportStatus::Imported);
        ASSERT_EQ(StoreWinningNumbers(RealRows(1, 30), target).status, ImportStatus::Imported);
        temp.Write("numbers3jnb.csv.previous", bad);
        const UndoPlan plan = PlanUndo(target);
        EXPECT_EQ(plan.status, UndoStatus::CopyUnusable) << bad.size();
        EXPECT_EQ(ApplyUndo(target, plan).status, UndoStatus::CopyUnusable);
        EXPECT_TRUE(testing::ReadFile(target) == RealRows(1, 30));
    }
    testing::TempFolder temp;
    const std::filesystem::path target = temp.path() / "numbers3jnb.csv";
    ASSERT_EQ(StoreWinningNumbers(RealRows(1, 20), target).status, ImportStatus::Imported);
    ASSERT_EQ(StoreWinningNumbers(RealRows(1, 30), target).status, ImportStatus::Imported);
    temp.Write("numbers3jnb.csv", RealRows(1, 31));  // a draw added by hand
    const UndoPlan plan = PlanUndo(target);
    ASSERT_EQ(plan.status, UndoStatus::Ready);
    EXPECT_EQ(plan.doubt, UndoDoubt::ChangedSince);
    temp.Write("numbers3jnb.csv", RealRows(1, 32));  // and another, while the question is open
    EXPECT_EQ(ApplyUndo(target, plan).status, UndoStatus::ChangedMeanwhile);
    EXPECT_TRUE(testing::ReadFile(target) == RealRows(1, 32));
}

// What stands in the undo's way is named for what it is: a record broken or gone says so, and an
// undo stopped between its renames (the copy already in the file's place) is not taken for a
// change by hand.
TEST(UndoLastImport, SaysWhyItCannotVouch) {
    const auto imported = [](testing::TempFolder& temp) {
        const std::filesystem::path target = temp.path() / "numbers3jnb.csv";
        EXPECT_EQ(StoreWinningNumbers(RealRows(1, 20), target).status, ImportStatus::Imported);
        EXPECT_EQ(StoreWinningNumbers(RealRows(1, 30), target).status, ImportStatus::Imported);
        return target;
    };
    for (const char* record : std::initializer_list<const char*>{"", "broken\n", nullptr}) {
        testing::TempFolder temp;
        const std::filesystem::path target = imported(temp);
        if (record == nullptr) {
            std::filesystem::remove(UndoRecordPath(target));
        } else {
            temp.Write("numbers3jnb.csv.undo", record);
        }
        const UndoPlan plan = PlanUndo(target);
        EXPECT_EQ(plan.status, UndoStatus::Ready);
        EXPECT_EQ(plan.doubt, UndoDoubt::NoRecord) << (record ? record : "removed");
    }
    testing::TempFolder temp;
    const std::filesystem::path target = imported(temp);
    temp.Write("numbers3jnb.csv", RealRows(1, 20));  // the first rename of an undo, alone
    const UndoPlan plan = PlanUndo(target);
    EXPECT_EQ(plan.status, UndoStatus::Ready);
    EXPECT_EQ(plan.doubt, UndoDoubt::Interrupted);
    EXPECT_NE(UndoDoubtText(plan.doubt).find("途中で止まった"), std::string::npos);
}

#ifndef _WIN32
// The program owns the names beside the history: a link planted at the kept copy is replaced by
// an import, never written through, and never read by an undo. The copy and the record take the
// history's permissions. A copy that cannot be kept does not stop the import, and says where.
TEST(UndoLastImport, TheKeptCopyIsTheProgramsOwn) {
    testing::TempFolder temp;
    const std::filesystem::path target = temp.Write("numbers3jnb.csv", RealRows(1, 20));
    std::filesystem::permissions(
        target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::filesystem::path secret = temp.Write("secret.txt", "private\n");
    std::filesystem::create_symlink(secret, PreviousImportPath(target));
    ASSERT_EQ(StoreWinningNumbers(RealRows(1, 30), target).status, ImportStatus::Imported);
    EXPECT_EQ(testing::ReadFile(secret), "private\n");
    EXPECT_FALSE(std::filesystem::is_symlink(PreviousImportPath(target)));
    for (const std::filesystem::path& own : {PreviousImportPath(target), UndoRecordPath(target)}) {
        EXPECT_EQ(std::filesystem::status(own).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << own;
    }

    std::filesystem::remove(PreviousImportPath(target));
    std::filesystem::create_symlink(secret, PreviousImportPath(target));
    EXPECT_EQ(PlanUndo(target).status, UndoStatus::CopyUnusable);
    EXPECT_TRUE(testing::ReadFile(target) == RealRows(1, 30));

    std::filesystem::remove(PreviousImportPath(target));
    std::filesystem::create_directory(PreviousImportPath(target));
    const ImportResult blocked = StoreWinningNumbers(RealRows(1, 40), target);
    EXPECT_EQ(blocked.status, ImportStatus::Imported);
    EXPECT_TRUE(testing::ReadFile(target) == RealRows(1, 40));
    EXPECT_NE(blocked.undoCopyFailure.find("numbers3jnb.csv.previous"), std::string::npos)
        << blocked.undoCopyFailure;
    EXPECT_EQ(PlanUndo(target).status, UndoStatus::NothingToUndo);  // no copy: no undo
}

// Links are followed as the system follows them, for the lock as for the save: two data folders
// whose files lead to one file share one lock, and a relative link that climbs out of a linked
// folder saves where reading reads.
TEST(StoreWinningNumbers, LinksLeadToOneFileAndOneLock) {
    testing::TempFolder temp;
    const std::filesystem::path real = temp.path() / "real";
    std::filesystem::create_directories(real / "data");
    std::filesystem::create_directories(real / "store");
    temp.Write("real/store/n.csv", RealRows(1, 10));
    std::filesystem::create_symlink("../store/n.csv", real / "data" / "numbers3jnb.csv");
    std::filesystem::create_directory_symlink(real / "data", temp.path() / "linked");
    const std::filesystem::path viaLink = temp.path() / "linked" / "numbers3jnb.csv";
    ASSERT_EQ(StoreWinningNumbers(RealRows(1, 12), viaLink).status, ImportStatus::Imported);
    EXPECT_TRUE(testing::ReadFile(real / "store" / "n.csv") == RealRows(1, 12));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "store"));

    std::filesystem::create_directories(temp.path() / "other");
    const std::filesystem::path second = temp.path() / "other" / "numbers3jnb.csv";
    std::filesystem::create_symlink(real / "store" / "n.csv", second);
    const ImportLockResult held = ImportLock::Acquire(viaLink, {});
    ASSERT_NE(held.lock, nullptr);
    EXPECT_EQ(StoreWinningNumbers(RealRows(1, 14), second, std::chrono::milliseconds(100)).status,
              ImportStatus::Busy);
}

// An undo before any import, with no data folder yet, has nothing to undo at once; only a held
// lock is "busy".
TEST(UndoLastImport, NoFolderIsNothingToUndo) {
    testing::TempFolder temp;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PlanUndo(temp.path() / "Tessimo" / "numbers3jnb.csv").status,
              UndoStatus::NothingToUndo);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kImportLockWait);
}

// A history file the user may not write is not replaced, though the folder would allow it.
TEST(StoreWinningNumbers, AFileTheUserMayNotWriteStays) {
    testing::TempFolder temp;
    const std::filesystem::path target = temp.Write("numbers3jnb.csv", RealRows(1, 20));
    std::filesystem::permissions(temp.path(), std::filesystem::perms::all);
    std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root may write anything: the test stands in for another user.
        if (geteuid() == 0 && setuid(65534) != 0) {
            _exit(2);
        }
        const ImportResult result = StoreWinningNumbers(RealRows(1, 30), target);
        _exit(result.status == ImportStatus::SaveFailed && result.saveFailure == ReadOnlyFileText()
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(testing::ReadFile(target) == RealRows(1, 20));
}

// The undo neither removes nor replaces a file the player made read-only (as an import does
// not), and a file it puts back keeps the permissions the file had: a private file stays
// private through undo and redo, also when the undo had removed it.
TEST(UndoLastImport, KeepsWhatThePlayerSetOnTheFile) {
    testing::TempFolder temp;
    const std::filesystem::path target = temp.path() / "numbers3jnb.csv";
    std::filesystem::permissions(temp.path(), std::filesystem::perms::all);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root may write anything: the test stands in for another user.
        if (geteuid() == 0 && setuid(65534) != 0) {
            _exit(2);
        }
        int failed = 0;
        const auto check = [&failed](bool ok, int bit) { failed |= ok ? 0 : bit; };
        check(StoreWinningNumbers(RealRows(1, 20), target).status == ImportStatus::Imported, 1);
        std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
        const UndoPlan plan = PlanUndo(target);
        check(plan.status == UndoStatus::Ready && plan.removesFile, 2);
        const UndoResult undo = ApplyUndo(target, plan);
        check(undo.status == UndoStatus::SaveFailed && undo.saveFailure == ReadOnlyFileText(), 4);
        check(testing::ReadFile(target) == RealRows(1, 20), 8);
        _exit(failed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    using std::filesystem::perms;
    const perms mine = perms::owner_read | perms::owner_write;
    for (const bool second : {false, true}) {  // undo of the first import, or of a later one
        testing::TempFolder folder;
        const std::filesystem::path file = folder.path() / "numbers3jnb.csv";
        ASSERT_EQ(StoreWinningNumbers(RealRows(1, 20), file).status, ImportStatus::Imported);
        std::filesystem::permissions(file, mine);
        if (second) {
            ASSERT_EQ(StoreWinningNumbers(RealRows(1, 30), file).status, ImportStatus::Imported);
        }
        for (int round = 0; round < 2; ++round) {  // undo, then forward again
            ASSERT_EQ(ApplyUndo(file, PlanUndo(file)).status, UndoStatus::Restored) << round;
            if (std::filesystem::exists(file)) {
                EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all, mine)
                    << second << round;
            }
        }
        EXPECT_EQ(testing::ReadFile(file), second ? RealRows(1, 30) : RealRows(1, 20));
        EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all, mine) << second;
    }
}

// A stop signal in the middle of a save removes the save's temporary file, then ends the
// process as the signal would.
TEST(AtomicSave, StopSignalsLeaveNoTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        testing::TempFolder temp;
        const std::filesystem::path target = temp.Write("Tessimo.ini", "[Download]\n");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RemoveTemporaryFilesOnStopSignals();
            AtomicFile file(target);
            if (!file.Open() || !file.Write("half")) {
                _exit(2);
            }
            raise(signal);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(testing::FileNames(temp.path()), std::vector<std::string>{"Tessimo.ini"});
    }
}
#endif

// A file cut inside its last row (cut short, or read while another program writes it) is
// refused: its last row would change a stored draw's number.
TEST(ImportFromFile, ACutFileChangesNothing) {
    testing::TempFolder temp;
    const std::filesystem::path target = temp.Write("numbers3jnb.csv", RealRows(7040, 7054));
    const std::string stored = testing::ReadFile(target);
    std::string cut = RealRows(7040, 7053);
    cut.resize(cut.rfind("第7053回"));
    cut += "第7053回,2026/08/20,木,9";
    const std::filesystem::path source = temp.Write("cut.csv", cut);
    const ImportResult result = ImportFromFile(source, target, 1024 * 1024);
    EXPECT_EQ(result.status, ImportStatus::FileCut);
    EXPECT_EQ(testing::ReadFile(target), stored);
    EXPECT_NE(ImportFailureText(result, "", "cut.csv").find("cut.csv"), std::string::npos);
}

// A CSV of results alone (no payout columns) brings no payouts, and takes none away.
TEST(StoreWinningNumbers, ResultsAloneKeepTheStoredPayouts) {
    testing::TempFolder temp;
    const std::filesystem::path target = temp.Write("numbers3jnb.csv", RealRows(6901, 7054));
    std::string resultsOnly;
    std::istringstream rows(RealRows(6901, 7054));
    for (std::string line; std::getline(rows, line);) {
        std::size_t cut = 0;
        for (int comma = 0; comma < 4 && cut != std::string::npos; ++comma) {
            cut = line.find(',', cut == 0 ? 0 : cut + 1);
        }
        resultsOnly += line.substr(0, cut) + "\n";
    }
    resultsOnly += "第7055回,2026/08/24,月,123\n";
    ASSERT_EQ(StoreWinningNumbers(resultsOnly, target).status, ImportStatus::Imported);
    const CsvReadResult stored = ReadDrawCsv(target);
    ASSERT_EQ(stored.records.size(), 155u);
    const CsvReadResult original = ParseDrawCsv(RealRows(6901, 7054));
    for (std::size_t i = 0; i < 154; ++i) {
        EXPECT_EQ(stored.records[i].prizes, original.records[i].prizes) << i;
    }
    EXPECT_EQ(stored.records.back().givenPrizes, 0);  // the new draw: results only, still
}

// While one import holds the data folder, another waits, then gives up without touching the
// stored file; once the first is done, it goes through.
TEST(StoreWinningNumbers, OneImportAtATime) {
    testing::TempFolder temp;
    const std::filesystem::path target = temp.Write("numbers3jnb.csv", RealRows(1, 20));
    {
        const ImportLockResult first = ImportLock::Acquire(target, {});
        ASSERT_NE(first.lock, nullptr);
        const ImportResult second =
            StoreWinningNumbers(RealRows(1, 30), target, std::chrono::milliseconds(100));
        EXPECT_EQ(second.status, ImportStatus::Busy);
        EXPECT_EQ(testing::ReadFile(target), RealRows(1, 20));
    }
    EXPECT_EQ(StoreWinningNumbers(RealRows(1, 30), target).status, ImportStatus::Imported);
    EXPECT_EQ(testing::ReadFile(target), RealRows(1, 30));
}

#ifndef _WIN32
// A failure names its real reason: too many open files is not a permission problem, and "the
// old file remains" is said only where there was one.
TEST(ImportFromFile, FailuresNameTheirRealReason) {
    testing::TempFolder temp;
    const std::filesystem::path source = temp.Write("in.csv", RealRows(1, 5));
    const std::filesystem::path blocker = temp.Write("not-a-folder", "x");
    const ImportResult noFolder =
        ImportFromFile(source, blocker / "Tessimo" / "numbers3jnb.csv", 1024 * 1024);
    EXPECT_EQ(noFolder.status, ImportStatus::SaveFailed);
    const std::string text = ImportFailureText(noFolder, "numbers3jnb.csv", "in.csv");
    EXPECT_EQ(text.find("以前のファイル"), std::string::npos) << text;
    EXPECT_NE(text.find("フォルダーが見つかりません。"), std::string::npos) << text;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_NOFILE, &limit);
        while (::open("/dev/null", O_RDONLY) >= 0) {  // every descriptor taken
        }
        const ImportResult result =
            ImportFromFile(source, temp.path() / "numbers3jnb.csv", 1 << 20);
        const std::string why = ImportFailureText(result, "numbers3jnb.csv", "in.csv");
        _exit(result.status == ImportStatus::FileUnreadable &&
                      why.find("開いているファイルが多すぎます") != std::string::npos
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "numbers3jnb.csv"));

    // A file that grows while it is read (here one the system says is empty, but is not).
    const ImportResult growing =
        ImportFromFile("/proc/self/status", temp.path() / "numbers3jnb.csv", 1 << 20);
    EXPECT_EQ(growing.status, ImportStatus::FileUnreadable);
    EXPECT_EQ(ImportFailureText(growing, "numbers3jnb.csv", "status"),
              FileUnreadableText("status", FileChangedWhileReadText()));
}
#endif

// Notepad's "Unicode" is read as the text it is; a gzip stream is refused for what it is.
TEST(ImportFromFile, EncodingsAreReadOrNamed) {
    testing::TempFolder temp;
    const std::filesystem::path target = temp.path() / "numbers3jnb.csv";
    const std::string utf8 = RealRows(1, 5);
    std::string utf16 = "\xFF\xFE";
    for (const std::u16string text =
             u"回別,抽せん日,曜日,当せん番号\r\n第1回,1994/10/07,金,191\r\n";
         const char16_t unit : text) {
        utf16.push_back(static_cast<char>(unit & 0xFF));
        utf16.push_back(static_cast<char>(unit >> 8));
    }
    const ImportResult read = ImportFromFile(temp.Write("unicode.csv", utf16), target, 1 << 20);
    ASSERT_EQ(read.status, ImportStatus::Imported);
    ASSERT_EQ(read.read.records.size(), 1u);
    EXPECT_EQ(read.read.records[0].winningNumber(), 191);

    const ImportResult gzip = ImportFromFile(
        temp.Write("data.csv", std::string("\x1F\x8B\x08\0\0\0", 6)), target, 1 << 20);
    EXPECT_EQ(gzip.status, ImportStatus::NotWinningNumbers);
    EXPECT_NE(gzip.transferCause.find("gzip"), std::string::npos);
}

// The retailer's own file, in Shift_JIS with its headers, stores the draws its UTF-8 twin does,
// byte for byte as it came.
TEST(ImportFromFile, TheRetailersFileAsItComes) {
    testing::TempFolder temp;
    const std::filesystem::path target = temp.path() / "numbers3jnb.csv";
    const std::string official =
        testing::ReadFile(testing::FixturePath("numbers3jnb-official-form.csv"));
    const ImportResult result =
        ImportFromFile(testing::FixturePath("numbers3jnb-official-form.csv"), target, 1 << 20);
    ASSERT_EQ(result.status, ImportStatus::Imported);
    EXPECT_EQ(result.storedAfter, ParseDrawCsv(RealRows(7041, 7054)).records);
    EXPECT_EQ(testing::ReadFile(target), official);
}

// What came in place of a CSV is named: a web page by its title (in UTF-8 only), else as one.
TEST(ImportText, AWebPageIsNamedAsOne) {
    const struct {
        std::string bytes;
        std::optional<std::string> page;
    } cases[] = {
        {"<!DOCTYPE html>\n<html lang=\"ja\"><head><title>\n  ログイン | PayPay銀行\n</title>",
         "Web ページ (HTML)「ログイン | PayPay銀行」"},
        {"\xEF\xBB\xBF  \r\n<html><body>メンテナンス中</body></html>", "Web ページ (HTML)"},
        {"<HTML><HEAD><TITLE>\x83\x8D\x83\x4F\x83\x43\x83\x93</TITLE>", "Web ページ (HTML)"},
        {"<html><title>" + std::string(80, 'x') + "</title>",
         "Web ページ (HTML)「" + std::string(60, 'x') + "…」"},
        {"<!-- a comment --><html>", "Web ページ (HTML)"},
        {"回別,抽せん日\n<html>,2024/5/1,x,1\n", std::nullopt},
        {"<回号>,抽せん日\n1,2024/5/1,x,1\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeWebPage(c.bytes), c.page) << c.bytes;
        std::string why;
        EXPECT_EQ(ImportText(c.bytes, why).has_value(), !c.page.has_value()) << c.bytes;
        EXPECT_EQ(why, c.page.value_or("")) << c.bytes;
    }
}

TEST(StoreWinningNumbers, NotACsvChangesNothing) {
    testing::TempFolder temp;
    const std::filesystem::path target = temp.Write("numbers3jnb.csv", RealRows(1, 20));
    EXPECT_EQ(StoreWinningNumbers("<html>メンテナンス中</html>", target).status,
              ImportStatus::NotWinningNumbers);
    EXPECT_EQ(testing::ReadFile(target), RealRows(1, 20));
}

#ifndef _WIN32
// A portable folder keeps all three files; an installed program reads the installed history
// and keeps what it writes in the user's data folder.
TEST(DataLocations, PortableFolderOrInstalledProgram) {
    testing::TempFolder temp;
    const std::filesystem::path userData = temp.path() / "xdg-data";
    setenv("XDG_DATA_HOME", userData.c_str(), 1);

    const std::filesystem::path portable = temp.path() / "portable";
    std::filesystem::create_directories(portable);
    temp.Write("portable/Numbers3data_all.csv", "h\n");
    const DataLocations a = FindDataLocations(portable);
    EXPECT_TRUE(a.portable);
    EXPECT_EQ(a.historyFile, portable / "Numbers3data_all.csv");
    EXPECT_EQ(a.downloadFile, portable / "numbers3jnb.csv");
    EXPECT_EQ(a.settingsFile, portable / "Tessimo.ini");

    const std::filesystem::path prefix = temp.path() / "usr";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share" / "tessimo");
    temp.Write("usr/share/tessimo/Numbers3data_all.csv", "h\n");
    const DataLocations b = FindDataLocations(prefix / "bin");
    EXPECT_FALSE(b.portable);
    EXPECT_EQ(b.historyFile, prefix / "share" / "tessimo" / "Numbers3data_all.csv");
    EXPECT_EQ(b.downloadFile, userData / "Tessimo" / "numbers3jnb.csv");
    EXPECT_EQ(b.settingsFile, userData / "Tessimo" / "Tessimo.ini");

    // A bare folder (the history not yet placed) is still a portable one.
    const std::filesystem::path bare = temp.path() / "bare";
    std::filesystem::create_directories(bare);
    EXPECT_TRUE(FindDataLocations(bare).portable);
    EXPECT_EQ(FindDataLocations(bare).downloadFile, bare / "numbers3jnb.csv");
    EXPECT_EQ(testing::FileNames(bare), std::vector<std::string>{});  // the write probe is gone

    // A portable folder made read-only with imported draws in it: still the portable folder,
    // read where it is; an import there says it cannot write, and nothing goes elsewhere.
    const std::filesystem::path locked = temp.path() / "locked";
    std::filesystem::create_directories(locked);
    temp.Write("locked/Numbers3data_all.csv", RealRows(1, 10));
    temp.Write("locked/numbers3jnb.csv", RealRows(5, 20));
    if (geteuid() == 0) {  // the files are the player's own, who stands in below
        for (const char* name : {"", "Numbers3data_all.csv", "numbers3jnb.csv"}) {
            ASSERT_EQ(::chown((locked / name).c_str(), 65534, 65534), 0) << name;
        }
    }
    std::filesystem::permissions(temp.path(), std::filesystem::perms::all);
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                    std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                    std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) {  // root may write anything
            _exit(2);
        }
        const DataLocations found = FindDataLocations(locked);
        const ImportResult result = StoreWinningNumbers(RealRows(1, 30), found.downloadFile);
        _exit((found.portable && found.downloadFile == locked / "numbers3jnb.csv" ? 0 : 8) |
              (result.status == ImportStatus::SaveFailed &&
                       result.saveFailure == FileErrorText(EACCES) &&
                       ImportFailureText(result, "numbers3jnb.csv").find(WritableFolderHint()) !=
                           std::string::npos
                   ? 0
                   : 16) |
              (!std::filesystem::exists(userData) ? 0 : 32));
    }
    int childStatus = 0;
    ASSERT_EQ(waitpid(child, &childStatus, 0), child);
    EXPECT_TRUE(WIFEXITED(childStatus));
    EXPECT_EQ(WEXITSTATUS(childStatus), 0);
    EXPECT_EQ(testing::ReadFile(locked / "numbers3jnb.csv"), RealRows(5, 20));
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);

    // The first import of an installed program makes the user's folder.
    ASSERT_EQ(StoreWinningNumbers(RealRows(1, 3), b.downloadFile).status, ImportStatus::Imported);
    EXPECT_TRUE(std::filesystem::exists(userData / "Tessimo" / "numbers3jnb.csv"));
    unsetenv("XDG_DATA_HOME");

    // No home at all: no place for the user's files, and never the shared temporary folder.
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    unsetenv("HOME");
    const DataLocations c = FindDataLocations(prefix / "bin");
    if (!savedHome.empty()) {
        setenv("HOME", savedHome.c_str(), 1);
    }
    EXPECT_TRUE(c.userFolderMissing);
    EXPECT_TRUE(c.downloadFile.empty());
    EXPECT_TRUE(c.settingsFile.empty());
    EXPECT_EQ(c.historyFile, b.historyFile);
}
#endif

}  // namespace
}  // namespace tessimo
