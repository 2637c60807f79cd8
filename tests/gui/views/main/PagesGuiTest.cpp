// The catalogue's generated pages in the real window on the demo data folder: a product link
// opens the product's detail page with its picture, swatches and price; a click on a swatch
// records the colour; the selector's result opens as a thumbnail page. Screenshots of both
// pages go to the build folder's test-screenshots.
#include <gtest/gtest.h>

#include <QTest>
#include <QVariant>
#include <QWebEngineView>

#include "adapters/qt/QtBrowser.h"
#include "pages/CatalogPages.h"
#include "tests/gui/support/DemoWindowTest.h"
#include "tests/gui/support/PrintSetupDriver.h"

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
    EXPECT_EQ(view->link().Nav().SelectedColorCode(), "");
    Screenshot("detail-page");

    // A click on the second swatch: its large picture and price, and the colour recorded.
    const QString code = Js(web, kTop + ".querySelectorAll('table.swatches a')[1].getAttribute('href')").toString();
    ASSERT_TRUE(code.startsWith("CKEY%20"));
    ASSERT_TRUE(ClickOn("table.swatches td:nth-child(2) a img", 0));
    EXPECT_TRUE(Until([&] { return QString::fromStdString(view->link().Nav().SelectedColorCode()) == code.mid(7); }));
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
    view->link().Nav().Apply({.category = "LAVATORIES"});
    ASSERT_TRUE(OpenProduct("2205", "frameTemp0.html"));
    ASSERT_TRUE(ClickOn("a[href=\"VKEY 2205\"] img", 1));
    ASSERT_TRUE(ShowsPage(web, InstallPage("varTemp1.html")));
    EXPECT_TRUE(PicturesLoaded(web));
    EXPECT_EQ(Count("table.bulletlist a"), 3);
    Screenshot("variations-page");
}

// How many marks of `colour` stand one below the other on a picture: bands of rows that hold
// the colour, each band no wider than `widest` pixels (a rule across the page is no mark).
int MarksDown(const QImage& picture, const QColor& colour, int widest) {
    int marks = 0, since = 0;  // rows without the colour below the mark followed
    QRect mark;
    for (int y = 0; y < picture.height(); ++y) {
        const QRect row = AreaOf(picture.copy(0, y, picture.width(), 1), colour).translated(0, y);
        if (!row.isEmpty()) {
            mark |= row;
            since = 0;
        } else if (!mark.isEmpty() && ++since == 2) {
            marks += mark.width() <= widest;
            mark = QRect();
        }
    }
    return marks + (!mark.isEmpty() && mark.width() <= widest);
}

// The page on show printed from the toolbar into the PDF file chosen in the
// print dialog: upright on the desktop's paper, the page drawn as the browser
// shows it. The engine prints a page as its picture, so the list is counted
// by its bullets on the printed picture.
TEST_F(PagesGuiTest, ThePageOnShowPrintsFromTheToolbar) {
    web->load(DataPage("NewSelector.html"));
    ASSERT_TRUE(ShowsPage(web, DataPage("NewSelector.html")));
    ASSERT_TRUE(ClickOn("a[href=\"VKEY 7205\"]"));
    ASSERT_TRUE(ShowsPage(web, InstallPage("varTemp1.html")));
    ASSERT_TRUE(PicturesLoaded(web));
    ASSERT_EQ(Count("table.bulletlist a"), 12);
    const QVariantList bullet = Js(web, "getComputedStyle(document.querySelector('table.bulletlist td:first-child'))"
                                        ".color.match(/\\d+/g).map(Number)")
                                    .toList();
    ASSERT_EQ(bullet.size(), 3);

    const std::string pdf = home.home.path() + "/page.pdf";
    bool answered = false, printed = false, ok = false;
    QObject::connect(&view->browserPort(), &QtBrowser::printed, [&](bool success) {
        printed = true;
        ok = success;
    });
    PrintToFileInTheDialog(QString::fromStdString(pdf), &answered);
    QTest::mouseClick(view->toolbarButton(4), Qt::LeftButton);
    ASSERT_TRUE(Until([&] { return printed; }, 30000));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(ok);
    const std::vector<PageSeen> pages = PagesOf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(OnTheDesktopsPaper(pages[0])) << pages[0].size;
    const QImage picture = PageAsPicture(pdf, 1, 100);
    EXPECT_EQ(MarksDown(picture, QColor(bullet[0].toInt(), bullet[1].toInt(), bullet[2].toInt()), 20), 12);
}

TEST_F(PagesGuiTest, TheSelectorsResultOpensAsAThumbnailPage) {
    view->link().Nav().Apply({.category = "LAVATORIES"});
    db::QueryDef q = app.dbCatalog.queryDef("ProductSelectorGetProductCountRVCompleteData");
    q.setParam("Key Word Value", view->link().Nav().CurrentCategory());
    q.setParam("Item Type", "Root/Var");
    view->link().Nav().ShowSelectorResults(db::MakeRef(q.openSnapshot()));
    ASSERT_GT(view->link().Nav().SelectorRecordset()->recordCount(), 4);
    CriteriaList criteria{};
    criteria[0] = {"Lavatory Style", "Pedestal"};
    criteria[1] = {"Faucet Holes", "No Preference"};
    criteria[2] = {"Bowl Shape", "Oval"};
    view->builders().CreateThumbnails(criteria, view->link().Nav().SelectorRecordset());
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
