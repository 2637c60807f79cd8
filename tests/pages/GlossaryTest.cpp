// The glossary in both catalogues: the frame page with its letter buttons and the terms of one
// letter, opened from its static links and looked up letter by letter through the dispatcher.
#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/pages/PagesFixture.h"

namespace varnel {
namespace {

// Each test starts from the same nine glossary terms, the five real glossary templates and an
// opened window whose browser hands every navigation to the dispatcher, so a clicked "LOOKUP" link
// reaches the glossary builder the way a click in the window would.
class GlossaryTest : public PagesTest {
protected:
    // The terms and templates are put in place before Open(), and the dispatcher is set after it;
    // a Cancel decision from Dispatch sets the browser's cancel flag for that navigation.
    GlossaryTest() {
        struct Term {
            const char* name;
            const char* explanation;
            const char* photo;
        };
        // Each term feeds a lookup case below. A null photo and the text "Unknown Photo" both end
        // up without a picture (letter B). Blanks around a name or photo name are dropped, and the
        // E terms come out as "Elongated Bowl" then "Escutcheon", though they are added the other
        // way round. The markup in "Centerset" stays. The quotes in "Rough-In" are escaped only in
        // the picture's alternative text.
        const Term terms[] = {
            {"ADA Compliant", "Meets the accessibility guidelines.", "gloss_ada.jpg"},
            {"Aerator", "A small screen at the tip of a spout.", "gloss_aerator.jpg"},
            {"Anti-Scald Valve", "Holds the water temperature.", nullptr},
            {"Ballcock", "The valve that refills the tank.", "Unknown Photo"},
            {"Bidet", "A low fixture beside the toilet.", "gloss_bidet.jpg"},
            {"Centerset", "Holes <i>4 inches</i> apart.", "gloss_centerset.jpg"},
            {" Escutcheon ", "A decorative plate.", " Unknown Photo "},
            {"Elongated Bowl", "A longer bowl.", " gloss_elongated.jpg "},
            {"Rough-In \"12\"", "The distance from the wall.", "gloss_roughin.jpg"},
        };
        // A null photo becomes std::nullopt, a Null field, which is a different input from a photo
        // field that holds the text "Unknown Photo".
        for (const Term& t : terms)
            fx.catalog().add(demo::GlossaryTerm{std::string(t.name), std::string(t.explanation),
                                                t.photo ? demo::Text(t.photo) : std::nullopt});
        for (const char* t : {"TGlossaryFrame.html", "SP_TGlossaryFrame.html", "TGlossaryTop.html",
                              "SP_TGlossaryTop.html", "TGlossaryMid.html"})
            RealTemplate(t);
        Open();
        browser.dispatcher = [this](std::string& address, bool& cancel) {
            cancel = Dispatch(address) == NavigationDecision::Cancel;
        };
    }

    // The link is clicked as the address Cd() + "/www/" + link, for example Cd() + "/www/LOOKUP
    // B".
    void ClickLink(const std::string& link) { browser.Click(Cd() + "/www/" + link); }

    // The terms of the definitions page: name, and whether it shows a photograph (its src).
    std::vector<std::string> Terms() const {
        // Each definition row must sit on one line ending in "\r\n", because '.' in std::regex's
        // default grammar does not cross a line break; a row split over lines is not counted.
        // Group 1 is the name, and groups 2 and 3 are the optional picture's src and alt.
        static const std::regex row(
            R"re(<tr><td valign="top"><strong><big>(.*?)</big><br></strong>.*?<p>&nbsp;</td><td width="10" valign="top"></td><td valign="top">(?:<img src="([^"]*)" alt="([^"]*)" width="150"><p>&nbsp;)?</td></tr>\r\n)re");
        const std::string page = Page("defs.html");
        std::vector<std::string> out;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it) {
            std::string t = (*it)[1].str();
            // A row with a picture becomes "name [src|alt]", for example "Aerator
            // [pimages/gloss_aerator.jpg|Aerator]"; a row without one stays the bare name, such as
            // "Anti-Scald Valve".
            if ((*it)[2].matched) t += " [" + (*it)[2].str() + "|" + (*it)[3].str() + "]";
            out.push_back(t);
        }
        return out;
    }

    // The letters of the top page: "A" linked, "d" greyed.
    std::string Letters() const {
        // Groups 1 and 6 are the opening and closing anchor, 2 is the letter in the LOOKUP link, 3
        // the letter in the picture's name, 4 the "g" of a greyed picture and 5 the letter in the
        // alt text.
        static const std::regex button(
            R"re((<a href="LOOKUP%20([A-Z])">)?<img src="images/Gloss([A-Z])(g?)\.GIF" alt="Lookup glossary terms starting with ([A-Z])" border="0" WIDTH="23" HEIGHT="25">(</a>)?)re");
        const std::string page = Page("tglos.html");
        std::string out;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), button); it != std::sregex_iterator(); ++it) {
            // A button counts as linked only when it has both the anchor and "</a>". Every button
            // must be either linked or greyed, never both or neither, and its letters must agree.
            const bool linked = (*it)[1].matched && (*it)[6].matched;
            const bool greyed = (*it)[4].length() == 1;
            EXPECT_NE(linked, greyed) << (*it)[0].str();
            EXPECT_EQ((*it)[3].str(), (*it)[5].str());
            EXPECT_TRUE(!linked || (*it)[2].str() == (*it)[3].str()) << (*it)[0].str();
            // Linked letters stay upper case and greyed ones are lowered; for "D", 'D' - 'A' + 'a'
            // gives 'd'. With terms only for A, B, C, E and R this yields
            // "ABCdEfghijklmnopqRstuvwxyz".
            out += linked ? (*it)[3].str() : std::string(1, static_cast<char>((*it)[3].str()[0] - 'A' + 'a'));
        }
        return out;
    }
};

// The glossary link writes the top page, the frame page and the definitions as fixed temporary
// pages, in that order. It writes none as a numbered temporary page and reports nothing.
TEST_F(GlossaryTest, TheGlossaryLinkBuildsThreeFixedPagesAndShowsTheLetterA) {
    ClickLink("GlossaryFrame.htm");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_THAT(f.pages().FixedTempPages(), ElementsAre("tglos.html", "glosTemp.html", "defs.html"));
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());

    const std::string frame = Page("glosTemp.html");
    // The top and left frames point at the fixed pages through Hd(). The bottom frame takes
    // bottom_frame2.html from under Cd() + "/www/", never the SP_ one, and no unfilled marker is
    // left in the frame page.
    EXPECT_THAT(frame, HasSubstr("<frame name=\"top\" scrolling=\"auto\" target=\"top\" src=\"" + Hd("tglos.html") +
                                 "\" marginwidth=\"0\" marginheight = \"0\" >\n"));
    EXPECT_THAT(frame, HasSubstr("<frame name=\"left\" src=\"" + Hd("defs.html") +
                                 "\" scrolling=\"auto\" noresize target=\"middle\">"));
    EXPECT_THAT(frame, HasSubstr("src=\"" + Cd() + "/www/bottom_frame2.html\""));
    EXPECT_THAT(frame, Not(HasSubstr("SP_bottom_frame2.html")));
    EXPECT_THAT(frame, Not(HasSubstr("<!--@@key")));

    // Only the letters that have terms are linked: A, B, C, E and R among the nine terms.
    EXPECT_EQ(Letters(), "ABCdEfghijklmnopqRstuvwxyz");
    EXPECT_THAT(Page("tglos.html"), HasSubstr("<base target=\"_top\" href=\"" + Cd() + "/www/\">"));

    // The terms of "a", shown in the frame page: the frame page is loaded once for the first
    // version of the definitions and once for the terms.
    EXPECT_THAT(Terms(), ElementsAre("ADA Compliant [pimages/gloss_ada.jpg|ADA Compliant]",
                                     "Aerator [pimages/gloss_aerator.jpg|Aerator]", "Anti-Scald Valve"));
    // The A terms show their photos under "pimages/" with the name as alt, and the null photo of
    // "Anti-Scald Valve" shows none. The main catalogue's definitions keep the SPLINE marker, use
    // the stone tile and lack the service introduction's "Many terms".
    const std::string defs = Page("defs.html");
    EXPECT_THAT(defs, HasSubstr("<!--@@key SPLINE-->"));
    EXPECT_THAT(defs, Not(HasSubstr("Many terms")));
    EXPECT_THAT(defs, HasSubstr("images/VarnelStoneTile.jpg"));
    EXPECT_THAT(browser.history(), ElementsAre(Hd("glosTemp.html"), Hd("glosTemp.html")));
}

// A lookup case: the test's name, the link clicked after the glossary opens, and the rows Terms()
// must read, in order.
struct LetterCase {
    const char* name;
    std::string link;
    std::vector<std::string> terms;
};

// Printing only the name keeps gtest's report of a failing case short.
void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }

class LetterTest : public GlossaryTest, public ::testing::WithParamInterface<LetterCase> {};

// Whatever the letter, a lookup leaves the browser on the frame page with the same three fixed
// pages and reports nothing.
TEST_P(LetterTest, ALetterLinkShowsTheTermsOfItsFirstCharacter) {
    ClickLink("GlossaryFrame.htm");
    ClickLink(GetParam().link);
    EXPECT_THAT(Terms(), ElementsAreArray(GetParam().terms));
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(browser.LocationURL(), Hd("glosTemp.html"));
    EXPECT_THAT(f.pages().FixedTempPages(), ElementsAre("tglos.html", "glosTemp.html", "defs.html"));
}

// Only the first character after "LOOKUP " counts, in either case, so "Bidet" and "b" both give B.
// "*" is no wildcard, and a bare "LOOKUP" or a letter without terms (Q) gives an empty list. The
// last lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Letters, LetterTest,
    ::testing::Values(
        LetterCase{"NoPhotoForUnknownPhotoAndNull", "LOOKUP B", {"Ballcock", "Bidet [pimages/gloss_bidet.jpg|Bidet]"}},
        LetterCase{"NamesAndPhotoNamesWithBlanksAroundThem",
                   "LOOKUP E",
                   {"Elongated Bowl [pimages/gloss_elongated.jpg|Elongated Bowl]", "Escutcheon"}},
        LetterCase{"MarkupOfTheExplanationStays", "LOOKUP C", {"Centerset [pimages/gloss_centerset.jpg|Centerset]"}},
        LetterCase{
            "AWholeWordLooksUpItsFirstLetter", "LOOKUP Bidet", {"Ballcock", "Bidet [pimages/gloss_bidet.jpg|Bidet]"}},
        LetterCase{"LowerCase", "LOOKUP b", {"Ballcock", "Bidet [pimages/gloss_bidet.jpg|Bidet]"}},
        LetterCase{"QuotesInANameAreEscapedInTheAlternativeText",
                   "LOOKUP R",
                   {"Rough-In \"12\" [pimages/gloss_roughin.jpg|Rough-In &quot;12&quot;]"}},
        LetterCase{"ALetterWithoutTerms", "LOOKUP Q", {}}, LetterCase{"AWildcardIsOnlyACharacter", "LOOKUP *", {}},
        LetterCase{"NothingAfterTheWord", "LOOKUP", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// tglos.html is overwritten in the install folder between the glossary click and the lookup. Its
// text "kept" surviving shows that a lookup made while the frame page exists rewrites only the
// definitions, which keep C's markup unescaped.
TEST_F(GlossaryTest, ALetterRebuildsOnlyTheDefinitionsWhileTheFramePageExists) {
    ClickLink("GlossaryFrame.htm");
    std::ofstream(fx.installFolder() + "/tglos.html") << "kept";
    ClickLink("LOOKUP C");
    EXPECT_EQ(Written("tglos.html"), "kept");
    EXPECT_THAT(Page("defs.html"), HasSubstr("Holes <i>4 inches</i> apart."));
}

// ClearPageCaches removes the written pages, and ClearPasses drops the browser's passes so far.
// The lookup then writes all three fixed pages again before B's terms are shown.
TEST_F(GlossaryTest, ALetterAfterTheGlossaryWasDeletedBuildsItAgainFirst) {
    ClickLink("GlossaryFrame.htm");
    f.pages().ClearPageCaches();
    ASSERT_FALSE(Exists("glosTemp.html"));
    browser.ClearPasses();
    ClickLink("LOOKUP B");
    EXPECT_TRUE(Exists("glosTemp.html"));
    EXPECT_TRUE(Exists("tglos.html"));
    EXPECT_THAT(f.pages().FixedTempPages(), ElementsAre("tglos.html", "glosTemp.html", "defs.html"));
    // The glossary opens on "a", then the letter asked for follows.
    EXPECT_THAT(Terms(), ElementsAre("Ballcock", "Bidet [pimages/gloss_bidet.jpg|Bidet]"));
}

// Calling CreateDefinitions directly and running the pending work yields exactly one navigation:
// to Hd("glosTemp.html"), in the letter case the frame page was written with.
TEST_F(GlossaryTest, TheFramePageIsFoundInTheLetterCaseItWasWrittenIn) {
    ClickLink("GlossaryFrame.htm");
    browser.ClearPasses();
    pages.CreateDefinitions("E");
    Run();
    EXPECT_THAT(browser.addresses(), ElementsAre(Hd("glosTemp.html")));
}

// The Parts & Service catalogue uses its own frame title, the SP_ bottom page, a service top page,
// the technical introduction and the bk_tech4 background instead of the stone tile. Its letters
// and A terms match the main catalogue's.
TEST_F(GlossaryTest, PartsAndServiceHasItsOwnFrameTopAndIntroduction) {
    InServiceParts(true);
    ClickLink("SP_TechTerms.html");
    EXPECT_THAT(Messages(), IsEmpty());
    const std::string frame = Page("glosTemp.html");
    EXPECT_THAT(frame, HasSubstr("Parts &amp; Service Technical Terms"));
    EXPECT_THAT(frame, HasSubstr("src=\"" + Cd() + "/www/SP_bottom_frame2.html\""));
    EXPECT_THAT(Page("tglos.html"), HasSubstr("glossary-top service"));
    EXPECT_EQ(Letters(), "ABCdEfghijklmnopqRstuvwxyz");
    const std::string defs = Page("defs.html");
    EXPECT_THAT(defs, HasSubstr("<strong>Many terms, such as escutcheon, have a specific meaning in plumbing.  Look "
                                "up your term here for a helpful boost in the right direction.</strong><br><br>"));
    EXPECT_THAT(defs, HasSubstr("images/bk_tech4.jpg"));
    EXPECT_THAT(defs, Not(HasSubstr("VarnelStoneTile.jpg")));
    EXPECT_THAT(Terms(), ElementsAre("ADA Compliant [pimages/gloss_ada.jpg|ADA Compliant]",
                                     "Aerator [pimages/gloss_aerator.jpg|Aerator]", "Anti-Scald Valve"));
}

// With TGlossaryMid.html removed, the glossary link gives one message naming that template, and
// the browser never navigates.
TEST_F(GlossaryTest, AMissingTemplateIsToldAndNothingIsShown) {
    std::filesystem::remove(fx.dataFolder() + "/www/TGlossaryMid.html");
    ClickLink("GlossaryFrame.htm");
    EXPECT_THAT(Messages(), ElementsAre("The page cannot be shown: its template www/TGlossaryMid.html is missing "
                                        "from the data folder or cannot be read."));
    EXPECT_THAT(browser.history(), IsEmpty());
}

}  // namespace
}  // namespace varnel
