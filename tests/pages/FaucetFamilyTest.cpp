// The faucet-family pages of FKEY and F1KEY: the family of a product, regrouped or as listed,
// the one-product family, an empty family, a product without a family name, and their pages.
#include "tests/pages/ResultPagesFixture.h"

namespace varnel {
namespace {

class FaucetFamilyTest : public ResultPagesTest {
protected:
    // Mireval: a faucet, a towel bar, a second faucet and a towel bar sharing the first
    // bar's picture. Tiverton: one faucet. 7114: a faucet without a family name.
    void Catalogue(bool service = false) {
        // Number, first title, second title and picture of each Mireval item. The two towel bars
        // share BAR.jpg.
        const std::vector<std::tuple<const char*, const char*, const char*, const char*>> family = {
            {"7101", "Mireval", "Lavatory Faucet", "V7101.jpg"},
            {"9101", "Mireval", "Towel Bar 24 in.", "BAR.jpg"},
            {"7201", "Mireval", "Kitchen Faucet", "V7201.jpg"},
            {"9102", "Mireval", "Towel Bar 30 in.", "BAR.jpg"},
        };
        for (const auto& [number, title1, title2, picture] : family) {
            // Items are added in list order. The "as listed" family keeps this order: 7101, 9101,
            // 7201, 9102.
            const long long id = Item({number, title1, title2, std::nullopt, std::string(picture)}, service);
            Keyword(id, demo::kw::FaucetFamily, "Mireval", service);
        }
        const long long t = Item({"7112", "Tiverton", "Lavatory Faucet", std::nullopt}, service);
        Keyword(t, demo::kw::FaucetFamily, "Tiverton", service);
        // 7114 has no first title and no family keyword.
        Item({"7114", std::nullopt, "Lavatory Faucet", std::nullopt}, service);
    }
    void Thumbs(const std::string& number) {
        // The FKEY request's result is applied to the navigation state before the browser runs.
        Apply(pages.CreateFaucetFamilyThumbs("/www/FKEY " + number));
        Run();
    }
    void Family(const std::string& number) {
        // F1KEY is asked for and the browser runs, with no Apply step.
        pages.CreateFaucetFamily("/www/F1KEY " + number);
        Run();
    }
};

TEST_F(FaucetFamilyTest, TheFamilyRegroupedByPicture) {
    Catalogue();
    OpenCatalogue();
    f.Nav().Apply({.category = "LAVATORY FAUCETS"});
    // The blanks around the number are trimmed before the lookup.
    Thumbs(" 7101 ");  // the number's blanks go

    ASSERT_TRUE(Exists("FaucetFamilyThumbs1.html"));
    const std::string page = Page("FaucetFamilyThumbs1.html");
    EXPECT_EQ(PageTitle(page), "Faucet Family  for V-7101  Mireval Lavatory Faucet");
    EXPECT_THAT(page, HasSubstr("<hr noshade color=\"#000000\"align=\"right\">"));
    // The two bars are one cell with its list; every link shows the product.
    EXPECT_THAT(GridLinks(page), ElementsAre("SKEY%207101", "LKEY BAR.jpg  ##BAR.jpg||##Mireval||$$$NOIMAGENEC@@@||",
                                             "SKEY%207201"));
    EXPECT_THAT(Numbers(f.Nav().ThumbnailRecordset()), ElementsAre("7101", "9101", "9102", "7201"));
    // The same recordset is registered for the written page and made the current one.
    EXPECT_EQ(f.pages().PageRecordset("FaucetFamilyThumbs1.html"), f.Nav().ThumbnailRecordset());
    EXPECT_EQ(f.pages().CurrentPageRecordset(), f.Nav().ThumbnailRecordset());
    EXPECT_THAT(Navigations(), ElementsAre(Hd("FaucetFamilyThumbs1.html")));
    // FKEY leaves the current category as it was.
    EXPECT_EQ(f.Nav().CurrentCategory(), "LAVATORY FAUCETS");
}

TEST_F(FaucetFamilyTest, TheFamilyAsListed) {
    Catalogue();
    OpenCatalogue();
    const db::RecordsetRef last = db::MakeRef(db::Recordset());
    f.Nav().Apply({.results = last});
    Family("7101");

    ASSERT_TRUE(Exists("FaucetFamily1.html"));
    const std::string page = Page("FaucetFamily1.html");
    EXPECT_EQ(PageTitle(page), "Mireval");
    // Not regrouped: the bars stand apart; the list links carry no suffix.
    EXPECT_THAT(GridLinks(page), ElementsAre("SKEY%207101", "SKEY%209101", "SKEY%207201", "SKEY%209102"));
    // F1KEY leaves the thumbnail recordset untouched; its own rows are kept only as the page's
    // recordset.
    EXPECT_EQ(f.Nav().ThumbnailRecordset(), last);
    EXPECT_THAT(Numbers(f.pages().PageRecordset("FaucetFamily1.html")), ElementsAre("7101", "9101", "7201", "9102"));
    EXPECT_THAT(Navigations(), ElementsAre(Hd("FaucetFamily1.html")));
}

TEST_F(FaucetFamilyTest, AFamilyOfOneOpensTheProductWithoutACategory) {
    Catalogue();
    OpenCatalogue();
    f.Nav().Apply({.category = "SUITES & COLLECTIONS"});
    // The product's page is asked for after the category is emptied: the dispatcher sees the
    // product link with no group category.
    std::string seen;
    // Records the category as the dispatcher sees it when the product link arrives.
    browser.dispatcher = [&](std::string& a, bool&) { seen = f.Nav().CurrentCategory() + "|" + a; };
    Thumbs("7112");
    // A family of one writes no family page. The browser navigates straight to the product, with
    // the category already emptied.
    EXPECT_THAT(Navigations(), ElementsAre(Hd("SKEY 7112")));
    EXPECT_EQ(seen, "|" + Hd("SKEY 7112"));
    EXPECT_EQ(f.Nav().CurrentCategory(), "");
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());

    // F1KEY shows it as a page of one cell.
    Family("7112");
    EXPECT_THAT(GridLinks(Page("FaucetFamily1.html")), ElementsAre("SKEY%207112"));
}

TEST_F(FaucetFamilyTest, AProductWithoutAFamilyNameIsItsOwnFamily) {
    Catalogue();
    OpenCatalogue();
    // Without a family keyword, FKEY goes straight to the product too.
    Thumbs("7114");
    EXPECT_THAT(Navigations(), ElementsAre(Hd("SKEY 7114")));
    Family("7114");
    const std::string page = Page("FaucetFamily1.html");
    // F1KEY shows it as a one-cell page titled with its empty family name.
    EXPECT_EQ(PageTitle(page), "");
    EXPECT_THAT(GridLinks(page), ElementsAre("SKEY%207114"));
}

TEST_F(FaucetFamilyTest, AnUnknownProductHasAnEmptyFamily) {
    Catalogue();
    OpenCatalogue();
    // An unknown number makes FKEY do nothing at all, not even show a message. F1KEY, by contrast,
    // shows the information dialog below.
    Thumbs("5555");
    EXPECT_THAT(Navigations(), IsEmpty());
    EXPECT_THAT(Messages(), IsEmpty());
    Family("5555");
    EXPECT_THAT(Messages(), ElementsAre("No products found for Faucet Family "));
    EXPECT_THAT(MessageTitles(), ElementsAre("Varnel CD"));
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    EXPECT_THAT(Navigations(), IsEmpty());
}

TEST_F(FaucetFamilyTest, EachKindCountsItsOwnPages) {
    Catalogue();
    OpenCatalogue();
    Thumbs("7101");
    Family("7101");
    Thumbs("7201");
    Family("9101");
    // Thumbnail and family pages are numbered separately, each counting from 1, whatever the order
    // of the requests.
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("FaucetFamilyThumbs1.html", "FaucetFamily1.html",
                                                   "FaucetFamilyThumbs2.html", "FaucetFamily2.html"));
}

TEST_F(FaucetFamilyTest, PartsAndServiceShowsTheFamilyInItsSkinWithProductLinks) {
    Catalogue(true);
    OpenServiceParts();
    Thumbs("7101");
    Family("7101");
    for (const char* name : {"FaucetFamilyThumbs1.html", "FaucetFamily1.html"}) {
        const std::string page = Page(name);
        EXPECT_THAT(page, HasSubstr("bk_tech4.jpg")) << name;
        // In the service skin the grid links are not TKEY links.
        EXPECT_THAT(page, Not(HasSubstr("TKEY"))) << name;
    }
}

TEST_F(FaucetFamilyTest, AFamilyRowWithoutPictureTitlesOrDescriptionsIsShownAsWell) {
    Catalogue();
    demo::Item bare;
    // Only a number is set: no titles, no descriptions and no picture.
    bare.number = "9199";
    const long long id = fx.catalog().add(bare);
    Keyword(id, demo::kw::FaucetFamily, "Mireval");
    OpenCatalogue();
    Thumbs("7101");
    Family("7101");
    EXPECT_THAT(Messages(), IsEmpty());
    for (const char* name : {"FaucetFamilyThumbs1.html", "FaucetFamily1.html"}) {
        ASSERT_TRUE(Exists(name)) << name;
        EXPECT_THAT(GridLinks(Page(name)), ::testing::Contains("SKEY%209199")) << name;
    }
    EXPECT_THAT(Numbers(f.pages().PageRecordset("FaucetFamilyThumbs1.html")), ::testing::Contains("9199"));
}

TEST_F(FaucetFamilyTest, TheLinksNumberIsShownAsText) {
    Catalogue();
    const long long odd = Item({"<b>1", "Mireval", "Odd", std::nullopt});
    Keyword(odd, demo::kw::FaucetFamily, "Mireval");
    OpenCatalogue();
    Thumbs("<b>1");
    // The number's markup is escaped in the page title.
    EXPECT_EQ(PageTitle(Page("FaucetFamilyThumbs1.html")), "Faucet Family  for V-&lt;b&gt;1  Mireval Odd");
}

}  // namespace
}  // namespace varnel
