/*
 * Checks the setup that writes a settings file and the checks built on that file. RunSetup records
 * the release date and the data and install folders as absolute paths, keeps every other key,
 * names the update keys, creates the install folder and copies the empty project database into it
 * only when there is no copy yet. SetupStateOf counts a file as set up only when it has both a
 * release date and a non-blank data folder. SetUpAtInstalledStart runs a setup at an installed
 * program's start when there is none or its own tree has moved, and otherwise writes nothing.
 * Every test has its own config, data and home folders, so the settings file and the install
 * folder start absent.
 */
#include "app/Setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/Release.h"
#include "app/Settings.h"
#include "ini/IniFile.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

class SetupTest : public ::testing::Test {
protected:
    TempDir config, data, home;
    // The settings file lies one folder below config, and only the first test writes that folder
    // beforehand, so the others rely on RunSetup creating it.
    std::string settingsFile = config.path() + "/varnelcd/VarnelCD.INI";
    std::string install = home.path() + "/share/varnelcd";
};

TEST_F(SetupTest, WritesTheReleaseAndBothFolders) {
    config.write("varnelcd/VarnelCD.INI",
                 "[User_Info]\nFirst=Ada\n[Location]\nCDLoc=/old\n[Update]\nUpdateAccount=kept\n");
    // The trailing separator on the data folder is not stored: CDLoc is expected to equal
    // data.path() without it.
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

    // The written file loads through LoadSettings into the same two folders.
    Settings s;
    LoadSettings(s, settingsFile);
    EXPECT_EQ(s.CDLocPath, data.path());
    EXPECT_EQ(s.HDLocPath, install);
}

TEST_F(SetupTest, RelativeFoldersBecomeAbsolute) {
    const fs::path before = fs::current_path();
    // The working directory is changed so relative paths resolve under home. It is restored before
    // any ASSERT can end the test early, so no later test inherits it.
    fs::current_path(home.path());
    data.mkdir("www");
    // "./share/./x/" becomes home's share/x: it is made absolute against the working directory,
    // its "." parts are removed and its trailing separator is dropped.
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
    // With no empty database in the data folder, setup still succeeds and simply copies nothing.
    EXPECT_FALSE(fs::exists(install + "/VarnelProjFolder.dta"));
}

// A settings file counts as set up only with both of the setup's keys; what a
// start wrote before any setup does not count.
TEST_F(SetupTest, OnlyTheSetupsKeysMakeASetup) {
    // A blank CDLoc does not count, and neither does a release date without a data folder, as a
    // start before any setup writes. A file with some other release date does count as set up;
    // whether it is this release is left to the start's own release check.
    const std::pair<const char*, SetupState> files[] = {
        {"", SetupState::NotSetUp},
        {"[Settings]\nNoBackground=1\n", SetupState::NotSetUp},
        {"[Settings]\nReleaseDate=2000-01-15\nNoBackground=1\n", SetupState::NotSetUp},
        {"[Settings]\nReleaseDate=2000-01-15\n[Location]\nCDLoc=  \n", SetupState::NotSetUp},
        {"[Location]\nCDLoc=/cd\n", SetupState::NotSetUp},
        {"[Settings]\nReleaseDate=1999-01-01\n[Location]\nCDLoc=/cd\n", SetupState::SetUp},
    };
    EXPECT_EQ(SetupStateOf(settingsFile), SetupState::NotSetUp);  // no file
    for (const auto& [text, state] : files) {
        config.write("varnelcd/VarnelCD.INI", text);
        EXPECT_EQ(SetupStateOf(settingsFile), state) << text;
    }
    // Unreadable: neither set up nor free to set up over.
    ::chmod(config.path().c_str(), 0777);
    ::chmod((config.path() + "/varnelcd").c_str(), 0777);
    ::chmod(settingsFile.c_str(), 0);
    data.write("VarnelCD.dta", "catalogue");
    {
        AsOrdinaryUser user;
        EXPECT_EQ(SetupStateOf(settingsFile), SetupState::Unreadable);
        EXPECT_FALSE(SetUpAtInstalledStart(settingsFile, data.path(), install));
    }
    ::chmod(settingsFile.c_str(), 0600);
    EXPECT_EQ(IniFile::Load(settingsFile).Get("Location", "CDLoc"), "/cd");
}

// The start of an installed program: it sets itself up on its own data folder
// for a user without a setup (also one a start before the setup left a file
// to), follows its own tree when that has moved, and otherwise leaves the
// settings to the start-up's own checks, writing nothing.
TEST_F(SetupTest, TheStartOfAnInstalledProgram) {
    // own is the data folder installed with the program. gone is the same tail under a tree that
    // no longer exists, and chosen is a folder of another shape that is also missing.
    TempDir trees;
    const std::string own = trees.path() + "/new/share/varnelcd";
    const std::string gone = trees.path() + "/old/share/varnelcd";
    const std::string chosen = trees.path() + "/cdrom";
    // setUpOn is a finished setup whose last line is left open at "CDLoc=", so each case appends
    // its own data folder.
    const std::string setUpOn = "[Settings]\nReleaseDate=2000-01-15\nNoBackground=1\n[Location]\nHDLoc=" + install +
                                "\nCDLoc=";
    struct Case {
        const char* name;
        std::optional<std::string> settings;  // nothing: no file
        bool ownHoldsCatalogue;
        bool acts;                              // the settings are written
        std::optional<std::string> cdLocAfter;  // nothing: still no file
        bool told;
    };
    // The two cases with a missing folder differ only in that folder's name. gone ends in the same
    // share/varnelcd tail as own and is redirected with a notice, while chosen does not and is
    // left alone. "its tree moved and no folder here" writes nothing because own holds no
    // catalogue.
    const Case cases[] = {
        {"a new user", std::nullopt, true, true, own, false},
        {"a start before the setup", "[Settings]\nNoBackground=1\n", true, true, own, false},
        {"its data folder missing", std::nullopt, false, false, std::nullopt, false},
        {"set up on its own folder", setUpOn + own + "\n", true, false, own, false},
        {"its tree moved", setUpOn + gone + "/\n", true, true, own, true},
        {"its tree moved and no folder here", setUpOn + gone + "\n", false, false, gone, false},
        {"a folder of the user's choosing is gone", setUpOn + chosen + "\n", true, false, chosen, false},
    };
    for (const Case& c : cases) {
        // Each case rebuilds the trees from nothing and removes the settings file, so no case sees
        // another's leftovers.
        fs::remove_all(trees.path());
        fs::create_directories(own);
        fs::remove(settingsFile);
        if (c.ownHoldsCatalogue) trees.write("new/share/varnelcd/VarnelCD.dta", "catalogue");
        if (c.settings) config.write("varnelcd/VarnelCD.INI", *c.settings);
        // The text from before is kept so that a case that does not act can be shown to have
        // written nothing.
        const std::string before = c.settings ? IniFile::Load(settingsFile).Text() : "";

        const std::optional<SetupResult> r = SetUpAtInstalledStart(settingsFile, own, install);
        // This is an ASSERT because r is dereferenced further down only when it holds a value.
        ASSERT_EQ(r.has_value(), c.acts) << c.name;
        EXPECT_EQ(fs::exists(settingsFile), c.cdLocAfter.has_value()) << c.name;
        if (!c.cdLocAfter) continue;
        const IniFile after = IniFile::Load(settingsFile);
        EXPECT_EQ(after.Get("Location", "CDLoc"), c.cdLocAfter) << c.name;
        if (!c.acts) {
            EXPECT_EQ(after.Text(), before) << c.name;
            continue;
        }
        EXPECT_TRUE(r->ok) << c.name << ": " << r->message;
        EXPECT_EQ(SetupStateOf(settingsFile), SetupState::SetUp) << c.name;
        EXPECT_EQ(after.Get("Location", "HDLoc"), install) << c.name;
        // NoBackground survives only where a file existed before, which shows that the setup
        // merges into an existing file instead of replacing it.
        EXPECT_EQ(after.Get("Settings", "NoBackground").has_value(), c.settings.has_value()) << c.name;
        EXPECT_EQ(!r->notice.empty(), c.told) << c.name;
        if (c.told) {
            EXPECT_EQ(r->notice, "The catalogue's data folder " + gone + " is no longer there. The catalogue now uses " +
                                     own + ", the data folder installed with it.");
            // Told once: the next start finds its folder in place.
            EXPECT_FALSE(SetUpAtInstalledStart(settingsFile, own, install)) << c.name;
        }
    }
}

TEST_F(SetupTest, RefusesAMissingDataFolder) {
    // A missing data folder, an empty data folder name and an empty install folder name are each
    // refused, and none of them leaves a settings file behind.
    EXPECT_FALSE(RunSetup(settingsFile, data.path() + "/missing", install).ok);
    EXPECT_FALSE(RunSetup(settingsFile, "", install).ok);
    EXPECT_FALSE(RunSetup(settingsFile, data.path(), "").ok);
    EXPECT_FALSE(fs::exists(settingsFile));
}

TEST_F(SetupTest, RefusesAFolderWhoseNameHoldsALineBreak) {
    const std::string injected = data.path() + "/x\n[Location]\nHDLoc=/evil";
    // The folder really exists, so the refusal must come from the line break in its name and not
    // from a missing folder. The second pair carries a CR LF in the install folder instead.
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
