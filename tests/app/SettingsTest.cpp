/*
 * Checks the loading and saving of the settings record and the choice of the default settings and
 * install folders. LoadSettings fills a Settings record from an INI file and reports trouble as a
 * std::error_code; a missing file is no error and gives the defaults, while an unreadable one
 * leaves the record as it was. SaveSettings writes every key the record knows, keeps other
 * sections and keys, and writes nothing at all when a value holds a line break. The folder tests
 * set HOME and the XDG variables through ScopedEnv, which puts them back when the test ends.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "ini/IniFile.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

TEST(SettingsTest, MissingFileGivesTheDefaults) {
    TempDir dir;
    Settings s;
    // LocationMode is set away from its default first, so the test can show that a missing file
    // leaves it alone instead of resetting it.
    s.LocationMode = 4;
    EXPECT_EQ(LoadSettings(s, dir.path() + "/VarnelCD.INI"), std::error_code());
    EXPECT_EQ(s.UserFirstName, " ");
    EXPECT_EQ(s.UserFullName, "   ");
    EXPECT_EQ(s.CDLocPath, " ");  // a missing location reads as one blank
    EXPECT_EQ(s.LocationMode, 4);  // unchanged
    EXPECT_EQ(s.SoundMode, SOUND_ALL);
    EXPECT_EQ(s.MpegPlaybackSetting, "1");
    EXPECT_FALSE(s.BackgroundOff);
    EXPECT_EQ(s.ToolTipDelay, 1000);
}

TEST(SettingsTest, AnUnreadableFileFailsTheLoadAndTheSave) {
    TempDir dir;
    const std::string text = "[User_Info]\nFirst=Ann\n[Location]\nCDLoc=/data\n";
    const std::string file = dir.write("VarnelCD.INI", text);
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(file.c_str(), 0);
    Settings s;
    s.UserFirstName = "kept";
    {
        AsOrdinaryUser user;
        EXPECT_EQ(LoadSettings(s, file), std::errc::permission_denied);
        EXPECT_EQ(s.UserFirstName, "kept");  // the record stays as it was
        // The save is refused in the same way, and after the mode is restored the file still holds
        // its original text.
        EXPECT_EQ(SaveSettings(s, file), std::errc::permission_denied);
    }
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(IniFile::Load(file).Text(), text);
}

TEST(SettingsTest, AValueWithALineBreakIsNotSavedNorAnyOther) {
    TempDir dir;
    const std::string text = "[Location]\nCDLoc=/data\nHDLoc=/home/u/v\n";
    const std::string file = dir.write("VarnelCD.INI", text);
    Settings s;
    // A zero error_code converts to false, so ASSERT_FALSE means the load succeeded.
    ASSERT_FALSE(LoadSettings(s, file));
    s.UserFirstName = "Ann";
    // Written as it stands, this value would start a second [Location] section with its own HDLoc.
    // The save is refused with invalid_argument, and not even UserFirstName reaches the file,
    // which keeps its original text.
    s.CDLocPath = "/media/x\n[Location]\nHDLoc=/evil";
    EXPECT_EQ(SaveSettings(s, file), std::errc::invalid_argument);
    EXPECT_EQ(IniFile::Load(file).Text(), text);
}

TEST(SettingsTest, ReadsEveryKind) {
    TempDir dir;
    // One file covers every value kind. First and Last are joined with one blank, and "3rd" reads
    // its leading digit as LocMode 3. CDLoc loses one trailing separator, while CDLocPrefix puts
    // exactly one back. A lone "/" stays "/", a sound word becomes its level, and "1" sets
    // BackgroundOff.
    const std::string file = dir.write("VarnelCD.INI",
                                       "[User_Info]\nFirst=Ada\nLast=Lovelace\nE-mail=ada@example.com\n"
                                       "[Location]\nLocMode=3rd\nCDLoc=/media/cd/\nHDLoc=/home/u/v//\nAutoCAD=/\n"
                                       "[Multimedia]\nSound=minimum\nMpegPlayback=0\n"
                                       "[Settings]\nNoBackground=1\nWelcome=0\nToolTipInterval=250\n");
    Settings s;
    LoadSettings(s, file);
    EXPECT_EQ(s.UserFullName, "Ada Lovelace");
    EXPECT_EQ(s.UserEmail, "ada@example.com");
    EXPECT_EQ(s.LocationMode, 3);
    EXPECT_EQ(s.CDLocPath, "/media/cd");
    EXPECT_EQ(s.CDLocPrefix, "/media/cd/");
    EXPECT_EQ(s.HDLocPath, "/home/u/v/");  // only one trailing separator goes
    EXPECT_EQ(s.AutoCADPath, "/");
    EXPECT_EQ(s.SoundMode, SOUND_MINIMUM);
    EXPECT_EQ(s.MpegPlaybackSetting, "0");
    EXPECT_TRUE(s.BackgroundOff);
    EXPECT_EQ(s.ShowWelcome, 0);
    EXPECT_EQ(s.ToolTipDelay, 250);
}

TEST(SettingsTest, SoundLevels) {
    // Sound words compare without regard to case. An unknown word such as LOUD falls back to
    // SOUND_ALL, the same level a missing key gives.
    const std::pair<const char*, int> cases[] = {
        {"ALL", SOUND_ALL}, {"all", SOUND_ALL}, {"Minimum", SOUND_MINIMUM}, {"none", SOUND_NONE}, {"LOUD", SOUND_ALL}};
    for (auto [text, level] : cases) {
        // A fresh folder and record for each case keep a value from carrying over between cases.
        TempDir dir;
        Settings s;
        LoadSettings(s, dir.write("VarnelCD.INI", std::string("[Multimedia]\nSound=") + text + "\n"));
        EXPECT_EQ(s.SoundMode, level) << text;
    }
}

TEST(SettingsTest, SaveWritesEveryKeyAndKeepsTheRest) {
    TempDir dir;
    // The file holds keys the record does not know (ReleaseDate and the Mine section) and an
    // unknown sound word. After a load and a save, the unknown keys keep their values, while Sound
    // is rewritten as ALL because that is the level the load gave.
    const std::string file = dir.write("VarnelCD.INI",
                                       "[Settings]\nReleaseDate=2000-01-15\nNoBackground=1\n"
                                       "[Multimedia]\nSound=LOUD\n[Mine]\nKeep=yes\n");
    Settings s;
    LoadSettings(s, file);
    s.CDLocPath = "/data";
    SaveSettings(s, file);

    const IniFile ini = IniFile::Load(file);
    EXPECT_EQ(ini.Get("Settings", "ReleaseDate").value(), "2000-01-15");
    EXPECT_EQ(ini.Get("Settings", "NoBackground").value(), "1");
    EXPECT_EQ(ini.Get("Mine", "Keep").value(), "yes");
    EXPECT_EQ(ini.Get("Multimedia", "Sound").value(), "ALL");
    // SystemDB is derived from CDLocPath: "/data" gives "/data/system.dat".
    EXPECT_EQ(ini.Get("Options", "SystemDB").value(), "/data/system.dat");
    EXPECT_EQ(ini.Get("Location", "CDLoc").value(), "/data");
    // Every user key is written even though the file held none of them.
    for (const char* key : {"Name", "First", "Last", "Title", "Firm", "Address", "City", "State", "Zipcode", "Phone",
                            "Fax", "Country", "E-mail", "Suite", "TypeOfCompany"}) {
        EXPECT_TRUE(ini.Get("User_Info", key).has_value()) << key;
    }
    for (const char* key : {"Welcome", "Intros", "ToolTips", "ToolTipInterval"}) {
        EXPECT_TRUE(ini.Get("Settings", key).has_value()) << key;
    }

    // A second load of the saved file gives back the same values.
    Settings again;
    LoadSettings(again, file);
    EXPECT_EQ(again.CDLocPath, "/data");
    EXPECT_EQ(again.SoundMode, SOUND_ALL);
}

// Sets environment variables for one test and puts them back afterwards.
class ScopedEnv {
public:
    // The value from before the change is recorded first; a variable that was unset is recorded as
    // nullopt. Passing nullptr unsets the variable instead of setting it.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // Restoring in reverse order means that, for a name set twice, the value from before the
        // test is put back last and wins.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// An absolute XDG_CONFIG_HOME holds the settings folder. With XDG_DATA_HOME unset, the install
// folder falls back to .local/share under HOME.
TEST(SettingsFoldersTest, FollowTheUsersFolders) {
    ScopedEnv env;
    env.Set("HOME", "/home/ada");
    env.Set("XDG_CONFIG_HOME", "/home/ada/cfg");
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set(kSettingsFolderVariable, nullptr);
    EXPECT_EQ(DefaultSettingsFile(), "/home/ada/cfg/varnelcd/VarnelCD.INI");
    EXPECT_EQ(DefaultInstallFolder(), "/home/ada/.local/share/varnelcd");
}

// Relative values, and an empty XDG_DATA_HOME, are each ignored, so both folders fall back to
// their places under HOME.
TEST(SettingsFoldersTest, RelativeFolderVariablesAreIgnored) {
    ScopedEnv env;
    env.Set("HOME", "/home/ada");
    env.Set("XDG_CONFIG_HOME", "cfg");
    env.Set("XDG_DATA_HOME", "");
    env.Set(kSettingsFolderVariable, "tree/run-home");
    EXPECT_EQ(DefaultSettingsFolder(), "/home/ada/.config/varnelcd");
    EXPECT_EQ(DefaultInstallFolder(), "/home/ada/.local/share/varnelcd");
}

// A source tree's catalogue (./run) names a settings folder of its own; the
// install folder is the setup's to name, so its default stays the user's.
TEST(SettingsFoldersTest, AFolderOfItsOwnWinsOverTheUsersConfigFolder) {
    ScopedEnv env;
    env.Set("HOME", "/home/ada");
    env.Set("XDG_CONFIG_HOME", "/home/ada/cfg");
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set(kSettingsFolderVariable, "/src/varnel/build/run-home");
    EXPECT_EQ(DefaultSettingsFile(), "/src/varnel/build/run-home/VarnelCD.INI");
    EXPECT_EQ(DefaultInstallFolder(), "/home/ada/.local/share/varnelcd");
}

TEST(SettingsFoldersTest, WithoutHomeTheUserDatabaseNamesIt) {
    ScopedEnv env;
    env.Set("HOME", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set(kSettingsFolderVariable, nullptr);
    // With HOME unset, the expected home folder is the password-database entry for the current
    // user id.
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(DefaultSettingsFolder(), std::string(pw->pw_dir) + "/.config/varnelcd");
}

TEST(SettingsTest, NumbersOutsideTheSixteenBitRangeAreClamped) {
    TempDir dir;
    Settings s;
    // 999999 is held to 32767, the top of a signed 16-bit number. Intros=-3 is expected as 0, and
    // "12abc" reads only its leading digits, 12.
    LoadSettings(s, dir.write("VarnelCD.INI", "[Settings]\nToolTipInterval=999999\nIntros=-3\nWelcome=12abc\n"));
    EXPECT_EQ(s.ToolTipDelay, 32767);
    EXPECT_EQ(s.ShowIntros, 0);
    EXPECT_EQ(s.ShowWelcome, 12);
}

}  // namespace
}  // namespace varnel
