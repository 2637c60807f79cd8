// The detail page's bottom frame: every button of the relationship row, on a small catalogue.
#include "app/Databases.h"
#include "tests/pages/PagesFixture.h"

namespace varnel {
namespace {

// Checks the HTML that FillRelationshipButtons writes into a probe template's ACCESSORIES,
// ADDPROJ, OTHEROPT and SPECS parts, for catalogues built item by item. Each test adds items
// through Item or Group, relation types through Types, and relations or keywords through the
// fixture, then calls Open, sometimes sets the navigation category, and reads the filled parts
// with Part. Links reduces a filling to its href targets, so expectations compare only which
// buttons appear and in what order. Parameterised suites cover the faucet family and variation
// buttons, the suite lookup by title and the design buttons. The last test runs the whole detail
// request and reads the frame files it writes.
class BottomTest : public PagesTest {
protected:
    // An item with no image gets one named from its number, so "3401" gets "V3401.jpg". An empty
    // category adds no ProductCategory keyword at all, which leaves a related product without a
    // category.
    long long Item(demo::Item item, const std::string& category = "TOILETS") {
        if (!item.image) item.image = "V" + item.number + ".jpg";
        const long long id = fx.catalog().add(item);
        if (!category.empty()) fx.addKeyword(id, demo::kw::ProductCategory, category);
        return id;
    }
    // A group item whose image is "G_" plus its name and whose category is given by the caller.
    // The suite tests depend on that category being SUITES & COLLECTIONS.
    long long Group(const std::string& name, const std::string& title, const std::string& category) {
        return Item(ItemOf(name).type(demo::kGroup).image("G_" + name + ".jpg").t1(title), category);
    }
    // Nine relation types, each given as id, name, picture, group and order. Types 26, 31, 36 and
    // 46 have the picture "none", " none " or no picture at all, and the accessory test shows that
    // such types make no button even when related. The quotes in type 21's name exercise the
    // escaping of the alt text.
    void Types() {
        fx.catalog().add(demo::RelationType{11, std::string("Required Accessories"), std::string("ReqAccessories.gif"), "Accessory", 1});
        fx.catalog().add(demo::RelationType{21, std::string("Recommended \"Best\" Accessories"), std::string("RecAccessories.gif"), "Accessory", 2});
        fx.catalog().add(demo::RelationType{16, std::string("Optional Accessories"), std::string("OptAccessories.gif"), "Accessory", 3});
        fx.catalog().add(demo::RelationType{26, std::string("Installation Kits"), std::string("none"), "Accessory", 4});
        fx.catalog().add(demo::RelationType{31, std::string("Replacement Parts"), std::string(" none "), "Accessory", 5});
        fx.catalog().add(demo::RelationType{36, std::string("Trim Kits"), std::nullopt, "Accessory", 6});
        fx.catalog().add(demo::RelationType{41, std::string("Coordinating Products"), std::string("CoordProducts.gif"), "Other", 7});
        fx.catalog().add(demo::RelationType{46, std::string("Replacement Cartridges"), std::nullopt, "Other", 8});
        fx.catalog().add(demo::RelationType{51, std::string("Fablewood Products"), std::nullopt, "Fablewood", 9});
    }
    // The cells of the OTHEROPT or ACCESSORIES filling as their links.
    static std::vector<std::string> Links(const std::string& cells) {
        // Each cell opens with this exact fragment, and the link is the text from its end up to
        // the next quote. For example, `...<a href="OKEY 3401,41">` yields "OKEY 3401,41". An
        // empty filling gives an empty vector.
        std::vector<std::string> out;
        const std::string open = "<td align=\"center\" valign=\"bottom\"><a href=\"";
        for (std::size_t a = cells.find(open); a != std::string::npos; a = cells.find(open, a)) {
            a += open.size();
            out.push_back(cells.substr(a, cells.find('"', a) - a));
        }
        return out;
    }
    // FillRelationshipButtons fills the probe in place. The title defaults to empty for tests
    // whose buttons do not depend on it.
    std::string Buttons(const std::string& number, const std::string& title = "") {
        std::string t = Probe({"ACCESSORIES", "ADDPROJ", "OTHEROPT", "SPECS"});
        pages.FillRelationshipButtons(t, number, title);
        return t;
    }
};

// With no relations, no PDF and no suite, only ADDPROJ is filled, with its spaces encoded as %20.
// SPECS keeps its unfilled probe marker.
TEST_F(BottomTest, AProductWithoutRelationsStillOffersTheProjectFolder) {
    Item(ItemOf("3416").t1("Tiverton"));
    Open();
    f.Nav().Apply({.category = "TOILETS"});
    const std::string b = Buttons("3416", "Tiverton");
    EXPECT_EQ(Part(b, "ACCESSORIES"), "");
    EXPECT_EQ(Part(b, "OTHEROPT"), "");
    EXPECT_EQ(Part(b, "ADDPROJ"), "<a href=\"KEY%20ADDPROJ%203416\" > ");
    EXPECT_EQ(Part(b, "SPECS"), "<!--@@key SPECS-->");
}

// Each accessory link ends in "!!!" plus the related product's category and then "^^^". Types 11
// and 21 both point to the seat, so both carry "TOILET SEATS". Type 16 points to the kit, which
// has no category, so it carries "NOIMAGENEC". Buttons follow the types' order 1, 2, 3. Of the
// Other types, only 41 has a picture, so OTHEROPT holds one link.
TEST_F(BottomTest, AccessoryButtonsCarryTheirFirstProductsCategoryAndSkipTypesWithoutPicture) {
    Types();
    const long long toilet = Item(ItemOf("3401").t1("Mireval"));
    const long long seat = Item(ItemOf("4601"), "TOILET SEATS");
    const long long kit = Item(ItemOf("9812"), "");  // no category
    const long long part = Item(ItemOf("9801"), "REPAIR AND INSTALLATION PARTS");
    for (const auto& [type, related] : std::vector<std::pair<int, long long>>{
             {11, seat}, {21, seat}, {16, kit}, {26, part}, {31, part}, {36, part}, {41, part}, {46, part}})
        fx.relate(toilet, type, related);
    Open();
    const std::string b = Buttons("3401");
    EXPECT_THAT(Links(Part(b, "ACCESSORIES")),
                ElementsAre("OKEY 3401,11!!!TOILET SEATS^^^", "OKEY 3401,21!!!TOILET SEATS^^^", "OKEY 3401,16!!!NOIMAGENEC^^^"));
    EXPECT_THAT(Links(Part(b, "OTHEROPT")), ElementsAre("OKEY 3401,41"));
    const std::string first =
        "<td align=\"center\" valign=\"bottom\"><a href=\"OKEY 3401,11!!!TOILET SEATS^^^\"><img "
        "src=\"images/ReqAccessories.gif\" border=\"0\" alt=\"Click to view Required Accessories\"></td>\r\n";
    EXPECT_EQ(Part(b, "ACCESSORIES").substr(0, first.size()), first);
    EXPECT_NE(Part(b, "ACCESSORIES").find("alt=\"Click to view Recommended &quot;Best&quot; Accessories\""), std::string::npos);
}

// One case of the faucet test: the item's settings and the OTHEROPT links expected from them.
struct FamilyCase {
    const char* name;
    const char* category;     // CurrentCategory
    bool fablewood;           // a member of the licensed line
    bool faucet;
    bool variations;
    bool familyName;          // a family keyword equal to the title
    std::vector<std::string> links;
};

void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

class FamilyButtonTest : public BottomTest, public ::testing::WithParamInterface<FamilyCase> {};

// Faucet 7101 is titled "Aldine". When variations are wanted, 7101-4 becomes its first variation
// through a Variation record.
TEST_P(FamilyButtonTest, FaucetFamilyAndVariations) {
    const FamilyCase& c = GetParam();
    const long long id = Item(ItemOf("7101").t1("Aldine").faucet(c.faucet ? demo::Text("Yes") : std::nullopt),
                              "LAVATORY FAUCETS");
    if (c.fablewood) fx.addKeyword(id, demo::kw::FablewoodLine, std::string("Yes"));
    if (c.familyName) fx.addKeyword(id, demo::kw::FaucetFamily, std::string("Aldine"));
    if (c.variations) {
        const long long v = Item(ItemOf("7101-4"), "LAVATORY FAUCETS");
        fx.catalog().add(demo::Variation{"7101", "", v, 1});
    }
    Open();
    f.Nav().Apply({.category = c.category});
    EXPECT_EQ(Links(Part(Buttons("7101", "Aldine"), "OTHEROPT")), c.links);
}

// From these cases: FKEY needs a faucet whose family keyword equals its title, and VKEY needs
// variations and a category other than STUDIO SERIES. A licensed faucet's FKEY uses its first
// variation's number, 7101-4. With no category, nothing is offered.
INSTANTIATE_TEST_SUITE_P(
    Families, FamilyButtonTest,
    ::testing::Values(
        FamilyCase{"FamilyByName", "LAVATORY FAUCETS", false, true, false, true, {"FKEY 7101"}},
        FamilyCase{"NoFamily", "LAVATORY FAUCETS", false, true, false, false, {}},
        FamilyCase{"Variations", "LAVATORY FAUCETS", false, false, true, false, {"VKEY 7101"}},
        FamilyCase{"NoVariationsWithoutCategory", "", false, false, true, false, {}},
        FamilyCase{"NoVariationsInStudioSeries", "STUDIO SERIES", false, false, true, false, {}},
        FamilyCase{"LicensedFaucetWithVariationsGetsBoth", "LAVATORY FAUCETS", true, true, true, true,
                   {"FKEY 7101-4", "VKEY 7101"}},
        FamilyCase{"LicensedFaucetWithoutCategory", "", true, true, true, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// This faucet has no family keyword, yet its first variation 11687-2 gives it an FKEY button
// alongside VKEY.
TEST_F(BottomTest, SpecialFaucetsAreFoundThroughTheirFirstVariation) {
    Item(ItemOf("11687").t1("Special").faucet("Yes"), "KITCHEN SINK FAUCETS");
    const long long v = Item(ItemOf("11687-2"), "KITCHEN SINK FAUCETS");
    fx.catalog().add(demo::Variation{"11687", "", v, 1});
    Open();
    f.Nav().Apply({.category = "KITCHEN SINK FAUCETS"});
    EXPECT_THAT(Links(Part(Buttons("11687", "Special"), "OTHEROPT")), ElementsAre("FKEY 11687-2", "VKEY 11687"));
}

struct SuiteCase {
    const char* name;
    const char* title;
    std::vector<std::string> links;
};

void PrintTo(const SuiteCase& c, std::ostream* os) { *os << c.name; }

class SuiteButtonTest : public BottomTest, public ::testing::WithParamInterface<SuiteCase> {};

// Dropping the title's last two characters gives the name looked up among the groups, regardless
// of case. "Mireval 2" and "MIREVAL XX" both give "Mireval", which finds group MIREVAL, and the
// link carries the group's title. "Larkspur" finds a STUDIO SERIES group, so it gets no button.
// "Mi" leaves an empty name, and shorter titles leave nothing.
TEST_P(SuiteButtonTest, TheTitleLessItsLastTwoCharactersFindsTheSuite) {
    Item(ItemOf("3401").t1(GetParam().title));
    Group("MIREVAL", "Mireval Suite", "SUITES & COLLECTIONS");
    Group("LARKSPUR", "Larkspur Studio", "STUDIO SERIES");
    Open();
    f.Nav().Apply({.category = "TOILETS"});
    EXPECT_EQ(Links(Part(Buttons("3401", GetParam().title), "OTHEROPT")), GetParam().links);
}

INSTANTIATE_TEST_SUITE_P(Suites, SuiteButtonTest,
                         ::testing::Values(SuiteCase{"Found", "Mireval 2", {"ZKEY Mireval Suite"}},
                                           SuiteCase{"AnyCase", "MIREVAL XX", {"ZKEY Mireval Suite"}},
                                           SuiteCase{"OnlySuitesAndCollections", "Larkspur 1", {}},
                                           SuiteCase{"TwoCharactersMakeNoButton", "Mi", {}},
                                           SuiteCase{"OneCharacter", "M", {}},
                                           SuiteCase{"NoTitle", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// After ReopenDatabase switches to the service file, the same lookup finds that file's group
// titled "Mireval Parts". The suite therefore comes from the catalogue open at the time of the
// call, not from the one open at Open.
TEST_F(BottomTest, TheSuitesAreThoseOfTheCatalogueOnShow) {
    Item(ItemOf("3401").t1("Mireval 2"));
    Group("MIREVAL", "Mireval Suite", "SUITES & COLLECTIONS");
    // The Parts & Service catalogue knows the suite under another title.
    fx.addProduct("3401", "TOILETS", std::string("Mireval 2"), {}, /*serviceParts=*/true);
    demo::CatalogWriter& service = fx.serviceCatalog();
    const long long id = service.add(ItemOf("MIREVAL").type(demo::kGroup).image("G_MIREVAL.jpg").t1("Mireval Parts"));
    service.add(demo::KeywordValue{id, demo::kw::ProductCategory, std::string("SUITES & COLLECTIONS"), 0});
    Open();
    f.Nav().Apply({.category = "TOILETS"});
    EXPECT_THAT(Links(Part(Buttons("3401", "Mireval 2"), "OTHEROPT")), ElementsAre("ZKEY Mireval Suite"));
    ASSERT_TRUE(ReopenDatabase(app, app.dbCatalog, "SPVarnelCD.dta"));
    EXPECT_THAT(Links(Part(Buttons("3401", "Mireval 2"), "OTHEROPT")), ElementsAre("ZKEY Mireval Parts"));
}

// A PDF on the item turns SPECS into a TKEY link with a fixed graphic.
TEST_F(BottomTest, ASpecificationSheetLinksTheTechnicalDocuments) {
    Item(ItemOf("3401").t1("Mireval").pdf("3401.pdf"));
    Open();
    EXPECT_EQ(Part(Buttons("3401", "Mireval"), "SPECS"), "<a href=\"TKEY 3401\"><img src=\"images/SpecGraphic.gif\" border=\"0\">");
}

// For the Fablewood type 51, a single related product is linked by its own number through SKEY.
// Two related products give FVKEY with the number of the product shown.
TEST_F(BottomTest, OneRelatedLicensedProductIsLinkedDirectlySeveralByTheirPage) {
    Types();
    const long long one = Item(ItemOf("3401"));
    const long long many = Item(ItemOf("2201"), "LAVATORIES");
    const long long a = Item(ItemOf("14270-PE"), "LAVATORIES");
    const long long b = Item(ItemOf("14270-CB"), "LAVATORIES");
    fx.relate(one, 51, a);
    fx.relate(many, 51, a);
    fx.relate(many, 51, b);
    Open();
    EXPECT_THAT(Links(Part(Buttons("3401"), "OTHEROPT")), ElementsAre("SKEY 14270-PE"));
    EXPECT_THAT(Links(Part(Buttons("2201"), "OTHEROPT")), ElementsAre("FVKEY 2201"));
}

// One case of the design test: the design group's title, possibly absent, and the links expected
// from it.
struct DesignCase {
    const char* name;
    demo::Text design;
    std::vector<std::string> links;
};

void PrintTo(const DesignCase& c, std::ostream* os) { *os << c.name; }

class DesignButtonTest : public BottomTest, public ::testing::WithParamInterface<DesignCase> {};

// The product belongs to a group in the FABLEWOOD category, and that group's title is the design.
// A matching design gives a CFDKEY link with "#%DG=" and the title appended.
TEST_P(DesignButtonTest, OnlyTheDesignsOfTheListHaveAButton) {
    const long long product = Item(ItemOf("14270-PE").t1("Vessel"), "LAVATORIES");
    const long long design = Item(ItemOf("BRIAR").type(demo::kGroup).t1(GetParam().design), "FABLEWOOD");
    fx.catalog().add(demo::GroupMember{design, product, 1});
    Open();
    EXPECT_EQ(Links(Part(Buttons("14270-PE", "Vessel"), "OTHEROPT")), GetParam().links);
}

// Only an exact title gets a button. "Rose", part of "Garden Rose", gets none, and neither does an
// empty title or a missing one.
INSTANTIATE_TEST_SUITE_P(Designs, DesignButtonTest,
                         ::testing::Values(DesignCase{"InTheList", std::string("Ivy Trellis"),
                                                      {"CFDKEY 14270-PE #%DG=Ivy Trellis"}},
                                           DesignCase{"NotInTheList", std::string("Garden Gate"), {}},
                                           DesignCase{"APartOfANameIsNotADesign", std::string("Rose"), {}},
                                           DesignCase{"AnEmptyTitleIsNotADesign", std::string(""), {}},
                                           DesignCase{"NoTitle", std::nullopt, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// CreateFrameTemp(0) must come before ShowDetailPage so that frame 0's files exist. The request
// writes topTemp0.html and botTemp0.html. The bottom page must carry the same ADDPROJ, suite and
// SPECS buttons as a direct call, with no message raised.
TEST_F(BottomTest, TheBottomPageOfADetailRequestCarriesTheButtons) {
    Template("TProducts.html", Probe({"HDLOCTOP", "HDLOCBOTTOM"}));
    Template("TProductsTop.html", Probe({"PARTNUM"}));
    Template("TProductsBottom.html", Probe({"CDLOC", "ADDPROJ", "OTHEROPT", "SPECS"}));
    Item(ItemOf("3401").t1("Mireval 1").pdf("3401.pdf"));
    Group("MIREVAL", "Mireval Suite", "SUITES & COLLECTIONS");
    Open();
    pages.CreateFrameTemp(0);
    pages.ShowDetailPage("/WWW/SKEY 3401", 0);
    ASSERT_EQ(Part(Page("topTemp0.html"), "PARTNUM"), "V-3401");
    const std::string bottom = Page("botTemp0.html");
    EXPECT_EQ(Part(bottom, "ADDPROJ"), "<a href=\"KEY%20ADDPROJ%203401\" > ");
    EXPECT_THAT(Links(Part(bottom, "OTHEROPT")), ElementsAre("ZKEY Mireval Suite"));
    EXPECT_EQ(Part(bottom, "SPECS"), "<a href=\"TKEY 3401\"><img src=\"images/SpecGraphic.gif\" border=\"0\">");
    EXPECT_THAT(Messages(), IsEmpty());
}

}  // namespace
}  // namespace varnel
