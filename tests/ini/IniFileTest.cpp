#include "ini/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

TEST(IniFileTest, ReadsWithProfileSemantics) {
    const IniFile ini = IniFile::Parse(
        "; comment\r\n"
        "[location]\r\n"
        "cdloc = \"/media/cd\" \r\n"
        "HDLoc=/home/u/varnel\\\r\n"
        "CDLoc=/second/ignored\r\n"
        "[Settings]\n"
        "Empty=\n");
    EXPECT_EQ(ini.Get("Location", "CDLoc").value(), "/media/cd");  // case, quotes, blanks
    EXPECT_EQ(ini.Get("LOCATION", "hdloc").value(), "/home/u/varnel\\");
    EXPECT_EQ(ini.Get("Settings", "Empty").value(), "");
    EXPECT_FALSE(ini.Get("Settings", "Missing").has_value());
    EXPECT_FALSE(ini.Get("Nowhere", "CDLoc").has_value());
}

TEST(IniFileTest, WritesInPlaceAndKeepsUnknownLines) {
    IniFile ini = IniFile::Parse(
        "; my notes\n"
        "[Location]\n"
        "CDLoc=/old\n"
        "Extra=keep me\n"
        "\n"
        "[Other]\n"
        "A=1\n");
    ini.Set("location", "CDLoc", "/new");
    ini.Set("Location", "HDLoc", "/hd");
    ini.Set("Settings", "NoBackground", "1");
    EXPECT_EQ(ini.Text(),
              "; my notes\n"
              "[Location]\n"
              "CDLoc=/new\n"
              "Extra=keep me\n"
              "HDLoc=/hd\n"
              "\n"
              "[Other]\n"
              "A=1\n"
              "\n"
              "[Settings]\n"
              "NoBackground=1\n");
}

// The settings as the setup and the first start leave them, with the update's
// block pasted at the end by whoever sets the update server up.
constexpr const char* kPastedTwice =
    "[Settings]\n"                      // 1
    "ReleaseDate=2000-01-15\n"          // 2
    "[Update]\n"                        // 3
    "UpdateServerHost=\n"               // 4
    "UpdateAccount=\n"                  // 5
    "AllowPlainFTP=\n"                  // 6
    "UpdateCAFile=/etc/first.pem\n"     // 7
    "\n"                                // 8
    "[User_Info]\n"                     // 9
    "First=Ann\n"                       // 10
    "[update]\n"                        // 11
    "; the server's name\n"             // 12
    "UpdateServerHost=prices.example.com\n"  // 13
    "updateaccount=\n"                  // 14
    "AllowPlainFTP=1\n"                 // 15
    "UpdateCAFile=/etc/second.pem\n"    // 16
    "Mirror=backup.example.com\n";      // 17

TEST(IniFileTest, ASectionWrittenTwiceReadsAsOne) {
    const IniFile ini = IniFile::Parse(kPastedTwice);
    const struct {
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"UpdateServerHost", "prices.example.com"},  // empty first, the pasted value second
        {"AllowPlainFTP", "1"},
        {"UpdateCAFile", "/etc/first.pem"},           // both written: the first
        {"UpdateAccount", ""},                        // empty in both places
        {"Mirror", "backup.example.com"},             // only in the second place
        {"Missing", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ini.Get("Update", c.key), c.value) << c.key;
    EXPECT_EQ(ini.Get("User_Info", "First"), "Ann");
}

TEST(IniFileTest, RepeatsNameTheSectionAndTheKeysWithTheirLines) {
    const std::vector<IniRepeat> repeats = IniFile::Parse(kPastedTwice).Repeats();
    std::vector<std::string> seen;
    for (const IniRepeat& r : repeats) {
        std::string line = "[" + r.section + "] " + r.key + ":";
        for (int n : r.lines) line += " " + std::to_string(n);
        seen.push_back(line);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"[Update] : 3 11", "[Update] UpdateServerHost: 4 13",
                                              "[Update] UpdateAccount: 5 14", "[Update] AllowPlainFTP: 6 15",
                                              "[Update] UpdateCAFile: 7 16"}));
    EXPECT_TRUE(IniFile::Parse("[A]\nB=1\n[C]\nB=2\n").Repeats().empty());  // one key name in two sections
}

TEST(IniFileTest, AWriteToASectionWrittenTwiceKeepsEveryKeyAndReadsBack) {
    IniFile ini = IniFile::Parse(kPastedTwice);
    ASSERT_TRUE(ini.Set("Update", "UpdateServerHost", "other.example.com"));
    ASSERT_TRUE(ini.Set("Update", "UpdateCAFile", ""));
    ASSERT_TRUE(ini.Set("Update", "Timeout", "30"));
    const IniFile reread = IniFile::Parse(ini.Text());
    EXPECT_EQ(reread.Get("Update", "UpdateServerHost"), "other.example.com");
    EXPECT_EQ(reread.Get("Update", "UpdateCAFile"), "");  // no older copy reads instead
    EXPECT_EQ(reread.Get("Update", "Timeout"), "30");
    EXPECT_EQ(reread.Get("Update", "AllowPlainFTP"), "1");
    EXPECT_EQ(reread.Get("Update", "Mirror"), "backup.example.com");
    // Both places keep their lines; the new key joins the first; no third
    // section is written.
    const std::string text = ini.Text();
    EXPECT_NE(text.find("UpdateCAFile=\nTimeout=30\n\n[User_Info]"), std::string::npos) << text;
    EXPECT_NE(text.find("; the server's name\nUpdateServerHost=other.example.com\n"), std::string::npos) << text;
    std::size_t sections = 0;
    for (const IniRepeat& r : reread.Repeats())
        if (r.key.empty()) sections = r.lines.size();
    EXPECT_EQ(sections, 2u);
}

TEST(IniFileTest, ProfileFunctionsOnAFile) {
    TempDir dir;
    const std::string file = dir.path() + "/sub/VarnelCD.INI";
    EXPECT_EQ(GetProfileString(file, "Settings", "ReleaseDate", " "), " ");  // missing file
    ASSERT_TRUE(WriteProfileString(file, "Settings", "Intros", "12x"));  // creates folder and file
    EXPECT_EQ(GetProfileString(file, "Settings", "Intros", " "), "12x");

    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(IniFileTest, AFailedWriteKeepsThePreviousFile) {
    TempDir dir;
    const std::string file = dir.path() + "/VarnelCD.INI";
    ASSERT_TRUE(WriteProfileString(file, "Location", "CDLoc", "/data"));
    ::chmod(file.c_str(), 0644);
    ::chmod(dir.path().c_str(), 0555);
    {
        AsOrdinaryUser user;
        EXPECT_FALSE(WriteProfileString(file, "Location", "CDLoc", "/other"));
    }
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(GetProfileString(file, "Location", "CDLoc", " "), "/data");
}

TEST(IniFileTest, LongValuesAreNotCut) {
    TempDir dir;
    const std::string file = dir.path() + "/VarnelCD.INI";
    const std::string longPath = "/" + std::string(300, 'x');
    ASSERT_TRUE(WriteProfileString(file, "Location", "HDLoc", longPath));
    EXPECT_EQ(GetProfileString(file, "Location", "HDLoc", " "), longPath);
}

TEST(IniFileTest, AnUnreadableFileFailsTheReadAndIsNeverWrittenOver) {
    TempDir dir;
    const std::string file = dir.path() + "/VarnelCD.INI";
    const std::string text = "[Settings]\nReleaseDate=2000-01-15\n[User_Info]\nFirst=Ann\n";
    dir.write("VarnelCD.INI", text);
    // The folder is open to the writer; only the file cannot be read.
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(file.c_str(), 0);
    {
        AsOrdinaryUser user;
        const IniFile ini = IniFile::Load(file);
        EXPECT_EQ(ini.ReadError(), std::errc::permission_denied);
        EXPECT_FALSE(ini.Save(file));
        EXPECT_FALSE(WriteProfileString(file, "Settings", "NoBackground", "1"));
        EXPECT_EQ(IniFile::Load(dir.path() + "/missing.ini").ReadError(), std::error_code());  // missing is empty
    }
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(IniFile::Load(file).Text(), text);
}

TEST(IniFileTest, AFolderInPlaceOfTheFileFailsTheRead) {
    TempDir dir;
    const std::string file = dir.mkdir("VarnelCD.INI");
    EXPECT_TRUE(IniFile::Load(file).ReadError());
}

TEST(IniFileTest, AByteOrderMarkIsReadPast) {
    const IniFile ini = IniFile::Parse("\xEF\xBB\xBF[Location]\r\nCDLoc=/data\r\n");
    EXPECT_EQ(ini.Get("Location", "CDLoc"), "/data");
    EXPECT_EQ(ini.Text(), "\xEF\xBB\xBF[Location]\nCDLoc=/data\n");  // kept when written back
    // Only one mark is read past: a second one reads the same after a write.
    IniFile twice = IniFile::Parse("\xEF\xBB\xBF\xEF\xBB\xBF[A]\n");
    ASSERT_TRUE(twice.Set("A", "B", "1"));
    EXPECT_EQ(IniFile::Parse(twice.Text()).Get("A", "B"), "1");
}

TEST(IniFileTest, LineBreaksAreRefusedInEveryPart) {
    struct Case {
        const char *section, *key, *value;
    };
    const Case cases[] = {
        {"Location", "CDLoc", "/data\n[Location]\nHDLoc=/evil"},
        {"Location", "CDLoc", "/data\rHDLoc=/evil"},
        {"Location", "CDLoc\nHDLoc", "/evil"},
        {"Location]\n[Other", "CDLoc", "/evil"},
    };
    TempDir dir;
    const std::string file = dir.write("VarnelCD.INI", "[Location]\nCDLoc=/data\n");
    for (const Case& c : cases) {
        IniFile ini = IniFile::Load(file);
        EXPECT_FALSE(ini.Set(c.section, c.key, c.value)) << c.value;
        EXPECT_EQ(ini.Text(), "[Location]\nCDLoc=/data\n") << c.value;
        EXPECT_FALSE(WriteProfileString(file, c.section, c.key, c.value)) << c.value;
        EXPECT_EQ(IniFile::Load(file).Text(), "[Location]\nCDLoc=/data\n") << c.value;
    }
}

}  // namespace
}  // namespace varnel
