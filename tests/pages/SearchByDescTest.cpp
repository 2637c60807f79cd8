// The description searches: how a DKEY argument is read in either catalogue, what the search
// finds (words, wildcards, keyword values, the service documents' text copies), the page it
// writes and the state it leaves, and the searches that find nothing.
#include <filesystem>
#include <random>

#include "pages/SearchByDesc.h"
#include "pages/ThumbnailGrid.h"
#include "rules/CatalogImageSort.h"
#include "tests/fakes/FakeTimers.h"
#include "tests/pages/ResultPagesFixture.h"

namespace varnel {
namespace {

// ------------------------------------------------------------------ reading the argument

struct ParseCase {
    const char* address;
    bool serviceParts;
    std::vector<std::string> words;
    bool join;
    bool valueCondition;
    const char* value;
    const char* documentText;
    bool documentSearch;
    const char* title;
};

class ParseDescriptionSearchTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDescriptionSearchTest, SplitsWordsValueAndDocumentText) {
    const ParseCase& c = GetParam();
    const DescriptionSearch s = ParseDescriptionSearch(c.address, c.serviceParts);
    EXPECT_EQ(s.words, c.words);
    EXPECT_EQ(s.keywordJoin, c.join);
    EXPECT_EQ(s.valueCondition, c.valueCondition);
    EXPECT_EQ(s.value, c.value);
    EXPECT_EQ(s.documentText, c.documentText);
    EXPECT_EQ(s.documentSearch, c.documentSearch);
    EXPECT_EQ(s.title, c.title);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseDescriptionSearchTest,
    ::testing::Values(
        // Words only: one condition per word, no keyword join.
        ParseCase{"/www/DKEY white%20oval%20bowl", false, {"white", "oval", "bowl"}, false, false, "", "", false,
                  "white oval bowl"},
        ParseCase{"/www/DKEY  bowl ", false, {"bowl"}, false, false, "", "", false, "bowl"},
        ParseCase{"/www/DKEY oval  bowl", false, {"oval", "", "bowl"}, false, false, "", "", false, "oval  bowl"},
        // Apostrophes go from the words, not from the title.
        ParseCase{"/www/DKEY men's bowl", false, {"men", "bowl"}, false, false, "", "", false, "men's bowl"},
        ParseCase{"/www/DKEY MEN'S bowl", false, {"MENS", "bowl"}, false, false, "", "", false, "MEN'S bowl"},
        // Words and a value.
        ParseCase{"/www/DKEY bowl:White", false, {"bowl"}, true, true, "White", "", false, "bowl White"},
        ParseCase{"/www/DKEY :White", false, {""}, true, true, "White", "", false, "White"},
        ParseCase{"/www/DKEY bowl:", false, {"bowl"}, true, true, "", "", false, "bowl "},
        ParseCase{"/www/DKEY bowl:", true, {"bowl"}, true, false, "", "", false, "bowl "},
        ParseCase{"/www/DKEY fitting:1\\2", false, {"fitting"}, true, true, "1/2", "", false, "fitting 1\\2"},
        ParseCase{"/www/DKEY bowl : White ", false, {"bowl", ""}, true, true, "White", "", false, "bowl   White"},
        // In the product catalogue "|" is an ordinary character.
        ParseCase{"/www/DKEY valve:Brass|flush", false, {"valve"}, true, true, "Brass|flush", "", false,
                  "valve Brass|flush"},
        ParseCase{"/www/DKEY Brass|flush", false, {"Brass|flush"}, false, false, "", "", false, "Brass|flush"},
        // Parts & Service: words, value and document text ...
        ParseCase{"/www/DKEY valve:Brass|flush", true, {"valve"}, true, true, "Brass", "flush", true,
                  "valve Brass flush"},
        ParseCase{"/www/DKEY valve: Brass | flush ", true, {"valve"}, true, true, "Brass", "flush", true,
                  "valve  Brass   flush"},
        // ... value and document text (the value kept as typed) ...
        ParseCase{"/www/DKEY Brass|flush", true, {}, true, true, "Brass", "flush", true, "Brass flush"},
        ParseCase{"/www/DKEY  Brass |  flush", true, {}, true, true, " Brass ", "  flush", true, "Brass    flush"},
        ParseCase{"/www/DKEY |flush", true, {}, true, false, "", "flush", true, " flush"},
        ParseCase{"/www/DKEY valve:Brass|  ", true, {"valve"}, true, true, "Brass", "", false, "valve Brass"},
        // ... and a "|" before the first ":" is part of the words.
        ParseCase{"/www/DKEY a|b:c", true, {"a|b"}, true, true, "c", "", false, "ab c"}));

// ------------------------------------------------------------------ the search

class SearchByDescTest : public ResultPagesTest {
protected:
    // The product catalogue of the searches.
    void Catalogue() {
        const long long oval = Item({"2201", "Mireval", "Oval Pedestal Lavatory", "White vitreous china"});
        Keyword(oval, 1001, "Traditional");
        Keyword(oval, 1066, "White");
        const long long round = Item({"2202", "Bellwood", "Round Wall Lavatory", std::nullopt});
        Keyword(round, 1066, "Biscuit");
        const long long menBowl = Item({"3402", "Aldine", "Men's Urinal Bowl", "White"});
        Keyword(menBowl, 1066, "White");
        Item({"3403", "Aldine", "Women's Bowl Seat", "Elongated"});  // no keyword rows
        const long long group = Item({"MIREVAL", "MIREVAL", "Oval suite", "Coordinated", std::nullopt, demo::kGroup});
        Keyword(group, 1066, "White");
        const long long shared1 = Item({"5801", "Kitchen Sink", "Double Bowl", "Cast iron", std::string("SINK.jpg")});
        Keyword(shared1, 1066, "");
        Item({"5802", "Kitchen Sink", "Double Bowl Deep", "Cast iron", std::string("SINK.jpg")});
        Item({"6101", "Évier", "Bar Sink Café", std::nullopt});
    }
    void SearchCatalogue(const std::string& argument) {
        std::string address = "/www/DKEY " + argument;
        Apply(pages.CreateSearchByDesc(address, Later()));
        Run();
    }
    void SearchServiceParts(const std::string& argument) {
        std::string address = "/www/DKEY " + argument;
        Apply(pages.CreateSearchByDescWithSpecSheets(address, Later()));
        Run();
    }
};

struct FindCase {
    const char* argument;
    std::vector<std::string> found;  // item numbers, regrouped order
};

class SearchFindsTest : public SearchByDescTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(SearchFindsTest, FindsTheProductsWhoseTextsHoldEveryWord) {
    Catalogue();
    OpenCatalogue();
    SearchCatalogue(GetParam().argument);
    EXPECT_THAT(Numbers(f.Nav().ThumbnailRecordset()), ElementsAreArray(GetParam().found)) << GetParam().argument;
}

// The texts read in the background when the catalogue opened give the same products.
TEST_P(SearchFindsTest, FindsTheSameWithTheTextsReadInTheBackground) {
    Catalogue();
    OpenCatalogue();
    FakeJobs jobs;
    app.ports.jobs = &jobs;
    pages.CatalogueChanged();
    jobs.RunJobs();
    EXPECT_EQ(jobs.started, 1);
    SearchCatalogue(GetParam().argument);
    EXPECT_THAT(Numbers(f.Nav().ThumbnailRecordset()), ElementsAreArray(GetParam().found)) << GetParam().argument;
    app.ports.jobs = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchFindsTest,
    ::testing::Values(
        FindCase{"lavatory", {"2201", "2202"}},
        FindCase{"OVAL lavatory", {"2201"}},
        // The group row "Oval suite" is no product.
        FindCase{"oval", {"2201"}},
        // An item without a thumbnail description is found by its titles.
        FindCase{"Round", {"2202"}},
        // A word may span the joint of two texts ("Bellwood" + "Round").
        FindCase{"woodRound", {"2202"}},
        // The apostrophe goes: "men" is also in "Women".
        FindCase{"men's", {"3402", "3403"}},
        // Wildcards of the catalogue's Like keep their meaning.
        FindCase{"ov?l", {"2201"}},
        FindCase{"R#und", {}},
        FindCase{"Doub*Deep", {"5802"}},
        FindCase{"[BW]owl", {"3402", "3403", "5801", "5802"}},
        FindCase{"b[!o]r", {"6101"}},
        // Letters beyond ASCII match in either case.
        FindCase{"évier", {"6101"}},
        FindCase{"CAFÉ", {"6101"}},
        FindCase{"caf?", {"6101"}},
        // SQL's own wildcards are ordinary characters.
        FindCase{"%", {}},
        FindCase{"Wall_Lavatory", {}},
        // A value must match a keyword value of the product as a whole.
        FindCase{"bowl:White", {"3402"}},
        FindCase{"bowl:whi*", {"3402"}},
        FindCase{"bowl:Whit", {}},
        FindCase{":White", {"2201", "3402"}},
        // An empty value finds only empty keyword values (products sharing a picture regroup).
        FindCase{"sink:", {"5801"}},
        // Products without keyword rows are never found with a value.
        FindCase{"seat:*", {}}));

TEST_F(SearchByDescTest, APageOfTheProductsFound) {
    Catalogue();
    OpenCatalogue();
    chrome.waitAnimated = false;
    SearchCatalogue("bowl");

    ASSERT_TRUE(Exists("SearchByDesc1.html"));
    const std::string page = Page("SearchByDesc1.html");
    EXPECT_EQ(PageTitle(page), "4 matches for 'bowl'");
    // Products of one picture are one cell, its list link named NOIMAGENEC.
    EXPECT_THAT(GridLinks(page), ElementsAre("SKEY%203402", "SKEY%203403",
                                             "LKEY SINK.jpg  ##SINK.jpg||##Kitchen Sink||$$$NOIMAGENEC@@@||"));
    EXPECT_THAT(page, HasSubstr("<base target=\"_top\" href=\"" + Cd() + "/www/\">"));
    EXPECT_THAT(page, HasSubstr("VarnelStoneTile.jpg"));

    // The page shows the regrouped result, cached for the page and current.
    EXPECT_THAT(Numbers(f.Nav().ThumbnailRecordset()), ElementsAre("3402", "3403", "5801", "5802"));
    EXPECT_EQ(f.pages().PageRecordset("SearchByDesc1.html"), f.Nav().ThumbnailRecordset());
    EXPECT_EQ(f.pages().CurrentPageRecordset(), f.Nav().ThumbnailRecordset());
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("SearchByDesc1.html"));
    EXPECT_THAT(Navigations(), ElementsAre(Hd("SearchByDesc1.html")));
    // The page's own loading stops the wait indicator; the hourglass went with the search.
    EXPECT_TRUE(chrome.waitAnimated);
    EXPECT_THAT(machine.cursor.history, ElementsAre(true, false));
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(SearchByDescTest, TypedTextIsShownAsTextNeverAsMarkup) {
    Item({"7101", "Faucet <b>", "Lavatory Faucet", std::nullopt});
    OpenCatalogue();
    SearchCatalogue("<b>");
    const std::string page = Page("SearchByDesc1.html");
    EXPECT_EQ(PageTitle(page), "1 matches for '&lt;b&gt;'");
}

TEST_F(SearchByDescTest, AMarkerTypedIntoTheWordsStaysText) {
    Item({"7101", "Faucet <!--@@key THUMBNAILS-->", "Lavatory Faucet", std::nullopt});
    OpenCatalogue();
    SearchCatalogue("<!--@@key THUMBNAILS-->");
    EXPECT_EQ(PageTitle(Page("SearchByDesc1.html")), "1 matches for '&lt;!--@@key THUMBNAILS--&gt;'");
}

struct NoMatchCase {
    const char* argument;
};

class SearchNoMatchTest : public SearchByDescTest, public ::testing::WithParamInterface<NoMatchCase> {};

TEST_P(SearchNoMatchTest, SaysSoStopsTheWaitAndWritesNoPage) {
    Catalogue();
    OpenCatalogue();
    f.Nav().Apply({.results = db::MakeRef(db::Recordset({"ITEM_NUMBER"}, {{db::Value("old")}}))});
    SearchCatalogue(GetParam().argument);

    EXPECT_THAT(Messages(), ElementsAre("No Products found with a matching description."));
    EXPECT_THAT(MessageTitles(), ElementsAre("No match found"));
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(browser.stops, 1);
    EXPECT_FALSE(chrome.waitAnimated);
    EXPECT_THAT(Navigations(), IsEmpty());
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    // The empty result replaced the last one.
    ASSERT_TRUE(f.Nav().ThumbnailRecordset());
    EXPECT_EQ(f.Nav().ThumbnailRecordset()->recordCount(), 0);

    // The search took no page number.
    SearchCatalogue("lavatory");
    EXPECT_TRUE(Exists("SearchByDesc1.html"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchNoMatchTest,
                         ::testing::Values(NoMatchCase{"washbasin"},
                                           // Only a group row holds "suite".
                                           NoMatchCase{"suite"},
                                           // A malformed pattern matches nothing; it is no error.
                                           NoMatchCase{"a[b"}, NoMatchCase{"bowl:[z-a]"}, NoMatchCase{"bowl:["}));

TEST_F(SearchByDescTest, AReopenedCatalogueIsSearchedAsItIsNow) {
    Catalogue();
    OpenCatalogue();
    SearchCatalogue("lavatory");
    EXPECT_EQ(f.Nav().ThumbnailRecordset()->recordCount(), 2);
    app.dbCatalog.close();
    app.dbPrices.close();
    Item({"2203", "Castellane", "Corner Lavatory", std::nullopt});
    OpenCatalogue();
    SearchCatalogue("lavatory");
    EXPECT_THAT(Numbers(f.Nav().ThumbnailRecordset()), ElementsAre("2201", "2202", "2203"));
    // Parts & Service has texts of its own.
    OpenServiceParts();
    SearchServiceParts("lavatory");
    EXPECT_THAT(Messages(), ElementsAre("No Products found with a matching description."));
}

TEST_F(SearchByDescTest, EachSearchWritesTheNextPage) {
    Catalogue();
    OpenCatalogue();
    SearchCatalogue("lavatory");
    SearchCatalogue("bowl");
    EXPECT_TRUE(Exists("SearchByDesc1.html"));
    EXPECT_TRUE(Exists("SearchByDesc2.html"));
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("SearchByDesc1.html", "SearchByDesc2.html"));
    EXPECT_THAT(Numbers(f.pages().PageRecordset("SearchByDesc1.html")), ElementsAre("2201", "2202"));
}

// ------------------------------------------------------------------ the index against the rows

// The products a search finds, read whole and regrouped (as the search read them before its
// index knew their orders and pictures): every word a Like of the joined texts, the keyword
// row asked for with EXISTS.
db::Recordset ProductsReadWhole(const db::Database& catalog, const std::vector<std::string>& words,
                                const std::optional<std::string>& value) {
    std::string sql =
        "SELECT i.ITEM_NUMBER AS ITEM_NUMBER, i.ITEM_ID AS ITEM_ID, i.IMAGE AS IMAGE, i.TITLE_1 AS TITLE_1, "
        "i.TITLE_2 AS TITLE_2, i.DIMENSIONS AS DIMENSIONS, i.ITEM_TYPE AS ITEM_TYPE, i.SIM_PROD_DESC AS SIM_PROD_DESC, "
        "i.THUMBNAIL_DESC AS THUMBNAIL_DESC, i.CAT_ORDER AS CAT_ORDER FROM ITEM_INFO_ROOT_VAR_GROUP i "
        "WHERE i.ITEM_TYPE = 'Root/Var'";
    std::vector<db::Value> params;
    for (const std::string& w : words) {
        if (w.empty()) continue;
        params.emplace_back("*" + w + "*");
        sql += " AND jetlike(ifnull(i.TITLE_1, '') || ifnull(i.TITLE_2, '') || ifnull(i.THUMBNAIL_DESC, ''), ?" +
               std::to_string(params.size()) + ")";
    }
    if (value) {
        params.emplace_back(*value);
        sql += " AND EXISTS (SELECT 1 FROM KEYWORD_VALUES k WHERE k.ITEM_ID = i.ITEM_ID AND jetlike(k.VALUE, ?" +
               std::to_string(params.size()) + "))";
    }
    return SortByCatalogImage(catalog.openSnapshot(sql + " ORDER BY i.ITEM_ID", params), "");
}

// On a catalogue of random texts, pictures (some told apart by letter case only, some Null),
// catalogue orders (many alike), item types and keyword values (some Null, some items with
// none), random searches show the page and answer the set of the products read whole; the
// set's rows of one picture, answered without reading it whole, are its filter's.
TEST_F(SearchByDescTest, ShowsWhatTheProductsReadWholeShowOnRandomSearches) {
    std::mt19937 random(34);
    auto pick = [&](const auto& list) { return list[random() % list.size()]; };
    const std::vector<std::string> words = {"Oval", "Round", "Bowl", "Lavatory", "Sink", "White", "Caf\xC3\xA9"};
    const std::vector<demo::Text> texts = {"Oval Bowl", "Round Sink", "White Lavatory", "Caf\xC3\xA9 Sink", "",
                                           std::nullopt};
    const std::vector<demo::Text> pictures = {"A.jpg", "a.jpg", "B.jpg", "C.gif", "", std::nullopt};
    const std::vector<demo::Text> values = {"White", "Biscuit", "WHITE", "Yes", "", std::nullopt};
    const std::vector<std::string> types = {demo::kRootVar, demo::kRootVar, demo::kRootVar, demo::kGroup, "root/VAR"};
    db::Transaction rows(fx.catalog().database());
    for (int n = 0; n < 240; ++n) {
        demo::Item it;
        it.id = 7 + 3 * n;
        it.number = std::to_string(1000 + n);
        it.type = pick(types);
        it.image = pick(pictures);
        it.title1 = pick(texts);
        it.title2 = pick(texts);
        it.thumbDesc = pick(texts);
        it.catOrder = 1 + static_cast<long long>(random() % 12);
        const long long id = fx.catalog().add(it);
        for (int k = static_cast<int>(random() % 3); k > 0; --k) Keyword(id, 1000 + k, pick(values));
    }
    rows.commit();
    OpenCatalogue();
    const std::vector<std::string> wordForms = {"", "ov?l", "b*l", "[rs]", "LAV", "white", "caf\xC3\x89"};
    const std::vector<std::optional<std::string>> valueForms = {std::nullopt, "white", "W*", "", "Yes", "[!W]*"};
    int shown = 0;
    for (int trial = 0; trial < 60; ++trial) {
        std::vector<std::string> searched;
        for (int k = 1 + static_cast<int>(random() % 2); k > 0; --k)
            searched.push_back(random() % 2 ? pick(words) : pick(wordForms));
        const std::optional<std::string> value = pick(valueForms);
        std::string argument;
        for (const std::string& w : searched) argument += (argument.empty() ? "" : " ") + w;
        if (value) argument += ":" + *value;
        SCOPED_TRACE(argument);
        dialogs.shown.clear();
        const std::size_t pagesBefore = f.pages().TempPages().size();
        SearchCatalogue(argument);

        const db::Recordset expected = ProductsReadWhole(app.dbCatalog, searched, value);
        const db::ConstRecordsetRef& answered = f.Nav().ThumbnailRecordset();
        ASSERT_TRUE(answered);
        ASSERT_EQ(answered->recordCount(), expected.recordCount());
        for (long r = 0; r < expected.recordCount(); ++r) EXPECT_EQ(answered->row(r), expected.row(r)) << r;
        if (expected.recordCount() == 0) {
            EXPECT_THAT(Messages(), ElementsAre("No Products found with a matching description."));
            continue;
        }
        ++shown;
        ASSERT_EQ(f.pages().TempPages().size(), pagesBefore + 1);
        const std::string page = Page(f.pages().TempPages().back());
        std::string address = "/www/DKEY " + argument;
        EXPECT_EQ(PageTitle(page), std::to_string(expected.recordCount()) + " matches for '" +
                                       ParseDescriptionSearch(address, false).title + "'");
        db::Recordset rows = expected;
        ThumbnailGridOptions grid;
        grid.optionArgument = "NOTPRODSEL";
        grid.listSuffix = "NOIMAGENEC";
        EXPECT_THAT(page, HasSubstr(BuildThumbnailTable(rows, grid)));
        for (const demo::Text& picture : pictures) {
            const db::Value wanted = picture ? db::Value(*picture) : db::Value();
            const db::Recordset part = answered->filter("IMAGE", wanted);
            const db::Recordset whole = expected.filter("IMAGE", wanted);
            EXPECT_EQ(part.columns(), whole.columns());
            ASSERT_EQ(part.recordCount(), whole.recordCount()) << picture.value_or("Null");
            for (long r = 0; r < whole.recordCount(); ++r) EXPECT_EQ(part.row(r), whole.row(r));
        }
    }
    EXPECT_GT(shown, 20);  // most searches show a page
}

// ------------------------------------------------------------------ while the texts are read

// The catalogue's texts are being read in the background (the catalogue has just opened) when
// the search comes: the window is not held up, the hourglass shows, and the search runs on its
// own off the window's thread, answered when it ends without waiting for the reading, with the
// page a search over the texts read gives.
class SearchDuringTheReadingTest : public SearchByDescTest {
protected:
    SearchDuringTheReadingTest() { app.ports.jobs = &jobs; }
    ~SearchDuringTheReadingTest() override { app.ports.jobs = nullptr; }
    // The reading begun at the opening (the first job), not yet ended.
    void OpenedJustNow() {
        Catalogue();
        OpenCatalogue();
        pages.CatalogueChanged();
        ASSERT_EQ(jobs.held.size(), 1u);
    }
    // The works started after the reading end, the reading still under way; then what their
    // completions queued.
    void SearchesEnd() {
        for (std::size_t i = 1; i < jobs.held.size(); ++i) jobs.Run(i);
        Run();
    }
    HeldJobs jobs;
};

TEST_F(SearchDuringTheReadingTest, ASearchIsAnsweredWithoutWaitingForTheReading) {
    OpenedJustNow();
    SearchCatalogue("lavatory");
    EXPECT_EQ(jobs.held.size(), 2u) << "the search runs on its own";
    EXPECT_THAT(Navigations(), IsEmpty());
    EXPECT_FALSE(Exists("SearchByDesc1.html"));
    EXPECT_FALSE(f.Nav().ThumbnailRecordset());
    EXPECT_TRUE(machine.cursor.waiting);
    EXPECT_TRUE(chrome.waitAnimated);

    SearchesEnd();
    EXPECT_THAT(Navigations(), ElementsAre(Hd("SearchByDesc1.html")));
    const std::string page = Page("SearchByDesc1.html");
    EXPECT_EQ(PageTitle(page), "2 matches for 'lavatory'");
    // What the search changed reached the main window.
    EXPECT_THAT(Numbers(f.Nav().ThumbnailRecordset()), ElementsAre("2201", "2202"));
    EXPECT_EQ(f.pages().PageRecordset("SearchByDesc1.html"), f.Nav().ThumbnailRecordset());
    EXPECT_FALSE(machine.cursor.waiting);
    EXPECT_THAT(Messages(), IsEmpty());

    // The reading ends: the same search over the texts read shows the same grid.
    jobs.Run(0);
    SearchCatalogue("lavatory");
    EXPECT_EQ(jobs.held.size(), 2u) << "the texts held: answered at once";
    EXPECT_EQ(GridLinks(Page("SearchByDesc2.html")), GridLinks(page));
    EXPECT_THAT(Numbers(f.Nav().ThumbnailRecordset()), ElementsAre("2201", "2202"));
}

// A search that finds nothing says so when it ends; the browser, which may be showing a page the
// user went to meanwhile, is not stopped.
TEST_F(SearchDuringTheReadingTest, ANoMatchIsToldWhenTheSearchEnds) {
    OpenedJustNow();
    SearchCatalogue("washbasin");
    EXPECT_THAT(Messages(), IsEmpty());
    SearchesEnd();
    EXPECT_THAT(Messages(), ElementsAre("No Products found with a matching description."));
    EXPECT_EQ(browser.stops, 0);
    EXPECT_FALSE(chrome.waitAnimated);
    EXPECT_FALSE(machine.cursor.waiting);
    EXPECT_THAT(Navigations(), IsEmpty());
}

// A second search asked meanwhile replaces the first: only the last is answered.
TEST_F(SearchDuringTheReadingTest, ALaterSearchReplacesTheOneUnderWay) {
    OpenedJustNow();
    SearchCatalogue("lavatory");
    SearchCatalogue("bowl");
    EXPECT_TRUE(jobs.held[1]->cancelled);
    SearchesEnd();
    EXPECT_THAT(Navigations(), ElementsAre(Hd("SearchByDesc1.html")));
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("SearchByDesc1.html"));
    EXPECT_EQ(PageTitle(Page("SearchByDesc1.html")), "4 matches for 'bowl'");
    EXPECT_FALSE(machine.cursor.waiting);
}

// Switching to the other catalogue (or closing) while the search runs drops it: no page, no
// message, the hourglass gone; the other catalogue's texts are read.
TEST_F(SearchDuringTheReadingTest, SwitchingCatalogueDropsTheSearchUnderWay) {
    OpenedJustNow();
    SearchCatalogue("lavatory");
    OpenServiceParts();
    pages.CatalogueChanged();
    EXPECT_FALSE(machine.cursor.waiting);
    EXPECT_EQ(jobs.held.size(), 3u);
    SearchesEnd();
    jobs.Run(0);
    EXPECT_THAT(Navigations(), IsEmpty());
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_FALSE(f.Nav().ThumbnailRecordset());
}

// ------------------------------------------------------------------ Parts & Service

class SpecSheetSearchTest : public SearchByDescTest {
protected:
    // Service parts with documents and their text copies.
    void ServiceParts() {
        DocumentType(4286, "Cartridge Replacement", true);
        DocumentType(2786, "Service Parts List", true);
        const long long valve = Item({"3401", "Aldine", "Flush Valve Toilet", "Brass trim"}, true);
        Keyword(valve, 1066, "Brass", true);
        Keyword(valve, 4286, "3401_Valve.pdf", true);
        const long long faucet = Item({"7101", "Mireval", "Lavatory Faucet Valve", std::nullopt}, true);
        Keyword(faucet, 1066, "Chrome", true);
        Keyword(faucet, 4286, "7101_Cartridge.PDF", true);
        Keyword(faucet, 4291, "7101_NoCopy.pdf", true);
        const long long general = Item({"3402", "Aldine", "Valve Toilet", std::nullopt}, true);
        Keyword(general, 1066, "Brass", true);
        // A general parts list is no document of the search.
        Keyword(general, 2786, "3402_Parts.pdf", true);
        fx.writeFile("www/pdfhtml/3401_VALVE.HTML", "<html><body><li>Flush valve seal</li></body></html>");
        fx.writeFile("www/pdfhtml/7101_CARTRIDGE.HTML", "<html><body>Ceramic cartridge, flush mount</body></html>");
        fx.writeFile("www/pdfhtml/3402_PARTS.HTML", "<html><body>flush lever</body></html>");
    }
};

struct SheetCase {
    const char* argument;
    std::vector<std::string> found;
};

class SpecSheetFindsTest : public SpecSheetSearchTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SpecSheetFindsTest, FindsTheProductsWhoseDocumentsHoldTheText) {
    ServiceParts();
    OpenServiceParts();
    SearchServiceParts(GetParam().argument);
    if (GetParam().found.empty()) {
        EXPECT_THAT(Messages(), ElementsAre("No match found for this search"));
        EXPECT_THAT(MessageTitles(), ElementsAre("No match found"));
        EXPECT_FALSE(chrome.waitAnimated);
        EXPECT_EQ(browser.stops, 1);
        EXPECT_FALSE(Exists("SearchByDesc1.html"));
    } else {
        EXPECT_THAT(Messages(), IsEmpty());
        EXPECT_THAT(Numbers(f.Nav().ThumbnailRecordset()), ElementsAreArray(GetParam().found)) << GetParam().argument;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpecSheetFindsTest,
    ::testing::Values(
        SheetCase{"valve:Brass|flush", {"3401"}},
        // The letter case of the document text does not matter.
        SheetCase{"valve:Brass|FLUSH", {"3401"}},
        SheetCase{"valve:|flush", {"3401", "7101"}},
        // Value and document text.
        SheetCase{"Chrome|flush", {"7101"}},
        SheetCase{"valve|flush", {}},
        SheetCase{"toilet:|cartridge", {}},
        // A document without a text copy finds nothing; a general parts list is not searched.
        SheetCase{"valve:|lever", {}},
        SheetCase{"valve:|Nothing like it", {}},
        // Without a document text the catalogue's words and value alone.
        SheetCase{"valve:Brass", {"3401", "3402"}}));

TEST_F(SpecSheetSearchTest, APartsAndServicePageLinksTheDocumentsAndWearsItsSkin) {
    ServiceParts();
    OpenServiceParts();
    SearchServiceParts("valve:Brass|flush");
    const std::string page = Page("SearchByDesc1.html");
    EXPECT_EQ(PageTitle(page), "1 matches for 'valve Brass flush'");
    EXPECT_THAT(GridLinks(page), ElementsAre("TKEY%203401"));
    EXPECT_THAT(page, HasSubstr("bk_tech4.jpg"));
    EXPECT_THAT(page, Not(HasSubstr("VarnelStoneTile.jpg")));
}

TEST_F(SpecSheetSearchTest, ANoMatchOfTheDocumentsKeepsTheLastResult) {
    ServiceParts();
    OpenServiceParts();
    const db::RecordsetRef last = db::MakeRef(db::Recordset());
    f.Nav().Apply({.results = last});
    SearchServiceParts("valve|washer");
    EXPECT_EQ(f.Nav().ThumbnailRecordset(), last);
}

TEST_F(SpecSheetSearchTest, TheTwoSearchesNeverOverwriteARegisteredPage) {
    Catalogue();
    ServiceParts();
    OpenCatalogue();
    SearchCatalogue("lavatory");
    OpenServiceParts();
    SearchServiceParts("valve");
    OpenCatalogue();
    SearchCatalogue("bowl");

    EXPECT_THAT(f.pages().TempPages(), ElementsAre("SearchByDesc1.html", "SearchByDesc2.html", "SearchByDesc3.html"));
    EXPECT_THAT(Numbers(f.pages().PageRecordset("SearchByDesc1.html")), ElementsAre("2201", "2202"));
    EXPECT_THAT(Numbers(f.pages().PageRecordset("SearchByDesc2.html")), ElementsAre("3401", "7101", "3402"));
    EXPECT_EQ(PageTitle(Page("SearchByDesc1.html")), "2 matches for 'lavatory'");
    EXPECT_EQ(PageTitle(Page("SearchByDesc2.html")), "3 matches for 'valve'");

    // Once the pages are gone, each search goes on with its own next number.
    f.pages().ClearPageCaches();
    OpenServiceParts();
    SearchServiceParts("valve");
    EXPECT_THAT(f.pages().TempPages(), ElementsAre("SearchByDesc3.html"));
}

TEST_F(SearchByDescTest, AMissingTemplateIsToldAndStopsTheWait) {
    Catalogue();
    OpenCatalogue();
    std::filesystem::remove(fx.dataFolder() + "/www/thumbnail.html");
    SearchCatalogue("lavatory");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_THAT(Messages()[0], HasSubstr("thumbnail.html"));
    EXPECT_FALSE(chrome.waitAnimated);
    EXPECT_THAT(f.pages().TempPages(), IsEmpty());
    EXPECT_THAT(Navigations(), IsEmpty());
}

}  // namespace
}  // namespace varnel
