// The pages with the data folder's own templates, reached as the user reaches them: through the
// main window's dispatcher, the fake browser loading the frames of the detail page.
#include <regex>

#include "tests/pages/PagesFixture.h"

namespace varnel {
namespace {

using ::testing::IsSupersetOf;

// The marker names that stay in a page.
std::vector<std::string> Markers(const std::string& page) {
    // Matches "<!--@@key" with an optional space and captures the name in capitals, digits or
    // underscores. Names come back in page order, duplicates included. The static regex is built
    // once.
    static const std::regex marker("<!--@@key ?([A-Z0-9_]+)-->");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), marker); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// Uses the data folder's real templates. The fake browser's navigations go through the main
// window's Dispatch, which cancels an address when it decides Cancel.
class CataloguePagesTest : public PagesTest {
protected:
    CataloguePagesTest() {
        for (const char* t : {"thumbnail.html", "TProducts.html", "TProductsTop.html", "TProductsBottom.html",
                              "TVariationsList.html"})
            RealTemplate(t);
        browser.dispatcher = [this](std::string& address, bool& cancel) {
            cancel = Dispatch(address) == NavigationDecision::Cancel;
        };
        // Each of frameTemp0 to frameTemp2 is given its top and bottom frame pages. Opening one
        // therefore makes the fake browser load both, as the recorded addresses below show.
        for (int n = 0; n < 3; ++n) {
            const std::string k = std::to_string(n);
            browser.frames[Hd("frameTemp" + k + ".html")] = {Hd("topTemp" + k + ".html"), Hd("botTemp" + k + ".html")};
        }
    }
    // An item with no image gets "V" + number + ".jpg" (3402 gives V3402.jpg, found under pimages
    // below). It is also tagged with the category keyword the pages are filtered by.
    long long Item(demo::Item item, const std::string& category) {
        if (!item.image) item.image = "V" + item.number + ".jpg";
        const long long id = fx.catalog().add(item);
        fx.addKeyword(id, demo::kw::ProductCategory, category);
        return id;
    }
    std::string Www(const std::string& link) const { return Cd() + "/www/" + link; }
};

// Supersets, because a template may carry more markers than these. TProducts.html must carry
// exactly its two frame markers, in order.
TEST_F(CataloguePagesTest, TheTemplatesCarryTheirMarkersAndTheSkin) {
    const auto read = [&](const char* name) {
        std::ifstream in(fx.dataFolder() + "/www/" + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_THAT(Markers(read("thumbnail.html")),
                IsSupersetOf({"CDLOC", "IMGTITLE", "SEARCH", "TITLE", "LINE", "IMAGE", "THUMBNAILS"}));
    EXPECT_THAT(Markers(read("TProducts.html")), ElementsAre("HDLOCTOP", "HDLOCBOTTOM"));
    EXPECT_THAT(Markers(read("TProductsTop.html")),
                IsSupersetOf({"PDPTARGET", "CDLOC", "PARTNUM", "DESC1", "DESC2", "DESC3", "DESC4", "IMAGE", "BULLETS",
                              "COLORS", "JAVAOVER", "PRICE", "COLOROVER", "PATTERNS"}));
    EXPECT_THAT(Markers(read("TProductsBottom.html")), IsSupersetOf({"CDLOC", "ACCESSORIES", "ADDPROJ", "OTHEROPT", "SPECS"}));
    EXPECT_THAT(Markers(read("TVariationsList.html")),
                IsSupersetOf({"CDLOC", "IMGTITLE", "SELSIMMOD", "BOLDSMALL", "TITLE", "SIMILARLIST", "RECORDCOUNT"}));
    for (const char* skinned : {"thumbnail.html", "TProductsTop.html", "TVariationsList.html"}) {
        const std::string t = read(skinned);
        for (const char* text : {"VarnelStoneTile.jpg", "SheerlineLogob.gif", "WIDTH=\"197\"", "HEIGHT=\"71\""})
            EXPECT_THAT(t, HasSubstr(text)) << skinned;
    }
    EXPECT_THAT(read("TProductsTop.html"), HasSubstr("function ChangeOver("));
    EXPECT_THAT(read("TProductsTop.html"), HasSubstr("name=\"ViewColor\""));
    EXPECT_THAT(read("TProductsTop.html"), HasSubstr("href=\"#ViewColor\" target=\"_top\""));
}

// Two priced colours: "1,234.5" must show as $1,234.50 for colour index 1. The trademark sign is
// dropped from the swatch's alt text.
TEST_F(CataloguePagesTest, AProductLinkOpensItsDetailPageAndASwatchRecordsTheColour) {
    const long long toilet = Item(ItemOf("3402").t1("Mireval").t2("One-Piece Toilet").thumb("Elongated").pdf("3402.pdf"),
                                  "TOILETS");
    fx.catalog().add(demo::Bullet{toilet, 1, std::string("Vitreous china")});
    fx.addPrice("3402", "0", "White", std::string("612.00"));
    fx.addPrice("3402", "7", "Black Black\u2122", std::string("1,234.5"));
    Open();

    // The recorded addresses show the SKEY address first, then the generated frame page and its
    // two frames.
    EXPECT_FALSE(browser.Click(Www("SKEY 3402")));
    EXPECT_EQ(browser.LocationURL(), Hd("frameTemp0.html"));
    EXPECT_THAT(browser.addresses(), ElementsAre(Www("SKEY 3402"), Hd("frameTemp0.html"), Hd("topTemp0.html"),
                                                 Hd("botTemp0.html")));
    EXPECT_EQ(f.Nav().SelectedColorCode(), "");  // two colours: none chosen yet
    EXPECT_THAT(Messages(), IsEmpty());

    // Only PATTERNS stays unfilled in the top frame; every marker of the bottom and frame pages is
    // filled.
    const std::string top = Page("topTemp0.html");
    const std::string bottom = Page("botTemp0.html");
    EXPECT_THAT(Markers(top), ElementsAre("PATTERNS"));  // no other patterns
    EXPECT_THAT(Markers(bottom), IsEmpty());
    EXPECT_THAT(Markers(Page("frameTemp0.html")), IsEmpty());
    EXPECT_THAT(top, HasSubstr("<img src=\"" + Www("pimages/V3402.jpg") + "\" border=\"1\"></a>"));
    EXPECT_THAT(top, HasSubstr("onclick=\"ChangeOver(1,'$1,234.50');\""));
    EXPECT_THAT(top, HasSubstr("alt=\"Black Black\""));
    EXPECT_THAT(top, HasSubstr("Pick color for price."));
    EXPECT_THAT(bottom, HasSubstr("<a href=\"KEY%20ADDPROJ%203402\" > <img src=\"images/AddToProject.gif\""));
    EXPECT_THAT(bottom, HasSubstr("<a href=\"TKEY 3402\"><img src=\"images/SpecGraphic.gif\" border=\"0\"></a>"));

    // A swatch of the top frame: its link is relative to the top page in the install folder.
    EXPECT_FALSE(browser.Click(Hd("CKEY 7"), false));
    EXPECT_EQ(f.Nav().SelectedColorCode(), "7");
    EXPECT_EQ(browser.LocationURL(), Hd("frameTemp0.html"));

    // The colour view: the top page on its own, recorded for the toolbar's Back.
    EXPECT_TRUE(browser.Click(Hd("topTemp0.html#ViewColor")));
    // Only the top page is recorded as visited, for the toolbar's Back.
    EXPECT_THAT(f.pages().VisitedPages(), ElementsAre("topTemp0.html"));
}

// With a single price row, that row's colour code is chosen at once: "0" for the seat and "N/A"
// for the kit. The kit's price "89" shows as "$ 89.00".
TEST_F(CataloguePagesTest, AOneColourProductIsReadyForTheProjectFolderAtOnce) {
    Item(ItemOf("4605").t1("Seat"), "TOILET SEATS");
    Item(ItemOf("9803").t1("Kit"), "REPAIR AND INSTALLATION PARTS");
    fx.addPrice("4605", "0", "White", std::string("89"));
    fx.addPrice("9803", "N/A", "", std::string("12.00"));
    Open();
    browser.Click(Www("SKEY 4605"));
    EXPECT_EQ(f.Nav().SelectedColorCode(), "0");
    EXPECT_THAT(Page("topTemp0.html"), HasSubstr("Suggested List Price: $ 89.00"));
    browser.Click(Www("SKEY 9803"));
    EXPECT_EQ(f.Nav().SelectedColorCode(), "N/A");
    // For the product priced under "N/A" with no colour name, the colour and price markers stay
    // unfilled in its top page.
    EXPECT_THAT(Markers(Page("topTemp1.html")), ::testing::UnorderedElementsAre("JAVAOVER", "PATTERNS", "COLORS", "PRICE", "COLOROVER"));
}

// Three variations (2205-1, -4 and -8) share V2205.jpg. The variations list counts 3 and leaves
// only RECORDCOUNT unfilled. Picking 2205-4 opens the next frame page, frameTemp1.html.
TEST_F(CataloguePagesTest, AVariationsButtonOpensTheListAndItsEntriesTheirDetailPages) {
    Item(ItemOf("2205").t1("Mireval").t2("Lavatory"), "LAVATORIES");
    for (int i : {1, 4, 8}) {
        const std::string n = "2205-" + std::to_string(i);
        const long long id = Item(ItemOf(n).image("V2205.jpg").t1("Mireval").sim(n + " holes"), "LAVATORIES");
        fx.catalog().add(demo::Variation{"2205", "", id, i});
    }
    Open();
    f.Nav().Apply({.category = "LAVATORIES"});
    browser.Click(Www("SKEY 2205"));
    EXPECT_THAT(Page("botTemp0.html"), HasSubstr("<a href=\"VKEY 2205\"><img src=\"images/VariationsGraphic.gif\""));
    browser.Click(Www("VKEY 2205"));
    EXPECT_EQ(browser.LocationURL(), Hd("varTemp1.html"));
    const std::string list = Page("varTemp1.html");
    EXPECT_THAT(Markers(list), ElementsAre("RECORDCOUNT"));
    EXPECT_THAT(list, HasSubstr("Select from these 3 variations:"));
    browser.Click(Www("GKEY 2205-4"));
    EXPECT_EQ(browser.LocationURL(), Hd("frameTemp1.html"));
    EXPECT_THAT(Page("topTemp1.html"), HasSubstr("V-2205-4"));
}

// The same result is built twice: first in the catalogue with one criterion, then in Parts &
// Service without criteria. Run() then makes thumbnailtemp1.html and thumbnailtemp2.html in that
// order.
TEST_F(CataloguePagesTest, TheCategoryPageWithItsTemplateInBothModes) {
    SelectorShows(db::MakeRef(db::Recordset(
        {"ITEM_NUMBER", "IMAGE", "TITLE_1", "TITLE_2", "THUMBNAIL_DESC", "DIMENSIONS", "ITEM_TYPE"},
        {{db::Value("3401"), db::Value("V3401.jpg"), db::Value("Mireval"), db::Value(), db::Value("Toilet"),
          db::Value("28 x 18"), db::Value("Root/Var")}})));
    f.Nav().Apply({.category = "TOILETS"});
    pages.CreateThumbnails(CriteriaList{{{"Bowl Shape", "Elongated"}}}, f.Nav().SelectorRecordset());
    InServiceParts(true);
    pages.CreateThumbnails({}, f.Nav().SelectorRecordset());
    Run();
    const std::string catalogue = Page("thumbnailtemp1.html");
    const std::string service = Page("thumbnailtemp2.html");
    // TITLE, LINE and IMAGE are the markers the category page leaves unfilled.
    EXPECT_THAT(Markers(catalogue), ElementsAre("TITLE", "LINE", "IMAGE"));
    EXPECT_THAT(catalogue, HasSubstr("<strong>Bowl Shape </strong>Elongated </td>"));
    EXPECT_THAT(catalogue, HasSubstr("images/SheerlineLogob.gif\" WIDTH=\"197\" HEIGHT=\"71\""));
    EXPECT_THAT(service, HasSubstr("images/SP_SheerlineSmall.gif\" WIDTH=\"203\" HEIGHT=\"69\""));
    EXPECT_THAT(service, HasSubstr("bk_tech4.jpg"));
    EXPECT_THAT(service, Not(HasSubstr("VarnelStoneTile.jpg")));
}

}  // namespace
}  // namespace varnel
