// SPDX-License-Identifier: MIT
#include "storage/DataLocations.h"

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "data/DataFiles.h"

#ifndef TESSIMO_DATA_FROM_BIN
// Used only when the build defines no other value. It is joined to the program's folder: /usr/bin
// gives /usr/bin/../share/tessimo, which InstalledDataFolder shortens to /usr/share/tessimo.
#define TESSIMO_DATA_FROM_BIN "../share/tessimo"
#endif

namespace tessimo {
namespace {

// An unset variable and one set to an empty text give the same empty path, so callers need only
// test empty().
std::filesystem::path FromEnvironment(const char* name) {
#ifdef _WIN32
    const wchar_t* value = _wgetenv(std::filesystem::path(name).wstring().c_str());
#else
    const char* value = std::getenv(name);
#endif
    return value != nullptr && *value != 0 ? std::filesystem::path(value) : std::filesystem::path();
}

// Whether files can be created in the folder: tried, since permissions alone do not tell
// (read-only mounts, access lists).
bool CanCreateFilesIn(const std::filesystem::path& folder) {
    std::random_device random;
    // Opening for output empties a file that already exists, and the probe is deleted afterwards,
    // so a random number keeps the name clear of other files and of another program probing at the
    // same moment.
    const std::filesystem::path probe =
        folder / (".tessimo-write-test-" + std::to_string(random()));
    {
        // The block closes the stream before the removal below, since Windows normally refuses to
        // delete an open file.
        std::ofstream file(probe, std::ios::binary | std::ios::out);
        if (!file.is_open()) {
            return false;
        }
    }
    // A failed removal does not change the answer: creating the file has already shown that the
    // folder takes new ones.
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return true;
}

}  // namespace

// Works on the text of the path alone: neither folder has to exist, and symbolic links are not
// resolved.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder) {
    return (programFolder / std::filesystem::path(TESSIMO_DATA_FROM_BIN)).lexically_normal();
}

std::filesystem::path UserDataFolder() {
#if defined(_WIN32)
    // Local, not roaming: the history is large, and the machine's own.
    std::filesystem::path base = FromEnvironment("LOCALAPPDATA");
#elif defined(__APPLE__)
    const std::filesystem::path home = FromEnvironment("HOME");
    std::filesystem::path base =
        home.empty() ? std::filesystem::path() : home / "Library" / "Application Support";
#else
    std::filesystem::path base = FromEnvironment("XDG_DATA_HOME");
    // A relative value counts as unset, as the XDG base directory specification asks; otherwise
    // the folder would change with the working directory.
    if (base.empty() || base.is_relative()) {
        const std::filesystem::path home = FromEnvironment("HOME");
        base = home.empty() ? std::filesystem::path() : home / ".local" / "share";
    }
#endif
    // An empty base has to stay empty: joined to the name it would become the relative path
    // "Tessimo" in the working directory, and FindDataLocations could not see that the home folder
    // is missing.
    return base.empty() ? std::filesystem::path() : base / "Tessimo";
}

// Entries may be empty when there is no user folder, so whoever walks the list has to skip those,
// as IsOneOfFiles does.
std::vector<std::filesystem::path> ProgramFiles(const DataLocations& locations) {
    std::vector<std::filesystem::path> files = {locations.historyFile, locations.downloadFile,
                                                locations.settingsFile};
    // Without a download file the suffixes alone would come out as files named ".previous" and
    // ".undo".
    if (!locations.downloadFile.empty()) {
        for (const char* suffix : {".previous", ".undo"}) {
            std::filesystem::path own = locations.downloadFile;
            own += suffix;
            files.push_back(own);
        }
    }
    return files;
}

bool IsOneOfFiles(const std::filesystem::path& output,
                  const std::vector<std::filesystem::path>& files) {
    for (const std::filesystem::path& file : files) {
        std::error_code error;
        // A comparison that fails, for instance because a file is not there, counts as no match
        // and the loop goes on. An output that does not exist yet therefore matches nothing here;
        // HasProgramFileName covers it by name.
        if (!file.empty() && std::filesystem::equivalent(output, file, error) && !error) {
            return true;
        }
    }
    return false;
}

bool HasProgramFileName(const std::filesystem::path& output) {
    const auto lower = [](std::string text) {
        for (char& c : text) {
            // Only A to Z are folded, whatever the locale; the bytes of other UTF-8 characters
            // pass unchanged.
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return text;
    };
    const auto nameOf = [&lower](const std::filesystem::path& path) {
        const std::u8string raw = path.filename().u8string();
        return lower(std::string(raw.begin(), raw.end()));
    };
    // The names ProgramFiles gives, from the same list.
    DataLocations bare;
    // Bare names without folders are enough, since only the last part of each path is compared;
    // ProgramFiles adds the two suffixed names to them.
    bare.historyFile = std::string(kHistoryFileName);
    bare.downloadFile = std::string(kDownloadFileName);
    bare.settingsFile = std::string(kSettingsFileName);
    const std::string name = nameOf(output);
    const std::vector<std::filesystem::path> own = ProgramFiles(bare);
    return std::any_of(own.begin(), own.end(),
                       [&](const std::filesystem::path& file) { return nameOf(file) == name; });
}

std::string UserFolderMissingText() {
    return "ホームフォルダーが見つからないため (環境変数 HOME が空)、当せんデータと設定を保存する"
           "場所がありません。HOME を設定してからもう一度お試しください。";
}

DataLocations FindDataLocations(const std::filesystem::path& programFolder) {
    const auto file = [](const std::filesystem::path& folder, std::string_view name) {
        return folder / std::filesystem::path(std::string(name));
    };
    std::error_code error;
    const std::filesystem::path besideProgram = file(programFolder, kHistoryFileName);
    const std::filesystem::path installed =
        file(InstalledDataFolder(programFolder), kHistoryFileName);
    // A path that cannot be examined counts as absent, because the error itself is not looked at.
    const bool historyBeside = std::filesystem::exists(besideProgram, error);
    const bool historyInstalled = std::filesystem::exists(installed, error);

    DataLocations locations;
    // A portable folder that holds imported draws stays one when it cannot be written (made
    // read-only, on a locked stick): its draws are read there, and an import there says it
    // cannot write, rather than keep a second data file elsewhere in silence.
    const bool downloadBeside =
        std::filesystem::exists(file(programFolder, kDownloadFileName), error);
    // The order matters: the write test runs only when the history does not point to an installed
    // program and no download file lies beside it, so an installed program never probes its own
    // folder.
    locations.portable =
        (historyBeside || !historyInstalled) && (downloadBeside || CanCreateFilesIn(programFolder));
    // Chosen apart from `portable`: with the history beside the program in a folder that takes no
    // files and holds no download file, the history is still read there while the other two files
    // go to the user's folder.
    locations.historyFile = historyBeside || !historyInstalled ? besideProgram : installed;
    const std::filesystem::path writable = locations.portable ? programFolder : UserDataFolder();
    if (writable.empty()) {
        locations.userFolderMissing = true;
        return locations;
    }
    locations.downloadFile = file(writable, kDownloadFileName);
    locations.settingsFile = file(writable, kSettingsFileName);
    return locations;
}

}  // namespace tessimo
