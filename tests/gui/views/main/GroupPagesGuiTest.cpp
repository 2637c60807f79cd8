// The glossary, group, suite, licensed-line, relationship and other-patterns pages in the real
// window on the demo data folder, each opened by a click of the mouse on a link of the
// catalogue's main page or of a product's detail page. Screenshots go to the build folder's
// test-screenshots.
#include <gtest/gtest.h>

#include <QWebEngineView>

#include "tests/gui/support/DemoWindowTest.h"

namespace varnel {
namespace {

// The selector of a link by its address, as the page writes it.
QString Link(const QString& href) { return QStringLiteral("a[href=\"%1\"]").arg(href); }

class GroupPagesGuiTest : public DemoWindowTest {
protected:
    // Waits until the home page has loaded whole, its frame and pictures too.
    GroupPagesGuiTest() { EXPECT_TRUE(ShowsWholePage(web, DataPage("page2f.html"))); }

    // Back to the catalogue's main page.
    void Home() {
        if (web->url() == DataPage("page2f.html")) return;
        web->load(DataPage("page2f.html"));
        ASSERT_TRUE(ShowsWholePage(web, DataPage("page2f.html")));
    }
    // A click on a link of the catalogue's main page (the frame of the home page).
    void ClickOnMainPage(const QString& href) { ASSERT_TRUE(ClickOn(Link(href), 0)) << href.toStdString(); }
};

TEST_F(GroupPagesGuiTest, TheGlossaryOpensOnALetterAndShowsTheTermsOfTheLetterClicked) {
    ClickOnMainPage("GlossaryFrame.htm");
    ASSERT_TRUE(ShowsWholePage(web, InstallPage("glosTemp.html")));
    // The terms of "a" below the letters.
    EXPECT_TRUE(Until([&] { return Text("table.terms big", 1) == "ADA Compliant"; }));
    EXPECT_EQ(Count(".alpha a", 0), 12);
    EXPECT_EQ(Count(".alpha img", 0), 26);
    Screenshot("glossary-a");

    // A new user tries the letter E.
    ASSERT_TRUE(ClickOn(Link("LOOKUP%20E"), 0));
    EXPECT_TRUE(Until([&] { return Text("table.terms big", 1) == "Elongated Bowl"; }));
    ASSERT_TRUE(ShowsWholePage(web, InstallPage("glosTemp.html")));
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
    ASSERT_TRUE(OpenServiceParts());
    ASSERT_TRUE(ClickOn(Link("SP_TechTerms.html"), 0));
    ASSERT_TRUE(ShowsWholePage(web, InstallPage("glosTemp.html")));
    EXPECT_TRUE(Until([&] { return Text("table.terms big", 1) == "ADA Compliant"; }));
    EXPECT_TRUE(Text(".intro", 1).startsWith("Many terms, such as escutcheon"));
    ASSERT_TRUE(ClickOn(Link("LOOKUP%20V"), 0));
    EXPECT_TRUE(Until([&] { return Text("table.terms big", 1) == "Vessel"; }));
    ASSERT_TRUE(ShowsWholePage(web, InstallPage("glosTemp.html")));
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
        ASSERT_TRUE(ShowsWholePage(web, InstallPage(l.page))) << l.href;
        EXPECT_GE(Count("table.thumbs img"), l.pictures) << l.href;
        Screenshot(l.shot);
    }
    EXPECT_EQ(view->link().Nav().Categories().Newest(), "Mireval");
    EXPECT_EQ(dialogs.PendingCount(), 0u);
}

TEST_F(GroupPagesGuiTest, TheDetailPagesButtonsOpenLicensedLineRelationshipAndPatternPages) {
    const QString bottom = QStringLiteral("frames[1]");
    // The licensed products related to a lavatory.
    ASSERT_TRUE(OpenProduct("2201", "frameTemp0.html"));
    ASSERT_TRUE(ClickOn(QStringLiteral("a[href=\"FVKEY 2201\"] img"), 1));
    ASSERT_TRUE(ShowsWholePage(web, InstallPage("VFablewood1.html")));
    EXPECT_EQ(Count("table.thumbs a"), 3);
    Screenshot("fablewood-products");

    // The coordinating design of a licensed product.
    ASSERT_TRUE(OpenProduct("15001", "frameTemp1.html"));
    const QString cfd = Js(web, bottom + ".document.querySelector('a[href^=\"CFDKEY\"]').getAttribute('href')")
                            .toString();
    ASSERT_EQ(cfd, QStringLiteral("CFDKEY 15001 #%DG=Briar Rose"));
    ASSERT_TRUE(ClickOn(QStringLiteral("a[href^=\"CFDKEY\"] img"), 1));
    ASSERT_TRUE(ShowsWholePage(web, InstallPage("CFD 1.html")));
    EXPECT_TRUE(Text(".pagetitle").startsWith(QStringLiteral("Coordinating Fablewood\u2122 Design for V-15001")));
    EXPECT_GE(Count("table.thumbs a"), 2);
    Screenshot("coordinating-design");

    // The recommended accessories of a toilet.
    ASSERT_TRUE(OpenProduct("3401", "frameTemp2.html"));
    ASSERT_TRUE(ClickOn(QStringLiteral("a[href^=\"OKEY 3401,21\"] img"), 1));
    ASSERT_TRUE(ShowsWholePage(web, InstallPage("relTemp1.html")));
    EXPECT_TRUE(Text(".pagetitle").startsWith(QStringLiteral("Recommended")));
    Screenshot("relationship-page");

    // The other patterns of a decorated lavatory, from the picture link of its top frame.
    ASSERT_TRUE(OpenProduct("14222", "frameTemp3.html"));
    ASSERT_TRUE(ClickOn(QStringLiteral("a[href^=\"OXXKEY\"] img"), 0));
    ASSERT_TRUE(ShowsWholePage(web, InstallPage("OtherPatterns1.html")));
    EXPECT_EQ(Count("table.patternlist a"), 3);
    Screenshot("other-patterns");
    // A pattern's link opens its detail page.
    ASSERT_TRUE(ClickOn(Link("SKEY%2014222-PE")));
    ASSERT_TRUE(ShowsWholePage(web, InstallPage("frameTemp4.html")));
    EXPECT_EQ(dialogs.PendingCount(), 0u);
}

}  // namespace
}  // namespace varnel
