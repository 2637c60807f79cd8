// Each key of the result pages followed from a link through the dispatcher to the page it
// shows: the key cancels the link, its builder writes the page, the browser goes there.
#include "tests/pages/ResultPagesFixture.h"

namespace varnel {
namespace {

struct KeyCase {
    const char* link;        // on a page of the data folder's www folder
    bool serviceParts;
    const char* page;        // the page shown afterwards, in the install folder
};

class ResultKeysTest : public ResultPagesTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    void Catalogue(bool service) {
        KeywordType(1701, "WATERSENSE PRODUCTS", service);
        DocumentType(1501, "Specification Sheet", service);
        DocumentType(4286, "Cartridge", service);
        DocumentType(4291, "Handle", service);
        const long long faucet = Item({"7101", "Mireval", "Lavatory Faucet", std::nullopt}, service);
        const long long bar = Item({"9101", "Mireval", "Towel Bar", std::nullopt, std::string("BAR.jpg")}, service);
        const long long bar2 = Item({"9102", "Mireval", "Towel Bar 30 in.", std::nullopt, std::string("BAR.jpg")}, service);
        for (long long id : {faucet, bar, bar2}) {
            Keyword(id, demo::kw::FaucetFamily, "Mireval", service);
            Keyword(id, 1701, "Yes", service);
        }
        Keyword(faucet, 1501, "7101.pdf", service);
        Keyword(faucet, 4286, "7101_Cartridge.pdf", service);
        Keyword(faucet, 4291, "7101_Handle.pdf", service);
    }
};

TEST_P(ResultKeysTest, ALinkOpensItsPage) {
    const KeyCase& c = GetParam();
    Catalogue(c.serviceParts);
    if (c.serviceParts)
        OpenServiceParts();
    else
        OpenCatalogue();
    browser.dispatcher = [this](std::string& a, bool& cancel) {
        cancel = Dispatch(a) == NavigationDecision::Cancel;
    };
    // The page the link stands on: a grid page of the family's products.
    if (std::string(c.link).rfind("LKEY", 0) == 0 || std::string(c.link).rfind("NKEY", 0) == 0) {
        std::string fkey = "/www/FKEY 7101";
        Apply(pages.CreateFaucetFamilyThumbs(fkey));
        Run();
    }
    BackUnderWay();
    EXPECT_FALSE(browser.Click(Cd() + "/www/" + c.link)) << "the key link itself is cancelled";
    EXPECT_EQ(browser.LocationURL(), Hd(c.page)) << c.link;
    EXPECT_FALSE(f.Nav().GoingBack());
    EXPECT_THAT(Messages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ResultKeysTest,
    ::testing::Values(KeyCase{"DKEY towel bar", false, "SearchByDesc1.html"},
                      KeyCase{"DKEY towel:Yes|", true, "SearchByDesc1.html"},
                      KeyCase{"MKEY 910", false, "SearchByModNum1.html"},
                      KeyCase{"MKEY 7101", true, "SearchByModNum1.html"},
                      KeyCase{"Z8KEY 1701", false, "keywordtemp1.html"},
                      KeyCase{"TKEY 7101", false, "techdoc1.html"},
                      KeyCase{"TKEY 7101", true, "techdoc1.html"},
                      KeyCase{"FKEY 7101", false, "FaucetFamilyThumbs1.html"},
                      KeyCase{"F1KEY 7101", false, "FaucetFamily1.html"},
                      KeyCase{"LKEY BAR.jpg  ##BAR.jpg||##Mireval||$$$NOIMAGENEC@@@||", false, "simTemp1.html"},
                      KeyCase{"NKEY BAR.jpg,NOTPRODSEL", false, "simTemp1.html"}));

}  // namespace
}  // namespace varnel
