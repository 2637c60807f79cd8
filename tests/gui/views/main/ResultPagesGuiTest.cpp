// The result pages in the real window on the demo data folder, tried as a new user would: a
// search by words from the search page, by model number (several products, one product, none),
// a keyword group and its "Available Options", a faucet family from a static link and from a
// detail page, and the technical documents of both catalogues. Screenshots go to the build
// folder's test-screenshots.
#include <gtest/gtest.h>

#include <QUrl>
#include <filesystem>

#include "tests/gui/support/DemoWindowTest.h"

namespace varnel {
namespace {

class ResultPagesGuiTest : public DemoWindowTest {
protected:
    ResultPagesGuiTest() { EXPECT_TRUE(DocumentLoaded(web, "frames[0].document")); }

    // Opens the search page from the home page's link, clicks into a field of it and types.
    void SearchFor(const QString& field, const QString& text) {
        ASSERT_TRUE(ShowsPage(web, DataPage("Page2a_frame.html"))) << web->url().toString().toStdString();
        ASSERT_TRUE(DocumentLoaded(web, "frames[0].document"));
        ASSERT_TRUE(ClickOn(field, 0));
        ASSERT_TRUE(Until([&] {
            return Js(web, "frames[0].document.activeElement && frames[0].document.activeElement.id").toString() ==
                   QString(field).remove('#');
        }));
        TypeAndEnter(web, text);
    }
    bool Waiting() const { return view->waitIndicator(true)->isVisible(); }
};

TEST_F(ResultPagesGuiTest, ASearchByWordsAndItsAvailableOptions) {
    MessageBoxes boxes(QStringLiteral("search-by-words-box"));
    ASSERT_TRUE(ClickOn("a[href=\"Page2a_frame.html\"]", 0));
    SearchFor("#words", "console lavatory");

    ASSERT_TRUE(ShowsPage(web, InstallPage("SearchByDesc1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    EXPECT_EQ(Text(".pagetitle"), QStringLiteral("5 matches for 'console lavatory'"));
    // The four variants of 2205 share a picture: one cell with its options, and 2212.
    EXPECT_EQ(Count("table.thumbs img"), 2);
    EXPECT_TRUE(Until([&] { return !Waiting(); }));
    Screenshot("search-by-words");

    ASSERT_TRUE(ClickOn("a[href^=\"LKEY\"] > small"));
    ASSERT_TRUE(ShowsPage(web, InstallPage("simTemp1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    EXPECT_EQ(Text(".selsimmod"), QStringLiteral("Select from these 4 available options:"));
    EXPECT_EQ(Count("table.bullets a"), 4);
    Screenshot("similar-products");

    // An option opens its product.
    ASSERT_TRUE(ClickOn("table.bullets a"));
    ASSERT_TRUE(ShowsPage(web, InstallPage("frameTemp0.html")));

    // A search that finds nothing says so and stops the wait indicator; the page stays.
    web->load(DataPage("Page2a_frame.html"));
    SearchFor("#words", "washbasin");
    ASSERT_TRUE(Until([&] { return boxes.seen().size() == 1; }));
    EXPECT_EQ(boxes.seen()[0].text, "No Products found with a matching description.");
    EXPECT_EQ(boxes.seen()[0].title, "No match found");
    EXPECT_TRUE(Until([&] { return !Waiting(); }));
    EXPECT_EQ(web->url(), DataPage("Page2a_frame.html"));
    EXPECT_FALSE(std::filesystem::exists(home.InstallFolder() + "/SearchByDesc2.html"));
}

TEST_F(ResultPagesGuiTest, ASearchByModelNumberHasThreeOutcomes) {
    MessageBoxes boxes(QStringLiteral("search-by-model-box"));
    // Several products: their page.
    ASSERT_TRUE(ClickOn("a[href=\"Page2a_frame.html\"]", 0));
    SearchFor("#model", "7101");
    ASSERT_TRUE(ShowsPage(web, InstallPage("SearchByModNum1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    EXPECT_EQ(Text(".pagetitle"), QStringLiteral("2 matches for '7101'"));
    EXPECT_EQ(Count("table.thumbs img"), 2);
    Screenshot("search-by-model");

    // One product: its detail page at once.
    web->load(DataPage("Page2a_frame.html"));
    SearchFor("#model", " 3402 ");
    ASSERT_TRUE(ShowsPage(web, InstallPage("frameTemp0.html")));
    EXPECT_TRUE(DocumentLoaded(web, "frames[0].document"));
    EXPECT_EQ(Js(web, "frames[0].document.querySelector('.partnum').textContent").toString(), QStringLiteral("V-3402"));
    EXPECT_EQ(view->link().Nav().CurrentCategory(), "");

    // None: the message, and the search page stays.
    web->load(DataPage("Page2a_frame.html"));
    SearchFor("#model", "5555");
    ASSERT_TRUE(Until([&] { return boxes.seen().size() == 1; }));
    EXPECT_EQ(boxes.seen()[0].text, "No Product found with this model number");
    EXPECT_EQ(boxes.seen()[0].title, "Varnel CD");
    EXPECT_TRUE(Until([&] { return !Waiting(); }));
    EXPECT_EQ(web->url(), DataPage("Page2a_frame.html"));
}

TEST_F(ResultPagesGuiTest, AKeywordGroupAndItsAvailableOptions) {
    ASSERT_TRUE(ClickOn("a[href=\"Z8KEY 1706\"]", 0));
    ASSERT_TRUE(ShowsPage(web, InstallPage("keywordtemp1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    EXPECT_EQ(view->link().Nav().CurrentCategory(), "ADA COMPLIANT PRODUCTS");
    EXPECT_EQ(view->link().Nav().Categories().Newest(), "Similar Products Exception");
    EXPECT_GT(Count("table.thumbs img"), 4);
    Screenshot("keyword-page");

    // A run of products sharing a picture lists the page's own products.
    if (Count("a[href^=\"LKEY\"] > small") > 0) {
        ASSERT_TRUE(ClickOn("a[href^=\"LKEY\"] > small"));
        ASSERT_TRUE(ShowsPage(web, InstallPage("simTemp1.html")));
        EXPECT_GT(Count("table.bullets a"), 1);
    }
}

TEST_F(ResultPagesGuiTest, AFaucetFamilyFromTheHomePageAndFromAFaucetsDetailPage) {
    ASSERT_TRUE(ClickOn("a[href=\"F1KEY 7101\"]", 0));
    ASSERT_TRUE(ShowsPage(web, InstallPage("FaucetFamily1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    EXPECT_EQ(Text(".pagetitle"), QStringLiteral("Mireval"));
    // As the catalogue lists it: the two towel bars of one picture stand together there.
    EXPECT_EQ(Count("table.thumbs img"), 8);
    Screenshot("faucet-family");

    // The faucet-family button of the faucet's detail page: the family regrouped by picture.
    ASSERT_TRUE(OpenProduct("7101", "frameTemp0.html"));
    ASSERT_TRUE(ClickOn("a[href^=\"FKEY\"] img", 1));
    ASSERT_TRUE(ShowsPage(web, InstallPage("FaucetFamilyThumbs1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    EXPECT_EQ(Text(".pagetitle"), QStringLiteral("Faucet Family for V-7101 Mireval Widespread Lavatory Faucet"));
    // Two of the nine share a picture: eight cells, one with its options, none an SKEY link of
    // the bars.
    EXPECT_EQ(Count("table.thumbs img"), 8);
    EXPECT_EQ(Count("a[href^=\"LKEY\"] > small"), 1);
    Screenshot("faucet-family-thumbs");
}

TEST_F(ResultPagesGuiTest, TheTechnicalDocumentsOfBothCatalogues) {
    // The product catalogue: a detail page's spec-sheet button.
    ASSERT_TRUE(OpenProduct("3402", "frameTemp0.html"));
    ASSERT_TRUE(ClickOn("a[href^=\"TKEY\"] img", 1));
    ASSERT_TRUE(ShowsPage(web, InstallPage("techdoc1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    EXPECT_GT(Count(".links a"), 0);
    Screenshot("technical-documents");

    // Parts & Service: the quick finder shows the faucet 7201 with a link to its documents.
    ASSERT_TRUE(OpenServiceParts());
    ASSERT_TRUE(ClickOn("a[href=\"sp_quickfinder.html\"]", 0));
    ASSERT_TRUE(ShowsPage(web, DataPage("sp_quickfinder.html")));
    ASSERT_TRUE(ClickOn("#model"));
    TypeAndEnter(web, "7201");
    ASSERT_TRUE(ShowsPage(web, InstallPage("SearchByModNum1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    ASSERT_TRUE(ClickOn("a[href=\"TKEY%207201\"] img"));
    ASSERT_TRUE(ShowsPage(web, InstallPage("techdoc1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    // Three service documents, "Cartridge.pdf" listed beside "7201_Cartridge.pdf".
    EXPECT_EQ(Count(".links a"), 3);
    EXPECT_EQ(Js(web, "Array.from(document.querySelectorAll('.links a')).map(function(a){return "
                      "decodeURIComponent(a.href.split('/').pop());}).join(',')")
                  .toString(),
              QStringLiteral("7201_Cartridge.pdf,Cartridge.pdf,7201_Spout.pdf"));
    // The mouse over a document shows its first page in the preview.
    HoverAt(web, Centre(web, "document", "'.links a:nth-of-type(3)'"));
    EXPECT_TRUE(Until([&] {
        return Js(web, "document.images[2].src").toString().endsWith("pdfthumbnails/7201_spout.gif");
    }));
    EXPECT_TRUE(PicturesLoaded(web));
    Screenshot("technical-documents-service");
}

TEST_F(ResultPagesGuiTest, PartsAndServiceSearchesTheServiceSheetsAndOpensAGroupsSheet) {
    MessageBoxes boxes(QStringLiteral("search-service-sheets-box"));
    ASSERT_TRUE(OpenServiceParts());

    // Words and a text of the service sheets.
    ASSERT_TRUE(ClickOn("a[href=\"sp_quickfinder.html\"]", 0));
    ASSERT_TRUE(ShowsPage(web, DataPage("sp_quickfinder.html")));
    ASSERT_TRUE(ClickOn("#words"));
    QTest::keyClicks(Input(web), QStringLiteral("faucet"));
    ASSERT_TRUE(ClickOn("#doctext"));
    TypeAndEnter(web, QStringLiteral("O-RING"));
    ASSERT_TRUE(ShowsPage(web, InstallPage("SearchByDesc1.html")));
    EXPECT_TRUE(boxes.seen().empty());
    EXPECT_TRUE(PicturesLoaded(web));
    EXPECT_TRUE(Text(".pagetitle").endsWith(QStringLiteral("matches for 'faucet O-RING'")));
    EXPECT_GT(Count("table.thumbs a[href^=\"TKEY\"]"), 1);
    Screenshot("search-service-sheets");

    // A direct-document group opens its sheet in the browser.
    ASSERT_TRUE(OpenServiceParts());
    ASSERT_TRUE(ClickOn("a[href=\"Z8KEY 2006\"]", 0));
    EXPECT_TRUE(Until([&] { return web->url().toString().endsWith(QStringLiteral("/www/pdfs/7102_Cartridge.pdf")); }));
    EXPECT_FALSE(std::filesystem::exists(home.InstallFolder() + "/keywordtemp1.html"));
}

}  // namespace
}  // namespace varnel
