#pragma once
// The setup of the catalogue on this machine: records the installed release
// and the two folders in the settings file, and gives the install folder the
// user's empty project-folder database.
#include <optional>
#include <string>

namespace varnel {

struct SetupResult {
    bool ok = false;
    std::string message;  // what was done, or why it failed
};

// Where the empty project-folder database lies in the data folder.
inline constexpr const char* kEmptyProjectFolderDb = "setup/VarnelProjFolder.dta";

// Sets the catalogue up:
//  - [Settings] ReleaseDate = this build's release date ("2000-01-15"),
//    [Location] CDLoc = the data folder, HDLoc = the install folder, both as
//    absolute paths without a trailing separator; other keys stay;
//  - makes the install folder;
//  - copies the data folder's empty project-folder database into the install
//    folder unless one is already there (skipped when the data folder has
//    none). The copy is readable and writable by the user only.
// The data folder must exist.
SetupResult RunSetup(const std::string& settingsFile, const std::string& dataFolder, const std::string& installFolder);

// The first start of an installed program for a user: when there is no
// settings file yet and the program's own data folder holds the catalogue
// database, sets the catalogue up on that folder (as RunSetup). Answers
// nothing when it did nothing, so that the start-up's own checks (the release,
// the data folder) speak for a folder that is missing or unreadable.
std::optional<SetupResult> SetUpOnFirstStart(const std::string& settingsFile, const std::string& dataFolder,
                                             const std::string& installFolder);

}  // namespace varnel
