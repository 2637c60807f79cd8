// The keyword pages: the products of one keyword group under its title picture, the category
// and trail they leave, an empty group, and the Parts & Service groups that open their document.
#include "tests/pages/ResultPagesFixture.h"

namespace varnel {
namespace {

// Builds small catalogues and opens keyword links for the tests. Catalogue fills the product
// catalogue and ServiceParts the Parts & Service one; each test then calls OpenCatalogue or
// OpenServiceParts before Show.
class KeyWordThumbnailsTest : public ResultPagesTest {
protected:
    void Catalogue() {
        KeywordType(1701, "WATERSENSE PRODUCTS");
        KeywordType(1706, "ADA COMPLIANT PRODUCTS");
        KeywordType(2006, "LAVATORY FAUCET PARTS");
        // Items a and c share the picture T.jpg and the first title Aldine, so the grid shows them
        // as one cell: "LKEY T.jpg  ##T.jpg||##Aldine||". Item b has no picture and gets its own
        // "SKEY%207101" cell.
        const long long a = Item({"3402", "Aldine", "Elongated Toilet", std::nullopt, std::string("T.jpg")});
        const long long b = Item({"7101", "Mireval", "Lavatory Faucet", std::nullopt});
        const long long c = Item({"3403", "Aldine", "Round Toilet", std::nullopt, std::string("T.jpg")});
        // All three items join 1701. Item b also joins 2006, so in the product catalogue a parts
        // group builds an ordinary page. No item is given 1706, which leaves that group empty.
        for (long long id : {a, b, c}) Keyword(id, 1701, "Yes");
        Keyword(b, 2006, "Yes");
    }
    void ServiceParts() {
        // The trailing true puts these rows in the Parts & Service catalogue rather than the
        // product one.
        KeywordType(2006, "LAVATORY FAUCET PARTS", true);
        KeywordType(2016, "KITCHEN SINK PARTS", true);
        KeywordType(2021, "LAVATORY SINK PARTS", true);
        KeywordType(1711, "COMFORT HEIGHT TOILETS", true);
        // The keyword values of these document types are file names, which the direct-document
        // cases expect to open.
        for (int type : {4286, 4291, 4371}) DocumentType(type, "Parts " + std::to_string(type), true);
        const long long f1 = Item({"7101", "Mireval", "Lavatory Faucet", std::nullopt}, true);
        const long long f2 = Item({"7102", "Bellwood", "Lavatory Faucet", std::nullopt}, true);
        Keyword(f1, 2006, "Yes", true);
        Keyword(f2, 2006, "Yes", true);
        Keyword(f1, 4286, "7101_Cartridge.pdf", true);
        Keyword(f1, 4291, "7101_Handle.pdf", true);
        // Group 2006 is expected to open 7102_Cartridge.pdf. That is f2's PDF, since f2 is the
        // group's last product, and its Notes.txt is not opened.
        Keyword(f2, 4286, "7102_Cartridge.pdf", true);
        Keyword(f2, 4291, "7102_Notes.txt", true);
        const long long s1 = Item({"5801", "Kitchen Sink", "Double Bowl", std::nullopt}, true);
        Keyword(s1, 2016, "Yes", true);
        Keyword(s1, 4371, "5801_Strainer.PDF", true);
        // The lavatory has no document, so group 2021 opens nothing.
        const long long lav = Item({"2290", "Pemberton", "Commercial Lavatory", std::nullopt}, true);
        Keyword(lav, 2021, "Yes", true);
        // The title holds a logo file name so a test can see it stay caption text rather than turn
        // into an image. Group 1711 still builds a page even though its toilet has a PDF.
        const long long toilet = Item({"3401", "Aldine", "Toilet SheerlineLogob.gif", std::nullopt}, true);
        Keyword(toilet, 1711, "Yes", true);
        Keyword(toilet, 4286, "3401_Tank.pdf", true);
    }
    // Gives the service flag a default of false, so rows for the product catalogue need only three
    // arguments.
    void Keyword(long long item, int type, demo::Text value, bool service = false) {
        ResultPagesTest::Keyword(item, type, std::move(value), service);
    }
    // Prefixes the link as the browser would, then runs the queued work so the page and
    // navigations exist before the checks.
    void Show(const std::string& link) {
        std::string address = "/www/" + link;
        Apply(pages.CreateKeyWordThumbnails(address, Later()));
        Run();
    }
};

TEST_F(KeyWordThumbnailsTest, APageOfTheGroupUnderItsTitlePicture) {
    Catalogue();
    OpenCatalogue();
    // The entered trail TOILETS becomes the second trail entry, after the "Similar Products
    // Exception" entry that the keyword page adds.
    f.Nav().Apply({.entered = {"TOILETS"}});
    Show("Z8KEY 1701");

    ASSERT_TRUE(Exists("keywordtemp1.html"));
    const std::string page = Page("keywordtemp1.html");
    // The title picture is named after the group title, with its spaces written as %20.
    EXPECT_THAT(page, HasSubstr("<img src=\"" + Cd() + "/pictures/pselector/WATERSENSE%20PRODUCTS.gif\" border = \"0\">"));
    // The products sharing a picture are one cell; the list link carries no category or suffix.
    EXPECT_THAT(GridLinks(page), ElementsAre("LKEY T.jpg  ##T.jpg||##Aldine||", "SKEY%207101"));
    // The page has no title text.
    EXPECT_THAT(page, HasSubstr("<!--@@key TITLE-->"));

    EXPECT_EQ(f.Nav().CurrentCategory(), "WATERSENSE PRODUCTS");
    EXPECT_EQ(f.Nav().Categories().List(0), "Similar Products Exception");
    EXPECT_EQ(f.Nav().Categories().List(1), "TOILETS");
    EXPECT_THAT(Numbers(f.Nav().ThumbnailRecordset()), ElementsAre("3402", "3403", "7101"));
    EXPECT_EQ((*f.Nav().ThumbnailRecordset())["KEYWORD_TYPE"].text(), "WATERSENSE PRODUCTS");
    // The page keeps the same recordset the navigation shows, matched by identity, not by copy.
    EXPECT_EQ(f.pages().PageRecordset("keywordtemp1.html"), f.Nav().ThumbnailRecordset());
    EXPECT_EQ(f.pages().CurrentPageRecordset(), f.Nav().ThumbnailRecordset());
    EXPECT_THAT(Navigations(), ElementsAre(Hd("keywordtemp1.html")));
}

TEST_F(KeyWordThumbnailsTest, TheSameLinkTwiceGivesTwoPagesAndTwoTrailEntries) {
    Catalogue();
    OpenCatalogue();
    Show("Z8KEY 1701");
    // The extra spaces still name group 1701. Opening the same group again adds a second page and
    // a second trail entry rather than reusing the first.
    Show("Z8KEY  1701 ");
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("keywordtemp1.html", "keywordtemp2.html"));
    EXPECT_EQ(f.Nav().Categories().ListCount(), 2);
    EXPECT_EQ(f.Nav().Categories().List(1), "Similar Products Exception");
}

TEST_F(KeyWordThumbnailsTest, AGroupWithoutProductsSaysSoAndChangesNothing) {
    Catalogue();
    OpenCatalogue();
    f.Nav().Apply({.category = "TOILETS"});
    f.Nav().Apply({.entered = {"TOILETS"}});
    // This empty set is compared by identity later, to show that the failed openings left the
    // results alone.
    const db::RecordsetRef last = db::MakeRef(db::Recordset());
    f.Nav().Apply({.results = last});
    Show("Z8KEY 1706");
    // Group 1706 has a type but no products, and 9999 has no type at all. Both give the same
    // message.
    Show("Z8KEY 9999");
    EXPECT_THAT(Messages(), ElementsAre("No products found.", "No products found."));
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(f.Nav().CurrentCategory(), "TOILETS");
    EXPECT_EQ(f.Nav().Categories().ListCount(), 1);
    EXPECT_EQ(f.Nav().ThumbnailRecordset(), last);
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    EXPECT_THAT(Navigations(), IsEmpty());
}

TEST_F(KeyWordThumbnailsTest, TheProductCatalogueBuildsAPageForEveryGroup) {
    Catalogue();
    OpenCatalogue();
    Show("Z8KEY 2006");
    EXPECT_TRUE(Exists("keywordtemp1.html"));
    EXPECT_EQ(f.Nav().CurrentCategory(), "LAVATORY FAUCET PARTS");
}

struct DirectCase {
    const char* link;
    const char* opened;  // "" when nothing opens
};

class DirectDocumentTest : public KeyWordThumbnailsTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectDocumentTest, PartsAndServiceOpensTheLastDocumentOfTheGroup) {
    ServiceParts();
    OpenServiceParts();
    // The category is set only to check that the direct document leaves it unchanged. The trail
    // stays empty throughout.
    f.Nav().Apply({.category = "LAVATORIES"});
    Show(GetParam().link);
    // An empty opened name means no navigation is expected.
    if (*GetParam().opened)
        EXPECT_THAT(Navigations(), ElementsAre(Cd() + "/www/pdfs/" + GetParam().opened));
    else
        EXPECT_THAT(Navigations(), IsEmpty());
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    EXPECT_THAT(Messages(), IsEmpty());
    // Neither the category nor the trail change.
    EXPECT_EQ(f.Nav().CurrentCategory(), "LAVATORIES");
    EXPECT_EQ(f.Nav().Categories().ListCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectDocumentTest,
                         ::testing::Values(DirectCase{"Z8KEY 2006", "7102_Cartridge.pdf"},
                                           DirectCase{"Z8KEY 2006 ", "7102_Cartridge.pdf"},
                                           // A name in capitals counts as a PDF.
                                           DirectCase{"Z8KEY 2016", "5801_Strainer.PDF"},
                                           // A group whose products have no document opens nothing.
                                           DirectCase{"Z8KEY 2021", ""}));

TEST_F(KeyWordThumbnailsTest, OtherGroupsOfPartsAndServiceBuildAPageInItsSkin) {
    ServiceParts();
    OpenServiceParts();
    Show("Z8KEY 1711");
    const std::string page = Page("keywordtemp1.html");
    // Pages built in Parts & Service link their cells with TKEY.
    EXPECT_THAT(GridLinks(page), ElementsAre("TKEY%203401"));
    EXPECT_THAT(page, HasSubstr("bk_tech4.jpg"));
    // The skin went on the template before the grid: a caption keeps its text.
    EXPECT_THAT(page, HasSubstr("Toilet SheerlineLogob.gif"));
    EXPECT_THAT(page, Not(HasSubstr("src=\"images/SheerlineLogob.gif\"")));

    // An id written with a leading zero is another text: no direct document, a page.
    Show("Z8KEY 02006");
    // The rows are still found as group 2006, as the category shows. Only the direct-document
    // choice treats "02006" as different text.
    EXPECT_TRUE(Exists("keywordtemp2.html"));
    EXPECT_EQ(f.Nav().CurrentCategory(), "LAVATORY FAUCET PARTS");
}

}  // namespace
}  // namespace varnel
