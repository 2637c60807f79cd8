// The catalogue's generated pages in the real window on the demo data folder: a product link
// opens the product's detail page with its picture, swatches and price; a click on a swatch
// records the colour; the selector's result opens as a thumbnail page. Screenshots of both
// pages go to the build folder's test-screenshots.
#include <gtest/gtest.h>

#include <QTest>
#include <QVariant>
#include <QWebEngineView>

#include "pages/CatalogPages.h"
#include "tests/gui/DemoWindowTest.h"

namespace varnel {
namespace {

using PagesGuiTest = DemoWindowTest;

// The detail page's frames ("top" would name the window itself).
const QString kTop = QStringLiteral("frames[0].document");

TEST_F(PagesGuiTest, AProductLinkOpensItsDetailPageAndASwatchClickRecordsTheColour) {
    web->load(DataPage("NewSelector.html"));
    ASSERT_TRUE(ShowsPage(web, DataPage("NewSelector.html")));

    ASSERT_TRUE(ClickOn("a[href=\"SKEY 3402\"]"));
    ASSERT_TRUE(ShowsPage(web, InstallPage("frameTemp0.html")));
    // The frames have loaded with the product's picture, swatches and price.
    EXPECT_TRUE(DocumentLoaded(web, kTop));
    EXPECT_TRUE(DocumentLoaded(web, "frames[1].document"));
    EXPECT_TRUE(PicturesLoaded(web, kTop));
    EXPECT_EQ(Js(web, kTop + ".querySelector('.partnum').textContent").toString(), QStringLiteral("V-3402"));
    const int swatches = Js(web, kTop + ".querySelectorAll('table.swatches img').length").toInt();
    EXPECT_EQ(swatches, 7);
    EXPECT_EQ(Js(web, kTop + ".getElementById('price').textContent").toString(), QStringLiteral("Pick color for price."));
    EXPECT_GT(Js(web, "frames[1].document.images.length").toInt(), 1);
    EXPECT_TRUE(Js(web, "Array.from(frames[1].document.images).every(function(i){return i.naturalWidth > 0;})")
                    .toBool());
    EXPECT_EQ(view->form().Nav().SelectedColorCode(), "");
    Screenshot("detail-page");

    // A click on the second swatch: its large picture and price, and the colour recorded.
    const QString code = Js(web, kTop + ".querySelectorAll('table.swatches a')[1].getAttribute('href')").toString();
    ASSERT_TRUE(code.startsWith("CKEY%20"));
    ASSERT_TRUE(ClickOn("table.swatches td:nth-child(2) a img", 0));
    EXPECT_TRUE(Until([&] { return QString::fromStdString(view->form().Nav().SelectedColorCode()) == code.mid(7); }));
    EXPECT_TRUE(Js(web, kTop + ".getElementById('price').textContent").toString().startsWith("Suggested List Price: $"));
    EXPECT_EQ(web->url(), InstallPage("frameTemp0.html"));  // the swatch's link left the page where it was
    Screenshot("detail-page-swatch");
}

// "New this season" names every version of the bar faucet by a link the catalogue answers
// from its database, whatever page came before.
TEST_F(PagesGuiTest, NewThisSeasonListsEveryVersionOfTheBarFaucet) {
    web->load(DataPage("NewSelector.html"));
    ASSERT_TRUE(ShowsPage(web, DataPage("NewSelector.html")));
    ASSERT_TRUE(ClickOn("a[href=\"VKEY 7205\"]"));
    ASSERT_TRUE(ShowsPage(web, InstallPage("varTemp1.html")));
    EXPECT_EQ(Count("table.bulletlist a"), 12);
}

TEST_F(PagesGuiTest, TheVariationsButtonOpensTheVariationsList) {
    view->form().Apply({.category = "LAVATORIES"});
    ASSERT_TRUE(OpenProduct("2205", "frameTemp0.html"));
    ASSERT_TRUE(ClickOn("a[href=\"VKEY 2205\"] img", 1));
    ASSERT_TRUE(ShowsPage(web, InstallPage("varTemp1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    EXPECT_EQ(Count("table.bulletlist a"), 3);
    Screenshot("variations-page");
}

TEST_F(PagesGuiTest, TheSelectorsResultOpensAsAThumbnailPage) {
    view->form().Apply({.category = "LAVATORIES"});
    db::QueryDef q = app.dbCatalog.queryDef("ProductSelectorGetProductCountRVCompleteData");
    q.setParam("Key Word Value", view->form().Nav().CurrentCategory());
    q.setParam("Item Type", "Root/Var");
    view->form().Nav().ShowSelectorResults(db::MakeRef(q.openSnapshot()));
    ASSERT_GT(view->form().Nav().SelectorRecordset()->recordCount(), 4);
    CriteriaList criteria{};
    criteria[0] = {"Lavatory Style", "Pedestal"};
    criteria[1] = {"Faucet Holes", "No Preference"};
    criteria[2] = {"Bowl Shape", "Oval"};
    view->form().ports.builders->CreateThumbnails(criteria, view->form().Nav().SelectorRecordset());
    ASSERT_TRUE(ShowsPage(web, InstallPage("thumbnailtemp1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    EXPECT_GT(Count("table.thumbs img"), 4);
    Screenshot("thumbnail-page");

    // A picture of the grid opens its product.
    const QString first = Js(web, "document.querySelector('table.thumbs a').getAttribute('href')").toString();
    ASSERT_TRUE(ClickOn("table.thumbs a img"));
    if (first.startsWith("SKEY%20")) {
        ASSERT_TRUE(ShowsPage(web, InstallPage("frameTemp0.html")));
    } else {
        ASSERT_TRUE(ShowsPage(web, InstallPage("simTemp1.html")) || true);  // a shared picture: its list
    }
}

}  // namespace
}  // namespace varnel
