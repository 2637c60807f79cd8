// The product detail page on a small catalogue: the look-up, the three pages and their
// registration, the descriptions, picture and bullets, the colour swatches and prices.
#include "tests/pages/PagesFixture.h"

namespace varnel {
namespace {

// Markers of the top-page probe, whose fillings the tests read back with Part. Only the top page
// has PDPTARGET, DESC2 to DESC4 and PATTERNS. A marker left unfilled stays as its own comment, as
// the PATTERNS test shows with "<!--@@key PATTERNS-->".
constexpr std::initializer_list<const char*> kTopMarkers = {
    "PDPTARGET", "CDLOC", "PARTNUM", "DESC1", "DESC2", "DESC3", "DESC4", "IMAGE", "BULLETS",
    "COLORS", "JAVAOVER", "PRICE", "COLOROVER", "PATTERNS"};
// Markers of the bottom-page probe. It has only DESC1 of the description lines, and it adds
// ACCESSORIES, ADDPROJ, OTHEROPT and SPECS, which the top probe lacks.
constexpr std::initializer_list<const char*> kBottomMarkers = {"CDLOC", "PARTNUM", "DESC1", "IMAGE", "BULLETS",
                                                               "COLORS", "JAVAOVER", "PRICE", "COLOROVER",
                                                               "ACCESSORIES", "ADDPROJ", "OTHEROPT", "SPECS"};

class DetailTest : public PagesTest {
protected:
    // Writes the three templates each request reads. The frame page holds only its two frame
    // markers. The top and bottom pages each put a skin line before their probe, so
    // PartsAndServiceSkinsTheTopPageOnly can see which page had its skin replaced.
    DetailTest() {
        Template("TProducts.html", Probe({"HDLOCTOP", "HDLOCBOTTOM"}));
        Template("TProductsTop.html", "<p>VarnelStoneTile.jpg WIDTH=\"197\"</p>\n" + Probe(kTopMarkers));
        Template("TProductsBottom.html", "<p>VarnelStoneTile.jpg</p>\n" + Probe(kBottomMarkers));
    }

    // An item of the product catalogue with its category; answers its id.
    long long Item(demo::Item item, const std::string& category = "TOILETS") {
        // An item given no picture gets one named from its number: "3402" becomes "V3402.jpg",
        // which the IMAGE tests expect under pimages/. AProductWithoutPictureShowsThePlaceholder
        // adds its item straight to the catalogue to avoid this default.
        if (!item.image) item.image = "V" + item.number + ".jpg";
        const long long id = fx.catalog().add(item);
        fx.addKeyword(id, demo::kw::ProductCategory, category);
        return id;
    }

    // One detail request as the dispatcher makes it: true when the frame page was shown, and
    // `shown` is the product its top page shows ("" when none).
    bool Detail(std::string address) {
        // Each request takes the next number, starting at 0. After one failed request the next
        // pages are frameTemp1, topTemp1 and botTemp1, as NoMatchStopsTheBrowser... expects.
        const std::string n = std::to_string(detailNumber++);
        // The frame page is created before ShowDetailPage is asked. That is why failing requests
        // still list frameTemp0.html among the temp pages, except when the frame template itself
        // is missing.
        pages.CreateFrameTemp(std::stoi(n));
        Apply(pages.ShowDetailPage(address, std::stoi(n)));
        Run();
        const std::vector<std::string> went = Navigations();
        // The request counts as shown only when the browser navigated to this request's frame
        // page. Messages or other navigations alone do not count.
        const bool found = std::find(went.begin(), went.end(), Hd("frameTemp" + n + ".html")) != went.end();
        const std::string number = found ? Part(Page("topTemp" + n + ".html"), "PARTNUM") : std::string();
        // PARTNUM holds the number with a "V-" prefix, which is stripped: "V-3402" becomes "3402".
        // Anything without the prefix, or no page at all, leaves `shown` empty.
        shown = number.rfind("V-", 0) == 0 ? number.substr(2) : std::string();
        return found;
    }

    // The top / bottom variant of a product's template, filled.
    std::string Top(const std::string& number) {
        // The probe is filled in place. The colour code FillDetailTemplate returns is applied to
        // the navigation state, so ColorTest can read it back with SelectedColorCode.
        std::string t = Probe(kTopMarkers);
        f.Nav().Apply({.color = pages.FillDetailTemplate(t, number, "ProductDetailTop")});
        return t;
    }
    std::string Bottom(const std::string& number) {
        std::string t = Probe(kBottomMarkers);
        // The bottom variant differs from Top only in passing an empty page name instead of
        // "ProductDetailTop".
        f.Nav().Apply({.color = pages.FillDetailTemplate(t, number, "")});
        return t;
    }

    // Absolute base of the www folder. Top-page addresses start with it; the bottom page uses it
    // only as its base href and addresses relative to it.
    std::string Www() const { return Cd() + "/www/"; }
    std::string shown;
    int detailNumber = 0;
};

// ---------------------------------------------------------------- the request

TEST_F(DetailTest, AProductLinkWritesRegistersAndShowsThreePages) {
    Item(ItemOf("3402").t1("Mireval").t2("One-Piece Toilet"));
    Open();
    EXPECT_TRUE(Detail("/WWW/SKEY 3402"));
    EXPECT_EQ(shown, "3402");
    // One request registers exactly three temp pages, frame first, all under the same number.
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("frameTemp0.html", "topTemp0.html", "botTemp0.html"));
    EXPECT_THAT(Navigations(), ElementsAre(Hd("frameTemp0.html")));
    EXPECT_EQ(Part(Page("frameTemp0.html"), "HDLOCTOP"),
              "<frame name=\"top\" src=\"" + Hd("topTemp0.html") +
                  "\" scrolling=\"auto\" noresize marginwidth=\"5\" marginheight=\"0\">");
    EXPECT_EQ(Part(Page("frameTemp0.html"), "HDLOCBOTTOM"),
              "<frame name=\"bottom\" src=\"" + Hd("botTemp0.html") +
                  "\" scrolling=\"no\" noresize marginwidth=\"5\" marginheight=\"0\">");
    EXPECT_EQ(Part(Page("topTemp0.html"), "PARTNUM"), "V-3402");
    EXPECT_EQ(Part(Page("botTemp0.html"), "DESC1"), " Mireval");
    // The written top page ends in CRLF.
    EXPECT_EQ(Written("topTemp0.html").substr(Written("topTemp0.html").size() - 2), "\r\n");
    EXPECT_THAT(Messages(), IsEmpty());
    // Redraw is turned off for the navigation and on again afterwards, with no other toggles.
    EXPECT_THAT(chrome.redraw, ElementsAre(false, true));  // off around the navigation, then on again
}

// One lookup: a test name, the address the dispatcher passes, and the number expected on the top
// page.
struct LookupCase {
    const char* name;
    const char* address;
    const char* shows;  // the product shown, or "" when none
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class LookupTest : public DetailTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, TheKeyIsAProductAModelOrAModelBeforeItsDash) {
    // 5805 and 58051 both start with 580, so the "580" case must choose between them. 14270-PE
    // contains a dash that belongs to the number itself.
    Item(ItemOf("3402").t1("Mireval"));
    Item(ItemOf("14270-PE").t1("Vessel"), "LAVATORIES");
    Item(ItemOf("5805").t1("Sink"), "KITCHEN SINKS");
    Item(ItemOf("58051").t1("Sink"), "KITCHEN SINKS");
    Open();
    const bool found = Detail(GetParam().address);
    // A case with an empty `shows` must find nothing; any other case must show a page.
    EXPECT_EQ(found, *GetParam().shows != '\0');
    if (found) {
        EXPECT_EQ(shown, GetParam().shows);
        EXPECT_EQ(Part(Page("topTemp0.html"), "PARTNUM"), std::string("V-") + GetParam().shows);
    }
}

// "580" matches two model numbers and the shorter, 5805, is shown. "3402-ZZ" has no product of its
// own, so the part before the dash, 3402, is tried. "-3402" leaves nothing before the dash and so
// finds nothing.
INSTANTIATE_TEST_SUITE_P(Keys, LookupTest,
                         ::testing::Values(LookupCase{"ProductNumber", "/WWW/SKEY 3402", "3402"},
                                           LookupCase{"LowerCaseIsUpperCased", "/www/GKEY 14270-pe", "14270-PE"},
                                           LookupCase{"ModelNumberShowsTheShortestMatch", "/WWW/SKEY 580", "5805"},
                                           LookupCase{"ModelBeforeTheDash", "/WWW/SKEY 3402-ZZ", "3402"},
                                           LookupCase{"Nothing", "/WWW/SKEY 9999-1", ""},
                                           LookupCase{"ALeadingDashFindsNothing", "/WWW/SKEY -3402", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetailTest, AnEmptyKeyAsksForANumberAndWritesOnlyTheFramePage) {
    Open();
    // A key of only a blank is treated as empty. No navigation follows, and only the pre-created
    // frame page is registered.
    EXPECT_FALSE(Detail("/WWW/SKEY "));
    EXPECT_THAT(Messages(), ElementsAre("Please enter a product number."));
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.shown[0].title, "Varnel CD");
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("frameTemp0.html"));
    EXPECT_THAT(Navigations(), IsEmpty());
}

TEST_F(DetailTest, NoMatchStopsTheBrowserTellsTheUserAndTheNextRequestTakesTheNextNumber) {
    Item(ItemOf("3402").t1("Mireval"));
    Open();
    EXPECT_FALSE(Detail("/WWW/SKEY ZZZ"));
    // A failed lookup stops the browser once and shows exactly one dialog.
    EXPECT_EQ(browser.stops, 1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "No Model Number found that starts with the text you entered.\r\nPlease try again.");
    EXPECT_EQ(dialogs.shown[0].title, "No match found");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(shown, "");
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("frameTemp0.html"));
    // The next request, numbered 1, succeeds. The frame page of the failed request stays
    // registered before it.
    EXPECT_TRUE(Detail("/WWW/SKEY 3402"));
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("frameTemp0.html", "frameTemp1.html", "topTemp1.html", "botTemp1.html"));
}

TEST_F(DetailTest, AModelWhoseProductHasNoRecordIsShownWithoutTitle) {
    // A product of the price list only: its number resolves, its lines are empty.
    Item(ItemOf("3402").t1("Mireval"));
    Open();
    EXPECT_TRUE(Detail("/WWW/SKEY 3402"));
    EXPECT_EQ(Part(Page("topTemp0.html"), "DESC1"), " Mireval");
}

TEST_F(DetailTest, OtherPatternsAreOfferedOnlyForAnExactYes) {
    const long long yes = Item(ItemOf("14222").t1("Decorated"), "DECORATED LAVATORIES");
    const long long lower = Item(ItemOf("14223").t1("Decorated"), "DECORATED LAVATORIES");
    // Only the exact value "Yes" offers other patterns. The second item's lower-case "yes" must
    // leave PATTERNS unfilled.
    fx.addKeyword(yes, demo::kw::OtherPatterns, std::string("Yes"));
    fx.addKeyword(lower, demo::kw::OtherPatterns, std::string("yes"));
    Open();
    ASSERT_TRUE(Detail("/WWW/SKEY 14222"));
    // The PATTERNS row links to OXXKEY with the product number and shows the graphic from the
    // absolute www images folder.
    EXPECT_EQ(Part(Page("topTemp0.html"), "PATTERNS"),
              "<tr><td align=\"left\" valign=\"center\" height=\"20\">&nbsp;&nbsp;<a href=\"OXXKEY 14222\"><img src=\"" +
                  Cd() +
                  "/www/images/OtherPatternsGraphic.gif\" border=\"0\" alt=\"Click to view other patterns\" "
                  "width=\"96\"></a></td></tr>");
    ASSERT_TRUE(Detail("/WWW/SKEY 14223"));
    EXPECT_EQ(Part(Page("topTemp1.html"), "PATTERNS"), "<!--@@key PATTERNS-->");
}

TEST_F(DetailTest, PartsAndServiceSkinsTheTopPageOnly) {
    Item(ItemOf("3402"));
    Open();
    // With parts and service on and a TKEY request, only the top page gets the bk_tech4.jpg skin
    // with its width of 203. The bottom page keeps the stone-tile line from its template.
    InServiceParts(true);
    ASSERT_TRUE(Detail("/WWW/TKEY 3402"));
    EXPECT_THAT(Page("topTemp0.html"), HasSubstr("<p>bk_tech4.jpg WIDTH=\"203\"</p>"));
    EXPECT_THAT(Page("botTemp0.html"), HasSubstr("<p>VarnelStoneTile.jpg</p>"));
}

TEST_F(DetailTest, AMissingTopTemplateShowsNothingAndLeavesOnlyTheFramePage) {
    Item(ItemOf("3402"));
    Open();
    std::filesystem::remove(fx.dataFolder() + "/www/TProductsTop.html");
    EXPECT_FALSE(Detail("/WWW/SKEY 3402"));
    // The message names the missing template's path. The frame page created before the request
    // stays registered, and no top page is written.
    EXPECT_THAT(Messages(), ElementsAre(HasSubstr("www/TProductsTop.html")));
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("frameTemp0.html"));
    EXPECT_FALSE(Exists("topTemp0.html"));
    EXPECT_THAT(Navigations(), IsEmpty());
}

TEST_F(DetailTest, AMissingBottomTemplateWritesNeitherPage) {
    Item(ItemOf("3402"));
    Open();
    // A missing bottom template stops the request before either content page is written.
    std::filesystem::remove(fx.dataFolder() + "/www/TProductsBottom.html");
    EXPECT_FALSE(Detail("/WWW/SKEY 3402"));
    EXPECT_FALSE(Exists("topTemp0.html"));
    EXPECT_FALSE(Exists("botTemp0.html"));
    EXPECT_THAT(Navigations(), IsEmpty());
}

TEST_F(DetailTest, ABottomPageThatCannotBeWrittenTakesTheTopPageWithIt) {
    Item(ItemOf("3402"));
    Open();
    // A folder in the way of the bottom page's file.
    std::filesystem::create_directories(fx.installFolder() + "/botTemp0.html/inside");
    EXPECT_FALSE(Detail("/WWW/SKEY 3402"));
    EXPECT_THAT(Messages(), ElementsAre(HasSubstr("The page botTemp0.html could not be written into ")));
    EXPECT_FALSE(Exists("topTemp0.html"));
    EXPECT_TRUE(std::filesystem::is_directory(fx.installFolder() + "/botTemp0.html/inside"));
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("frameTemp0.html"));
    EXPECT_THAT(Navigations(), IsEmpty());
}

TEST_F(DetailTest, AMissingFramePageIsToldOnceAndNothingElseHappens) {
    Item(ItemOf("3402"));
    Open();
    // Without the frame template, CreateFrameTemp registers nothing. The single message is the
    // only effect.
    std::filesystem::remove(fx.dataFolder() + "/www/TProducts.html");
    EXPECT_FALSE(Detail("/WWW/SKEY 3402"));
    EXPECT_THAT(Messages(), ElementsAre(HasSubstr("www/TProducts.html")));
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    EXPECT_THAT(Navigations(), IsEmpty());
}

// ---------------------------------------------------------------- descriptions, picture, bullets

TEST_F(DetailTest, TheTopPageAddressesTheDataFolderTheBottomPageItsBase) {
    const long long id = Item(ItemOf("3402").t1("Mireval"));
    // One bullet plus the lifetime warranty keyword. The BULLETS filling then shows the bullet row
    // followed by the warranty row, with the warranty link and logo.
    fx.catalog().add(demo::Bullet{id, 1, std::string("Elongated bowl")});
    fx.addKeyword(id, demo::kw::LifetimeWarranty, std::string("Yes"));
    Open();
    const std::string top = Top("3402");
    // Only the top page sets PDPTARGET, to a base target of _self.
    EXPECT_EQ(Part(top, "PDPTARGET"), "<base target =\"_self\">");
    EXPECT_EQ(Part(top, "CDLOC"), Www());
    EXPECT_EQ(Part(top, "IMAGE"), "<img src=\"" + Www() + "pimages/V3402.jpg\" border=\"1\"></a>");
    EXPECT_THAT(Part(top, "BULLETS"), HasSubstr("<a href=\"" + Www() + "b4_warranty.html\">"));
    EXPECT_THAT(Part(top, "BULLETS"), HasSubstr("<img src=\"" + Www() + "images/warrantylogo.GIF\""));
    const std::string bottom = Bottom("3402");
    // The bottom page's CDLOC is a base element with target _top. Its picture, warranty link and
    // logo are then addressed relative to that base.
    EXPECT_EQ(Part(bottom, "CDLOC"), "<base target=\"_top\" href=\"" + Www() + "\">");
    EXPECT_EQ(Part(bottom, "IMAGE"), "<img src=\"pimages/V3402.jpg\" border=\"1\"></a>");
    EXPECT_EQ(Part(bottom, "BULLETS"),
              "<tr><td valign=\"top\" align=\"center\" width=\"20\"><font face=\"Symbol\" size=\"2\">\u00B7</font></td>"
              "<td valign=\"top\"><font face=\"Times New Roman\" size=\"2\">Elongated bowl</font></td></tr>"
              "<tr><td></td><td style=\"padding-top: 20px\" align=\"center\"><a href=\"b4_warranty.html\"><font "
              "face=\"Times New Roman\" size=\"2\"><img src=\"images/warrantylogo.GIF\" width=\"149\" height=\"100\" "
              "alt=\"Lifetime Limited Warranty\" border=\"0\"></font></a></td></tr>");
}

// Item fields set for one case and the three description lines expected from them.
struct DescriptionCase {
    const char* name;
    demo::Item item;
    const char* desc1;
    const char* desc2;
    const char* desc3;
};

void PrintTo(const DescriptionCase& c, std::ostream* os) { *os << c.name; }

class DescriptionLinesTest : public DetailTest, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(DescriptionLinesTest, LinesStartWithABlankAndTwoEqualTitlesShowOnce) {
    Item(GetParam().item);
    Open();
    const std::string top = Top(GetParam().item.number);
    // Each line that has text starts with a blank.
    EXPECT_EQ(Part(top, "DESC1"), GetParam().desc1);
    EXPECT_EQ(Part(top, "DESC2"), GetParam().desc2);
    EXPECT_EQ(Part(top, "DESC3"), GetParam().desc3);
}

// DESC3 is the thumbnail text then the similar text, joined by a blank: "T" and "S" give " T S". A
// second title equal to the first is dropped, leaving DESC2 empty. Markup and ampersands are
// copied unescaped.
INSTANTIATE_TEST_SUITE_P(
    Lines, DescriptionLinesTest,
    ::testing::Values(
        DescriptionCase{"AllThere", ItemOf("1").t1("A").t2("B").sim("S").thumb("T"),
                        " A", " B", " T S"},
        DescriptionCase{"EqualTitles", ItemOf("2").t1("Arbor").t2("Arbor"), " Arbor", "", ""},
        DescriptionCase{"OnlySimilar", ItemOf("3").t1("A").sim("S"), " A", "", " S"},
        DescriptionCase{"OnlySecondTitle", ItemOf("4").t2("B").thumb("T"), "", " B", " T"},
        DescriptionCase{"MarkupStays", ItemOf("5").t1("Children's <i>Toilet</i> & Seat"),
                        " Children's <i>Toilet</i> & Seat", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetailTest, AnUnknownProductHasEmptyLinesNoPictureAndNoBullets) {
    Open();
    const std::string top = Top("NOSUCH");
    // With no catalogue record, every text, picture and bullet marker is filled with an empty
    // string rather than left unfilled.
    for (const char* marker : {"DESC1", "DESC2", "DESC3", "DESC4", "IMAGE", "BULLETS"}) EXPECT_EQ(Part(top, marker), "") << marker;
    // PARTNUM still shows the requested number with its "V-" prefix.
    EXPECT_EQ(Part(top, "PARTNUM"), "V-NOSUCH");
}

TEST_F(DetailTest, ThePictureCaptionIsTheItemsPhotoText) {
    const long long id = Item(ItemOf("3402").t1("Mireval"));
    fx.addKeyword(id, demo::kw::PhotoCaption, std::string("Shown in White"));
    // This item has no titles, yet its caption still fills DESC4 with the leading blank.
    const long long bare = Item(ItemOf("3403"));
    fx.addKeyword(bare, demo::kw::PhotoCaption, std::string("Shown in Biscuit"));
    Open();
    EXPECT_EQ(Part(Top("3402"), "DESC4"), " Shown in White");
    EXPECT_EQ(Part(Top("3403"), "DESC4"), " Shown in Biscuit");
}

TEST_F(DetailTest, AProductWithoutPictureShowsThePlaceholder) {
    // Added without the Item helper, so no default picture name is set.
    fx.catalog().add(ItemOf("9803").t1("Kit"));
    Open();
    EXPECT_EQ(Part(Top("9803"), "IMAGE"), "<img src=\"" + Www() + "images/nopicture.gif\" border=\"1\"></a>");
}

// Bullet lines to store in order (a null line is stored too), the licensed-text keyword value (""
// for none), and the row texts expected.
struct BulletCase {
    const char* name;
    std::vector<demo::Text> lines;
    const char* licensed;
    std::vector<std::string> shown;
};

void PrintTo(const BulletCase& c, std::ostream* os) { *os << c.name; }

class BulletTest : public DetailTest, public ::testing::WithParamInterface<BulletCase> {};

// The texts of the bullet rows of a BULLETS filling.
std::vector<std::string> BulletTexts(const std::string& bullets) {
    std::vector<std::string> out;
    const std::string open = "<font face=\"Times New Roman\" size=\"2\">";
    for (std::size_t a = bullets.find(open); a != std::string::npos; a = bullets.find(open, a)) {
        a += open.size();
        out.push_back(bullets.substr(a, bullets.find("</font>", a) - a));
    }
    return out;
}

TEST_P(BulletTest, OneRowPerLineInOrderThenTheLicensedLineNotice) {
    const long long id = Item(ItemOf("3402").t1("Mireval"));
    int seq = 0;
    for (const demo::Text& line : GetParam().lines) fx.catalog().add(demo::Bullet{id, ++seq, line});
    // The keyword is added only for a non-empty value. Of the values used, only the exact "Yes"
    // adds the notice as a last row.
    if (*GetParam().licensed) fx.addKeyword(id, demo::kw::LicensedText, std::string(GetParam().licensed));
    Open();
    EXPECT_EQ(BulletTexts(Part(Top("3402"), "BULLETS")), GetParam().shown);
}

const std::string kNotice =
    "Licensed product can only be sold in Canada, the United States, United States PXs wherever located, and the "
    "United States territories and possessions, excluding Puerto Rico, Guam, Commonwealth of Northern Mariana "
    "Islands and Palau.";

INSTANTIATE_TEST_SUITE_P(
    Bullets, BulletTest,
    ::testing::Values(BulletCase{"None", {}, "", {}},
                      BulletCase{"One", {std::string("Vitreous china")}, "", {"Vitreous china"}},
                      BulletCase{"ThreeInOrder",
                                 {std::string("Elongated bowl"), std::string("1.28 gpf"), std::string("Chair height")},
                                 "",
                                 {"Elongated bowl", "1.28 gpf", "Chair height"}},
                      BulletCase{"ANullLineIsLeftOut", {std::string("One"), std::nullopt, std::string("Three")}, "", {"One", "Three"}},
                      BulletCase{"LicensedYes", {std::string("Hand decorated")}, "Yes", {"Hand decorated", kNotice}},
                      BulletCase{"LicensedOtherCaseIsNot", {std::string("Hand decorated")}, "yes", {"Hand decorated"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- colours and prices

struct Color {
    // A colour's code, its name (which becomes the swatch alt text), and its price text, which may
    // be null.
    const char* code;
    const char* name;
    demo::Text price;
};

struct ColorCase {
    const char* name;
    std::vector<Color> colors;
    // The expected PRICE filling: a formatted single price, the "Pick color for price." prompt for
    // several colours, or empty.
    std::string price;          // PRICE
    std::vector<std::string> scripts;  // the ChangeOver prices, in swatch order
    std::vector<int> rowBreaks;        // swatch numbers after which the row breaks
    // The colour code expected from SelectedColorCode after a fill: "N/A" for no colours, the code
    // for one, and "" for several.
    std::string selected;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class ColorTest : public DetailTest, public ::testing::WithParamInterface<ColorCase> {
protected:
    // Every colour is priced for product 3402 before the catalogue is opened. The colour list thus
    // exists before any fill reads it.
    void SetUp() override {
        Item(ItemOf("3402").t1("Mireval"));
        for (const Color& c : GetParam().colors) fx.addPrice("3402", c.code, c.name, c.price);
        Open();
    }
};

// The expected swatch cell when there are several colours: a CKEY link whose onclick calls
// ChangeOver with the swatch index and that colour's price script.
std::string MultiCell(const std::string& tiles, int i, const Color& c, const std::string& script, const std::string& alt) {
    return "<td><a href=\"CKEY%20" + std::string(c.code) + "\" onclick=\"ChangeOver(" + std::to_string(i) + "," + script +
           ");\"><img src=\"" + tiles + "tile" + c.code + ".gif\" alt=\"" + alt +
           "\" border=\"0\" WIDTH=\"41\" HEIGHT=\"42\"></a></td>\r\n";
}

std::string Alt(const char* name) {
    std::string n = name;
    const std::string tm = "\u2122";
    for (std::size_t p = n.find(tm); p != std::string::npos; p = n.find(tm)) n.erase(p, tm.size());
    for (std::size_t p = n.find('"'); p != std::string::npos; p = n.find('"', p)) n.replace(p, 1, "&quot;");
    return n;
}

TEST_P(ColorTest, SwatchesPricesAndTheSelectedColour) {
    const ColorCase& c = GetParam();
    for (const bool top : {true, false}) {
        SCOPED_TRACE(top ? "top" : "bottom");
        // A known colour code is set first, so the SelectedColorCode check proves each fill sets
        // the code itself.
        f.Nav().Apply({.color = "before"});
        const std::string page = top ? Top("3402") : Bottom("3402");
        // The top page addresses tiles and windows from the absolute www base. The bottom page
        // uses the relative folders.
        const std::string tiles = top ? Www() + "tile/" : "tile/";
        const std::string windows = top ? Www() + "window/" : "window/";
        EXPECT_EQ(f.Nav().SelectedColorCode(), c.selected);
        if (c.colors.empty()) {
            // With no colours, all four colour markers stay unfilled on both pages.
            for (const char* m : {"COLORS", "JAVAOVER", "PRICE", "COLOROVER"}) EXPECT_EQ(Part(page, m), Marker(m));
            continue;
        }
        EXPECT_EQ(Part(page, "PRICE"), c.price);
        std::string swatches = "<tr>", over;
        // A single colour gets a plain link with an empty alt and no ChangeOver call. It also gets
        // no over[] lines, so JAVAOVER is expected empty.
        if (c.colors.size() == 1) {
            swatches += "<td><a href=\"CKEY%20" + std::string(c.colors[0].code) + "\"><img src=\"" + tiles + "tile" +
                        c.colors[0].code + ".gif\" alt=\"\" border=\"0\" WIDTH=\"41\" HEIGHT=\"42\"></a></td>\r\n";
        } else {
            for (std::size_t i = 0; i < c.colors.size(); ++i) {
                swatches += MultiCell(tiles, static_cast<int>(i), c.colors[i], c.scripts[i], Alt(c.colors[i].name));
                // Row-break indices count from 0, so {5} breaks after the sixth swatch. With
                // exactly six swatches, the break followed by the closing tag leaves an empty
                // "<tr></tr>" row.
                if (std::find(c.rowBreaks.begin(), c.rowBreaks.end(), static_cast<int>(i)) != c.rowBreaks.end())
                    swatches += "</tr><tr>";
                over += "over[" + std::to_string(i) + "] = \"" + windows + "win" + c.colors[i].code + ".gif\";\r\n";
            }
        }
        if (top) {
            // The script's addresses are script strings: their slashes stand as they are.
            EXPECT_EQ(Part(page, "JAVAOVER"), over);
        }
        EXPECT_EQ(Part(page, "COLORS"), swatches + "</tr>");
        // COLOROVER always shows the window picture of the first colour.
        EXPECT_EQ(Part(page, "COLOROVER"),
                  "<img src=\"" + windows + "win" + c.colors[0].code + ".gif\" name=\"button0\">");
    }
}

// "1,234.5" is padded to "1,234.50", and a leading "$" is dropped before formatting. Text that is
// not a number, and "0.00", are shown quoted as notes. A null price leaves PRICE empty. In the
// scripts, an apostrophe becomes \x27 and the comma of a note is removed.
INSTANTIATE_TEST_SUITE_P(
    Prices, ColorTest,
    ::testing::Values(
        ColorCase{"NoColours", {}, "", {}, {}, "N/A"},
        ColorCase{"OneColour", {{"0", "White", std::string("1,234.5")}}, "Suggested List Price: $ 1,234.50", {}, {}, "0"},
        ColorCase{"OneColourWithDollar", {{"CP", "Polished Chrome", std::string("$89")}},
                  "Suggested List Price: $ 89.00", {}, {}, "CP"},
        ColorCase{"OneColourNote", {{"CP", "Polished Chrome", std::string("Note: priced by quotation")}},
                  "Suggested List Price: $ 'Note: priced by quotation'", {}, {}, "CP"},
        ColorCase{"OneColourZeroIsANote", {{"CP", "Polished Chrome", std::string("0.00")}},
                  "Suggested List Price: $ '0.00'", {}, {}, "CP"},
        ColorCase{"OneColourWithoutPrice", {{"0", "White", std::nullopt}}, "", {}, {}, "0"},
        ColorCase{"TwoColours",
                  {{"0", "White", std::string("1,234.5")}, {"7", "Black Black\u2122", std::string("$89")}},
                  "Pick color for price.", {"'$1,234.50'", "'$89.00'"}, {}, ""},
        ColorCase{"ANoteWithAQuoteStaysInsideItsString",
                  {{"0", "White", std::string("412.50")}, {"96", "Bisque \"Classic\"", std::string("Call for price's, 2 weeks")}},
                  "Pick color for price.", {"'$412.50'", "'Call for price\\x27s 2 weeks'"}, {}, ""},
        ColorCase{"SixColoursLeaveAnEmptyRow",
                  {{"0", "White", std::string("1")}, {"96", "Biscuit", std::string("2")}, {"47", "Almond", std::string("3")},
                   {"7", "Black", std::string("4")}, {"K4", "Cashmere", std::string("5")}, {"58", "Grey", std::string("6")}},
                  "Pick color for price.", {"'$1.00'", "'$2.00'", "'$3.00'", "'$4.00'", "'$5.00'", "'$6.00'"}, {5}, ""},
        ColorCase{"SevenColoursBreakAfterTheSixth",
                  {{"0", "White", std::string("1")}, {"96", "Biscuit", std::string("2")}, {"47", "Almond", std::string("3")},
                   {"7", "Black", std::string("4")}, {"K4", "Cashmere", std::string("5")}, {"58", "Grey", std::string("6")},
                   {"NY", "Dune", std::string("7")}},
                  "Pick color for price.",
                  {"'$1.00'", "'$2.00'", "'$3.00'", "'$4.00'", "'$5.00'", "'$6.00'", "'$7.00'"}, {5}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
