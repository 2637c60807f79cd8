/*
 * Tests PageBook, which tracks the temporary pages generated in the install folder, the recordset
 * each page was built from, and the colour views visited. The fixture points the data and install
 * settings at two temporary folders and writes page files into install, so each deletion can be
 * checked on disk. CachePageRecordset registers a page and makes its set current.
 * SelectPageRecordset brings back the set of a page reached again by its address. DeleteTempPage,
 * DeleteTempPages and ClearPageCaches remove files and registrations in different amounts. The
 * static GeneratedPageName and RemoveLeftoverPages identify and sweep pages left by an earlier
 * run.
 */
#include "contracts/PageBook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/App.h"
#include "tests/support/TempDir.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Members are built in declaration order: the TempDirs, then app, then pages, which takes
// app.paths. The folder settings are only assigned in the body, after all of these exist.
class PageBookTest : public ::testing::Test {
protected:
    PageBookTest() : app(Ports{}), pages(app.paths) {
        app.settings.CDLocPath = data.path();
        app.settings.HDLocPath = install.path();
    }

    // A one-row set whose TAG text names it, so Tag can tell which set is current.
    db::RecordsetRef Set(const std::string& tag) {
        return db::MakeRef(db::Recordset({"TAG"}, {{db::Value(tag)}}));
    }
    // Answers "(none)" for a null set, so that a missing set reads as a plain string mismatch.
    std::string Tag(const db::ConstRecordsetRef& rs) { return rs ? rs->row(0)[0].text() : "(none)"; }
    bool OnDisk(const std::string& name) { return fs::exists(fs::path(install.path()) / name); }
    void Write(const std::string& name) { install.write(name, "<html></html>"); }

    TempDir data, install;
    App app;
    PageBook pages;
};

// Registering the same name twice keeps one entry, and deleting removes the file and empties the
// list.
TEST_F(PageBookTest, RegisteringTwiceKeepsOneEntryAndDeletesOnce) {
    Write("relTemp1.html");
    pages.RegisterTempPage("relTemp1.html");
    pages.RegisterTempPage("relTemp1.html");
    EXPECT_EQ(pages.TempPages().size(), 1u);
    pages.DeleteTempPages();
    EXPECT_FALSE(OnDisk("relTemp1.html"));
    EXPECT_TRUE(pages.TempPages().empty());
}

// The page name is taken after the last '/' with trailing blanks trimmed. A name that cached no
// set, a name with a fragment, or one with no separator leaves the current set as it was.
TEST_F(PageBookTest, BackToACachedPageMakesItsSetCurrentAgain) {
    pages.CachePageRecordset(Set("three"), "thumbnailtemp3.html");
    pages.CachePageRecordset(Set("four"), "thumbnailtemp4.html");
    EXPECT_EQ(Tag(pages.CurrentPageRecordset()), "four");
    pages.SelectPageRecordset("file:///home/u/varnelcd/thumbnailtemp3.html  ");
    EXPECT_EQ(Tag(pages.CurrentPageRecordset()), "three");
    // A page that cached nothing, a fragment, an address without separator:
    // the current set stays.
    pages.SelectPageRecordset("file:///home/u/varnelcd/frameTemp2.html");
    pages.SelectPageRecordset("file:///x/thumbnailtemp4.html#ViewColor");
    pages.SelectPageRecordset("thumbnailtemp4.html");
    EXPECT_EQ(Tag(pages.CurrentPageRecordset()), "three");
}

// A second set under a name already cached is refused (false); the first stays both current and
// cached, and the page is listed once.
TEST_F(PageBookTest, ASecondSetUnderOneNameIsRefused) {
    EXPECT_TRUE(pages.CachePageRecordset(Set("first"), "SearchByDesc1.html"));
    EXPECT_FALSE(pages.CachePageRecordset(Set("second"), "SearchByDesc1.html"));
    EXPECT_EQ(Tag(pages.CurrentPageRecordset()), "first");
    EXPECT_EQ(Tag(pages.PageRecordset("SearchByDesc1.html")), "first");
    EXPECT_EQ(pages.TempPages().size(), 1u);
}

// A file already missing is passed over, and deletion goes on with the others.
TEST_F(PageBookTest, DeletingSkipsMissingFiles) {
    for (const char* n : {"a1.html", "a2.html", "a3.html"}) {
        Write(n);
        pages.RegisterTempPage(n);
    }
    fs::remove(fs::path(install.path()) / "a3.html");
    pages.DeleteTempPages();
    EXPECT_TRUE(pages.TempPages().empty());
    EXPECT_FALSE(OnDisk("a1.html"));
    EXPECT_FALSE(OnDisk("a2.html"));
}

// Deletion runs from the newest name back and stops at the first file it cannot remove. Here that
// is a3, so all three entries stay and a1 is not touched.
TEST_F(PageBookTest, AFileThatCannotBeDeletedStopsTheDeletion) {
    for (const char* n : {"a1.html", "a2.html"}) {
        Write(n);
        pages.RegisterTempPage(n);
    }
    // The newest name is taken by a folder, which a page deletion never removes.
    install.write("a3.html/inside.txt", "x");
    pages.RegisterTempPage("a3.html");
    pages.DeleteTempPages();
    EXPECT_EQ(pages.TempPages().size(), 3u);
    EXPECT_TRUE(OnDisk("a1.html"));
    EXPECT_TRUE(OnDisk("a3.html/inside.txt"));
}

// Names carrying a path, relative with "../" or absolute, are never deleted; the data-folder file
// survives.
TEST_F(PageBookTest, ANameWithAFolderIsNeverDeleted) {
    const std::string outside = data.write("www/page2f.html", "home");
    pages.RegisterTempPage("../" + fs::path(data.path()).filename().string() + "/www/page2f.html");
    pages.RegisterTempPage("/etc/passwd");
    pages.DeleteTempPages();
    EXPECT_TRUE(fs::exists(outside));
}

// "frameTemp7.html" is recorded under "topTemp7.html", and removing it answers true once. A bare
// "#ViewColor" records "". A position of 0 records nothing. A backslash counts as a separator, so
// "ColorGuide.html" is recorded.
TEST_F(PageBookTest, ColourViewsAreRecordedUnderTheTopPage) {
    const std::string a = "file:///h/frameTemp7.html#ViewColor";
    pages.AddVisitedPage(a, a.find("#ViewColor") + 1);
    EXPECT_TRUE(pages.RemoveVisitedPage("topTemp7.html"));
    EXPECT_FALSE(pages.RemoveVisitedPage("topTemp7.html"));
    pages.AddVisitedPage("#ViewColor", 1);
    EXPECT_EQ(pages.VisitedPages(), std::vector<std::string>{""});
    pages.AddVisitedPage("file:///h/x.html", 0);
    const std::string w = "C:\\cd\\ColorGuide.html#ViewColor";
    pages.AddVisitedPage(w, w.find('#') + 1);
    EXPECT_EQ(pages.VisitedPages(), (std::vector<std::string>{"", "ColorGuide.html"}));
    pages.ClearVisitedPages();
    EXPECT_TRUE(pages.VisitedPages().empty());
}

// DeleteTempPage removes only a page that cached a set. frameTemp0 was only registered, so it
// stays on disk and in the list. The cached page loses its file, its entry and its set, yet the
// current set is not changed.
TEST_F(PageBookTest, LeavingAPageDeletesItOnlyWhenItCachedASet) {
    Write("thumbnailtemp1.html");
    Write("frameTemp0.html");
    data.write("thumbnailtemp1.html", "a data-folder file of the same name");
    pages.CachePageRecordset(Set("t"), "thumbnailtemp1.html");
    pages.RegisterTempPage("frameTemp0.html");
    pages.DeleteTempPage("frameTemp0.html");
    EXPECT_TRUE(OnDisk("frameTemp0.html"));
    EXPECT_EQ(pages.TempPages().size(), 2u);
    pages.DeleteTempPage("thumbnailtemp1.html");
    EXPECT_FALSE(OnDisk("thumbnailtemp1.html"));
    EXPECT_EQ(pages.TempPages(), std::vector<std::string>{"frameTemp0.html"});
    EXPECT_EQ(pages.PageRecordset("thumbnailtemp1.html"), nullptr);
    EXPECT_EQ(Tag(pages.CurrentPageRecordset()), "t");  // not changed
    // Only the install folder is touched, also when the page is gone there.
    pages.CachePageRecordset(Set("again"), "thumbnailtemp1.html");
    pages.DeleteTempPage("thumbnailtemp1.html");
    EXPECT_TRUE(fs::exists(fs::path(data.path()) / "thumbnailtemp1.html"));
}

// Clearing deletes registered and fixed pages from disk and forgets visits and cached sets, but
// the current set "g" stays.
TEST_F(PageBookTest, ClearingForgetsEverythingButTheCurrentSet) {
    Write("grouptemp1.html");
    Write("glosTemp.html");
    pages.CachePageRecordset(Set("g"), "grouptemp1.html");
    pages.RegisterFixedTempPage("glosTemp.html");
    pages.AddVisitedPage("/x.html#ViewColor", 8);
    pages.ClearPageCaches();
    EXPECT_TRUE(pages.TempPages().empty());
    EXPECT_TRUE(pages.FixedTempPages().empty());
    EXPECT_TRUE(pages.VisitedPages().empty());
    EXPECT_EQ(pages.PageRecordset("grouptemp1.html"), nullptr);
    EXPECT_FALSE(OnDisk("grouptemp1.html"));
    EXPECT_FALSE(OnDisk("glosTemp.html"));
    EXPECT_EQ(Tag(pages.CurrentPageRecordset()), "g");
}

// Table of steps: after each one, IsRegistered is checked for all five names against that step's
// expected list.
TEST_F(PageBookTest, LookUpsByNameFollowEveryRegistrationAndDeletion) {
    // Each step, then the names that are registered after it.
    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> registered;
    };
    Write("relTemp1.html");
    // A folder under this name cannot be removed by a page deletion, so DeleteTempPages stops
    // there.
    install.write("relTemp3.html/inside.txt", "x");  // a name the deletion cannot remove
    const std::vector<std::string> all = {"relTemp1.html", "relTemp2.html", "relTemp3.html", "defs.html",
                                          "thumbnailtemp1.html"};
    const Step steps[] = {
        {"registered", [&] { pages.RegisterTempPage("relTemp1.html"); }, {"relTemp1.html"}},
        {"fixed", [&] { pages.RegisterFixedTempPage("defs.html"); }, {"relTemp1.html", "defs.html"}},
        {"cached", [&] { pages.CachePageRecordset(Set("t"), "thumbnailtemp1.html"); },
         {"relTemp1.html", "defs.html", "thumbnailtemp1.html"}},
        {"left by Back", [&] { pages.DeleteTempPage("thumbnailtemp1.html"); }, {"relTemp1.html", "defs.html"}},
        {"more", [&] {
             pages.RegisterTempPage("relTemp3.html");
             pages.RegisterTempPage("relTemp2.html");
         }, {"relTemp1.html", "relTemp2.html", "relTemp3.html", "defs.html"}},
        // The deletion stops at the folder: the names from there on stay.
        {"deleted", [&] { pages.DeleteTempPages(); }, {"relTemp1.html", "relTemp3.html", "defs.html"}},
        {"cleared", [&] {
             // The blocking folder is removed first so that clearing can succeed; afterwards
             // nothing is registered.
             fs::remove_all(fs::path(install.path()) / "relTemp3.html");
             pages.ClearPageCaches();
         }, {}},
        {"again", [&] { pages.RegisterTempPage("relTemp2.html"); }, {"relTemp2.html"}},
    };
    for (const Step& step : steps) {
        step.run();
        for (const std::string& name : all) {
            const bool expected =
                std::find(step.registered.begin(), step.registered.end(), name) != step.registered.end();
            EXPECT_EQ(pages.IsRegistered(name), expected) << step.what << ": " << name;
        }
    }
}

// Accepted names are fixed prefixes with a number, some with a blank before it, and ".html", plus
// a few fixed names. Wrong letter case, a ".htm" extension, a missing or non-digit number, or a
// missing blank ("CFD1.html") are all rejected.
TEST(GeneratedPagesTest, NamesTheBuildersWrite) {
    for (const char* yes : {"thumbnailtemp12.html", "BathAccessGroup 3.html", "CFD 1.html", "frameTemp0.html",
                            "topTemp0.html", "techdoc1.html", "glosTemp.html", "defs.html", "tglos.html",
                            "SearchByDesc4.html", "FaucetFamilyThumbs2.html", "FaucetFamily2.html"})
        EXPECT_TRUE(PageBook::GeneratedPageName(yes)) << yes;
    for (const char* no : {"page2f.html", "VarnelProjFolder.dta", "thumbnailtemp.html", "thumbnailtemp1.htm",
                           "thumbnailtempX.html", "Thumbnailtemp1.html", "VarnelCD.INI", "CFD1.html"})
        EXPECT_FALSE(PageBook::GeneratedPageName(no)) << no;
}

// Only generated names directly in the folder and interrupted ".part" writes are removed. The
// count of 4 is thumbnailtemp1, "CFD 2", defs and the ".part" file. Other files and subfolders
// stay. An empty or relative folder removes nothing and answers 0.
TEST(GeneratedPagesTest, LeftoversOfAnEarlierRunGoAtStart) {
    TempDir install;
    install.write("thumbnailtemp1.html");
    install.write("CFD 2.html");
    install.write("defs.html");
    install.write("VarnelProjFolder.dta");
    install.write("notes.html");
    install.write("www/thumbnailtemp3.html");
    install.write(".thumbnailtemp2.html.q7Xk2P.part");  // a page write a crash interrupted
    EXPECT_EQ(PageBook::RemoveLeftoverPages(install.path()), 4);
    EXPECT_FALSE(fs::exists(fs::path(install.path()) / ".thumbnailtemp2.html.q7Xk2P.part"));
    EXPECT_TRUE(fs::exists(fs::path(install.path()) / "VarnelProjFolder.dta"));
    EXPECT_TRUE(fs::exists(fs::path(install.path()) / "notes.html"));
    EXPECT_TRUE(fs::exists(fs::path(install.path()) / "www/thumbnailtemp3.html"));
    EXPECT_EQ(PageBook::RemoveLeftoverPages(""), 0);
    EXPECT_EQ(PageBook::RemoveLeftoverPages("relative/folder"), 0);
}

}  // namespace
}  // namespace varnel
