#include "app/Setup.h"

#include <filesystem>
#include <system_error>

#include "app/Paths.h"
#include "app/Release.h"
#include "app/Settings.h"
#include "app/frmSplash.h"
#include "ini/IniFile.h"
#include "toolbox/Text.h"

namespace varnel {

namespace fs = std::filesystem;

namespace {

// An absolute folder path, tidied, without a trailing separator.
std::string AbsoluteFolder(const std::string& folder) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(folder), ec).lexically_normal();
    return WithoutTrailingSeparator(p.string());
}

// True when the folder holds the catalogue database, as the start-up looks
// for it.
bool HoldsCatalogue(const std::string& folder) {
    return frmSplash::IsFilePresent(frmSplash::CatalogueCandidate(folder));
}

// The last two names of a folder's path ("share/varnelcd").
fs::path LastTwoNames(const std::string& folder) {
    const fs::path p = fs::path(AbsoluteFolder(folder));
    return p.parent_path().filename() / p.filename();
}

// Points the settings at the installed tree's own data folder when the one
// they name was another installed tree's (the same last two names) and is
// gone; nothing otherwise.
std::optional<SetupResult> FollowMovedTree(const std::string& settingsFile, const std::string& ownDataFolder) {
    Settings recorded;
    if (LoadSettings(recorded, settingsFile)) return std::nullopt;
    const std::string old = Trim(recorded.CDLocPath);
    if (old.empty() || old.front() != '/' || HoldsCatalogue(old)) return std::nullopt;
    const std::string own = AbsoluteFolder(ownDataFolder);
    if (LastTwoNames(old) != LastTwoNames(own) || AbsoluteFolder(old) == own) return std::nullopt;
    IniFile ini = IniFile::Load(settingsFile);
    if (ini.ReadError() || !ini.Set("Location", "CDLoc", own) || !ini.Save(settingsFile))
        return SetupResult{false, "The settings file " + settingsFile + " cannot be written."};
    return SetupResult{true, "Settings file " + settingsFile + ": data folder " + own + ".",
                       "The catalogue's data folder " + old + " is no longer there. The catalogue now uses " + own +
                           ", the data folder installed with it."};
}

}  // namespace

SetupResult RunSetup(const std::string& settingsFile, const std::string& dataFolder, const std::string& installFolder) {
    if (dataFolder.empty() || installFolder.empty()) return {false, "The data folder and the install folder must be named."};
    // The settings file keeps one value a line: a name with a line break would
    // add lines of its own.
    for (const std::string* folder : {&dataFolder, &installFolder})
        if (HoldsLineBreak(*folder))
            return {false, "The folder name \"" + *folder + "\" holds a line break; rename the folder first."};
    const std::string data = AbsoluteFolder(dataFolder);
    const std::string install = AbsoluteFolder(installFolder);
    std::error_code ec;
    if (!fs::is_directory(data, ec)) return {false, "The data folder " + data + " does not exist."};
    fs::create_directories(install, ec);
    if (!fs::is_directory(install, ec)) return {false, "The install folder " + install + " cannot be made."};

    IniFile ini = IniFile::Load(settingsFile);
    if (ini.ReadError())
        return {false, "The settings file " + settingsFile + " cannot be read: " + ini.ReadError().message() + "."};
    bool set = ini.Set("Settings", "ReleaseDate", ReleaseDateText()) && ini.Set("Location", "CDLoc", data) &&
               ini.Set("Location", "HDLoc", install);
    // The registration's addresses and its mail transport are named, empty,
    // for whoever sets the catalogue up; values already there stay.
    for (const char* key : {"RegistrationEmailAddress", "RegistrationFaxNumber", "RegistrationPostalAddress",
                            "MessageFaxNumber", "SendmailPath"}) {
        if (!ini.Get("Registration", key)) set = set && ini.Set("Registration", key, "");
    }
    // So are the price update's server and account.
    for (const char* key : {"UpdateServerHost", "UpdateAccount", "AllowPlainFTP", "UpdateCAFile"}) {
        if (!ini.Get("Update", key)) set = set && ini.Set("Update", key, "");
    }
    if (!set || !ini.Save(settingsFile)) return {false, "The settings file " + settingsFile + " cannot be written."};

    std::string message = "Settings file " + settingsFile + ": data folder " + data + ", install folder " + install + ".";
    const std::string emptyDb = Paths::Resolve(data, kEmptyProjectFolderDb);
    const fs::path target = fs::path(install) / "VarnelProjFolder.dta";
    if (fs::exists(target, ec)) {
        message += " The project folder database is already there.";
    } else if (!emptyDb.empty() && IsReadableFile(emptyDb)) {
        fs::copy_file(emptyDb, target, ec);
        if (!ec) fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, ec);
        if (ec) return {false, "The project folder database cannot be copied to " + target.string() + ": " + ec.message()};
        message += " Copied an empty project folder database.";
    } else {
        message += " The data folder holds no empty project folder database yet.";
    }
    return {true, message};
}

SetupState SetupStateOf(const std::string& settingsFile) {
    const IniFile ini = IniFile::Load(settingsFile);
    if (ini.ReadError()) return SetupState::Unreadable;
    const auto holds = [&ini](const char* section, const char* key) {
        const std::optional<std::string> value = ini.Get(section, key);
        return value && !Trim(*value).empty();
    };
    return holds("Settings", "ReleaseDate") && holds("Location", "CDLoc") ? SetupState::SetUp : SetupState::NotSetUp;
}

std::optional<SetupResult> SetUpAtInstalledStart(const std::string& settingsFile, const std::string& ownDataFolder,
                                                 const std::string& installFolder) {
    if (ownDataFolder.empty() || !HoldsCatalogue(ownDataFolder)) return std::nullopt;
    switch (SetupStateOf(settingsFile)) {
    case SetupState::NotSetUp: return RunSetup(settingsFile, ownDataFolder, installFolder);
    case SetupState::SetUp: return FollowMovedTree(settingsFile, ownDataFolder);
    case SetupState::Unreadable: break;
    }
    return std::nullopt;
}

}  // namespace varnel
