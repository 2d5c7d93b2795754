// SPDX-License-Identifier: MIT
#include "storage/SettingsFile.h"

#include <gtest/gtest.h>

#include "storage/AtomicFile.h"
#include "support/TempFolder.h"

#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tessimo {
namespace {

// Checks how the settings file is read, filled in and rewritten, each test working on a real
// Tessimo.ini in a temporary folder of its own. Asking for an address is also a write: a missing
// or empty one gives the default, which goes into the file if that may be written. So the tests
// ask first and compare the file's bytes afterwards. The model choice differs, as it reaches the
// file only through an explicit save. The later tests cover files that are read-only, too large,
// in another encoding, unreadable, not regular, or written by two threads at once.
std::filesystem::path SettingsPath(const testing::TempFolder& temp) {
    return temp.path() / "Tessimo.ini";
}

// A new file's lines end as the system's text files do: CR LF on Windows.
std::string NewFile(std::string text) {
#ifdef _WIN32
    // The search goes on at at + 2, past the pair just put in. In "a\nb" the LF at 1 becomes CR LF
    // at 1 and 2, and the next search starts at 3. Starting at 2 would find the same LF again and
    // never end.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.replace(at, 1, "\r\n");
    }
#endif
    return text;
}

TEST(SettingsFile, NoFileGivesDefaultsAndWritesThem) {
    testing::TempFolder temp;
    const SettingsFile settings(SettingsPath(temp));
    EXPECT_EQ(settings.CsvDownloadUrl(),
              std::string("https://login.paypay-bank.co.jp/lottery/co/numbers3jnb.csv"));
    // Only the key asked for is in the file so far; the page address joins it when it is read
    // below.
    EXPECT_EQ(testing::ReadFile(temp.path() / "Tessimo.ini"),
              NewFile("[Download]\nNumbers3CsvUrl=https://login.paypay-bank.co.jp/lottery/co/"
                      "numbers3jnb.csv\n"));
    EXPECT_EQ(settings.OfficialPageUrl(),
              std::string("https://www.paypay-bank.co.jp/lottery/numbers/n3recent.html"));
    // The line break in front of the key shows that it starts a line of its own.
    EXPECT_NE(
        testing::ReadFile(temp.path() / "Tessimo.ini")
            .find(NewFile(
                "\nOfficialPageUrl=https://www.paypay-bank.co.jp/lottery/numbers/n3recent.html\n")),
        std::string::npos);
}

TEST(SettingsFile, EmptyValueTakesTheDefaultAndOtherContentStays) {
    testing::TempFolder temp;
    // This file exists already and ends its lines with LF, so the result is compared without
    // NewFile: a rewrite keeps the line ends it finds, on Windows too.
    temp.Write(
        "Tessimo.ini",
        "; keep "
        "me\n[Download]\nNumbers3CsvUrl=\nOfficialPageUrl=http://127.0.0.1/page\n[Mine]\nx=1\n");
    const SettingsFile settings(SettingsPath(temp));
    EXPECT_EQ(settings.CsvDownloadUrl(), SettingsFile::DefaultCsvDownloadUrl());
    EXPECT_EQ(settings.OfficialPageUrl(), std::string("http://127.0.0.1/page"));
    // The default fills the empty line in place. A second Numbers3CsvUrl line, or a change to the
    // comment or to [Mine], would fail here.
    EXPECT_EQ(testing::ReadFile(temp.path() / "Tessimo.ini"),
              "; keep "
              "me\n[Download]\nNumbers3CsvUrl=https://login.paypay-bank.co.jp/lottery/co/"
              "numbers3jnb.csv\n"
              "OfficialPageUrl=http://127.0.0.1/page\n[Mine]\nx=1\n");
}

// The addresses every Tessimo.ini held before the retailer's rename are read as today's and
// written back so; an address the player set, even on the old host, is kept as written.
TEST(SettingsFile, TheRetailersOldAddressesBecomeTodays) {
    // Each expected address is checked twice, as the value returned and as the text left in the
    // file.
    struct Case {
        std::string written;
        std::string csvUrl;
        std::string pageUrl;
    };
    const std::string today = SettingsFile::DefaultCsvDownloadUrl();
    const std::string todaysPage = SettingsFile::DefaultOfficialPageUrl();
    // Only the exact old address is replaced: with ?x=1 behind it, it counts as the player's own
    // and stays. The page address is an old one in all three cases, so each key must be judged by
    // itself.
    const std::vector<Case> cases = {
        {"https://www.japannetbank.co.jp/lottery/co/numbers3jnb.csv", today, todaysPage},
        {"https://www.japannetbank.co.jp/lottery/co/numbers3jnb.csv?x=1",
         "https://www.japannetbank.co.jp/lottery/co/numbers3jnb.csv?x=1", todaysPage},
        {"http://127.0.0.1:8080/numbers3jnb.csv", "http://127.0.0.1:8080/numbers3jnb.csv",
         todaysPage},
    };
    for (const Case& c : cases) {
        testing::TempFolder temp;
        temp.Write("Tessimo.ini",
                   "; mine\r\n[Download]\r\nNumbers3CsvUrl=" + c.written +
                       "\r\nOfficialPageUrl=https://www.japannetbank.co.jp/lottery/analysis/"
                       "n3.html\r\n[Prediction]\r\nStraightModel=structural\r\n");
        const SettingsFile settings(SettingsPath(temp));
        EXPECT_EQ(settings.CsvDownloadUrl(), c.csvUrl) << c.written;
        EXPECT_EQ(settings.OfficialPageUrl(), c.pageUrl) << c.written;
        // Both addresses must have been read by now, since each read writes back its own line
        // only. The CR LF line ends and the section behind them have to come through unchanged.
        EXPECT_EQ(testing::ReadFile(settings.path()),
                  "; mine\r\n[Download]\r\nNumbers3CsvUrl=" + c.csvUrl + "\r\nOfficialPageUrl=" +
                      c.pageUrl + "\r\n[Prediction]\r\nStraightModel=structural\r\n")
            << c.written;
    }
}

TEST(SettingsFile, ValuesAreCutAt1023Characters) {
    // The longest value kept whole, and one character more.
    for (const int length : {1023, 1024}) {
        testing::TempFolder temp;
        // The part before the filler has 21 characters, so the value is exactly `length` long: 21
        // + 1002 = 1023, or 21 + 1003 = 1024.
        const std::string value =
            "https://example.test/" + std::string(static_cast<std::size_t>(length) - 21, 'a');
        temp.Write("Tessimo.ini", "[Download]\nNumbers3CsvUrl=" + value + "\n");
        const std::string read = SettingsFile(SettingsPath(temp)).CsvDownloadUrl();
        EXPECT_EQ(read.size(), 1023u) << length;
        // The cut reaches the file as well: of 1024 characters the last is gone after reading,
        // while substr leaves a value of 1023 as it is.
        EXPECT_EQ(testing::ReadFile(temp.path() / "Tessimo.ini"),
                  "[Download]\nNumbers3CsvUrl=" + value.substr(0, 1023) + "\n");
    }
}

TEST(SettingsFile, AFolderInPlaceOfTheFileIsLeftAlone) {
    testing::TempFolder temp;
    std::filesystem::create_directory(temp.path() / "Tessimo.ini");
    EXPECT_EQ(SettingsFile(SettingsPath(temp)).CsvDownloadUrl(),
              SettingsFile::DefaultCsvDownloadUrl());
    // A write that cleared the way for a new file would have removed the folder.
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "Tessimo.ini"));
}

TEST(SettingsFile, AReadOnlyFileIsReadButNotWritten) {
    testing::TempFolder temp;
    const auto path =
        temp.Write("Tessimo.ini", "[Download]\nNumbers3CsvUrl=http://127.0.0.1/a.csv\n");
    // The folder stays writable, so putting a new file in this one's place would still work. The
    // file's own permission has to hold the write back.
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const SettingsFile settings(SettingsPath(temp));
    EXPECT_EQ(settings.CsvDownloadUrl(), std::string("http://127.0.0.1/a.csv"));
    // The file has no such key, which would normally add a line; here the default is returned and
    // the file stays as it was.
    EXPECT_EQ(settings.OfficialPageUrl(), SettingsFile::DefaultOfficialPageUrl());
    EXPECT_EQ(testing::ReadFile(path), "[Download]\nNumbers3CsvUrl=http://127.0.0.1/a.csv\n");
}

// The model choice is read as written and never rewritten on reading; saving it changes its one
// line (or adds its section) and keeps the rest of the file.
TEST(SettingsFile, StraightModelChoice) {
    testing::TempFolder temp;
    const SettingsFile settings(SettingsPath(temp));
    // No choice made reads as an empty key, and unlike the addresses it leaves no file behind.
    EXPECT_EQ(settings.StraightModelKey(), "");
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
    // An empty result means saved; otherwise the text says why not.
    EXPECT_EQ(settings.SaveStraightModelKey("structural"), "");
    EXPECT_EQ(testing::ReadFile(settings.path()),
              NewFile("[Prediction]\nStraightModel=structural\n"));

    const std::string mine =
        "; mine\r\n[Download]\r\nNumbers3CsvUrl=http://127.0.0.1/a.csv\r\n"
        "[Prediction]\r\nStraightModel=cubist\r\n[Notes]\r\nx=1\r\n";
    // The file changes behind the same SettingsFile object, which must give the new content and
    // not what it saved before.
    temp.Write("Tessimo.ini", mine);
    EXPECT_EQ(settings.StraightModelKey(), "cubist");
    EXPECT_EQ(testing::ReadFile(settings.path()), mine);
    EXPECT_EQ(settings.SaveStraightModelKey("standard"), "");
    EXPECT_EQ(testing::ReadFile(settings.path()),
              "; mine\r\n[Download]\r\nNumbers3CsvUrl=http://127.0.0.1/a.csv\r\n"
              "[Prediction]\r\nStraightModel=standard\r\n[Notes]\r\nx=1\r\n");
}

#ifndef _WIN32
// A file that cannot be written says why, and stays as it was.
TEST(SettingsFile, AModelChoiceThatCannotBeSavedSaysWhy) {
    testing::TempFolder temp;
    const auto path = temp.Write("Tessimo.ini", "[Prediction]\nStraightModel=standard\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(SettingsFile(path).SaveStraightModelKey("structural"),
              "設定ファイルが読み取り専用です。");
    // The read-only file has to go first, as a folder cannot be created over it. Removing it needs
    // write permission on the parent folder, not on the file.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(SettingsFile(path).SaveStraightModelKey("structural"), NotARegularFileText());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}
#endif

// A long file of the user's notes is kept whole; past 1 MiB the file is not ours to read or
// rewrite: the defaults are used and the file stays as it is.
TEST(SettingsFile, LongFilesAreKeptAndHugeOnesLeftAlone) {
    const auto notes = [](int lines) {
        std::string text = "[Download]\nNumbers3CsvUrl=http://127.0.0.1/a.csv\n[Notes]\n";
        for (int i = 0; i < lines; ++i) {
            text += "line" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
        }
        return text;
    };
    testing::TempFolder temp;
    const std::string text = notes(50000);
    // 50,000 lines come to about 823,000 bytes, below the limit of 1,048,576.
    ASSERT_LT(text.size(), 1024u * 1024u);
    const auto path = temp.Write("Tessimo.ini", text);
    EXPECT_EQ(SettingsFile(SettingsPath(temp)).CsvDownloadUrl(),
              std::string("http://127.0.0.1/a.csv"));
    EXPECT_EQ(SettingsFile(SettingsPath(temp)).OfficialPageUrl(),
              SettingsFile::DefaultOfficialPageUrl());
    const std::string after = testing::ReadFile(path);
    // The file grows by one line: key, address and a single byte for the LF that this file uses.
    EXPECT_EQ(after.size(), text.size() + std::string("OfficialPageUrl=").size() +
                                SettingsFile::DefaultOfficialPageUrl().size() + 1);
    // The last note, 49999 * 7 = 349993, is still the end of the file: nothing was cut off, and
    // the new key went in further up instead of behind [Notes].
    EXPECT_TRUE(after.ends_with("line49999=349993\n"));

    // The notes alone are about 1.67 million bytes, already past the limit; the line breaks add
    // 209,715 more.
    const std::string huge = notes(100000) + std::string(200 * 1024 * 1024 / 1000, '\n');
    ASSERT_GT(huge.size(), 1024u * 1024u);
    temp.Write("Tessimo.ini", huge);
    // The file does hold another address, so getting the default shows that its content was not
    // used.
    EXPECT_EQ(SettingsFile(SettingsPath(temp)).CsvDownloadUrl(),
              SettingsFile::DefaultCsvDownloadUrl());
    EXPECT_EQ(testing::ReadFile(path), huge);
}

#ifndef _WIN32
// A pipe in the file's place must not hang the program: defaults, nothing written.
// Notepad's "Unicode" and CR-only line ends are read as the text they are, and a rewrite keeps
// them as they were: nothing is appended in an encoding the file is not in.
TEST(SettingsFile, OtherEncodingsAreReadAndKept) {
    // Little-endian UTF-16: the mark FF FE, then each ASCII character followed by a zero byte.
    const std::string utf16Page = std::string("\xFF\xFE", 2) + [] {
        std::string bytes;
        for (const char c : std::string("[Download]\r\nOfficialPageUrl=http://127.0.0.1/p\r\n")) {
            bytes.push_back(c);
            bytes.push_back('\0');
        }
        return bytes;
    }();
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-16", utf16Page},
        {"CR only", "[Download]\rOfficialPageUrl=http://127.0.0.1/p\r"},
    };
    for (const auto& c : cases) {
        testing::TempFolder temp;
        temp.Write("Tessimo.ini", c.bytes);
        const SettingsFile settings(SettingsPath(temp));
        EXPECT_EQ(settings.OfficialPageUrl(), "http://127.0.0.1/p") << c.what;
        EXPECT_EQ(settings.SaveStraightModelKey("structural"), "") << c.what;
        EXPECT_EQ(settings.StraightModelKey(), "structural") << c.what;
        // Read again after the save, since a section added in the wrong encoding could spoil the
        // text already there.
        EXPECT_EQ(settings.OfficialPageUrl(), "http://127.0.0.1/p") << c.what;
        const std::string after = testing::ReadFile(SettingsPath(temp));
        // For UTF-16 these two bytes are the byte order mark; for the other file they are plain
        // text.
        EXPECT_EQ(after.substr(0, 2), c.bytes.substr(0, 2)) << c.what;
        // The CR-only file must not gain an LF from the added lines, and the UTF-16 file must keep
        // those it had.
        EXPECT_EQ(after.find('\n') == std::string::npos, c.bytes.find('\n') == std::string::npos)
            << c.what;
    }
}

// A UTF-16 file written back changes in the key's line alone: a lone surrogate in a comment and
// an odd last byte stay as they were, byte for byte.
TEST(SettingsFile, AUtf16RewriteChangesOnlyItsLine) {
    // Writes the low byte first and lets any unit through, so 0xD800 becomes 00 D8 although it is
    // no valid character alone.
    const auto utf16 = [](const std::u16string& text) {
        std::string bytes;
        for (const char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return bytes;
    };
    for (const bool oddEnd : {false, true}) {
        // Lone surrogates have no valid UTF-8 form, so decoding the whole file and encoding it
        // again would lose them.
        const std::string head = "\xFF\xFE" + utf16(u"; \xD800 lone\r\n[Download]\r\n");
        const std::string tail = utf16(u"\r\n[Notes]\r\nx=\xDC00\r\n") + (oddEnd ? "\x41" : "");
        testing::TempFolder temp;
        temp.Write("Tessimo.ini", head + utf16(u"Numbers3CsvUrl=") + tail);
        EXPECT_EQ(SettingsFile(SettingsPath(temp)).CsvDownloadUrl(),
                  SettingsFile::DefaultCsvDownloadUrl());
        std::u16string url;
        for (const char c : SettingsFile::DefaultCsvDownloadUrl()) {
            url.push_back(static_cast<char16_t>(c));
        }
        EXPECT_EQ(testing::ReadFile(SettingsPath(temp)),
                  head + utf16(u"Numbers3CsvUrl=" + url) + tail)
            << oddEnd;
    }
}

// A file that cannot be used as settings is named, with why, like an unreadable one: the built-in
// addresses are used, and the import says so before it starts.
TEST(SettingsFile, AnUnusableFileIsSaid) {
    testing::TempFolder large;
    // One byte over the limit.
    large.Write("Tessimo.ini", std::string(1024 * 1024 + 1, ';'));
    EXPECT_EQ(SettingsFile(SettingsPath(large)).ReadProblem(),
              SettingsUnusableText(SettingsPath(large),
                                   "1 MiB を超える大きさのため、設定ファイルとして扱いません。"));
    testing::TempFolder folder;
    std::filesystem::create_directory(SettingsPath(folder));
    EXPECT_EQ(SettingsFile(SettingsPath(folder)).ReadProblem(),
              SettingsUnreadableText(SettingsPath(folder), 0));
#ifndef _WIN32
    testing::TempFolder pipe;
    // Opening a pipe to read normally waits for a writer, and none comes here, so the kind of file
    // has to be found out first.
    ASSERT_EQ(mkfifo(SettingsPath(pipe).c_str(), 0600), 0);
    EXPECT_NE(SettingsFile(SettingsPath(pipe)).ReadProblem().find("通常のファイルではありません"),
              std::string::npos);
#endif
    testing::TempFolder fine;
    fine.Write("Tessimo.ini", "[Download]\n");
    EXPECT_EQ(SettingsFile(SettingsPath(fine)).ReadProblem(), "");
    // A file that does not exist yet is no problem to report, as the defaults can be written.
    EXPECT_EQ(SettingsFile(SettingsPath(testing::TempFolder())).ReadProblem(), "");
}

// Writes from many hands at once lose nothing: every write reads the file again under one lock.
TEST(SettingsFile, WritesAtTheSameMomentKeepEachOther) {
    testing::TempFolder temp;
    const SettingsFile settings(SettingsPath(temp));
    for (int round = 0; round < 20; ++round) {
        // Both threads start without a file, where a lost write shows: if each read nothing and
        // then wrote its own key, the later one would wipe out the other.
        std::filesystem::remove(SettingsPath(temp));
        std::thread chooser([&] { settings.SaveStraightModelKey("structural"); });
        // Reading the address is a write here, as the default goes into the new file.
        std::thread importer([&] { settings.CsvDownloadUrl(); });
        chooser.join();
        importer.join();
        EXPECT_EQ(settings.StraightModelKey(), "structural") << round;
        EXPECT_NE(testing::ReadFile(SettingsPath(temp)).find("Numbers3CsvUrl="), std::string::npos)
            << round;
    }
}

#ifndef _WIN32
// A settings file that cannot be read is said to be so, by name, not blamed on the folder.
TEST(SettingsFile, AnUnreadableFileIsSaid) {
    testing::TempFolder temp;
    temp.Write("Tessimo.ini", "[Prediction]\nStraightModel=structural\n");
    // The child may go on as another user, who must still get into the folder, so that only the
    // file itself refuses to be read.
    std::filesystem::permissions(temp.path(), std::filesystem::perms::all);
    std::filesystem::permissions(SettingsPath(temp), std::filesystem::perms::owner_write);
    // The user is changed in a child process because root could not be regained afterwards, and
    // the other tests need this process as it is.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) {  // root reads anything
            _exit(2);
        }
        // The child reports by exit code, 0 for said, 1 for not said and 2 for still root, as a
        // failed expectation in it would not reach the parent's results.
        const SettingsFile settings(SettingsPath(temp));
        const std::string problem = settings.ReadProblem();
        const std::string failure = settings.SaveStraightModelKey("standard");
        const bool said = problem.find("設定ファイルを読み込めない") != std::string::npos &&
                          problem.find("Tessimo.ini") != std::string::npos && failure == problem;
        // _exit runs no destructors, so the child's copy of `temp` cannot touch the folder the
        // parent still uses.
        _exit(said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so WIFEXITED is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

TEST(SettingsFile, APipeIsNotRead) {
    testing::TempFolder temp;
    const std::filesystem::path pipe = temp.path() / "Tessimo.ini";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(SettingsFile(SettingsPath(temp)).CsvDownloadUrl(),
              SettingsFile::DefaultCsvDownloadUrl());
    // Still a pipe: the defaults were not written over it as a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}
#endif

}  // namespace
}  // namespace tessimo
