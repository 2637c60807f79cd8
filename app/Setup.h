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
    // What the user is told of it (the data folder's move); empty: nothing.
    std::string notice = {};
};

// Whether a settings file records a setup of the catalogue.
enum class SetupState {
    NotSetUp,    // no file, or one without [Settings] ReleaseDate or
                 // [Location] CDLoc (say, one a start wrote before any setup)
    SetUp,       // both keys hold a value
    Unreadable,  // the file exists but cannot be read
};
SetupState SetupStateOf(const std::string& settingsFile);

// The title of the message that tells the user the data folder has moved.
inline constexpr const char* kDataFolderMovedTitle = "Data folder moved";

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

// The start of an installed program, whose own data folder lies beside it
// (`ownDataFolder`), for the user of `settingsFile`:
//  - settings not set up (SetupStateOf) and the own data folder holding the
//    catalogue database: sets the catalogue up on that folder (as RunSetup);
//  - set up on another installed tree's data folder (a folder of the same
//    last two names, such as .../share/varnelcd) that no longer holds the
//    catalogue database, while the own one does (the installed tree has
//    moved): records the own folder as [Location] CDLoc and answers the
//    notice that tells the user so; the next start finds it in place.
// Answers nothing when it did nothing (an unreadable settings file, a missing
// own data folder, a data folder of the user's own choosing), so that the
// start-up's own checks speak, and writes nothing then.
std::optional<SetupResult> SetUpAtInstalledStart(const std::string& settingsFile, const std::string& ownDataFolder,
                                                 const std::string& installFolder);

}  // namespace varnel
