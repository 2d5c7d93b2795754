// SPDX-License-Identifier: MIT
// Saving a file whole or not at all, on every system (the Windows build runs this too).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "storage/AtomicFile.h"
#include "support/TempFolder.h"

namespace tessimo {
namespace {

// Opens `save` and gives the name of the temporary file it made: the one new name in `folder`.
std::string OpenAndNameItsTemporaryFile(AtomicFile& save, const std::filesystem::path& folder) {
    const std::vector<std::string> before = testing::FileNames(folder);
    if (!save.Open()) {
        return {};
    }
    for (const std::string& name : testing::FileNames(folder)) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            return name;
        }
    }
    return {};
}

TEST(AtomicSave, ReplacesWholeOrLeavesTheOldFile) {
    testing::TempFolder temp;
    const std::filesystem::path file = temp.Write("Tessimo.ini", "old");
    EXPECT_EQ(SaveFileAtomically(file, "new contents"), "");
    EXPECT_EQ(testing::ReadFile(file), "new contents");

    // A folder where the file should be cannot be replaced; it stays, and so does nothing else.
    const std::filesystem::path folder = temp.path() / "numbers3jnb.csv";
    std::filesystem::create_directory(folder);
    temp.Write("numbers3jnb.csv/inside", "kept");
    EXPECT_EQ(SaveFileAtomically(folder, "data"),
              "同じ名前のフォルダーがあるため置き換えられません。");
    EXPECT_EQ(testing::ReadFile(folder / "inside"), "kept");
    // A folder that is not there.
    EXPECT_EQ(SaveFileAtomically(temp.path() / "gone" / "x.csv", "data"),
              "フォルダーが見つかりません。");
    EXPECT_EQ(testing::FileNames(temp.path()),
              (std::vector<std::string>{"Tessimo.ini", "numbers3jnb.csv"}));
}

#ifdef _WIN32
// Another program (a spreadsheet, say) has the file open: the reason says so, the file stays.
TEST(AtomicSave, AFileOpenElsewhereStaysAsItWas) {
    testing::TempFolder temp;
    const std::filesystem::path file = temp.Write("numbers3jnb.csv", "old");
    std::ifstream holder(file, std::ios::binary);
    ASSERT_TRUE(holder.is_open());
    EXPECT_EQ(SaveFileAtomically(file, "new"),
              "ほかのプログラムがファイルを開いています。閉じてからもう一度お試しください。");
    holder.close();
    EXPECT_EQ(testing::ReadFile(file), "old");
    EXPECT_EQ(testing::FileNames(temp.path()), std::vector<std::string>{"numbers3jnb.csv"});
}
#endif

// A save killed half way leaves its temporary file; only files of that exact form are removed.
TEST(AtomicSave, RemovesOnlyItsOwnLeftovers) {
    testing::TempFolder temp;
    const std::filesystem::path target = temp.Write("numbers3jnb.csv", "kept");
    const std::filesystem::path other = temp.path() / "other.csv";
    // The names of the temporary files saves of the target and of another file use (the files
    // themselves go with the saves; a killed save would leave them).
    const auto temporaryName = [&temp](const std::filesystem::path& file) {
        AtomicFile save(file);
        return OpenAndNameItsTemporaryFile(save, temp.path());
    };
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {temporaryName(target), true},
        {temporaryName(other), false},
        {"numbers3jnb.csv.a1b2c3d4.part", true},  // earlier versions' names
        {"other.csv.a1b2c3d4.part", false},
        {"numbers3jnb.csv.part", false},  // no tag
        {"numbers3jnb.csv.a1b2c3d4.partial", false},
        // Other programs' files: a browser's partial downloads, a name like ours but not ours.
        {"numbers3jnb.csv.zip.part", false},
        {"numbers3jnb.csv.v2.part", false},
        {"numbers3jnb.csv.backup.part", false},
        {"numbers3jnb.csv.a1b2c3g4.part", false},  // not hex (names differ in more than case:
                                                   // Windows folds case)
        {"numbers3jnb.csv.a1b2c3d4e.part", false},
        {temporaryName(target).substr(0, 10) + "zip.part", false},
    };
    for (const auto& c : cases) {
        if (!std::filesystem::exists(temp.path() / c.name)) {
            temp.Write(c.name, "left behind");
        }
    }
    RemoveLeftoverTemporaryFiles(target);
    for (const auto& c : cases) {
        EXPECT_EQ(std::filesystem::exists(temp.path() / c.name), !c.removed) << c.name;
    }
    EXPECT_EQ(testing::ReadFile(target), "kept");
}

// A path with no folder part names a file of the working folder: its leftovers are found there.
TEST(AtomicSave, RemovesItsLeftoversBesideAPathWithoutAFolder) {
    testing::TempFolder temp;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    std::string leftover;
    {
        AtomicFile save("series.csv");
        leftover = OpenAndNameItsTemporaryFile(save, temp.path());
        ASSERT_FALSE(leftover.empty());
    }
    temp.Write(leftover, "left behind by a killed save");
    temp.Write("series.csv.zip.part", "another program's");
    RemoveLeftoverTemporaryFiles("series.csv");
    std::filesystem::current_path(before);
    EXPECT_EQ(testing::FileNames(temp.path()), std::vector<std::string>{"series.csv.zip.part"});
}

// The temporary name is short whatever the file's: a name of 250 bytes saves.
TEST(AtomicSave, LongNamesSave) {
    testing::TempFolder temp;
    const std::filesystem::path file = temp.path() / (std::string(246, 'a') + ".csv");
    EXPECT_EQ(SaveFileAtomically(file, "data"), "");
    EXPECT_EQ(testing::ReadFile(file), "data");
    EXPECT_EQ(testing::FileNames(temp.path()), std::vector<std::string>{file.filename().string()});
}

#ifndef _WIN32
// A link is followed to the file it names, which is replaced; the new file keeps the old one's
// permissions, so a private file stays private.
TEST(AtomicSave, FollowsLinksAndKeepsPermissions) {
    testing::TempFolder temp;
    std::filesystem::create_directory(temp.path() / "real");
    const std::filesystem::path real = temp.Write("real/Tessimo.ini", "old");
    std::filesystem::permissions(
        real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::filesystem::path link = temp.path() / "Tessimo.ini";
    std::filesystem::create_symlink("real/Tessimo.ini", link);
    EXPECT_EQ(SaveFileAtomically(link, "new"), "");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(testing::ReadFile(real), "new");
    EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A loop of links is refused, and leaves nothing.
    std::filesystem::create_symlink("loop-b", temp.path() / "loop-a");
    std::filesystem::create_symlink("loop-a", temp.path() / "loop-b");
    EXPECT_NE(SaveFileAtomically(temp.path() / "loop-a", "x"), "");
    EXPECT_TRUE(std::filesystem::is_symlink(temp.path() / "loop-a"));
}

// What stands at a path the user chose stays what it is: a device or a pipe is written into, a
// data file's save never replaces one, and other kinds are refused.
TEST(AtomicSave, DevicesAndPipesAreWrittenIntoNotReplaced) {
    testing::TempFolder temp;
    EXPECT_EQ(SaveFileAtomically("/dev/null", "report", SpecialFiles::WriteInto), "");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    const std::filesystem::path pipe = temp.path() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = testing::ReadFile(pipe); });
    EXPECT_EQ(SaveFileAtomically(pipe, "through the pipe", SpecialFiles::WriteInto), "");
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));

    EXPECT_EQ(SaveFileAtomically(pipe, "data", SpecialFiles::Refuse), NotARegularFileText());
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}
#endif

}  // namespace
}  // namespace tessimo
