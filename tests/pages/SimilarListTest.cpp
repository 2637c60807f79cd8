// The similar-products list: which products a link means in each context (the page on show, the
// last search or group result, a product group), the page it writes, and the links it cannot
// read.
#include "tests/pages/ResultPagesFixture.h"

namespace varnel {
namespace {

// A result set as the grid pages cache them.
db::RecordsetRef Set(const std::vector<std::pair<std::string, std::string>>& numberAndPicture) {
    std::vector<std::vector<db::Value>> rows;
    for (const auto& [number, picture] : numberAndPicture)
        rows.push_back({db::Value(number), db::Value(picture), db::Value("Title " + number), db::Value("Second"),
                        db::Value("Option " + number)});
    return db::MakeRef(db::Recordset({"ITEM_NUMBER", "IMAGE", "TITLE_1", "TITLE_2", "SIM_PROD_DESC"}, std::move(rows)));
}

class SimilarListTest : public ResultPagesTest {
protected:
    // A group STUDIO 100 of three members, two of them sharing the picture P.jpg.
    void Catalogue() {
        group_ = Item({"STUDIO 100", "Studio 100", std::nullopt, std::nullopt, std::nullopt, demo::kGroup});
        int seq = 0;
        for (const auto& [number, picture] : {std::pair<const char*, const char*>{"G1", "P.jpg"}, {"G2", "Q.jpg"}, {"G3", "P.jpg"}}) {
            const long long id = Item({number, "Group", std::string(number), std::nullopt, std::string(picture)});
            fx.catalog().add(demo::GroupMember{group_, id, ++seq});
        }
        empty_ = Item({"STUDIO 200", "Studio 200", std::nullopt, std::nullopt, std::nullopt, demo::kGroup});
    }
    // The page on show: a grid page with its cached set (two products of P.jpg).
    void PageOnShow() {
        f.pages().CachePageRecordset(Set({{"A1", "P.jpg"}, {"A2", "P.jpg"}, {"A3", "R.jpg"}}), "thumbnailtemp1.html");
    }
    void Show(const std::string& link) {
        std::string address = "/www/" + link;
        Apply(pages.CreateSimilarList(address, Later()));
        Run();
    }
    // The product links of the list, in order.
    static std::vector<std::string> Bullets(const std::string& page) {
        static const std::regex link(R"re(<tr><td>&#149;<td><a href="([^"]*)">)re");
        std::vector<std::string> out;
        for (std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it) out.push_back((*it)[1]);
        return out;
    }
    long long group_ = 0, empty_ = 0;
};

// ------------------------------------------------------------------ which products

struct ContextCase {
    const char* name;
    const char* link;
    const char* trail;          // newest entry of the category trail
    const char* category;       // CurrentCategory before
    int selector;               // -1: no selector result; else its number of rows
    bool lastResult;            // the last search or group result holds C1 and C2 of P.jpg
    std::vector<std::string> listed;
    const char* heading;        // the count shown
    const char* categoryAfter;
};

class SimilarContextTest : public SimilarListTest, public ::testing::WithParamInterface<ContextCase> {};

TEST_P(SimilarContextTest, ListsTheProductsOfThePictureThatTheLinkMeans) {
    const ContextCase& c = GetParam();
    Catalogue();
    OpenCatalogue();
    PageOnShow();
    if (*c.trail) f.Nav().Apply({.entered = {c.trail}});
    f.Nav().Apply({.category = c.category});
    if (c.selector >= 0) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < c.selector; ++i) rows.push_back({"S" + std::to_string(i), "P.jpg"});
        SelectorShows(Set(rows));
    }
    if (c.lastResult) f.Nav().Apply({.results = Set({{"C1", "P.jpg"}, {"C2", "P.jpg"}, {"C3", "Z.jpg"}})});
    std::string link = c.link;
    for (std::size_t p = link.find("GROUP"); p != std::string::npos; p = link.find("GROUP"))
        link.replace(p, 5, std::to_string(group_));
    for (std::size_t p = link.find("EMPTY"); p != std::string::npos; p = link.find("EMPTY"))
        link.replace(p, 5, std::to_string(empty_));
    Show(link);

    ASSERT_TRUE(Exists("simTemp1.html")) << c.name;
    const std::string page = Page("simTemp1.html");
    EXPECT_THAT(Bullets(page), ElementsAreArray(c.listed)) << c.name;
    EXPECT_THAT(page, HasSubstr(std::string("<div class=\"selsimmod\">Select from these  ") + c.heading +
                                " available options:</div>"))
        << c.name;
    EXPECT_EQ(f.Nav().CurrentCategory(), c.categoryAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, SimilarContextTest,
    ::testing::Values(
        // A caption of a selector thumbnail page: the page's products of the picture.
        ContextCase{"selector page", "LKEY P.jpg  ##P.jpg||##Title A1||##LAVATORIES||ProdCatPresent||", "LAVATORIES",
                    "", 3, false, {"GKEY A1", "GKEY A2"}, "2", "LAVATORIES"},
        // After an empty selector result: the last search or group result.
        ContextCase{"empty selector", "LKEY P.jpg  ##P.jpg||##Title A1||##LAVATORIES||ProdCatPresent||", "LAVATORIES",
                    "", 0, true, {"GKEY C1", "GKEY C2"}, "2", "LAVATORIES"},
        // A keyword page: its own products.
        ContextCase{"keyword page", "LKEY P.jpg  ##P.jpg||##Title A1||", "Similar Products Exception", "", -1, true,
                    {"GKEY A1", "GKEY A2"}, "2", "Similar Products Exception"},
        // A search page (no category at all).
        ContextCase{"search page", "LKEY P.jpg  ##P.jpg||##Title A1||$$$NOIMAGENEC@@@||", "", "TOILETS", -1, true,
                    {"GKEY A1", "GKEY A2"}, "2", ""},
        // A suite page: the group query with no group finds none, so the page's products.
        ContextCase{"suite page", "LKEY P.jpg  ##P.jpg||##Title A1||##SUITES & COLLECTIONS||ProdCatPresent||##GID=7||",
                    "SUITES & COLLECTIONS", "", 3, false, {"GKEY A1", "GKEY A2"}, "2", "SUITES & COLLECTIONS"},
        // NKEY with NOTPRODSEL: the category goes, the page's products.
        ContextCase{"nkey notprodsel", "NKEY P.jpg,NOTPRODSEL", "", "TOILETS", 3, false, {"GKEY A1", "GKEY A2"}, "2",
                    ""},
        // NKEY with a group under a group category: the group's members of the picture; the heading
        // counts the products listed, not the whole group.
        ContextCase{"nkey group", "NKEY P.jpg,GROUP", "", "STUDIO SERIES", 3, false, {"GKEY G1", "GKEY G3"}, "2",
                    "STUDIO SERIES"},
        ContextCase{"nkey group, selector category", "NKEY P.jpg, GROUP", "", "LAVATORIES", 3, false,
                    {"GKEY G1", "GKEY G3"}, "2", "LAVATORIES"},
        // A group without members: the page's products.
        ContextCase{"nkey empty group", "NKEY P.jpg,EMPTY", "", "STUDIO SERIES", -1, false, {"GKEY A1", "GKEY A2"},
                    "2", "STUDIO SERIES"}));

TEST_F(SimilarListTest, ThePageShowsThePictureTheTitlesAndTheList) {
    Catalogue();
    OpenCatalogue();
    PageOnShow();
    const db::ConstRecordsetRef current = f.pages().CurrentPageRecordset();
    Show("LKEY P.jpg  ##P.jpg||##Title A1||");

    const std::string page = Page("simTemp1.html");
    EXPECT_THAT(page, HasSubstr("<img src=\"" + Cd() + "/www/pimages/P.jpg\" border = \"0\">"));
    EXPECT_THAT(page, HasSubstr("<div class=\"pagetitle\">Title A1</div>"));
    EXPECT_THAT(page, HasSubstr("<div class=\"boldsmall\">Title A1 Second</div>"));
    EXPECT_THAT(page, HasSubstr("<a href=\"GKEY A1\"> V-A1 \tOption A1</a>"));
    // The list's count marker stays unfilled on the page.
    EXPECT_THAT(page, HasSubstr("<!--@@key RECORDCOUNT-->"));
    EXPECT_THAT(page, HasSubstr("VarnelStoneTile.jpg"));
    // Registered without a set of its own: the page on show keeps its set.
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("thumbnailtemp1.html", "simTemp1.html"));
    EXPECT_EQ(f.pages().CurrentPageRecordset(), current);
    EXPECT_FALSE(f.pages().PageRecordset("simTemp1.html"));
    EXPECT_THAT(Navigations(), ElementsAre(Hd("simTemp1.html")));

    Show("LKEY P.jpg  ##P.jpg||##Title A1||");
    EXPECT_TRUE(Exists("simTemp2.html"));
}

TEST_F(SimilarListTest, APictureNamedOtherwiseIsReadUpToTheListArgument) {
    OpenCatalogue();
    f.pages().CachePageRecordset(Set({{"B1", "P.gif"}, {"B2", "P.gif"}, {"B3", "P.jpg"}}), "grouptemp1.html");
    Show("LKEY P.gif  ##P.gif||##Title B1||");
    EXPECT_THAT(Bullets(Page("simTemp1.html")), ElementsAre("GKEY B1", "GKEY B2"));
    Show("LKEY P.gif");
    EXPECT_THAT(Bullets(Page("simTemp2.html")), ElementsAre("GKEY B1", "GKEY B2"));
}

TEST_F(SimilarListTest, PartsAndServiceLinksTheDocumentsInItsSkin) {
    Catalogue();
    OpenServiceParts();
    PageOnShow();
    Show("LKEY P.jpg  ##P.jpg||##Title A1||");
    const std::string page = Page("simTemp1.html");
    EXPECT_THAT(Bullets(page), ElementsAre("TKEY A1", "TKEY A2"));
    EXPECT_THAT(page, HasSubstr("bk_tech4.jpg"));
}

TEST_F(SimilarListTest, ANullFirstTitleLeavesTheTitleEmpty) {
    OpenCatalogue();
    f.pages().CachePageRecordset(
        db::MakeRef(db::Recordset({"ITEM_NUMBER", "IMAGE", "TITLE_1", "TITLE_2", "SIM_PROD_DESC"},
                                  {{db::Value("N1"), db::Value("P.jpg"), db::Value(), db::Value(), db::Value()}})),
        "grouptemp1.html");
    Show("LKEY P.jpg  ##P.jpg||##     ||");
    const std::string page = Page("simTemp1.html");
    EXPECT_THAT(page, HasSubstr("<div class=\"pagetitle\"></div>"));
    EXPECT_THAT(page, HasSubstr("<div class=\"boldsmall\"> </div>"));
}

// Links that name no products: nothing is shown, nothing is said.
class SimilarNothingTest : public SimilarListTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SimilarNothingTest, ShowsNothing) {
    Catalogue();
    OpenCatalogue();
    PageOnShow();
    Show(GetParam());
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("thumbnailtemp1.html"));
    EXPECT_THAT(Navigations(), IsEmpty());
    EXPECT_THAT(Messages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Links, SimilarNothingTest,
                         ::testing::Values("LKEY Z.jpg  ##Z.jpg||##Title||", "LKEY", "LKEY ", "LKEY   ##P.jpg||",
                                           "NKEY", "NKEY ,NOTPRODSEL",
                                           // Another letter case names another picture file.
                                           "LKEY P.JPG  ##P.JPG||##Title A1||"));

TEST_F(SimilarListTest, NoPageOnShowMeansNoProducts) {
    OpenCatalogue();
    Show("LKEY P.jpg  ##P.jpg||##Title A1||");
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    EXPECT_THAT(Messages(), IsEmpty());
}

}  // namespace
}  // namespace varnel
