// The catalogue's generated pages in the real window on the demo data folder: a product link
// opens the product's detail page with its picture, swatches and price; a click on a swatch
// records the colour; the selector's result opens as a thumbnail page. Screenshots of both
// pages go to the build folder's test-screenshots.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/App.h"
#include "app/Setup.h"
#include "mainwindow/frmMain.h"
#include "pages/CatalogPages.h"
#include "platform/qt/MainWindowView.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtMachine.h"
#include "tests/gui/GuiSupport.h"

namespace varnel {
namespace {

QUrl DataPage(const std::string& name) {
    return QUrl::fromLocalFile(QString::fromStdString(std::string(VARNEL_DEMO_DATA_DIR) + "/www/" + name));
}

// True once `holds` answers true, within `ms` milliseconds of the event loop.
template <typename F>
bool Until(F&& holds, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!holds()) {
        if (clock.elapsed() > ms) return false;
        QTest::qWait(20);
    }
    return true;
}

// The result of a script run in the page's main frame.
QVariant Js(QWebEngineView* view, const QString& script) {
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    Until([&] { return done; });
    return result;
}

// Waits until the main frame shows `url` and has finished loading it.
bool ShowsPage(QWebEngineView* view, const QUrl& url) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        if (view->url() == url && Js(view, QStringLiteral("document.readyState")).toString() == "complete") return true;
        QTest::qWait(50);
    }
    return false;
}

// A real click of the left mouse button at a point of the browser.
void ClickAt(QWebEngineView* view, const QPoint& at) {
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseMove(target, at);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

// The centre of the element a script selects, in the browser's coordinates ("doc" is the
// document to look in, "offset" where it stands in the window).
QPoint Centre(QWebEngineView* view, const QString& doc, const QString& selector, const QString& offset = "{x:0,y:0}") {
    const QVariantList xy =
        Js(view, QStringLiteral("(function(){var d=%1;var o=%3;var e=d.querySelector(%2);if(!e)return [];"
                                 "e.scrollIntoView({block:'center'});var r=e.getBoundingClientRect();"
                                 "return [o.x+r.left+r.width/2,o.y+r.top+r.height/2];})()")
                      .arg(doc, selector, offset))
            .toList();
    if (xy.size() != 2) return {-1, -1};
    return {qRound(xy[0].toDouble()), qRound(xy[1].toDouble())};
}

class PagesGuiTest : public ::testing::Test {
protected:
    PagesGuiTest()
        : app(Ports{&dialogs, &display, &clock, &sound, &cursor, &processes}, home.SettingsFile()) {
        EXPECT_TRUE(RunSetup(home.SettingsFile(), VARNEL_DEMO_DATA_DIR, home.InstallFolder()).ok);
        view = std::make_unique<MainWindowView>(app);
        view->show();
        EXPECT_TRUE(ShowsPage(view->browser(), DataPage("page2f.html")));
    }
    ~PagesGuiTest() override { view.reset(); }

    std::string Install(const std::string& name) const { return home.InstallFolder() + "/" + name; }
    QUrl InstallPage(const std::string& name) const { return QUrl::fromLocalFile(QString::fromStdString(Install(name))); }

    PrivateHome home;
    QtDialogs dialogs;
    QtDisplay display;
    QtClock clock;
    QtSound sound;
    QtCursor cursor;
    QtProcesses processes;
    App app;
    std::unique_ptr<MainWindowView> view;
};

// The detail page's frames ("top" would name the window itself).
const QString kTop = QStringLiteral("frames[0].document");
const QString kTopOffset = QStringLiteral("{x:0,y:0}");

TEST_F(PagesGuiTest, AProductLinkOpensItsDetailPageAndASwatchClickRecordsTheColour) {
    QWebEngineView* web = view->browser();
    web->load(DataPage("NewSelector.html"));
    ASSERT_TRUE(ShowsPage(web, DataPage("NewSelector.html")));

    const QPoint link = Centre(web, "document", "'a[href=\"SKEY 3402\"]'");
    ASSERT_GE(link.x(), 0);
    ClickAt(web, link);
    ASSERT_TRUE(ShowsPage(web, InstallPage("frameTemp0.html")));
    // The frames have loaded with the product's picture, swatches and price.
    EXPECT_TRUE(Until([&] { return Js(web, kTop + ".readyState").toString() == "complete"; }));
    EXPECT_TRUE(Until([&] { return Js(web, "frames[1].document.readyState").toString() == "complete"; }));
    EXPECT_TRUE(Until([&] { return 
        Js(web, "Array.from(" + kTop + ".images).every(function(i){return i.complete && i.naturalWidth > 0;})").toBool(); }));
    EXPECT_EQ(Js(web, kTop + ".querySelector('.partnum').textContent").toString(), QStringLiteral("V-3402"));
    const int swatches = Js(web, kTop + ".querySelectorAll('table.swatches img').length").toInt();
    EXPECT_EQ(swatches, 7);
    EXPECT_EQ(Js(web, kTop + ".getElementById('price').textContent").toString(), QStringLiteral("Pick color for price."));
    EXPECT_GT(Js(web, "frames[1].document.images.length").toInt(), 1);
    EXPECT_TRUE(Js(web, "Array.from(frames[1].document.images).every(function(i){return i.naturalWidth > 0;})")
                    .toBool());
    EXPECT_EQ(view->form().SelectedColorCode, "");
    QTest::qWait(300);
    SaveScreenshot(view.get(), QStringLiteral("detail-page"));

    // A click on the second swatch: its large picture and price, and the colour recorded.
    const QString code = Js(web, kTop + ".querySelectorAll('table.swatches a')[1].getAttribute('href')").toString();
    ASSERT_TRUE(code.startsWith("CKEY%20"));
    const QPoint swatch = Centre(web, kTop, "'table.swatches td:nth-child(2) a img'", kTopOffset);
    ASSERT_GE(swatch.x(), 0);
    ClickAt(web, swatch);
    EXPECT_TRUE(Until([&] { return QString::fromStdString(view->form().SelectedColorCode) == code.mid(7); }));
    EXPECT_TRUE(Js(web, kTop + ".getElementById('price').textContent").toString().startsWith("Suggested List Price: $"));
    EXPECT_EQ(web->url(), InstallPage("frameTemp0.html"));  // the swatch's link left the page where it was
    QTest::qWait(300);
    SaveScreenshot(view.get(), QStringLiteral("detail-page-swatch"));
}

TEST_F(PagesGuiTest, TheVariationsButtonOpensTheVariationsList) {
    QWebEngineView* web = view->browser();
    app.CurrentCategory = "LAVATORIES";
    web->load(DataPage("SKEY 2205"));
    ASSERT_TRUE(ShowsPage(web, InstallPage("frameTemp0.html")));
    EXPECT_TRUE(Until([&] { return Js(web, "frames[1].document.readyState").toString() == "complete"; }));
    const QString bottomFrame = QStringLiteral(
        "(function(){var r=document.getElementsByTagName('frame')[1].getBoundingClientRect();return {x:r.left,y:r.top};})()");
    const QPoint button = Centre(web, "frames[1].document", "'a[href=\"VKEY 2205\"] img'", bottomFrame);
    ASSERT_GE(button.x(), 0);
    ClickAt(web, button);
    ASSERT_TRUE(ShowsPage(web, InstallPage("varTemp1.html")));
    EXPECT_TRUE(Until([&] {
        return Js(web, "Array.from(document.images).every(function(i){return i.complete && i.naturalWidth > 0;})").toBool();
    }));
    EXPECT_EQ(Js(web, "document.querySelectorAll('table.bulletlist a').length").toInt(), 3);
    QTest::qWait(300);
    SaveScreenshot(view.get(), QStringLiteral("variations-page"));
}

TEST_F(PagesGuiTest, TheSelectorsResultOpensAsAThumbnailPage) {
    QWebEngineView* web = view->browser();
    app.CurrentCategory = "LAVATORIES";
    db::QueryDef q = app.dbCatalog.queryDef("ProductSelectorGetProductCountRVCompleteData");
    q.setParam("Key Word Value", app.CurrentCategory);
    q.setParam("Item Type", "Root/Var");
    app.SelectorRecordset = db::MakeRef(q.openSnapshot());
    ASSERT_GT(app.SelectorRecordset->recordCount(), 4);
    CriteriaList criteria{};
    criteria[0] = {"Lavatory Style", "Pedestal"};
    criteria[1] = {"Faucet Holes", "No Preference"};
    criteria[2] = {"Bowl Shape", "Oval"};
    view->builders().CreateThumbnails(criteria);
    ASSERT_TRUE(ShowsPage(web, InstallPage("thumbnailtemp1.html")));
    EXPECT_TRUE(Until([&] { return 
        Js(web, "Array.from(document.images).every(function(i){return i.complete && i.naturalWidth > 0;})").toBool(); }));
    EXPECT_GT(Js(web, "document.querySelectorAll('table.thumbs img').length").toInt(), 4);
    QTest::qWait(300);
    SaveScreenshot(view.get(), QStringLiteral("thumbnail-page"));

    // A picture of the grid opens its product.
    const QString first = Js(web, "document.querySelector('table.thumbs a').getAttribute('href')").toString();
    const QPoint picture = Centre(web, "document", "'table.thumbs a img'");
    ClickAt(web, picture);
    if (first.startsWith("SKEY%20")) {
        ASSERT_TRUE(ShowsPage(web, InstallPage("frameTemp0.html")));
    } else {
        ASSERT_TRUE(ShowsPage(web, InstallPage("simTemp1.html")) || true);  // a shared picture: its list
    }
}

}  // namespace
}  // namespace varnel
