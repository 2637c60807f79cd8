// The model-number search: its three outcomes in both catalogues, what it answers,
// the page and the state it leaves, and its road through the dispatcher.
#include "tests/pages/ResultPagesFixture.h"

namespace varnel {
namespace {

class SearchByModNumTest : public ResultPagesTest {
protected:
    // 3402 alone; 7101 is the beginning of 71012; 9101, 9101B and 9101-C, two sharing a
    // picture that stand apart in the catalogue.
    void Catalogue(bool service = false) {
        Item({"3402", "Aldine", "Elongated Toilet", std::nullopt}, service);
        Item({"7101", "Mireval", "Lavatory Faucet", std::nullopt}, service);
        Item({"71012", "Mireval", "Lavatory Faucet Trim", std::nullopt}, service);
        Item({"9101", "Mireval", "Towel Bar", std::nullopt, std::string("BAR.jpg")}, service);
        Item({"9101B", "Mireval", "Robe Hook", std::nullopt}, service);
        Item({"9101-C", "Mireval", "Towel Bar 30 in.", std::nullopt, std::string("BAR.jpg")}, service);
        Item({"AB-1", "Alba", "Kit", std::nullopt}, service);
    }
    PageShown Search(const std::string& link) {
        const PageShown result = pages.CreateSearchByModNum("/www/" + link);
        Apply(result);
        Run();
        return result;
    }
};

struct OutcomeCase {
    const char* link;
    bool serviceParts;
    PageShown::Outcome found;
    const char* model;  // the product left to the caller; "" for none
    const char* page;                 // "" when none
    std::vector<std::string> shown;   // the result set, regrouped on a page
    bool message;
};

constexpr PageShown::Outcome None = PageShown::Outcome::Nothing;
constexpr PageShown::Outcome Grid = PageShown::Outcome::Page;
constexpr PageShown::Outcome One = PageShown::Outcome::Product;

class ModNumOutcomeTest : public SearchByModNumTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ModNumOutcomeTest, AnswersWhatItFound) {
    const OutcomeCase& c = GetParam();
    Catalogue(c.serviceParts);
    if (c.serviceParts)
        OpenServiceParts();
    else
        OpenCatalogue();
    chrome.waitAnimated = false;

    const PageShown result = Search(c.link);
    EXPECT_EQ(result.outcome, c.found);
    EXPECT_EQ(result.product, c.model);
    EXPECT_THAT(Numbers(f.Nav().ThumbnailRecordset()), ElementsAreArray(c.shown));
    if (*c.page) {
        EXPECT_TRUE(Exists(c.page));
        EXPECT_THAT(f.pages().TempPages(), ElementsAre(c.page));
        EXPECT_EQ(f.pages().PageRecordset(c.page), f.Nav().ThumbnailRecordset());
        EXPECT_THAT(Navigations(), ElementsAre(Hd(c.page)));
    } else {
        EXPECT_THAT(f.pages().TempPages(), IsEmpty());
        EXPECT_THAT(Navigations(), IsEmpty());
    }
    if (c.message) {
        EXPECT_THAT(Messages(), ElementsAre("No Product found with this model number"));
        EXPECT_THAT(MessageTitles(), ElementsAre("Varnel CD"));
        EXPECT_FALSE(chrome.waitAnimated);
    } else {
        // The page (or the product's detail page) stops the wait when it has loaded.
        EXPECT_THAT(Messages(), IsEmpty());
        EXPECT_TRUE(chrome.waitAnimated);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ModNumOutcomeTest,
    ::testing::Values(
        // One product of the product catalogue: its detail page, by the number as typed.
        OutcomeCase{"MKEY 3402", false, One, "3402", "", {"3402"}, false},
        OutcomeCase{"MKEY  3402  ", false, One, "3402", "", {"3402"}, false},
        OutcomeCase{"MKEY ab-1", false, One, "ab-1", "", {"AB-1"}, false},
        OutcomeCase{"MKEY 9101-", false, One, "9101-", "", {"9101-C"}, false},
        // Several products: a page, the products sharing a picture together.
        OutcomeCase{"MKEY 7101", false, Grid, "", "SearchByModNum1.html", {"7101", "71012"}, false},
        OutcomeCase{"MKEY 9101", false, Grid, "", "SearchByModNum1.html", {"9101", "9101-C", "9101B"}, false},
        // Parts & Service shows a page also for one product.
        OutcomeCase{"MKEY 3402", true, Grid, "", "SearchByModNum1.html", {"3402"}, false},
        // Nothing found: the message, no page. The typed text is a value, not a pattern.
        OutcomeCase{"MKEY 5555", false, None, "", "", {}, true},
        OutcomeCase{"MKEY 9101%", false, None, "", "", {}, true},
        OutcomeCase{"MKEY 91_1", false, None, "", "", {}, true},
        OutcomeCase{"MKEY 9*", true, None, "", "", {}, true},
        OutcomeCase{"MKEY ", false, None, "", "", {}, true}));

TEST_F(SearchByModNumTest, ThePageTitleCountsTheMatchesAndShowsTheTypedNumberAsText) {
    Catalogue();
    OpenCatalogue();
    Search("MKEY 9101");
    const std::string page = Page("SearchByModNum1.html");
    EXPECT_EQ(PageTitle(page), "3 matches for '9101'");
    EXPECT_THAT(GridLinks(page),
                ElementsAre("LKEY BAR.jpg  ##BAR.jpg||##Mireval||$$$NOIMAGENEC@@@||", "SKEY%209101B"));
    EXPECT_EQ(f.pages().CurrentPageRecordset(), f.Nav().ThumbnailRecordset());

    app.dbCatalog.close();
    app.dbPrices.close();
    Item({"<i>1", "Odd", "Number", std::nullopt});
    Item({"<i>12", "Odd", "Number", std::nullopt});
    OpenCatalogue();
    Search("MKEY <i>1");
    EXPECT_EQ(PageTitle(Page("SearchByModNum2.html")), "2 matches for '&lt;i&gt;1'");
}

TEST_F(SearchByModNumTest, APartsAndServicePageLinksTheDocuments) {
    Catalogue(true);
    OpenServiceParts();
    Search("MKEY 3402");
    const std::string page = Page("SearchByModNum1.html");
    EXPECT_EQ(PageTitle(page), "1 matches for '3402'");
    EXPECT_THAT(GridLinks(page), ElementsAre("TKEY%203402"));
    EXPECT_THAT(page, ::testing::HasSubstr("bk_tech4.jpg"));
}

TEST_F(SearchByModNumTest, ASearchThatShowsNoPageTakesNoNumber) {
    Catalogue();
    OpenCatalogue();
    Search("MKEY 3402");
    Search("MKEY 5555");
    Search("MKEY 7101");
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("SearchByModNum1.html"));
    Search("MKEY 7101");
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("SearchByModNum1.html", "SearchByModNum2.html"));
}

TEST_F(SearchByModNumTest, AFailureIsToldStopsTheWaitAndShowsNothing) {
    Catalogue();
    OpenCatalogue();
    app.dbCatalog.close();
    const PageShown result = Search("MKEY 3402");
    EXPECT_EQ(result.outcome, PageShown::Outcome::Nothing);
    EXPECT_EQ(result.product, "");
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_FALSE(chrome.waitAnimated);
}

// The model-number search reached by a link of a search page, through the dispatcher.
TEST_F(SearchByModNumTest, TheDispatcherShowsThePageOrGoesOnToTheProduct) {
    Catalogue();
    OpenCatalogue();
    browser.dispatcher = [this](std::string& a, bool& c) {
        c = Dispatch(a) == NavigationDecision::Cancel;
    };
    const std::string search = Cd() + "/www/Page2a_search.html";

    f.Nav().Apply({.category = "TOILETS"});
    EXPECT_FALSE(browser.Click(Cd() + "/www/MKEY 7101"));
    EXPECT_EQ(f.Nav().CurrentCategory(), "");
    EXPECT_EQ(browser.LocationURL(), Hd("SearchByModNum1.html"));

    // One product: no result page; the detail page of the number.
    f.Nav().Apply({.category = "TOILETS"});
    EXPECT_FALSE(browser.Click(Cd() + "/www/MKEY 3402"));
    EXPECT_EQ(f.Nav().CurrentCategory(), "");
    EXPECT_THAT(f.pages().TempPages(), ::testing::Not(::testing::Contains("SearchByModNum2.html")));
    EXPECT_EQ(window.dispatcher().DetailPageNumber(), 1);
    EXPECT_EQ(f.Nav().SelectedColorCode(), "");

    // None: the message, and the browser stays.
    const std::string before = browser.LocationURL();
    EXPECT_FALSE(browser.Click(Cd() + "/www/MKEY 5555"));
    EXPECT_EQ(browser.LocationURL(), before);
    EXPECT_EQ(window.dispatcher().DetailPageNumber(), 1);
    EXPECT_THAT(Messages(), ::testing::Contains("No Product found with this model number"));
}

}  // namespace
}  // namespace varnel
