// The page generation mechanism: counters and names, the base tag, the Parts & Service skin,
// writing, registering and showing, failures, and the escapes of the page text.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "app/Databases.h"

#include "pages/Html.h"
#include "pages/PageGenerator.h"
#include "pages/PageTexts.h"
#include "tests/pages/PagesFixture.h"

namespace varnel {
namespace {

// Fixture for the page generator tests; each test gets its own data and install folders and an app
// from PagesTest.
class PageGeneratorTest : public PagesTest {
protected:
    // Shortcut to the generator owned by the fixture's pages object, so each test reaches the same
    // generator that publishes and registers pages.
    PageGenerator& gen() { return pages.generator(); }
};

TEST_F(PageGeneratorTest, CountersStartAtOneAndNeverGiveANumberTwiceInARun) {
    PageCounter thumbnails("thumbnailtemp");
    EXPECT_EQ(thumbnails.Next(f.pages()), "thumbnailtemp1.html");
    // Registering number 1 and then clearing the caches shows that the next number comes from the
    // counter's own state, not from the registered list.
    f.pages().RegisterTempPage("thumbnailtemp1.html");
    f.pages().ClearPageCaches();  // the pages go, the counter stays
    EXPECT_EQ(thumbnails.Next(f.pages()), "thumbnailtemp2.html");
}

// A stem may end in a blank: the file keeps the blank, while the navigation percent-encodes it.
TEST_F(PageGeneratorTest, BlankStemsPutABlankBeforeTheNumberAndShowUnderThatName) {
    PageCounter cfd("CFD ");
    Template("thumbnail.html", "<!--@@key CDLOC-->grid");
    const std::string name = cfd.Next(f.pages());
    EXPECT_EQ(name, "CFD 1.html");
    gen().PublishTemp(name, gen().ReadTemplate("thumbnail.html"));
    Run();
    EXPECT_TRUE(Exists("CFD 1.html"));
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("CFD 1.html"));
    // "CFD 1.html" on disk is shown as "CFD%201.html": the blank becomes %20 only in the address.
    EXPECT_THAT(Navigations(), ElementsAre(Hd("CFD%201.html")));
}

TEST_F(PageGeneratorTest, TwoKindsSharingAStemNeverOverwriteARegisteredPage) {
    PageCounter plain("SearchByDesc"), withSheets("SearchByDesc");
    const std::string first = plain.Next(f.pages());
    gen().PublishTemp(first, "one", false);
    // The second counter starts at 1, but that name is already registered, so it skips to 2 and
    // the first page stays "one".
    const std::string second = withSheets.Next(f.pages());
    gen().PublishTemp(second, "two", false);
    EXPECT_EQ(first, "SearchByDesc1.html");
    EXPECT_EQ(second, "SearchByDesc2.html");
    EXPECT_EQ(Page("SearchByDesc1.html"), "one");
}

// Fill puts text in as given, with no escaping ("A & B" stays raw), and a marker that was not
// filled stays in the page.
TEST_F(PageGeneratorTest, APageIsTheFilledTemplateAndOneLineEnd) {
    Template("TTest.html", "<p><!--@@key TITLE--></p><!--@@key LINE-->\n");
    std::string page = gen().ReadTemplate("TTest.html");
    PageGenerator::Fill(page, "TITLE", "A & B");
    gen().PublishTemp("test1.html", page);
    // The written file is the filled template plus "\r\n": the template's own "\n" is kept, so the
    // page ends in "\n\r\n".
    EXPECT_EQ(Written("test1.html"), "<p>A & B</p><!--@@key LINE-->\n\r\n");
}

// The old file is cut down, not written over in place: 500 x's followed by "short" leave only
// "short\r\n".
TEST_F(PageGeneratorTest, APageReplacesAnOldFileOfItsName) {
    gen().WritePage("keywordtemp1.html", std::string(500, 'x'));
    gen().WritePage("keywordtemp1.html", "short");
    EXPECT_EQ(Written("keywordtemp1.html"), "short\r\n");
}

TEST_F(PageGeneratorTest, TheBaseTagIsQuotedAndEncoded) {
    app.settings.CDLocPath = "/media/cd rom/#1";
    EXPECT_EQ(gen().BaseTag(), "<base target=\"_top\" href=\"file:///media/cd%20rom/%231/www/\">");
    std::string page = "<head><!--@@key CDLOC--></head>";
    // FillBase puts the same base tag where the CDLOC marker stands.
    gen().FillBase(page);
    EXPECT_EQ(page, "<head><base target=\"_top\" href=\"file:///media/cd%20rom/%231/www/\"></head>");
}

// Outside Parts & Service the skin changes nothing. Inside it, every exact-case match is replaced,
// so "sheerlinelogob.gif" and lowercase width="197" stay as they are.
TEST_F(PageGeneratorTest, TheSkinAppliesOnlyInPartsAndServiceExactlyAndEverywhere) {
    const std::string original =
        "VarnelStoneTile.jpg VarnelStoneTile.jpg SheerlineLogob.gif sheerlinelogob.gif WIDTH=\"197\" HEIGHT=\"71\" "
        "width=\"197\"";
    std::string page = original;
    gen().ApplySkin(page);
    EXPECT_EQ(page, original);
    InServiceParts(true);
    gen().ApplySkin(page);
    EXPECT_EQ(page,
              "bk_tech4.jpg bk_tech4.jpg SP_SheerlineSmall.gif sheerlinelogob.gif WIDTH=\"203\" HEIGHT=\"69\" "
              "width=\"197\"");
}

// A marker is an HTML comment around "@@key NAME"; PDPTARGET alone is written without the blank.
TEST_F(PageGeneratorTest, MarkersAreHtmlCommentsAndPdpTargetHasNoBlank) {
    EXPECT_EQ(Marker("THUMBNAILS"), "<!--@@key THUMBNAILS-->");
    EXPECT_EQ(Marker("PDPTARGET"), "<!--@@keyPDPTARGET-->");
}

TEST_F(PageGeneratorTest, FillReplacesEachMarkerOfTheNameButNothingItPutsIn) {
    // Each case gives a page, the marker name, the text to put in and the expected page. The cases
    // show that "XY" does not match X, a marker without "<!--" is not a marker, and inserted text
    // is never scanned again, even when it is or forms a marker.
    struct Case {
        const char* page;
        const char* name;
        const char* content;
        const char* filled;
    } cases[] = {
        {"a<!--@@key X-->b", "X", "(x)", "a(x)b"},
        {"<!--@@key X-->", "X", "", ""},
        {"<!--@@key X-->-<!--@@key X-->-<!--@@key X-->", "X", "long content", "long content-long content-long content"},
        {"a<!--@@key XY-->b<!--@@key X-->", "X", "1", "a<!--@@key XY-->b1"},
        {"a@@key X-->b", "X", "1", "a@@key X-->b"},
        {"<!--@@key X-->|<!--@@key X-->", "X", "<!--@@key X-->", "<!--@@key X-->|<!--@@key X-->"},
        {"<!--@@key X-->", "X", "<!--", "<!--"},
        {"<!--@@key X-->@@key X-->", "X", "<!--", "<!--@@key X-->"},
        {"<!--@@keyPDPTARGET--> <!--@@key PDPTARGET-->", "PDPTARGET", "T", "T <!--@@key PDPTARGET-->"},
    };
    // In the eighth case "<!--" plus the leftover "@@key X-->" forms a new marker, which is left
    // as it is.
    for (const Case& c : cases) {
        std::string page = c.page;
        PageGenerator::Fill(page, c.name, c.content);
        // Streaming the input page names the case that failed.
        EXPECT_EQ(page, c.filled) << c.page;
    }
}

// The template read fails before any name is taken or any page written, so Attempt returns false,
// one message tells the user, and nothing is registered or shown.
TEST_F(PageGeneratorTest, AMissingTemplateTellsTheUserAndLeavesNothingBehind) {
    PageCounter counter("grouptemp");
    const bool done = gen().Attempt([&] {
        std::string page = gen().ReadTemplate("thumbnail.html");
        gen().PublishTemp(counter.Next(f.pages()), page);
    });
    Run();
    EXPECT_FALSE(done);
    EXPECT_THAT(Messages(), ElementsAre("The page cannot be shown: its template www/thumbnail.html is missing from "
                                        "the data folder or cannot be read."));
    EXPECT_EQ(dialogs.shown[0].title, "Varnel CD");
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    EXPECT_THAT(Navigations(), IsEmpty());
}

// The failed write must leave no registration, no navigation and no file whose name starts with
// ".varTemp1.html".
TEST_F(PageGeneratorTest, APageThatCannotBeWrittenIsToldAndNeitherRegisteredNorShown) {
    // A folder in the way of the page's file makes the write fail (also for root).
    std::filesystem::create_directories(fx.installFolder() + "/varTemp1.html/inside");
    const bool done = gen().Attempt([&] { gen().PublishTemp("varTemp1.html", "page"); });
    Run();
    EXPECT_FALSE(done);
    ASSERT_EQ(Messages().size(), 1u);
    // rfind with position 0 only tests that the message starts with this text; the folder follows
    // it.
    EXPECT_EQ(Messages()[0].rfind("The page varTemp1.html could not be written into ", 0), 0u);
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    EXPECT_THAT(Navigations(), IsEmpty());
    for (const auto& entry : std::filesystem::directory_iterator(fx.installFolder()))
        EXPECT_NE(entry.path().filename().string().rfind(".varTemp1.html", 0), 0u) << entry.path();
}

TEST_F(PageGeneratorTest, APageCutShortByAFullDiskIsRemovedToldAndNeitherRegisteredNorShown) {
    // A limit on the size of files the process may write stands in for a full disk: the write
    // stops part way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // A 4096-byte limit against a 20000-byte page makes the write stop part way.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    PageCounter counter("thumbnailtemp");
    const bool done = gen().Attempt([&] { gen().PublishTemp(counter.Next(f.pages()), std::string(20000, 'x')); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    Run();
    EXPECT_FALSE(done);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("The page thumbnailtemp1.html could not be written into ", 0), 0u);
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    EXPECT_THAT(Navigations(), IsEmpty());
    // No file with "thumbnailtemp" anywhere in its name remains, so the partly written page is
    // gone.
    for (const auto& entry : std::filesystem::directory_iterator(fx.installFolder()))
        EXPECT_EQ(entry.path().filename().string().find("thumbnailtemp"), std::string::npos) << entry.path();
    // The next page is written whole.
    EXPECT_TRUE(gen().Attempt([&] { gen().PublishTemp(counter.Next(f.pages()), std::string(20000, 'y')); }));
    // The counter gave out 1 for the failed page, so the next page is 2; its 20002 bytes are the
    // 20000 y's plus "\r\n".
    EXPECT_EQ(Written("thumbnailtemp2.html").size(), 20002u);
}

// The link at the page's name is replaced by an ordinary file, and the file the link pointed to
// still reads "kept".
TEST_F(PageGeneratorTest, ANumberedPageReplacesALinkOfItsNameNotWhatTheLinkNames) {
    const std::string elsewhere = fx.dataFolder() + "/keep.html";
    std::ofstream(elsewhere) << "kept";
    std::filesystem::create_symlink(elsewhere, fx.installFolder() + "/relTemp1.html");
    gen().WritePage("relTemp1.html", "page");
    EXPECT_FALSE(std::filesystem::is_symlink(fx.installFolder() + "/relTemp1.html"));
    EXPECT_EQ(Written("relTemp1.html"), "page\r\n");
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

// A template is read once and kept; only the changes listed below make the next read go back to
// disk.
TEST_F(PageGeneratorTest, TemplatesAreKeptPerCatalogueAndFolders) {
    Open();
    Template("TTest.html", "first");
    EXPECT_EQ(gen().ReadTemplate("TTest.html"), "first");
    // Edited in place during the session: the kept copy stands until the catalogue changes.
    Template("TTest.html", "edited");
    EXPECT_EQ(gen().ReadTemplate("TTest.html"), "first");

    // The changes are applied in order and build on each other; each must make the next read show
    // "seen".
    struct Change {
        const char* what;
        std::function<void()> make;
        std::string seen;
    };
    TempDir otherData, otherInstall;
    otherData.write("www/TTest.html", "other data folder");
    const Change changes[] = {
        // The prices opened again, as at the end of a price update.
        {"price update", [&] { ASSERT_TRUE(ReopenDatabase(app, app.dbPrices, "Prices.dta")); }, "edited"},
        {"data folder", [&] { app.settings.CDLocPath = otherData.path(); }, "other data folder"},
        {"install folder",
         [&] {
             // With a copy in the install folder, that copy is read rather than the one in the
             // data folder.
             otherInstall.write("www/TTest.html", "install copy");
             app.settings.HDLocPath = otherInstall.path();
         },
         "install copy"},
        {"back to the first folders",
         [&] {
             // Going back to the first folders also drops the kept copy, so the edit made earlier
             // is now seen.
             app.settings.CDLocPath = fx.dataFolder();
             app.settings.HDLocPath = fx.installFolder();
         },
         "edited"},
        {"catalogue switch", [&] {
             // The new text is written before the catalogue is reopened, so the reopened catalogue
             // sees "switched".
             Template("TTest.html", "switched");
             ASSERT_TRUE(ReopenDatabase(app, app.dbCatalog, ""));
         }, "switched"},
    };
    for (const Change& c : changes) {
        c.make();
        EXPECT_EQ(gen().ReadTemplate("TTest.html"), c.seen) << c.what;
    }
}

// Picture names are matched against files without regard to letter case, backslashes count as
// slashes, and the tag holds the spelling found on disk, percent-encoded.
TEST_F(PageGeneratorTest, PicturesNamedByLinksAreFoundThroughTheResolver) {
    std::filesystem::create_directories(fx.dataFolder() + "/pictures/pselector");
    std::ofstream(fx.dataFolder() + "/pictures/pselector/MIREVAL STUDIO.gif") << "GIF89a";
    struct Case {
        std::string name;
        std::string tag;
    };
    for (const Case& c : {
             // Another letter case finds the file as it is spelled.
             Case{"pictures/pselector/Mireval Studio.gif",
                  PictureTag(Cd() + "/pictures/pselector/MIREVAL%20STUDIO.gif")},
             // A missing picture keeps its name (the browser shows it missing).
             Case{"pictures\\pselector\\Keswick.gif", PictureTag(Cd() + "/pictures/pselector/Keswick.gif")},
             // Names that leave the folders show no picture.
             Case{"pictures/pselector/../../../etc/passwd", ""},
             Case{"www/pimages/../../../../home/x.jpg", ""},
         })
        EXPECT_EQ(gen().Picture(c.name), c.tag) << c.name;
}

// A name with a folder part is refused inside Attempt, and nothing is registered.
TEST_F(PageGeneratorTest, APageNameThatIsNoFileNameIsRefused) {
    EXPECT_FALSE(gen().Attempt([&] { gen().PublishTemp("../escape.html", "page"); }));
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
}

// The failed query ends the lambda at once, so the line after it never runs; Attempt turns the
// failure into one message and returns false.
TEST_F(PageGeneratorTest, ADatabaseErrorIsToldAndEndsTheBuilder) {
    bool after = false;
    EXPECT_FALSE(gen().Attempt([&] {
        app.dbCatalog.queryDef("NoSuchQuery");
        after = true;
    }));
    EXPECT_FALSE(after);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("The catalogue could not be read: ", 0), 0u);
}

// ---------------------------------------------------------------- escapes

struct EscapeCase {
    // One input and the expected result in each place; HtmlText and HtmlAttribute must give the
    // same "html" text.
    std::string text, html, script, url;
};

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, EachPlaceGetsItsOwnEscapes) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(HtmlText(c.text), c.html);
    EXPECT_EQ(HtmlAttribute(c.text), c.html);
    EXPECT_EQ(ScriptString(c.text), c.script);
    EXPECT_EQ(UrlPath(c.text), c.url);
}

// The cases show that an apostrophe becomes &#39;, \x27 or %27 depending on the place. A backslash
// stays in HTML, is doubled in script and becomes %5C in a URL. "/" stays in a URL path, while
// "#", "%" and non-ASCII text stay in HTML and script. In a URL, "™" becomes its UTF-8 bytes
// %E2%84%A2.
INSTANTIATE_TEST_SUITE_P(
    Places, EscapeTest,
    ::testing::Values(EscapeCase{"V2205.jpg", "V2205.jpg", "V2205.jpg", "V2205.jpg"},
                      EscapeCase{"Call for price's", "Call for price&#39;s", "Call for price\\x27s",
                                 "Call%20for%20price%27s"},
                      EscapeCase{"say \"hi\" <b>&", "say &quot;hi&quot; &lt;b&gt;&amp;",
                                 "say \\x22hi\\x22 \\x3Cb\\x3E\\x26", "say%20%22hi%22%20%3Cb%3E%26"},
                      EscapeCase{"a\\b\r\n</script>", "a\\b\r\n&lt;/script&gt;", "a\\\\b\\r\\n\\x3C/script\\x3E",
                                 "a%5Cb%0D%0A%3C/script%3E"},
                      EscapeCase{"SUITES & COLLECTIONS", "SUITES &amp; COLLECTIONS", "SUITES \\x26 COLLECTIONS",
                                 "SUITES%20%26%20COLLECTIONS"},
                      EscapeCase{"Black\u2122 #1 100%", "Black\u2122 #1 100%", "Black\u2122 #1 100%",
                                 "Black%E2%84%A2%20%231%20100%25"}));

}  // namespace
}  // namespace varnel
