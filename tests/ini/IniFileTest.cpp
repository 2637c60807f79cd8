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

TEST(IniFileTest, ProfileFunctionsOnAFile) {
    TempDir dir;
    const std::string file = dir.path() + "/sub/VarnelCD.INI";
    EXPECT_EQ(GetProfileString(file, "Settings", "ReleaseDate", " "), " ");  // missing file
    EXPECT_EQ(GetProfileInt(file, "Settings", "Intros", 7), 7);
    ASSERT_TRUE(WriteProfileString(file, "Settings", "Intros", "12x"));  // creates folder and file
    EXPECT_EQ(GetProfileInt(file, "Settings", "Intros", 7), 12);
    ASSERT_TRUE(WriteProfileString(file, "Settings", "Big", "99999"));
    EXPECT_EQ(GetProfileInt(file, "Settings", "Big", 0), 32767);
    ASSERT_TRUE(WriteProfileString(file, "Settings", "Word", "abc"));
    EXPECT_EQ(GetProfileInt(file, "Settings", "Word", 5), 0);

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
