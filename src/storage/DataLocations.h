// SPDX-License-Identifier: MIT
#pragma once
// Where the data and settings files live. A portable folder (the programs with the shipped
// history beside them, as the build and the portable archive lay them out) keeps all three
// files in the program's folder. An installed program (in /usr or /opt, its history in the
// install's data folder) reads that history and keeps the two files it writes in the user's
// data folder, created on first save.

#include <filesystem>
#include <string>
#include <vector>

namespace tessimo {

struct DataLocations {
    std::filesystem::path historyFile;   // Numbers3data_all.csv, read first
    std::filesystem::path downloadFile;  // numbers3jnb.csv, written by the import
    std::filesystem::path settingsFile;  // Tessimo.ini
    bool portable = true;
    // An installed program without a home folder: no place for the user's files, and the two
    // paths above are empty. Never a shared temporary folder, where another user could plant a
    // link first.
    bool userFolderMissing = false;
};

// Every file the program keeps in its data folders: the two data files, the settings, and the
// import's copy and record for the undo. No report or series is ever saved over one of them.
std::vector<std::filesystem::path> ProgramFiles(const DataLocations& locations);

// True when `output` is the same file as one of `files` (by the file, not by the name).
bool IsOneOfFiles(const std::filesystem::path& output,
                  const std::vector<std::filesystem::path>& files);

// True when `output` bears the name of one of those files (in any case), wherever it is: a
// report or a series saved as "Tessimo.ini" in a fresh folder would become the program's own
// file the day the program is copied there.
bool HasProgramFileName(const std::filesystem::path& output);

// What the program and tessimo-cli import say when there is no home folder, and stop.
std::string UserFolderMissingText();

// The one place that decides, from the folder of the running program.
DataLocations FindDataLocations(const std::filesystem::path& programFolder);

// The installed history's folder for a program in `programFolder` ("../share/tessimo").
std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder);

// The user's own data folder for Tessimo: $XDG_DATA_HOME/Tessimo (else ~/.local/share/Tessimo)
// on Linux, %LOCALAPPDATA%\Tessimo on Windows, ~/Library/Application Support/Tessimo on macOS.
// Empty without a home folder (or %LOCALAPPDATA%).
std::filesystem::path UserDataFolder();

}  // namespace tessimo
