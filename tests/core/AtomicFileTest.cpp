// Saving a file whole or not at all, on every system (the Windows build runs this too).

#include <gtest/gtest.h>

#include <fstream>

#include "storage/AtomicFile.h"
#include "support/TempFolder.h"

namespace tessimo {
namespace {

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
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"numbers3jnb.csv.a1b2c3d4.part", true},
        {"numbers3jnb.csv.QwErTy.part", true},  // an older version's
        {"other.csv.a1b2c3d4.part", false},
        {"numbers3jnb.csv.part", false},  // no tag
        {"numbers3jnb.csv.a1b2c3d4.partial", false},
    };
    testing::TempFolder temp;
    const std::filesystem::path target = temp.Write("numbers3jnb.csv", "kept");
    for (const auto& c : cases) {
        temp.Write(c.name, "left behind");
    }
    RemoveLeftoverTemporaryFiles(target);
    for (const auto& c : cases) {
        EXPECT_EQ(std::filesystem::exists(temp.path() / c.name), !c.removed) << c.name;
    }
    EXPECT_EQ(testing::ReadFile(target), "kept");
}

}  // namespace
}  // namespace tessimo
