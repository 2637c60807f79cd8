#include "app/Setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/Release.h"
#include "app/Settings.h"
#include "ini/IniFile.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

class SetupTest : public ::testing::Test {
protected:
    TempDir config, data, home;
    std::string settingsFile = config.path() + "/varnelcd/VarnelCD.INI";
    std::string install = home.path() + "/share/varnelcd";
};

TEST_F(SetupTest, WritesTheReleaseAndBothFolders) {
    config.write("varnelcd/VarnelCD.INI",
                 "[User_Info]\nFirst=Ada\n[Location]\nCDLoc=/old\n[Update]\nUpdateAccount=kept\n");
    const SetupResult r = RunSetup(settingsFile, data.path() + "/", install);
    ASSERT_TRUE(r.ok) << r.message;
    const IniFile ini = IniFile::Load(settingsFile);
    EXPECT_EQ(ini.Get("Settings", "ReleaseDate"), "2000-01-15");
    EXPECT_TRUE(IsThisRelease(*ini.Get("Settings", "ReleaseDate")));
    EXPECT_EQ(ini.Get("Location", "CDLoc"), data.path());
    EXPECT_EQ(ini.Get("Location", "HDLoc"), install);
    EXPECT_EQ(ini.Get("User_Info", "First"), "Ada");  // other keys stay
    // The update's keys stand named, empty, under [Update]; values stay.
    EXPECT_EQ(ini.Get("Update", "UpdateServerHost"), "");
    EXPECT_EQ(ini.Get("Update", "AllowPlainFTP"), "");
    EXPECT_EQ(ini.Get("Update", "UpdateAccount"), "kept");
    EXPECT_TRUE(fs::is_directory(install));

    Settings s;
    LoadSettings(s, settingsFile);
    EXPECT_EQ(s.CDLocPath, data.path());
    EXPECT_EQ(s.HDLocPath, install);
}

TEST_F(SetupTest, RelativeFoldersBecomeAbsolute) {
    const fs::path before = fs::current_path();
    fs::current_path(home.path());
    data.mkdir("www");
    const SetupResult r = RunSetup(settingsFile, fs::relative(data.path() + "/www").string(), "./share/./x/");
    fs::current_path(before);
    ASSERT_TRUE(r.ok) << r.message;
    const IniFile ini = IniFile::Load(settingsFile);
    EXPECT_EQ(ini.Get("Location", "CDLoc"), fs::path(data.path() + "/www").lexically_normal().string());
    EXPECT_EQ(ini.Get("Location", "HDLoc"), home.path() + "/share/x");
}

TEST_F(SetupTest, CopiesTheEmptyProjectFolderDatabaseOnce) {
    data.write("setup/VarnelProjFolder.dta", "empty");
    ::chmod((data.path() + "/setup/VarnelProjFolder.dta").c_str(), 0444);  // a read-only medium
    ASSERT_TRUE(RunSetup(settingsFile, data.path(), install).ok);
    const std::string copy = install + "/VarnelProjFolder.dta";
    ASSERT_TRUE(fs::is_regular_file(copy));
    struct stat st;
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the user's own, writable

    // The user's projects are never replaced.
    std::ofstream(copy) << "my projects";
    ASSERT_TRUE(RunSetup(settingsFile, data.path(), install).ok);
    std::ifstream in(copy);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "my projects");
}

TEST_F(SetupTest, NoEmptyDatabaseInTheDataFolderIsNoError) {
    const SetupResult r = RunSetup(settingsFile, data.path(), install);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_FALSE(fs::exists(install + "/VarnelProjFolder.dta"));
}

// An installed program sets itself up on its own data folder only for a user
// without settings, and only on a folder that holds the catalogue: otherwise
// the start-up's own checks speak.
TEST_F(SetupTest, TheFirstStartOfAnInstalledProgramSetsItUp) {
    EXPECT_FALSE(SetUpOnFirstStart(settingsFile, data.path(), install));  // no catalogue in the folder
    EXPECT_FALSE(SetUpOnFirstStart(settingsFile, data.path() + "/missing", install));
    EXPECT_FALSE(fs::exists(settingsFile));

    data.write("VarnelCD.dta", "catalogue");
    const std::optional<SetupResult> first = SetUpOnFirstStart(settingsFile, data.path(), install);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->ok) << first->message;
    EXPECT_EQ(IniFile::Load(settingsFile).Get("Location", "CDLoc"), data.path());

    // A user who has settings keeps them, even when they name another folder.
    ASSERT_TRUE(RunSetup(settingsFile, home.path(), install).ok);
    EXPECT_FALSE(SetUpOnFirstStart(settingsFile, data.path(), install));
    EXPECT_EQ(IniFile::Load(settingsFile).Get("Location", "CDLoc"), home.path());
}

TEST_F(SetupTest, RefusesAMissingDataFolder) {
    EXPECT_FALSE(RunSetup(settingsFile, data.path() + "/missing", install).ok);
    EXPECT_FALSE(RunSetup(settingsFile, "", install).ok);
    EXPECT_FALSE(RunSetup(settingsFile, data.path(), "").ok);
    EXPECT_FALSE(fs::exists(settingsFile));
}

TEST_F(SetupTest, RefusesAFolderWhoseNameHoldsALineBreak) {
    const std::string injected = data.path() + "/x\n[Location]\nHDLoc=/evil";
    fs::create_directories(injected);
    for (const auto& [dataFolder, installFolder] :
         {std::pair{injected, install}, std::pair{data.path(), install + "\r\nHDLoc=/evil"}}) {
        const SetupResult r = RunSetup(settingsFile, dataFolder, installFolder);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("line break"), std::string::npos) << r.message;
        EXPECT_FALSE(fs::exists(settingsFile));
    }
}

}  // namespace
}  // namespace varnel
