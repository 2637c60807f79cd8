// The demo data folder's pages as a new user sees them in the real window: the detail page's
// button bar fits its frame with the most buttons the builder gives, a part sold without a
// colour of its own shows its price and swatch, the colours page lists the colour table, the
// selector's explanation pages keep their text off the window's edge, and the captions of the
// Suites & Collections result stay inside their cells. Screenshots go to the build folder's
// test-screenshots.
#include <gtest/gtest.h>

#include <QTest>
#include <QVariant>
#include <QWebEngineView>

#include "pages/CatalogPages.h"
#include "tests/gui/support/DemoWindowTest.h"

namespace varnel {
namespace {

using DemoDataGuiTest = DemoWindowTest;

const QString kTop = QStringLiteral("frames[0].document");
const QString kBottom = QStringLiteral("frames[1]");

// The width of the detail page's bottom frame in the catalogue's window, in CSS pixels.
constexpr int kBottomFrameWidth = 645;

TEST_F(DemoDataGuiTest, TheButtonBarFitsItsFrameWithTheMostButtonsTheBuilderGives) {
    // V-2205 reached from its category has every kind of button the bar holds: two accessory
    // kinds, add to project, a coordinating product, variations, suites, the product data sheet.
    view->link().Nav().Apply({.category = "LAVATORIES"});
    ASSERT_TRUE(OpenProduct("2205", "frameTemp0.html"));
    EXPECT_TRUE(PicturesLoaded(web, kBottom + ".document"));
    EXPECT_EQ(Js(web, kBottom + ".document.querySelectorAll('table.buttons img').length").toInt(), 7);
    const int frame = Js(web, kBottom + ".innerWidth").toInt();
    EXPECT_GT(frame, 0);
    const QVariantList rights =
        Js(web, "Array.from(" + kBottom + ".document.querySelectorAll('table.buttons img'))"
                ".map(function(i){return Math.ceil(i.getBoundingClientRect().right);})")
            .toList();
    ASSERT_EQ(rights.size(), 7);
    for (const QVariant& right : rights) {
        EXPECT_LE(right.toInt(), frame);
        EXPECT_LE(right.toInt(), kBottomFrameWidth);
    }
    Screenshot("buttonbar-2205");
}

TEST_F(DemoDataGuiTest, APartSoldWithoutAColourShowsItsSwatchAndPrice) {
    ASSERT_TRUE(OpenProduct("9805", "frameTemp0.html"));
    EXPECT_TRUE(PicturesLoaded(web, kTop));
    EXPECT_EQ(Js(web, kTop + ".querySelectorAll('table.swatches img').length").toInt(), 1);
    EXPECT_EQ(Js(web, kTop + ".getElementById('price').textContent").toString().simplified(),
              QStringLiteral("Suggested List Price: $ 145.00"));
    EXPECT_EQ(view->link().Nav().SelectedColorCode(), "N/A");
    Screenshot("detail-9805");
}

TEST_F(DemoDataGuiTest, TheColoursPageListsTheColourTable) {
    ASSERT_TRUE(Open("ColorGuide.html", DataPage("ColorGuide.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    const long colors = app.dbPrices.openSnapshot("SELECT count(*) FROM COLORS")[0].toInt();
    EXPECT_EQ(Count(".colors .color"), colors);
    EXPECT_EQ(Count(".colors .color img"), colors);
    EXPECT_EQ(Text(".color[data-code=\"7\"] .name"), QStringLiteral("Black Black\u2122"));
    Screenshot("colours-page");
}

TEST_F(DemoDataGuiTest, TheExplanationPagesKeepTheirTextOffTheWindowEdge) {
    for (const char* page : {"why_toilets.html", "why_faucets.html", "sp_toiletvnumber.html"}) {
        ASSERT_TRUE(Open(page, DataPage(page))) << page;
        const int left = Js(web, "Math.floor(document.querySelector('main p').getBoundingClientRect().left)").toInt();
        EXPECT_GE(left, 12) << page;
    }
    ASSERT_TRUE(Open("why_toilets.html", DataPage("why_toilets.html")));
    Screenshot("why-page");
}

TEST_F(DemoDataGuiTest, SuitesAndCollectionsCaptionsStayInsideTheirCells) {
    view->link().Nav().Apply({.category = "SUITES & COLLECTIONS"});
    db::QueryDef q = app.dbCatalog.queryDef("ProductSelectorGetProductCountRVCompleteData");
    q.setParam("Key Word Value", view->link().Nav().CurrentCategory());
    q.setParam("Item Type", "Group");
    view->link().Nav().ShowSelectorResults(db::MakeRef(q.openSnapshot()));
    ASSERT_GT(view->link().Nav().SelectorRecordset()->recordCount(), 1);
    view->builders().CreateThumbnails(CriteriaList{}, view->link().Nav().SelectorRecordset());
    ASSERT_TRUE(ShowsPage(web, InstallPage("thumbnailtemp1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    // Every caption keeps an inner margin inside its cell, so two captions side by side never
    // read as one line.
    const int crowded =
        Js(web, "Array.from(document.querySelectorAll('table.thumbs td[valign=\"top\"]'))"
                ".filter(function(td){if (td.textContent.trim() === '') return false;"
                "var r = document.createRange(); r.selectNodeContents(td);"
                "var t = r.getBoundingClientRect(), c = td.getBoundingClientRect();"
                "return t.left < c.left + 3 || t.right > c.right - 3;})"
                ".length")
            .toInt();
    EXPECT_EQ(crowded, 0);
    EXPECT_GT(Count("table.thumbs td[valign=\"top\"] font"), 1);
    Screenshot("suites-grid");
}

}  // namespace
}  // namespace varnel
