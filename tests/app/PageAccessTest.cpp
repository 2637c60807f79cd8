#include "app/PageAccess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/TempDir.h"

namespace varnel {
namespace {

// A data folder, an install folder as the program leaves it, and a folder of the user's own
// files beside them (settings, password file), with links from the two folders into each
// other and out.
class PageAccessTest : public ::testing::Test {
protected:
    PageAccessTest() {
        s.CDLocPath = cd.path();
        s.HDLocPath = hd.path();
        for (const char* f : {"www/page2f.html", "www/Images/Bowl.GIF", "Prices.dta", "VarnelCD.dta", "notes"})
            cd.write(f);
        for (const char* f : {"Catalog.html", "www/f1Report.vts", "pictures/new.jpg", "VarnelProjFolder.dta",
                              "PickList.prj", "PickList.prj.bak", "Prices.dta", "indexes/description-1.kept",
                              "temporary/update.zip", ".Catalog.html.a1b2c3.part", ".hidden/page.html", "www.html/x"})
            hd.write(f);
        for (const char* f : {"VarnelCD.INI", "update.netrc", "page.html"}) own.write(f);
        Link(own.path() + "/page.html", hd.path() + "/away.html");
        Link(hd.path() + "/VarnelProjFolder.dta", hd.path() + "/projects.html");
        Link(hd.path() + "/PickList.prj", cd.path() + "/www/list.html");
        Link(hd.path() + "/pictures", cd.path() + "/installed");
        Link(own.path(), cd.path() + "/www/own");
        Link(cd.path() + "/www/page2f.html", hd.path() + "/home.html");
    }
    static void Link(const std::string& target, const std::string& at) {
        ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
    }
    std::string Climb() const { return cd.path() + "/www/../../" + std::filesystem::path(own.path()).filename().string(); }

    TempDir cd, hd, own;
    Settings s;
    Paths paths{s};
};

TEST_F(PageAccessTest, PagesReadTheDataFolderAndTheInstallFoldersPagesOnly) {
    const struct {
        std::string path;
        bool may;
    } cases[] = {
        {cd.path() + "/www/page2f.html", true},
        {cd.path() + "/www/Images/Bowl.GIF", true},
        {cd.path() + "/Prices.dta", true},  // the catalogue the pages show
        {cd.path() + "/notes", true},
        {cd.path() + "/www/", true},
        {cd.path() + "/www/missing.html", true},
        {cd.path() + "/installed/new.jpg", true},  // a link into the install folder's pages
        {hd.path() + "/Catalog.html", true},
        {hd.path() + "/www/f1Report.vts", true},
        {hd.path() + "/pictures/new.jpg", true},
        {hd.path() + "/home.html", true},  // a link to the data folder
        {hd.path() + "/www/../Catalog.html", true},
        {hd.path() + "/VarnelProjFolder.dta", false},
        {hd.path() + "/PickList.prj", false},
        {hd.path() + "/PickList.prj.bak", false},
        {hd.path() + "/Prices.dta", false},
        {hd.path() + "/indexes/description-1.kept", false},
        {hd.path() + "/temporary/update.zip", false},
        {hd.path() + "/.Catalog.html.a1b2c3.part", false},
        {hd.path() + "/.hidden/page.html", false},
        {hd.path() + "/www.html", false},  // a folder
        {hd.path(), false},
        {hd.path() + "/", false},
        {hd.path() + "/projects.html", false},  // a link to the project database
        {hd.path() + "/away.html", false},      // a link out
        {cd.path() + "/www/list.html", false},  // a link to the pick list
        {cd.path() + "/www/own/VarnelCD.INI", false},
        {Climb() + "/update.netrc", false},
        {own.path() + "/page.html", false},
        {"/etc/passwd", false},
        {"/", false},
        {"", false},
        {"www/page2f.html", false},  // not absolute
        {hd.path() + "/Catalog.html" + std::string(1, '\0') + ".dta", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageMayReadFile(c.path, paths), c.may) << c.path;
        EXPECT_EQ(PageMayLoad({"file", c.path, true, "file"}, paths), c.may) << c.path;
    }
}

// When the install folder is the data folder, or the setting is blank, the install folder's
// rule holds for every file in it.
TEST_F(PageAccessTest, TheInstallFoldersRuleHoldsWhereTheFoldersMeet) {
    s.HDLocPath = cd.path();
    EXPECT_TRUE(PageMayReadFile(cd.path() + "/www/page2f.html", paths));
    EXPECT_FALSE(PageMayReadFile(cd.path() + "/Prices.dta", paths));
    s.HDLocPath = "";
    s.CDLocPath = "";
    EXPECT_FALSE(PageMayReadFile(cd.path() + "/www/page2f.html", paths));
    EXPECT_FALSE(PageMayReadFile(paths.InstallFolder() + "/VarnelProjFolder.dta", paths));
}

TEST_F(PageAccessTest, ThePagesReachTheNetworkOnlyByNavigating) {
    const struct {
        const char* scheme;
        bool navigation;
        const char* requester;
        bool may;
    } cases[] = {
        {"http", true, "file", true},  // a partner web site, as the dispatcher lets it
        {"https", true, "", true},
        {"ftp", true, "file", true},
        {"http", false, "file", false},  // a picture, a script, a request of a catalogue page
        {"https", false, "file", false},
        {"ftp", false, "file", false},
        {"ws", false, "file", false},
        {"wss", false, "file", false},
        {"ws", false, "", false},
        {"http", false, "", false},
        {"http", false, "data", false},
        {"https", false, "http", true},  // a web page's own pictures and scripts
        {"wss", false, "https", true},
        {"data", false, "file", true},
        {"blob", false, "file", true},
        {"chrome-extension", false, "", true},  // the PDF viewer
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageMayLoad({c.scheme, "", c.navigation, c.requester}, paths), c.may)
            << c.scheme << (c.navigation ? " navigation" : " resource") << " from '" << c.requester << "'";
    // A file address naming another machine comes without a path.
    EXPECT_FALSE(PageMayLoad({"file", "", true, "file"}, paths));
}

}  // namespace
}  // namespace varnel
