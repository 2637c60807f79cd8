// The bath-accessory, licensed-line, relationship, group, suite and other-patterns pages, each
// reached by a click on its link through the main window's dispatcher: the page written, its
// registration and result set, the grid's links, the state it leaves (ThumbnailRecordset, the
// category trail) and what is shown instead when there is no page.
#include <filesystem>
#include <fstream>
#include <regex>

#include "pages/Html.h"
#include "tests/pages/GroupPagesCatalogue.h"
#include "tests/pages/PagesFixture.h"
#include "toolbox/Text.h"

namespace varnel {
namespace {

// Each test starts from the group catalogue, the three real templates these builders fill, and an
// opened window whose dispatcher builds a page for each clicked link.
class GroupPagesTest : public PagesTest {
protected:
    GroupPagesTest() {
        // ids keeps the group row ids that WithIds and the direct-call tests need.
        ids = WriteGroupPagesCatalogue(fx);
        for (const char* t : {"thumbnail.html", "TSuiteCollectionThumbnail.html", "TOtherPatterns.html"})
            RealTemplate(t);
        Open();
        // The product and document pages a builder sends the browser to instead of a page of its
        // own ("SKEY%209802") are other builders' work: their passes are only recorded here.
        browser.dispatcher = [this](std::string& address, bool& cancel) {
            if (address.find("KEY%20") == std::string::npos)
                cancel = Dispatch(address) == NavigationDecision::Cancel;
        };
        // ThumbnailRecordset starts out as the sentinel set, so a case counts it as untouched when
        // it is still that very set afterwards.
        f.Nav().Apply({.results = sentinel});
    }

    // A click on a link of a static page of the data folder's www folder.
    void ClickLink(const std::string& link) { browser.Click(Cd() + "/www/" + link); }
    // The address the browser shows a generated page under.
    std::string Shown(const std::string& page) const { return Hd(UrlPath(page)); }
    // ITEM_NUMBER of every row of a set.
    static std::vector<std::string> Numbers(const db::ConstRecordsetRef& rs) {
        std::vector<std::string> out;
        // A null set reads as no rows.
        if (!rs) return out;
        const int n = rs->fieldIndex("ITEM_NUMBER");
        // Rows are read in the set's own order, so thumbRows also checks how the set is ordered.
        for (long r = 0; r < rs->recordCount(); ++r) out.push_back(rs->row(r)[static_cast<std::size_t>(n)].text());
        return out;
    }
    // The GID part of a suite link holds the suite group's row id, which is known only once the
    // catalogue is written, so the cases write {SUITE} in its place.
    std::string WithIds(std::string text) const {
        ReplaceAll(text, "{SUITE}", std::to_string(ids.suiteMireval));
        return text;
    }

    GroupPagesIds ids;
    // A fresh empty set, held for the test's whole life and compared with ThumbnailRecordset to
    // see whether a click replaced it.
    const db::RecordsetRef sentinel = db::MakeRef(db::Recordset());
};

// What becomes of ThumbnailRecordset.
enum class Thumb { Untouched, Cached, Replaced };

// One click's expectations. Fields left out keep these defaults, so an empty page means no page is
// written and an empty message means no message at all. For thumb, Untouched keeps the sentinel,
// Cached means the page's registered set, and Replaced means a new set without a page.
struct PageCase {
    const char* name = nullptr;
    std::string link{};  // clicked on a static page
    bool serviceParts = false;
    // Set before the click; the group and suite links in the cases are read within this category.
    std::string category{};            // CurrentCategory before the click
    std::string page{};                // the page written; "" for none
    // False for the OtherPatterns pages, which register no result set.
    bool cached = true;                // registered with its result set
    std::vector<std::string> links{};  // the grid's picture links
    std::vector<std::string> texts{};  // further texts of the page
    Thumb thumb = Thumb::Untouched;
    std::vector<std::string> thumbRows{};  // ITEM_NUMBERs of ThumbnailRecordset when replaced or cached
    std::string trail{};                   // the category trail's newest entry
    std::string goesTo{};                  // the navigation asked for instead of a page (relative to the folder)
    std::string message{};
};

// Printing only the name keeps gtest's report of a failing case readable.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class PageKindTest : public GroupPagesTest, public ::testing::WithParamInterface<PageCase> {};

// The catalogue skin and the category are set first, since the same link reads differently in a
// group category, as the GroupProductLinkInAGroupCategory case shows. Then one click is made, and
// the messages, the page, the thumbnail set, the trail and any navigation asked for are checked.
TEST_P(PageKindTest, AClickBuildsItsPageAndLeavesItsState) {
    const PageCase& c = GetParam();
    InServiceParts(c.serviceParts);
    f.Nav().Apply({.category = c.category});
    ClickLink(c.link);

    // An empty message demands no messages at all, while a set one demands exactly that one.
    if (c.message.empty()) {
        EXPECT_THAT(Messages(), IsEmpty());
    } else {
        EXPECT_THAT(Messages(), ElementsAre(c.message));
    }

    // A written page must be the only temporary page and must be the one the browser shows. When
    // cached, it must be registered with a set that is also the current page's set.
    if (!c.page.empty()) {
        ASSERT_TRUE(Exists(c.page)) << c.page;
        const std::string page = Page(c.page);
        EXPECT_THAT(f.pages().TempPages(), ElementsAre(c.page));
        EXPECT_EQ(browser.LocationURL(), Shown(c.page));
        const db::ConstRecordsetRef shown = f.pages().PageRecordset(c.page);
        if (c.cached) {
            ASSERT_TRUE(shown);
            EXPECT_EQ(f.pages().CurrentPageRecordset(), shown);
        } else {
            EXPECT_FALSE(shown);
        }
        std::vector<std::string> links;
        // WithIds fills in the suite's row id before the picture links are compared in page order.
        for (const std::string& l : c.links) links.push_back(WithIds(l));
        EXPECT_THAT(PictureLinks(page), ElementsAreArray(links));
        for (const std::string& t : c.texts) EXPECT_THAT(page, HasSubstr(t));
        // Every page must have its CDLOC marker filled and carry a base element whose href is Cd()
        // + "/www/".
        EXPECT_THAT(page, Not(HasSubstr("<!--@@key CDLOC-->")));
        EXPECT_THAT(page, HasSubstr("<base target=\"_top\" href=\"" + Cd() + "/www/\">"));
        // A cached thumbnail set must be the very set registered with the page, not a copy with
        // the same rows.
        if (c.thumb == Thumb::Cached) {
            EXPECT_EQ(f.Nav().ThumbnailRecordset(), shown);
        }
    } else {
        EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    }
    // For Cached and Replaced, the set must differ from the sentinel and hold thumbRows in order;
    // the suite MIREVAL, for example, gives 2205, 2207 and 3402.
    if (c.thumb == Thumb::Untouched) {
        EXPECT_EQ(f.Nav().ThumbnailRecordset(), sentinel);
    } else {
        EXPECT_NE(f.Nav().ThumbnailRecordset(), sentinel);
        EXPECT_THAT(Numbers(f.Nav().ThumbnailRecordset()), ElementsAreArray(c.thumbRows));
    }
    // Cases that add no trail entry expect "".
    EXPECT_EQ(f.Nav().Categories().Newest(), c.trail);
    // "/..." lies in the data folder, anything else in the install folder.
    if (!c.goesTo.empty()) {
        // For example "/SKEY%209802" becomes Cd() + "/SKEY%209802", while "GKEY%207112" is passed
        // through Hd.
        EXPECT_THAT(browser.addresses(), ::testing::Contains(c.goesTo[0] == '/' ? Cd() + c.goesTo : Hd(c.goesTo)));
    }
}

// These two background pictures tell the main catalogue's skin from the Parts & Service one.
const char* const kStone = "images/VarnelStoneTile.jpg";
const char* const kServiceStone = "images/bk_tech4.jpg";

// BKEY bath groups add a trail entry and cache their set; in Parts & Service their links turn to
// TKEY, the group row included. CFDKEY reads the design after "#%DG=", also when it is
// %20-escaped, and without that part no page is written. FVKEY lists type-51 relations and FBWDKEY
// lists a licensed group. OKEY takes "product,type" with an optional "!!!category^^^", and a
// single product is opened directly. SCKEY and SKEY build groups, ZKEY builds suites, and OXXKEY
// other patterns are never cached.
INSTANTIATE_TEST_SUITE_P(
    Links, PageKindTest,
    ::testing::Values(
        // ---- bath accessories
        PageCase{.name = "BathAccessoryGroup",
                 .link = "BKEY Mireval",
                 .page = "BathAccessGroup 1.html",
                 .links = {"LKEY V9101.jpg  ##V9101.jpg||##Mireval||", "SKEY%209103"},
                 .texts = {"Bathroom Accessories for Mireval", "<hr noshade color=\"#000000\"align=\"right\">", kStone},
                 .thumb = Thumb::Cached,
                 .thumbRows = {"MIREVAL ACCESSORIES", "9101", "9102", "9103"},
                 .trail = "Mireval"},
        PageCase{.name = "BathAccessoryGroupInPartsAndService",
                 .link = "BKEY Mireval",
                 .serviceParts = true,
                 .page = "BathAccessGroup 1.html",
                 .links = {"TKEY%20MIREVAL ACCESSORIES", "LKEY V9101.jpg  ##V9101.jpg||##Mireval||", "TKEY%209103"},
                 .texts = {kServiceStone, "SP_SheerlineSmall.gif"},
                 .thumb = Thumb::Cached,
                 .thumbRows = {"MIREVAL ACCESSORIES", "9101", "9102", "9103"},
                 .trail = "Mireval"},
        PageCase{.name = "BathAccessoryGroupWithoutProducts",
                 .link = "BKEY Ashbury",
                 .page = "BathAccessGroup 1.html",
                 .texts = {"Bathroom Accessories for Ashbury"},
                 .thumb = Thumb::Cached,
                 .trail = "Ashbury"},
        PageCase{.name = "BathAccessoryGroupNameIsEscaped",
                 .link = "BKEY <b>Ashbury</b>",
                 .page = "BathAccessGroup 1.html",
                 .texts = {"Bathroom Accessories for &lt;b&gt;Ashbury&lt;/b&gt;"},
                 .thumb = Thumb::Cached,
                 .trail = "<b>Ashbury</b>"},
        // ---- licensed line
        PageCase{.name = "CoordinatingDesign",
                 .link = "CFDKEY 15001 #%DG=Briar Rose",
                 .page = "CFD 1.html",
                 .links = {"GKEY%2015002", "GKEY%2015003"},
                 .texts = {"Coordinating Fablewood\u2122 Design for V-15001 Briar Rose Pedestal Lavatory", kStone}},
        PageCase{.name = "CoordinatingDesignAsTheBrowserHandsItOver",
                 .link = "CFDKEY 15001 #%DG=Briar%20Rose",
                 .page = "CFD 1.html",
                 .links = {"GKEY%2015002", "GKEY%2015003"}},
        PageCase{.name = "CoordinatingDesignInPartsAndServiceKeepsGKEY",
                 .link = "CFDKEY 15001 #%DG=Briar Rose",
                 .serviceParts = true,
                 .page = "CFD 1.html",
                 .links = {"GKEY%2015002", "GKEY%2015003"},
                 .texts = {kServiceStone}},
        PageCase{.name = "CoordinatingDesignWithoutDesign",
                 .link = "CFDKEY 15001 #%DG=",
                 .page = "CFD 1.html",
                 .texts = {"Design for V-15001 Briar Rose Pedestal Lavatory"}},
        PageCase{.name = "CoordinatingDesignOfAnUnknownProduct",
                 .link = "CFDKEY 777 #%DG=Briar Rose",
                 .page = "CFD 1.html",
                 .links = {"GKEY%2015001", "GKEY%2015002", "GKEY%2015003"},
                 .texts = {"Design for V-777  <"}},
        PageCase{.name = "CoordinatingDesignLinkWithoutDesignPart", .link = "CFDKEY 15001"},
        PageCase{.name = "FablewoodProducts",
                 .link = "FVKEY 2201",
                 .page = "VFablewood1.html",
                 .links = {"GKEY%2015001", "GKEY%2015004"},
                 .texts = {"Fablewood\u2122 for V-2201 Mireval Pedestal Lavatory"}},
        PageCase{.name = "FablewoodGroup",
                 .link = "FBWDKEY Briar Rose",
                 .page = "FablewoodGroup1.html",
                 .links = {"GKEY%2015001", "GKEY%2015002", "GKEY%2015003"},
                 .texts = {"/www/images/fablewood.gif\" border = \"0\">"}},
        PageCase{.name = "FablewoodGroupInPartsAndService",
                 .link = "FBWDKEY Briar Rose",
                 .serviceParts = true,
                 .page = "FablewoodGroup1.html",
                 .links = {"TKEY%2015001", "TKEY%2015002", "TKEY%2015003"},
                 .texts = {kServiceStone}},
        PageCase{.name = "FablewoodGroupUnknown", .link = "FBWDKEY Rose Arbor", .page = "FablewoodGroup1.html"},
        // ---- relationships
        PageCase{.name = "Relationship",
                 .link = "OKEY 3401,21!!!TOILETS^^^",
                 .page = "relTemp1.html",
                 .links = {"LKEY V9803.jpg  ##V9803.jpg||##Part||##TOILETS||ProdCatPresent||"},
                 .texts = {"Recommended Accessories for V-3401 Mireval Toilet", "2 Available Options"},
                 .thumb = Thumb::Cached,
                 .thumbRows = {"9803", "9804"}},
        PageCase{.name = "RelationshipWithoutCategory",
                 .link = "OKEY 3401,21",
                 .page = "relTemp1.html",
                 .links = {"LKEY V9803.jpg  ##V9803.jpg||##Part||$$$NOIMAGENEC@@@||"},
                 .thumb = Thumb::Cached,
                 .thumbRows = {"9803", "9804"}},
        PageCase{.name = "RelationshipNoImageCategory",
                 .link = "OKEY 3401,21!!!NOIMAGENEC^^^",
                 .page = "relTemp1.html",
                 .links = {"LKEY V9803.jpg  ##V9803.jpg||##Part||##NOIMAGENEC||ProdCatPresent||"},
                 .thumb = Thumb::Cached,
                 .thumbRows = {"9803", "9804"}},
        PageCase{.name = "RelationshipInPartsAndService",
                 .link = "OKEY 3401,21",
                 .serviceParts = true,
                 .page = "relTemp1.html",
                 .links = {"LKEY V9803.jpg  ##V9803.jpg||##Part||$$$NOIMAGENEC@@@||"},
                 .texts = {kServiceStone},
                 .thumb = Thumb::Cached,
                 .thumbRows = {"9803", "9804"}},
        PageCase{.name = "RelationshipWithoutProducts",
                 .link = "OKEY 3401,41",
                 .page = "relTemp1.html",
                 .texts = {"Coordinating Products for V-3401 Mireval Toilet"},
                 .thumb = Thumb::Cached},
        PageCase{.name = "RelationshipOfOneProductOpensIt",
                 .link = "OKEY 3401,11!!!TOILETS^^^",
                 .thumb = Thumb::Replaced,
                 .thumbRows = {"9802"},
                 .goesTo = "/SKEY%209802"},
        PageCase{.name = "RelationshipOfAnUnknownType",
                 .link = "OKEY 3401,99",
                 .message = "The catalogue knows no relation 99 for the product V-3401."},
        PageCase{.name = "RelationshipOfAnUnknownProduct",
                 .link = "OKEY 4711,21",
                 .message = "The catalogue holds no product V-4711."},
        PageCase{.name = "RelationshipLinkWithoutComma", .link = "OKEY 3401"},
        // ---- groups
        PageCase{.name = "Group",
                 .link = "SCKEY LARKSPUR STUDIO",
                 .category = "STUDIO SERIES",
                 .page = "grouptemp1.html",
                 .links = {"GKEY%202206", "GKEY%203406"},
                 .texts = {"/pictures/pselector/LARKSPUR%20STUDIO.gif\" border = \"0\">",
                           "<img src=\"tgimages/G_LARKSPUR_STUDIO.jpg\" border = \"0\"><br><br><br>"}},
        PageCase{.name = "GroupProductLinkInAGroupCategory",
                 .link = "SKEY LARKSPUR STUDIO",
                 .category = "STUDIO SERIES",
                 .page = "grouptemp1.html",
                 .links = {"GKEY%202206", "GKEY%203406"}},
        PageCase{.name = "GroupWithoutMembers", .link = "SCKEY KESWICK", .category = "SUITES & COLLECTIONS"},
        PageCase{.name = "GroupUnknown", .link = "SCKEY NOWHERE"},
        // ---- suites and collections
        PageCase{
            .name = "Suite",
            .link = "ZKEY MIREVAL",
            .category = "SUITES & COLLECTIONS",
            .page = "sctemp1.html",
            .links = {"LKEY V2205.jpg  ##V2205.jpg||##Mireval||##SUITES & COLLECTIONS||ProdCatPresent||##GID={SUITE}||"
                      "$$$MIREVAL@@@||",
                      "GKEY%203402"},
            .texts = {"/pictures/pselector/MIREVAL.gif\" border = \"0\">",
                      "<img src=\"tgimages/G_MIREVAL.jpg\" border = \"0\"><br><br><br>",
                      "<b>Mireval</b> brings Old-World craftsmanship.", kStone},
            .thumb = Thumb::Cached,
            .thumbRows = {"2205", "2207", "3402"}},
        PageCase{
            .name = "SuiteInPartsAndService",
            .link = "ZKEY MIREVAL",
            .serviceParts = true,
            .category = "SUITES & COLLECTIONS",
            .page = "sctemp1.html",
            .links = {"LKEY V2205.jpg  ##V2205.jpg||##Mireval||##SUITES & COLLECTIONS||ProdCatPresent||##GID={SUITE}||"
                      "$$$MIREVAL@@@||",
                      "TKEY%203402"},
            .texts = {kServiceStone},
            .thumb = Thumb::Cached,
            .thumbRows = {"2205", "2207", "3402"}},
        PageCase{.name = "SuiteNameInOtherCaseIsTheStudioSeries",
                 .link = "ZKEY Mireval",
                 .category = "STUDIO SERIES",
                 .page = "sctemp1.html",
                 .links = {"GKEY%202205", "GKEY%203402"},
                 .texts = {"/pictures/pselector/Mireval.gif"},
                 .thumb = Thumb::Cached,
                 .thumbRows = {"2205", "3402"}},
        PageCase{.name = "SuiteWithASlash",
                 .link = "ZKEY SORRENTO BATH/SHOWER",
                 .category = "SUITES & COLLECTIONS",
                 .page = "sctemp1.html",
                 .links = {"GKEY%207107", "GKEY%208101"},
                 .texts = {"/pictures/pselector/SORRENTO%20BATH-SHOWER.gif", "tgimages/G_SORRENTO_BATH-SHOWER.jpg"},
                 .thumb = Thumb::Cached,
                 .thumbRows = {"7107", "8101"}},
        PageCase{.name = "SuiteOfOneMemberOpensIt",
                 .link = "ZKEY TIVERTON",
                 .category = "SUITES & COLLECTIONS",
                 .thumb = Thumb::Replaced,
                 .thumbRows = {"7112"},
                 .goesTo = "GKEY%207112"},
        PageCase{.name = "SuiteOfOneMemberInPartsAndServiceOpensItsDocuments",
                 .link = "ZKEY TIVERTON",
                 .serviceParts = true,
                 .thumb = Thumb::Replaced,
                 .thumbRows = {"7112"},
                 .goesTo = "TKEY%207112"},
        PageCase{.name = "SuiteWithoutMembers",
                 .link = "ZKEY KESWICK",
                 .thumb = Thumb::Replaced,
                 .message = "No products found for Product Family KESWICK"},
        PageCase{
            .name = "SuiteUnknown", .link = "ZKEY BRAEMAR", .message = "No products found for Product Family BRAEMAR"},
        // ---- other patterns
        PageCase{.name = "OtherPatterns",
                 .link = "OXXKEY 14222",
                 .page = "OtherPatterns1.html",
                 .cached = false,
                 .texts = {"V-14222", " Decorated", " Pedestal Lavatory", " thumb 14222", "<!--@@key DESC4-->",
                           "<img src=\"pimages/V14222.jpg\" border=\"1\"></a>",
                           "&nbsp;&nbsp;&nbsp;Peony: <i>hand-painted</i> blossoms</big>",
                           "<a href=\"SKEY%2014222-PE\">Go to 14222-PE Detail Page</a>",
                           "<a href=\"SKEY%2014222-CB\">Go to 14222-CB Detail Page</a>",
                           "<img src=\"pimages/pattern_CB.jpg\"  width=\"300\" height=\"305\">", kStone}},
        PageCase{.name = "OtherPatternsNeverTakeTheServicePartsSkin",
                 .link = "OXXKEY 14222",
                 .serviceParts = true,
                 .page = "OtherPatterns1.html",
                 .cached = false,
                 .texts = {kStone, "SheerlineLogob.gif\" WIDTH=\"197\" HEIGHT=\"71\""}},
        PageCase{.name = "OtherPatternsOfAPatternLinkTheBaseNumber",
                 .link = "OXXKEY 14222-pe",
                 .page = "OtherPatterns1.html",
                 .cached = false,
                 .texts = {"V-14222-PE", "Go to 14222-CB Detail Page"}},
        PageCase{.name = "OtherPatternsOfAProductWithoutPatterns",
                 .link = "OXXKEY 9999",
                 .page = "OtherPatterns1.html",
                 .cached = false,
                 .texts = {"V-9999", "<!--@@key OTHER_PATTERNS_INFO-->"}},
        PageCase{.name = "OtherPatternsOfANullSecondTitle",
                 .link = "OXXKEY 14224",
                 .page = "OtherPatterns1.html",
                 .cached = false,
                 .texts = {"<div class=\"desc\"> Decorated</div>"}},
        PageCase{.name = "OtherPatternsOfANullFirstTitle",
                 .link = "OXXKEY 14225",
                 .page = "OtherPatterns1.html",
                 .cached = false,
                 .texts = {"<div class=\"desc\"> Pedestal Lavatory</div>"}},
        PageCase{.name = "OtherPatternsOfAnUnknownProduct",
                 .link = "OXXKEY 4711",
                 .cached = false,
                 .message = "The catalogue holds no product V-4711."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- counters and trail

TEST_F(GroupPagesTest, EachKindCountsItsOwnPagesAndTheTrailGrowsWithEveryBathGroup) {
    // Each kind numbers its own pages from 1: three bath-group clicks write BathAccessGroup 1 to 3
    // beside CFD 1, and the two relations that have pages write relTemp1 and relTemp2.
    ClickLink("BKEY Mireval");
    ClickLink("BKEY Mireval");
    ClickLink("BKEY Bellwood");
    ClickLink("CFDKEY 15001 #%DG=Briar Rose");
    ClickLink("OKEY 3401,21");
    ClickLink("OKEY 3401,11");  // one product: no page, no number used
    ClickLink("OKEY 3401,41");
    EXPECT_THAT(f.pages().TempPages(),
                ElementsAre("BathAccessGroup 1.html", "BathAccessGroup 2.html", "BathAccessGroup 3.html", "CFD 1.html",
                            "relTemp1.html", "relTemp2.html"));
    // Every bath-group click adds to the trail, repeats included, and List(0) is the newest entry,
    // "Bellwood".
    EXPECT_EQ(f.Nav().Categories().ListCount(), 3);
    EXPECT_EQ(f.Nav().Categories().List(0), "Bellwood");
    EXPECT_EQ(f.Nav().Categories().List(1), "Mireval");
    EXPECT_EQ(f.Nav().Categories().List(2), "Mireval");
}

// ---------------------------------------------------------------- what each builder hands back

TEST_F(GroupPagesTest, TheAddToProjectWindowsLinkShowsBothKindsOfAccessories) {
    // "~~BOTH~~" joins the recommended and optional accessories of 3401. 9803 and 9804 share one
    // picture link, 9805 gets its own GKEY link, and all three land in ThumbnailRecordset. The
    // link carries the data folder in front of " OKEY".
    Apply(pages.CreateRelationshipThumbnails(fx.dataFolder() + " OKEY 3401,21", "~~BOTH~~"));
    Run();
    const std::string page = Page("relTemp1.html");
    EXPECT_THAT(page, HasSubstr("Recommended and Optional Accessories for V-3401 Mireval Toilet"));
    EXPECT_THAT(PictureLinks(page),
                ElementsAre("LKEY V9803.jpg  ##V9803.jpg||##Part||$$$NOIMAGENEC@@@||", "GKEY%209805"));
    EXPECT_THAT(Numbers(f.Nav().ThumbnailRecordset()), ElementsAre("9803", "9804", "9805"));
}

TEST_F(GroupPagesTest, BothKindsOfAccessoriesNeedNoKnownRelationType) {
    // This link has neither a folder nor a "/www/" part; with "~~BOTH~~" the page is still written
    // and no message is given.
    std::string link = "OKEY 3401,16";
    pages.CreateRelationshipThumbnails(link, "~~BOTH~~");
    Run();
    EXPECT_TRUE(Exists("relTemp1.html"));
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(GroupPagesTest, ACategoryPartNotClosedNamesNoCategory) {
    // "!!!TOILETS" without the closing "^^^" reads as no category, which gives the
    // $$$NOIMAGENEC@@@ link of the case without a category.
    pages.CreateRelationshipThumbnails("/www/OKEY 3401,21!!!TOILETS");
    Run();
    EXPECT_THAT(PictureLinks(Page("relTemp1.html")),
                ElementsAre("LKEY V9803.jpg  ##V9803.jpg||##Part||$$$NOIMAGENEC@@@||"));
}

TEST_F(GroupPagesTest, AGroupWithoutAPageLeavesTheProductToTheCaller) {
    // When there is no group page the builder hands back Outcome::Product with the name: SKEY 3402
    // names no group, and KESWICK has no members.
    const PageShown unknown = pages.CreateGroupThumbnails("/www/SKEY 3402");
    EXPECT_EQ(unknown.outcome, PageShown::Outcome::Product);
    EXPECT_EQ(unknown.product, "3402");
    const PageShown empty = pages.CreateGroupThumbnails("/www/SCKEY KESWICK");
    EXPECT_EQ(empty.outcome, PageShown::Outcome::Product);
    EXPECT_EQ(empty.product, "KESWICK");
    const PageShown slash = pages.CreateGroupThumbnails("/www/SCKEY SORRENTO BATH/SHOWER");
    // The slash group returns Outcome::Page, and its page is already on disk before Run().
    EXPECT_EQ(slash.outcome, PageShown::Outcome::Page);
    // The heading picture's name writes the group's "/" as "-".
    EXPECT_THAT(Page("grouptemp1.html"), HasSubstr("/pictures/pselector/SORRENTO%20BATH-SHOWER.gif"));
    Run();
    // The groups that showed nothing used no page number.
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("grouptemp1.html"));
    EXPECT_THAT(Messages(), IsEmpty());
    // The group builder leaves ThumbnailRecordset as it was, just as in the Group cases.
    EXPECT_EQ(f.Nav().ThumbnailRecordset(), sentinel);
}

TEST_F(GroupPagesTest, AProductLinkInAGroupCategoryThatNamesNoGroupOpensTheProduct) {
    // 3402 names no group of STUDIO SERIES, so no group page is written and the detail-page
    // counter reaches 1.
    f.Nav().Apply({.category = "STUDIO SERIES"});
    ClickLink("SKEY 3402");
    EXPECT_THAT(f.pages().TempPages(), Not(::testing::Contains("grouptemp1.html")));
    EXPECT_EQ(window.dispatcher().DetailPageNumber(), 1);
}

TEST_F(GroupPagesTest, TheSuitePagesHeadingPictureWritesTheFamilysSlashAsADash) {
    pages.CreateSuiteCollectionThumbnails("/www/ZKEY SORRENTO BATH/SHOWER");
    pages.CreateSuiteCollectionThumbnails("/www/ZKEY KESWICK");  // no members: no page
    EXPECT_THAT(Page("sctemp1.html"), HasSubstr("/pictures/pselector/SORRENTO%20BATH-SHOWER.gif"));
    // KESWICK used no page number, so no second suite page exists.
    EXPECT_FALSE(Exists("sctemp2.html"));
}

TEST_F(GroupPagesTest, ASuiteIsRegroupedWithoutTheProjectFolderDatabase) {
    // The regrouping by picture works in memory: the project folder is not needed.
    std::filesystem::remove(fx.path(FixtureCatalog::File::ProjectFolder));
    f.Nav().Apply({.category = "SUITES & COLLECTIONS"});
    ClickLink("ZKEY MIREVAL");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_THAT(f.pages().TempPages(), ::testing::Not(IsEmpty()));
    // The click does not create the project folder database again.
    EXPECT_FALSE(std::filesystem::exists(fx.path(FixtureCatalog::File::ProjectFolder)));
}

TEST_F(GroupPagesTest, OtherPatternsCountTheirPagesAndHandBackTheBaseNumber) {
    // Each call takes the next OtherPatterns number: "14222-pe" gets 1 and 14223 gets 2. The
    // browser is sent to each page in turn.
    pages.CreateOtherPatterns("/www/OXXKEY 14222-pe");
    pages.CreateOtherPatterns("/www/OXXKEY 14223");
    Run();
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("OtherPatterns1.html", "OtherPatterns2.html"));
    // Equal titles: the second description line stays empty.
    EXPECT_THAT(Page("OtherPatterns2.html"), HasSubstr("<div class=\"desc\"> Decorated</div>"));
    EXPECT_THAT(Navigations(), ElementsAre(Hd("OtherPatterns1.html"), Hd("OtherPatterns2.html")));
}

// ---------------------------------------------------------------- the data folder's templates

// The marker names a template holds.
std::vector<std::string> Markers(const std::string& name) {
    // Templates are read from VARNEL_DATA_SOURCE_DIR, not from the fixture's folders. A file that
    // cannot be opened reads as empty and so yields no markers.
    std::ifstream in(std::string(VARNEL_DATA_SOURCE_DIR) + "/www/" + name);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // Only upper-case letters, digits and underscores make up a marker name; names are returned in
    // the order they appear.
    static const std::regex marker("<!--@@key ([A-Z0-9_]+)-->");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// The source templates must hold exactly these marker sets. Order is free except in the glossary
// frames, where TGLOSSARY must come before MGLOSSARY.
TEST(GroupPagesTemplatesTest, EachTemplateCarriesTheMarkersItsBuildersFill) {
    using ::testing::UnorderedElementsAre;
    EXPECT_THAT(Markers("TSuiteCollectionThumbnail.html"),
                UnorderedElementsAre("CDLOC", "IMGTITLE", "IMAGE", "BULLETS", "THUMBNAILS"));
    EXPECT_THAT(Markers("TOtherPatterns.html"), UnorderedElementsAre("CDLOC", "PARTNUM", "DESC1", "DESC2", "DESC3",
                                                                     "DESC4", "IMAGE", "OTHER_PATTERNS_INFO"));
    for (const char* frame : {"TGlossaryFrame.html", "SP_TGlossaryFrame.html"}) {
        EXPECT_THAT(Markers(frame), ElementsAre("TGLOSSARY", "MGLOSSARY")) << frame;
        std::ifstream in(std::string(VARNEL_DATA_SOURCE_DIR) + "/www/" + frame);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // Only the catalogue's name of the bottom page, which the builder replaces.
        EXPECT_THAT(text, HasSubstr("src=\"bottom_frame2.html\"")) << frame;
        EXPECT_THAT(text, Not(HasSubstr("SP_bottom_frame2.html"))) << frame;
    }
    for (const char* top : {"TGlossaryTop.html", "SP_TGlossaryTop.html"})
        EXPECT_THAT(Markers(top), UnorderedElementsAre("CDLOC", "ALPHA")) << top;
    EXPECT_THAT(Markers("TGlossaryMid.html"), UnorderedElementsAre("CDLOC", "SPLINE", "DEFS"));
    // Both bottom pages must be present in the source www folder.
    for (const char* page : {"bottom_frame2.html", "SP_bottom_frame2.html"})
        EXPECT_TRUE(std::filesystem::exists(std::string(VARNEL_DATA_SOURCE_DIR) + "/www/" + page)) << page;
}

}  // namespace
}  // namespace varnel
