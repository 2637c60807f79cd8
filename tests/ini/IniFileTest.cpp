/*
 * Tests an INI reader and writer with profile semantics. Section and key names match regardless of
 * letter case and surrounding blanks, and quotes around a value are dropped. Of a key written more
 * than once, the first non-empty value is read, else the first one. IniFile::Parse or Load turns
 * text into an object that Get, Set, Text and Repeats work on, and Save or WriteProfileString puts
 * it on disk. Text gives untouched lines back byte for byte, with a byte-order mark and each
 * line's own line end. A read that failed (no permission, a folder, a file over the bounds) makes
 * every later write of that file fail, and line breaks in any part are refused.
 */
#include "ini/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

TEST(IniFileTest, ReadsWithProfileSemantics) {
    // CR LF and LF lines read alike. The second CDLoc is the same key as cdloc, so it is not read,
    // since the first value is not empty. The backslash that ends the HDLoc line stays part of its
    // value.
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
    // A key with nothing after the equals sign reads as an empty string, which differs from a
    // missing key or missing section (nullopt).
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
    // The section matches despite its case, and the existing CDLoc line is rewritten where it
    // stands. The header keeps its own spelling "[Location]".
    ini.Set("location", "CDLoc", "/new");
    // A new key in an existing section goes after that section's last key line, ahead of the blank
    // line that closes the section. A new section is added at the end, after a blank line.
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
    // Get reads the [Update] and [update] blocks as one section and applies the first-non-empty
    // rule across both places.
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
    // A section between the two [Update] blocks is still read normally.
    EXPECT_EQ(ini.Get("User_Info", "First"), "Ann");
}

// Each repeat as "[section] key: lines > used line value" ("[section] : lines"
// for a section).
std::vector<std::string> RepeatsOf(std::string_view text) {
    std::vector<std::string> seen;
    // Each IniRepeat is either a repeated section, with an empty key and the lines of its headers,
    // or a repeated key, with the line and value Get uses. Line numbers start at 1 and count every
    // line, comments and blanks included.
    for (const IniRepeat& r : IniFile::Parse(text).Repeats()) {
        std::string line = "[" + r.section + "] " + r.key + ":";
        for (int n : r.lines) line += " " + std::to_string(n);
        // Only key repeats carry a used line, so a section repeat ends after its line list.
        if (!r.key.empty()) line += " > " + std::to_string(r.usedLine) + " " + r.usedValue;
        seen.push_back(line);
    }
    return seen;
}

TEST(IniFileTest, RepeatsNameTheSectionAndTheKeysWithTheirLinesAndTheLineUsed) {
    // The section comes first, then its keys in order of first appearance. Mirror is absent
    // because it is written only once. UpdateAccount is empty in both places, so its first line,
    // 5, is the one used.
    EXPECT_EQ(RepeatsOf(kPastedTwice),
              (std::vector<std::string>{"[Update] : 3 11", "[Update] UpdateServerHost: 4 13 > 13 prices.example.com",
                                        "[Update] UpdateAccount: 5 14 > 5 ", "[Update] AllowPlainFTP: 6 15 > 15 1",
                                        "[Update] UpdateCAFile: 7 16 > 7 /etc/first.pem"}));
    // The used line is the one Get reads, in every case.
    const IniFile pasted = IniFile::Parse(kPastedTwice);
    // The used line is checked against Get, so Repeats cannot name a value that Get would not
    // return.
    for (const IniRepeat& r : pasted.Repeats()) {
        if (r.key.empty()) continue;
        EXPECT_EQ(pasted.Get(r.section, r.key), r.usedValue) << r.key;
    }

    // These cases show that only keys under a header count. Keys before any section, commented
    // lines and keys without a name are never repeats. A key of the same name in two different
    // sections is none either. A repeat is named by its first spelling, with blanks trimmed.
    const struct {
        const char* what;
        const char* text;
        std::vector<std::string> repeats;
    } cases[] = {
        {"no repeat", "[A]\nB=1\nC=2\n", {}},
        {"one key name in two sections", "[A]\nB=1\n[C]\nB=2\n", {}},
        {"a key twice in one place", "[A]\nB=\nB=2\nB=3\n", {"[A] B: 2 3 4 > 3 2"}},
        {"letter case and blanks aside", "[a]\n b =1\n[ A ]\nB=\n", {"[a] : 1 3", "[a] b: 2 4 > 2 1"}},
        {"Latin-1 letters fold", "[Größe]\nÄ=1\n[GRÖßE]\nä=2\n", {"[Größe] : 1 3", "[Größe] Ä: 2 4 > 2 1"}},
        {"quotes around an empty value", "[A]\nB=\"\"\nB='x'\n", {"[A] B: 2 3 > 3 x"}},
        {"all empty: the first", "[A]\nB=\n[A]\nB= \n", {"[A] : 1 3", "[A] B: 2 4 > 2 "}},
        {"keys before any section and comments", "B=1\nB=2\n[A]\n;B=3\nB=4\n", {}},
        {"a section three times, its key twice", "[A]\n[B]\nK=1\n[A]\nK=\n[a]\nK=7\n",
         {"[A] : 1 4 6", "[A] K: 5 7 > 7 7"}},
        {"CR LF lines", "[A]\r\nB=1\r\n[A]\r\nB=2\r\n", {"[A] : 1 3", "[A] B: 2 4 > 2 1"}},
        {"no key name", "[A]\n=1\n=2\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(RepeatsOf(c.text), c.repeats) << c.what;

    // Many keys, many of them repeated: each named once, with its lines.
    std::string many;
    for (int section = 0; section < 2; ++section) {
        many += "[Big]\n";
        for (int k = 0; k < 5000; ++k) many += "Key" + std::to_string(k) + "=" + std::to_string(section) + "\n";
    }
    const std::vector<IniRepeat> repeats = IniFile::Parse(many).Repeats();
    ASSERT_EQ(repeats.size(), 5001u);
    EXPECT_EQ(repeats[0].lines, (std::vector<int>{1, 5002}));
    EXPECT_EQ(repeats[4000].key, "Key3999");
    EXPECT_EQ(repeats[4000].lines, (std::vector<int>{4001, 9002}));
    EXPECT_EQ(repeats[4000].usedLine, 4001);
}

TEST(IniFileTest, AWriteToASectionWrittenTwiceKeepsEveryKeyAndReadsBack) {
    IniFile ini = IniFile::Parse(kPastedTwice);
    // Set on a key written in both places changes the copy that Get reads. For UpdateServerHost
    // that is the second block's line, under its comment.
    ASSERT_TRUE(ini.Set("Update", "UpdateServerHost", "other.example.com"));
    ASSERT_TRUE(ini.Set("Update", "UpdateCAFile", ""));
    ASSERT_TRUE(ini.Set("Update", "Timeout", "30"));
    const IniFile reread = IniFile::Parse(ini.Text());
    EXPECT_EQ(reread.Get("Update", "UpdateServerHost"), "other.example.com");
    // Reading empty shows that no other copy of UpdateCAFile keeps a non-empty value, which the
    // first-non-empty rule would otherwise return.
    EXPECT_EQ(reread.Get("Update", "UpdateCAFile"), "");  // no older copy reads instead
    EXPECT_EQ(reread.Get("Update", "Timeout"), "30");
    EXPECT_EQ(reread.Get("Update", "AllowPlainFTP"), "1");
    EXPECT_EQ(reread.Get("Update", "Mirror"), "backup.example.com");
    // Both places keep their lines; the new key joins the first; no third
    // section is written.
    const std::string text = ini.Text();
    // The new key Timeout joins the first [Update] block, after its last key and ahead of the
    // blank line.
    EXPECT_NE(text.find("UpdateCAFile=\nTimeout=30\n\n[User_Info]"), std::string::npos) << text;
    EXPECT_NE(text.find("; the server's name\nUpdateServerHost=other.example.com\n"), std::string::npos) << text;
    std::size_t sections = 0;
    // The section repeat lists one line per [Update] header, so a count of 2 means Set added no
    // third block.
    for (const IniRepeat& r : reread.Repeats())
        if (r.key.empty()) sections = r.lines.size();
    EXPECT_EQ(sections, 2u);
}

TEST(IniFileTest, ProfileFunctionsOnAFile) {
    TempDir dir;
    const std::string file = dir.path() + "/sub/VarnelCD.INI";
    // A missing file gives back the default passed in.
    EXPECT_EQ(GetProfileString(file, "Settings", "ReleaseDate", " "), " ");  // missing file
    ASSERT_TRUE(WriteProfileString(file, "Settings", "Intros", "12x"));  // creates folder and file
    EXPECT_EQ(GetProfileString(file, "Settings", "Intros", " "), "12x");

    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The file the write creates is readable and writable by its owner alone.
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
    // A value of 301 characters checks that neither the write nor the read has a fixed buffer that
    // cuts it.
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
        // A failed read keeps its error. Save and WriteProfileString then refuse, so contents that
        // were never read are not replaced by the empty object.
        EXPECT_EQ(ini.ReadError(), std::errc::permission_denied);
        EXPECT_FALSE(ini.Save(file));
        EXPECT_FALSE(WriteProfileString(file, "Settings", "NoBackground", "1"));
        // A missing file is not an error; it reads as an empty file.
        EXPECT_EQ(IniFile::Load(dir.path() + "/missing.ini").ReadError(), std::error_code());  // missing is empty
    }
    ::chmod(file.c_str(), 0600);
    // With its permissions back, the file still holds exactly the text first written.
    EXPECT_EQ(IniFile::Load(file).Text(), text);
}

TEST(IniFileTest, AFolderInPlaceOfTheFileFailsTheRead) {
    TempDir dir;
    const std::string file = dir.mkdir("VarnelCD.INI");
    // A directory at the path gives a non-zero error code instead of an empty file.
    EXPECT_TRUE(IniFile::Load(file).ReadError());
}

TEST(IniFileTest, AByteOrderMarkIsReadPast) {
    const IniFile ini = IniFile::Parse("\xEF\xBB\xBF[Location]\r\nCDLoc=/data\r\n");
    EXPECT_EQ(ini.Get("Location", "CDLoc"), "/data");
    // The mark is skipped while parsing but kept in Text, so a write does not remove it.
    EXPECT_EQ(ini.Text(), "\xEF\xBB\xBF[Location]\r\nCDLoc=/data\r\n");  // kept when written back
    // Only one mark is read past: a second one reads the same after a write.
    IniFile twice = IniFile::Parse("\xEF\xBB\xBF\xEF\xBB\xBF[A]\n");
    ASSERT_TRUE(twice.Set("A", "B", "1"));
    // Whatever the line holding the second mark reads as, the value Set writes is found again
    // after the text is reparsed.
    EXPECT_EQ(IniFile::Parse(twice.Text()).Get("A", "B"), "1");
}

// A write keeps each line's own line end; the lines it adds take the line
// end of the file's first line. The file on disk holds exactly that.
TEST(IniFileTest, AWriteKeepsTheFilesLineEnds) {
    const struct {
        const char* what;
        std::string before, after;
    } cases[] = {
        {"LF", "[A]\nB=1\n", "[A]\nB=2\nC=3\n\n[N]\nK=v\n"},
        {"CR LF", "[A]\r\nB=1\r\n", "[A]\r\nB=2\r\nC=3\r\n\r\n[N]\r\nK=v\r\n"},
        {"CR LF, the last line without one", "[A]\r\nB=1", "[A]\r\nB=2\r\nC=3\r\n\r\n[N]\r\nK=v\r\n"},
        {"CR LF, then a line with LF", "[A]\r\nB=1\nD=4\r\n", "[A]\r\nB=2\nD=4\r\nC=3\r\n\r\n[N]\r\nK=v\r\n"},
        {"LF, then a line with CR LF", "[A]\nB=1\r\n", "[A]\nB=2\r\nC=3\n\n[N]\nK=v\n"},
        {"a byte-order mark and CR LF", "\xEF\xBB\xBF[A]\r\nB=1\r\n",
         "\xEF\xBB\xBF[A]\r\nB=2\r\nC=3\r\n\r\n[N]\r\nK=v\r\n"},
        {"CR LF, blank lines and a comment", "; mine\r\n\r\n[A]\r\nB=1\r\n\r\n",
         "; mine\r\n\r\n[A]\r\nB=2\r\nC=3\r\n\r\n[N]\r\nK=v\r\n"},
        {"a new file", "", "[A]\nB=2\nC=3\n\n[N]\nK=v\n"},
    };
    TempDir dir;
    const std::string file = dir.path() + "/VarnelCD.INI";
    for (const auto& c : cases) {
        // Each case overwrites the same file in binary mode, so its line ends reach the disk
        // unchanged.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.before;
        // The three writes cover an existing key, a new key in a section named in another case,
        // and a new section. For example, in the LF-then-CR-LF case, B=2 keeps its own CR LF,
        // while C=3 and [N] take the first line's LF.
        ASSERT_TRUE(WriteProfileString(file, "A", "B", "2")) << c.what;
        ASSERT_TRUE(WriteProfileString(file, "a", "C", "3")) << c.what;
        ASSERT_TRUE(WriteProfileString(file, "N", "K", "v")) << c.what;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, c.after) << c.what;
        const IniFile ini = IniFile::Load(file);
        EXPECT_EQ(ini.Get("A", "B"), "2") << c.what;
        EXPECT_EQ(ini.Get("N", "K"), "v") << c.what;
        // Loading the written file and taking its Text again gives the same bytes that are on
        // disk.
        EXPECT_EQ(ini.Text(), c.after) << c.what;  // read and written again, the same bytes
    }
}

// A file longer than a settings file may be is not read, whatever its
// lines, and never written over; at the bounds it is read.
TEST(IniFileTest, AFileOverTheBoundsIsNotRead) {
    // Builds exactly count lines: the header and ReleaseDate, then count - 2 comment lines.
    // Without lastEnded, the final line end is dropped.
    const auto lines = [](std::size_t count, bool lastEnded) {
        std::string text = "[Settings]\nReleaseDate=2000-01-15\n";
        for (std::size_t i = 2; i < count; ++i) text += "; note\n";
        if (!lastEnded) text.pop_back();
        return text;
    };
    // Builds exactly count bytes: the prefix, then count - prefix - 1 x's and a final line end.
    const auto bytes = [](std::size_t count) {
        std::string text = "[Settings]\nReleaseDate=2000-01-15\n;";
        text += std::string(count - text.size() - 1, 'x') + "\n";
        return text;
    };
    std::string pasted;  // a block pasted over and over: 100,000 lines, 10 MB
    // Each block is 9 + 36 + 154 + 1 = 200 bytes in two lines. Reaching 10,000,000 bytes takes
    // 50,000 blocks, or 100,000 lines.
    for (int i = 0; pasted.size() < 10000000; ++i)
        pasted += "[Update]\nUpdateServerHost=prices" + std::to_string(i % 10) + ".example.com" +
                  std::string(154, ' ') + "\n";
    const struct {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"10,000 lines", lines(kMaxSettingsLines, true), true},
        {"10,001 lines", lines(kMaxSettingsLines + 1, true), false},
        {"10,001 lines, the last without its line end", lines(kMaxSettingsLines + 1, false), false},
        {"1 MB", bytes(kMaxSettingsBytes), true},
        {"a byte more", bytes(kMaxSettingsBytes + 1), false},
        {"a pasted block 100,000 lines long", pasted, false},
    };
    TempDir dir;
    const std::string file = dir.path() + "/VarnelCD.INI";
    for (const auto& c : cases) {
        dir.write("VarnelCD.INI", c.text);
        const IniFile ini = IniFile::Load(file);
        // Only the texts over the bounds must fail with exactly the SettingsTooLarge error.
        EXPECT_EQ(ini.ReadError() == SettingsTooLarge(), !c.read) << c.what;
        EXPECT_EQ(GetProfileString(file, "Settings", "ReleaseDate", "none"), c.read ? "2000-01-15" : "none") << c.what;
        // The write succeeds just when the file could be read.
        EXPECT_EQ(WriteProfileString(file, "Settings", "NoBackground", "1"), c.read) << c.what;
        if (!c.read) {
            EXPECT_FALSE(ini.Save(file)) << c.what;
            std::ifstream in(file, std::ios::binary);
            // The refused Save and write left the file's original bytes in place.
            EXPECT_TRUE(std::equal(c.text.begin(), c.text.end(), std::istreambuf_iterator<char>(in))) << c.what;
        }
    }
    EXPECT_EQ(SettingsTooLarge().message(),
              "it holds more than 10,000 lines or 1 MB, more than a settings file may hold");
}

TEST(IniFileTest, LineBreaksAreRefusedInEveryPart) {
    struct Case {
        const char *section, *key, *value;
    };
    // Each case carries a CR or LF, in the value, the key or the section name. Written out, it
    // would add a line such as a [Location] header or an HDLoc key.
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
        // The refused Set returns false and leaves the object's Text as it was.
        EXPECT_FALSE(ini.Set(c.section, c.key, c.value)) << c.value;
        EXPECT_EQ(ini.Text(), "[Location]\nCDLoc=/data\n") << c.value;
        // The refused WriteProfileString leaves the file on disk unchanged as well.
        EXPECT_FALSE(WriteProfileString(file, c.section, c.key, c.value)) << c.value;
        EXPECT_EQ(IniFile::Load(file).Text(), "[Location]\nCDLoc=/data\n") << c.value;
    }
}

}  // namespace
}  // namespace varnel
