// The category thumbnail page: the selector's result under the category's picture and the
// table of chosen criteria, in both catalogue modes.
#include "tests/pages/PagesFixture.h"

namespace varnel {
namespace {

// The thumbnail template carries the catalogue skin and every marker the category page fills.
// Tests read each filled part back with Part().
class ThumbnailsTest : public PagesTest {
protected:
    ThumbnailsTest() {
        Template("thumbnail.html", "<body style=\"background: url('images/VarnelStoneTile.jpg')\">"
                                   "<img src=\"images/SheerlineLogob.gif\" WIDTH=\"197\" HEIGHT=\"71\">\n" +
                                       Probe({"CDLOC", "IMGTITLE", "SEARCH", "TITLE", "LINE", "IMAGE", "THUMBNAILS"}));
    }
    // A result as the selector hands it over: the rows the grid reads.
    void Result(std::vector<std::vector<db::Value>> rows) {
        // The result is handed to the selector with exactly the fields the grid reads.
        SelectorShows(db::MakeRef(db::Recordset(
            {"ITEM_ID", "ITEM_NUMBER", "IMAGE", "TITLE_1", "TITLE_2", "THUMBNAIL_DESC", "DIMENSIONS", "ITEM_TYPE"},
            std::move(rows))));
    }
    // Every row has ITEM_ID 1 and the title "Title". The rest is null apart from number, image and
    // type, whose default Root/Var makes the row a product row.
    static std::vector<db::Value> Row(const char* number, const char* image, const char* type = "Root/Var") {
        return {db::Value(1), db::Value(number), db::Value(image), db::Value("Title"), db::Value(), db::Value(),
                db::Value(), db::Value(type)};
    }
    // Returns thumbnailtemp1.html, so it reads the right page only for the first build in a test.
    std::string Build(const CriteriaList& criteria = {}) {
        pages.CreateThumbnails(criteria, f.Nav().SelectorRecordset());
        Run();
        return Page("thumbnailtemp1.html");
    }
};

// Fills the list's rows in the order given. Rows after the last pair are left value-initialised.
CriteriaList Criteria(std::initializer_list<std::pair<const char*, const char*>> rows) {
    CriteriaList list{};
    std::size_t i = 0;
    for (const auto& [caption, value] : rows) list[i++] = {caption, value};
    return list;
}

// CDLOC sets the base to the CD's www folder, and IMGTITLE shows the category's picture. TITLE and
// LINE stay as bare markers. The page is navigated to once, and the result is cached both under
// its name and as the current recordset.
TEST_F(ThumbnailsTest, TheResultIsAPageOfItsOwnWithItsSetCached) {
    f.Nav().Apply({.category = "TOILETS"});
    Result({Row("3401", "V3401.jpg"), Row("3402", "V3402.jpg")});
    const std::string page = Build(Criteria({{"Bowl Shape", "Elongated"}}));
    EXPECT_EQ(Part(page, "CDLOC"), "<base target=\"_top\" href=\"" + Cd() + "/www/\">");
    EXPECT_EQ(Part(page, "IMGTITLE"), "<img src=\"" + Cd() + "/pictures/pselector/TOILETS.gif\" border = \"0\">");
    EXPECT_THAT(Part(page, "THUMBNAILS"), HasSubstr("<a href=\"SKEY%203401\"><img src=\"tpimages/V3401.jpg\""));
    EXPECT_EQ(Part(page, "TITLE"), "<!--@@key TITLE-->");
    EXPECT_EQ(Part(page, "LINE"), "<!--@@key LINE-->");
    EXPECT_THAT(page, HasSubstr("VarnelStoneTile.jpg"));
    EXPECT_THAT(page, HasSubstr("WIDTH=\"197\" HEIGHT=\"71\""));
    EXPECT_THAT(Navigations(), ElementsAre(Hd("thumbnailtemp1.html")));
    EXPECT_EQ(f.pages().PageRecordset("thumbnailtemp1.html"), f.Nav().SelectorRecordset());
    EXPECT_EQ(f.pages().CurrentPageRecordset(), f.Nav().SelectorRecordset());
    EXPECT_EQ(pages.SelectorCriteria[0][1], "Elongated");
}

// Clearing the caches does not reset the numbering: the next result becomes thumbnailtemp2.html.
TEST_F(ThumbnailsTest, TheNextResultIsTheNextPage) {
    f.Nav().Apply({.category = "TOILETS"});
    Result({Row("3401", "V3401.jpg")});
    Build();
    f.pages().ClearPageCaches();
    Result({Row("3402", "V3402.jpg")});
    pages.CreateThumbnails({}, f.Nav().SelectorRecordset());
    Run();
    EXPECT_TRUE(Exists("thumbnailtemp2.html"));
    EXPECT_THAT(Navigations(), ElementsAre(Hd("thumbnailtemp1.html"), Hd("thumbnailtemp2.html")));
}

// In Parts & Service, cells link TKEY to the technical documents, and the page takes the service
// background and logo instead of the stone tile.
TEST_F(ThumbnailsTest, PartsAndServiceLinksTechnicalDocumentsAndSkinsThePage) {
    f.Nav().Apply({.category = "TOILETS"});
    InServiceParts(true);
    Result({Row("3401", "V3401.jpg")});
    const std::string page = Build();
    EXPECT_THAT(Part(page, "THUMBNAILS"), HasSubstr("<a href=\"TKEY%203401\">"));
    EXPECT_THAT(page, HasSubstr("bk_tech4.jpg"));
    EXPECT_THAT(page, HasSubstr("SP_SheerlineSmall.gif\" WIDTH=\"203\" HEIGHT=\"69\""));
    EXPECT_THAT(page, Not(HasSubstr("VarnelStoneTile.jpg")));
}

// The grid's cells found beforehand (the first product of each picture and how many share it)
// make the grid the whole result makes; the result is kept for the page unread.
TEST_F(ThumbnailsTest, CellsFoundBeforehandMakeTheGridOfTheWholeResult) {
    f.Nav().Apply({.category = "TOILETS"});
    const std::vector<std::string> fields = {"ITEM_ID",        "ITEM_NUMBER", "IMAGE",    "TITLE_1", "TITLE_2",
                                             "THUMBNAIL_DESC", "DIMENSIONS",  "ITEM_TYPE"};
    std::vector<std::vector<db::Value>> rows = {Row("3401", "V3401.jpg"), Row("3402", "V3401.jpg"),
                                                Row("3403", "V3403.jpg"), Row("3404", "")};
    // A null picture, not an empty string.
    rows.back()[2] = db::Value();  // a product without a picture
    int reads = 0;
    // The count of reads shows whether the whole result was ever read.
    SelectorShows(db::MakeRef(db::Recordset::ReadAtFirstUse(fields, [&] {
        ++reads;
        return db::Recordset(fields, rows);
    })));
    // 3401 and 3402 share V3401.jpg, so one cell counts 2, which gives "2 Available Options". 3403
    // and the pictureless 3404 count 1 each.
    const GridCells cells{db::Recordset(fields, {rows[0], rows[2], rows[3]}), {2, 1, 1}};
    pages.CreateThumbnails({}, f.Nav().SelectorRecordset(), &cells);
    Run();
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(f.pages().PageRecordset("thumbnailtemp1.html"), f.Nav().SelectorRecordset());
    const std::string fromCells = Part(Page("thumbnailtemp1.html"), "THUMBNAILS");
    EXPECT_THAT(fromCells, HasSubstr("2 Available Options"));

    // Without cells the whole result is read, and it must give the same THUMBNAILS part on the
    // next page.
    pages.CreateThumbnails({}, f.Nav().SelectorRecordset());
    Run();
    EXPECT_EQ(Part(Page("thumbnailtemp2.html"), "THUMBNAILS"), fromCells);
}

// One category case: its mode, whether vessels are chosen, the expected picture, the first cell's
// link and the image folder ("" when no cell is expected).
struct TitleCase {
    const char* name;
    const char* category;
    bool serviceParts, vessels;
    std::string picture;  // under pictures/pselector/
    std::string link;     // the first cell's link
    std::string folder;
};

// Lets gtest name a failing case by its name field.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class TitleTest : public ThumbnailsTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, CategoryPictureAndGridLayout) {
    const TitleCase& c = GetParam();
    f.Nav().Apply({.category = c.category});
    InServiceParts(c.serviceParts);
    VesselsChosen(c.vessels);
    Result({Row("MIREVAL", "G_MIREVAL.jpg", "Group"), Row("BELLWOOD", "G_BELLWOOD.jpg", "Group")});
    const std::string page = Build();
    EXPECT_EQ(Part(page, "IMGTITLE"), "<img src=\"" + Cd() + "/pictures/pselector/" + c.picture + "\" border = \"0\">");
    if (c.link.empty())  // an SKEY grid leaves group rows out
        EXPECT_EQ(Part(page, "THUMBNAILS"), "<tr>\r\n</tr>\r\n<tr>\r\n</tr>\r\n");
    else
        EXPECT_THAT(Part(page, "THUMBNAILS"),
                    HasSubstr("<a href=\"" + c.link + "\"><img src=\"" + c.folder + "/G_MIREVAL.jpg\""));
}

INSTANTIATE_TEST_SUITE_P(
    Categories, TitleTest,
    ::testing::Values(
        TitleCase{"Suites", "SUITES & COLLECTIONS", false, false, "SUITES%20%26%20COLLECTIONS.gif", "ZKEY%20MIREVAL", "tgimages"},
        TitleCase{"StudioSeries", "STUDIO SERIES", false, false, "STUDIO%20SERIES.gif", "ZKEY%20MIREVAL", "tgimages"},
        TitleCase{"SlashBecomesDash", "KITCHEN STUDIO SERIES/DECORATED PRODUCT", false, false,
                  "KITCHEN%20STUDIO%20SERIES-DECORATED%20PRODUCT.gif", "", ""},
        TitleCase{"Vessels", "LAVATORIES", true, true, "vessels.gif", "TKEY%20MIREVAL", "tpimages"},
        TitleCase{"LavatoriesWithoutVessels", "LAVATORIES", true, false, "LAVATORIES.gif", "TKEY%20MIREVAL", "tpimages"},
        TitleCase{"VesselsOnlyInPartsAndService", "LAVATORIES", false, true, "LAVATORIES.gif", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The list argument keeps the slash and spaces unencoded.
TEST_F(ThumbnailsTest, ACategoryWithASlashKeepsItInTheListArgument) {
    f.Nav().Apply({.category = "KITCHEN STUDIO SERIES/DECORATED PRODUCT"});
    Result({Row("5901", "V5901.jpg"), Row("5902", "V5901.jpg")});
    EXPECT_THAT(Part(Build(), "THUMBNAILS"), HasSubstr("##KITCHEN STUDIO SERIES/DECORATED PRODUCT||ProdCatPresent||"));
}

// An empty result shows an information message and makes no page and no navigation. A null result
// also gets a message, giving two in all.
TEST_F(ThumbnailsTest, AnEmptyResultIsToldAndLeavesTheBrowserWhereItWas) {
    f.Nav().Apply({.category = "STEAM SHOWERS"});
    Result({});
    pages.CreateThumbnails({}, f.Nav().SelectorRecordset());
    Run();
    EXPECT_THAT(Messages(), ElementsAre("No products found."));
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    EXPECT_THAT(Navigations(), IsEmpty());
    SelectorShows(nullptr);
    pages.CreateThumbnails({}, f.Nav().SelectorRecordset());
    EXPECT_EQ(Messages().size(), 2u);
}

// One criteria list and the table it must produce.
struct CriteriaCase {
    const char* name;
    CriteriaList criteria;
    std::string table;
};

void PrintTo(const CriteriaCase& c, std::ostream* os) { *os << c.name; }

class CriteriaTest : public ::testing::TestWithParam<CriteriaCase> {};

TEST_P(CriteriaTest, TwoChosenCriteriaToARow) {
    EXPECT_EQ(CatalogPages::BuildCriteriaTable(GetParam().criteria), GetParam().table);
}

// The spacer cell written after each caption and value cell.
const std::string kGap = "<td style=\"padding-left: 5px; padding-right: 5px\"></td>\r\n";
std::string Pair(const char* caption, const char* value) {
    return std::string("<td align = \"left\"><strong>") + caption + " </strong>" + value + " </td>\r\n";
}

// "No Preference" rows are skipped: of four rows, three are left, two to a row. The third opens a
// second row and is followed by the 12-pixel spacer row. An empty caption ends the list, so Color
// after it is not shown.
INSTANTIATE_TEST_SUITE_P(
    Criteria, CriteriaTest,
    ::testing::Values(
        CriteriaCase{"NeverFilled", {}, ""},
        CriteriaCase{"NoPreferenceAnywhere", Criteria({{"Bowl Shape", "No Preference"}, {"Color", "No Preference"}}), ""},
        CriteriaCase{"Three",
                     Criteria({{"Bowl Shape", "Elongated"}, {"Flush", "No Preference"}, {"Height", "Comfort"}, {"Color", "White"}}),
                     "<tr>\r\n" + Pair("Bowl Shape", "Elongated") + kGap + Pair("Height", "Comfort") + "</tr>\r\n<tr>\r\n" +
                         Pair("Color", "White") + kGap + "<tr><td height=\"12\"></td></tr>"},
        CriteriaCase{"AnEmptyCaptionEndsTheList", Criteria({{"Bowl Shape", "Round"}, {"", "x"}, {"Color", "White"}}),
                     "<tr>\r\n" + Pair("Bowl Shape", "Round") + kGap + "<tr><td height=\"12\"></td></tr>"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
