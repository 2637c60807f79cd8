// The glossary, group, suite, licensed-line, relationship and other-patterns pages in the real
// window on the demo data folder, each opened by a click of the mouse on a link of the
// catalogue's main page or of a product's detail page. Screenshots go to the build folder's
// test-screenshots.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/App.h"
#include "app/Setup.h"
#include "mainwindow/frmMain.h"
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
bool WaitFor(F&& holds, int ms = 15000) {
    QElapsedTimer clock;
    clock.start();
    while (!holds()) {
        if (clock.elapsed() > ms) return false;
        QTest::qWait(20);
    }
    return true;
}

// The result of a script run in the main frame of the page on show.
QVariant RunScript(QWebEngineView* view, const QString& script) {
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    WaitFor([&] { return done; });
    return result;
}

// Waits until the window shows `url`, loaded whole with its pictures (and those of its frames).
bool Showing(QWebEngineView* view, const QUrl& url) {
    const QString loaded = QStringLiteral(
        "(function(){function ok(d){return d.readyState=='complete'&&Array.from(d.images).every(function(i){"
        "return i.complete&&i.naturalWidth>0;});}if(!ok(document))return false;"
        "for(var i=0;i<frames.length;i++){try{if(!ok(frames[i].document))return false;}catch(e){return false;}}"
        "return true;})()");
    return WaitFor([&] { return view->url() == url && RunScript(view, loaded).toBool(); }, 20000);
}

// Where a frame of the page on show stands in the window ({x:0,y:0} for the page itself).
QString FrameOffset(int frame) {
    if (frame < 0) return QStringLiteral("{x:0,y:0}");
    return QStringLiteral("(function(){var r=document.getElementsByTagName('frame')[%1].getBoundingClientRect();"
                          "return {x:r.left,y:r.top};})()")
        .arg(frame);
}

// A text as a script's string literal.
QString Quoted(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The centre of the element `selector` of a frame (-1: the page itself) in the browser's
// coordinates, scrolled into view; (-1,-1) when there is none.
QPoint ElementCentre(QWebEngineView* view, const QString& selector, int frame = -1) {
    const QString doc = frame < 0 ? QStringLiteral("document") : QStringLiteral("frames[%1].document").arg(frame);
    const QVariantList xy =
        RunScript(view, QStringLiteral("(function(){var d=%1;var o=%3;var e=d.querySelector(%2);if(!e)return [];"
                                       "e.scrollIntoView({block:'center'});var r=e.getBoundingClientRect();"
                                       "return [o.x+r.left+r.width/2,o.y+r.top+r.height/2];})()")
                            .arg(doc, Quoted(selector), FrameOffset(frame)))
            .toList();
    if (xy.size() != 2) return {-1, -1};
    return {qRound(xy[0].toDouble()), qRound(xy[1].toDouble())};
}

// A real click of the left mouse button on an element.
bool ClickOn(QWebEngineView* view, const QString& selector, int frame = -1) {
    const QPoint at = ElementCentre(view, selector, frame);
    if (at.x() < 0) return false;
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseMove(target, at);
    QTest::qWait(50);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// The selector of a link by its address, as the page writes it.
QString Link(const QString& href) { return QStringLiteral("a[href=\"%1\"]").arg(href); }

class GroupPagesGuiTest : public ::testing::Test {
protected:
    GroupPagesGuiTest() : app(Ports{&dialogs, &display, &clock, &sound, &cursor, &processes}, home.SettingsFile()) {
        EXPECT_TRUE(RunSetup(home.SettingsFile(), VARNEL_DEMO_DATA_DIR, home.InstallFolder()).ok);
        view = std::make_unique<MainWindowView>(app);
        view->show();
        web = view->browser();
        EXPECT_TRUE(Showing(web, DataPage("page2f.html")));
    }
    ~GroupPagesGuiTest() override { view.reset(); }

    QUrl InstallPage(const std::string& name) const {
        return QUrl::fromLocalFile(QString::fromStdString(home.InstallFolder() + "/" + name));
    }
    // Back to the catalogue's main page.
    void Home() {
        if (web->url() == DataPage("page2f.html")) return;
        web->load(DataPage("page2f.html"));
        ASSERT_TRUE(Showing(web, DataPage("page2f.html")));
    }
    // A click on a link of the catalogue's main page (the frame of the home page).
    void ClickOnMainPage(const QString& href) { ASSERT_TRUE(ClickOn(web, Link(href), 0)) << href.toStdString(); }
    // The detail page of a product, as its link opens it.
    void OpenProduct(const std::string& number, const std::string& page) {
        web->load(DataPage("SKEY " + number));
        ASSERT_TRUE(Showing(web, InstallPage(page)));
    }
    int Count(const QString& selector, int frame = -1) {
        const QString doc = frame < 0 ? QStringLiteral("document") : QStringLiteral("frames[%1].document").arg(frame);
        return RunScript(web, QStringLiteral("%1.querySelectorAll(%2).length").arg(doc, Quoted(selector))).toInt();
    }
    QString Text(const QString& selector, int frame = -1) {
        const QString doc = frame < 0 ? QStringLiteral("document") : QStringLiteral("frames[%1].document").arg(frame);
        return RunScript(web, QStringLiteral("(function(){var e=%1.querySelector(%2);return e?e.textContent:'';})()")
                                  .arg(doc, Quoted(selector)))
            .toString()
            .simplified();
    }
    void Screenshot(const char* name) {
        QTest::qWait(300);
        SaveScreenshot(view.get(), QString::fromLatin1(name));
    }

    PrivateHome home;
    QtDialogs dialogs;
    QtDisplay display;
    QtClock clock;
    QtSound sound;
    QtCursor cursor;
    QtProcesses processes;
    App app;
    std::unique_ptr<MainWindowView> view;
    QWebEngineView* web = nullptr;
};

TEST_F(GroupPagesGuiTest, TheGlossaryOpensOnALetterAndShowsTheTermsOfTheLetterClicked) {
    ClickOnMainPage("GlossaryFrame.htm");
    ASSERT_TRUE(Showing(web, InstallPage("glosTemp.html")));
    // The terms of "a" below the letters.
    EXPECT_TRUE(WaitFor([&] { return Text("table.terms big", 1) == "ADA Compliant"; }));
    EXPECT_EQ(Count(".alpha a", 0), 12);
    EXPECT_EQ(Count(".alpha img", 0), 26);
    Screenshot("glossary-a");

    // A new user tries the letter E.
    ASSERT_TRUE(ClickOn(web, Link("LOOKUP%20E"), 0));
    EXPECT_TRUE(WaitFor([&] { return Text("table.terms big", 1) == "Elongated Bowl"; }));
    ASSERT_TRUE(Showing(web, InstallPage("glosTemp.html")));
    EXPECT_EQ(Count("table.terms tr", 1), 2);
    EXPECT_EQ(Text("table.terms tr:nth-child(2) big", 1), QStringLiteral("Escutcheon"));
    EXPECT_EQ(Count("table.terms img", 1), 1);  // " Unknown Photo " shows none
    Screenshot("glossary-e");

    // A greyed letter is no link.
    EXPECT_EQ(Count(".alpha a img[src=\"images/GlossDg.GIF\"]", 0), 0);
    EXPECT_EQ(Count(".alpha img[src=\"images/GlossDg.GIF\"]", 0), 1);
    EXPECT_TRUE(dialogs.PendingCount() == 0);
}

TEST_F(GroupPagesGuiTest, PartsAndServiceTechnicalTerms) {
    web->load(DataPage("SP_Page2f.html"));
    ASSERT_TRUE(Showing(web, DataPage("SP_Page2f.html")));
    ASSERT_TRUE(app.ServicePartsMode);
    ASSERT_TRUE(ClickOn(web, Link("SP_TechTerms.html"), 0));
    ASSERT_TRUE(Showing(web, InstallPage("glosTemp.html")));
    EXPECT_TRUE(WaitFor([&] { return Text("table.terms big", 1) == "ADA Compliant"; }));
    EXPECT_TRUE(Text(".intro", 1).startsWith("Many terms, such as escutcheon"));
    ASSERT_TRUE(ClickOn(web, Link("LOOKUP%20V"), 0));
    EXPECT_TRUE(WaitFor([&] { return Text("table.terms big", 1) == "Vessel"; }));
    ASSERT_TRUE(Showing(web, InstallPage("glosTemp.html")));
    Screenshot("glossary-parts-and-service");
}

TEST_F(GroupPagesGuiTest, TheMainPagesCollectionLinksOpenTheirPages) {
    const struct {
        const char* href;
        const char* page;
        int pictures;  // grid cells at least
        const char* shot;
    } links[] = {
        {"BKEY Mireval", "BathAccessGroup 1.html", 5, "bath-accessory-group"},
        {"SCKEY LARKSPUR STUDIO", "grouptemp1.html", 4, "group-page"},
        {"ZKEY MIREVAL", "sctemp1.html", 6, "suite-page"},
        {"ZKEY SORRENTO BATH/SHOWER", "sctemp2.html", 5, "suite-page-slash"},
        {"FBWDKEY BRIAR ROSE", "FablewoodGroup1.html", 4, "fablewood-group"},
    };
    for (const auto& l : links) {
        Home();
        ClickOnMainPage(QString::fromUtf8(l.href));
        ASSERT_TRUE(Showing(web, InstallPage(l.page))) << l.href;
        EXPECT_GE(Count("table.thumbs img"), l.pictures) << l.href;
        Screenshot(l.shot);
    }
    EXPECT_EQ(view->form().categoryList.Newest(), "Mireval");
    EXPECT_EQ(dialogs.PendingCount(), 0u);
}

TEST_F(GroupPagesGuiTest, TheDetailPagesButtonsOpenLicensedLineRelationshipAndPatternPages) {
    const QString bottom = QStringLiteral("frames[1]");
    // The licensed products related to a lavatory.
    OpenProduct("2201", "frameTemp0.html");
    ASSERT_TRUE(ClickOn(web, QStringLiteral("a[href=\"FVKEY 2201\"] img"), 1));
    ASSERT_TRUE(Showing(web, InstallPage("VFablewood1.html")));
    EXPECT_EQ(Count("table.thumbs a"), 3);
    Screenshot("fablewood-products");

    // The coordinating design of a licensed product.
    OpenProduct("15001", "frameTemp1.html");
    const QString cfd = RunScript(web, bottom + ".document.querySelector('a[href^=\"CFDKEY\"]').getAttribute('href')")
                            .toString();
    ASSERT_EQ(cfd, QStringLiteral("CFDKEY 15001 #%DG=Briar Rose"));
    ASSERT_TRUE(ClickOn(web, QStringLiteral("a[href^=\"CFDKEY\"] img"), 1));
    ASSERT_TRUE(Showing(web, InstallPage("CFD 1.html")));
    EXPECT_TRUE(Text(".pagetitle").startsWith(QStringLiteral("Coordinating Fablewood\u2122 Design for V-15001")));
    EXPECT_GE(Count("table.thumbs a"), 2);
    Screenshot("coordinating-design");

    // The recommended accessories of a toilet.
    OpenProduct("3401", "frameTemp2.html");
    ASSERT_TRUE(ClickOn(web, QStringLiteral("a[href^=\"OKEY 3401,21\"] img"), 1));
    ASSERT_TRUE(Showing(web, InstallPage("relTemp1.html")));
    EXPECT_TRUE(Text(".pagetitle").startsWith(QStringLiteral("Recommended")));
    Screenshot("relationship-page");

    // The other patterns of a decorated lavatory, from the picture link of its top frame.
    OpenProduct("14222", "frameTemp3.html");
    ASSERT_TRUE(ClickOn(web, QStringLiteral("a[href^=\"OXXKEY\"] img"), 0));
    ASSERT_TRUE(Showing(web, InstallPage("OtherPatterns1.html")));
    EXPECT_EQ(Count("table.patternlist a"), 3);
    Screenshot("other-patterns");
    // A pattern's link opens its detail page.
    ASSERT_TRUE(ClickOn(web, Link("SKEY%2014222-PE")));
    ASSERT_TRUE(Showing(web, InstallPage("frameTemp4.html")));
    EXPECT_EQ(dialogs.PendingCount(), 0u);
}

}  // namespace
}  // namespace varnel
