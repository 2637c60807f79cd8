// The static pages of the demo data folder: every link either is a pseudo
// address the dispatcher answers or names a file the folder holds, and the
// links the protocol leaves to static pages are all offered somewhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "contracts/LinkProtocol.h"
#include "mainwindow/frmMain.h"
#include "toolbox/Text.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Link {
    std::string page;
    std::string target;  // as the browser reports it: entities and %20 decoded
};

std::vector<Link> StaticLinks() {
    std::vector<Link> links;
    const std::regex href(R"re(href="([^"]*)")re");
    for (const auto& e : fs::directory_iterator(fs::path(VARNEL_DATA_SOURCE_DIR) / "www")) {
        if (e.path().extension() != ".html") continue;
        const std::string text = Read(e.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), href); it != std::sregex_iterator(); ++it) {
            std::string target = (*it)[1];
            ReplaceAll(target, "&amp;", "&");
            links.push_back({e.path().filename().string(), PercentDecode(target)});
        }
    }
    return links;
}

const std::set<std::string> kKeys = {"BKEY", "CKEY", "CFDKEY", "DKEY", "FKEY",    "F1KEY", "FVKEY", "FBWDKEY",
                                     "GKEY", "IKEY", "Z8KEY",  "LKEY", "MKEY",    "NKEY",  "OKEY",  "OXXKEY",
                                     "PKEY", "SP_PKEY", "SKEY", "SCKEY", "TKEY", "VKEY", "ZKEY"};

bool Pseudo(const std::string& address) {
    return kKeys.count(KeyWord(address)) || !Dispatcher::GetNavigationKind(address, true).empty() ||
           EndsWith(address, "/Exit");
}

TEST(StaticPagesTest, EveryFileLinkNamesAFileOfTheDemoFolder) {
    const fs::path demo(VARNEL_DEMO_DATA_DIR);
    const std::vector<Link> links = StaticLinks();
    ASSERT_GT(links.size(), 100u);
    for (const Link& l : links) {
        if (l.target.rfind("http", 0) == 0) continue;
        // A template's link that a builder completes when it fills the marker.
        if (l.target.find("<!--@@key") != std::string::npos) continue;
        const std::string address = "/www/" + l.target;
        if (Pseudo(address) && !EndsWith(UCase(l.target), ".PDF")) continue;
        std::string file = l.target.substr(0, l.target.find('#'));
        if (file == "SP_TechTerms.html" || file == "GlossaryFrame.htm") continue;  // built by the glossary
        EXPECT_TRUE(fs::exists(demo / "www" / file)) << l.page << " links to " << l.target;
    }
}

TEST(StaticPagesTest, TheLinksOfStaticPagesAreAllOffered) {
    std::set<std::string> keys, kinds;
    bool exit = false, colourView = false;
    for (const Link& l : StaticLinks()) {
        const std::string address = "/www/" + l.target;
        keys.insert(KeyWord(address));
        kinds.insert(Dispatcher::GetNavigationKind(address, true));
        exit = exit || EndsWith(address, "/Exit");
        colourView = colourView || address.find("#ViewColor") != std::string::npos;
    }
    // The search forms write these two.
    const std::string search = Read(fs::path(VARNEL_DATA_SOURCE_DIR) / "www" / "search.js");
    if (search.find("varnelGo('MKEY'") != std::string::npos) keys.insert("MKEY");
    if (search.find("varnelGo('DKEY'") != std::string::npos) keys.insert("DKEY");

    for (const char* key : {"BKEY", "DKEY", "F1KEY", "FBWDKEY", "IKEY", "MKEY", "PKEY", "SP_PKEY", "SCKEY", "SKEY",
                            "TKEY", "Z8KEY", "ZKEY"})
        EXPECT_TRUE(keys.count(key)) << key;
    // NKEY and LKEY answer from the rows a generated page's grid left, which
    // a static page has not: no static page may offer them.
    for (const char* key : {"NKEY", "LKEY"}) EXPECT_FALSE(keys.count(key)) << key;
    for (const char* kind : {"KEY GOBACK", "GlossaryFrame.htm", "KEY VIEWPROJ", "NewSelector.html",
                             "PickList.html", "Literature.html", "TechTerms.html", "INFO NA", ".PDF"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_TRUE(exit);
    EXPECT_TRUE(colourView);
}

TEST(StaticPagesTest, TheModePagesAreFramePagesOfTheirMainPages) {
    const fs::path www = fs::path(VARNEL_DATA_SOURCE_DIR) / "www";
    EXPECT_THAT(Read(www / "page2f.html"), ::testing::HasSubstr("src=\"page2.html\""));
    EXPECT_THAT(Read(www / "SP_Page2f.html"), ::testing::HasSubstr("src=\"sp_page1.html\""));
}

}  // namespace
}  // namespace varnel
