#pragma once
// The result pages (searches, keyword groups, documents, similar products, faucet families) on
// a small catalogue: typed writers for the few rows a case needs in either catalogue, the
// real templates of data/www, and a reading of the grid a page shows.
#include <regex>
#include <string>
#include <vector>

#include "data/generator/DemoCatalog.h"
#include "tests/pages/PagesFixture.h"

namespace varnel {

class ResultPagesTest : public PagesTest {
protected:
    ResultPagesTest() {
        RealTemplate("thumbnail.html");
        RealTemplate("TTecdocs.html");
        RealTemplate("TSimilarList.html");
    }

    // An item of the product catalogue (or, with `service`, of Parts & Service); its picture
    // is "V<number>.jpg" unless given. Answers its id.
    struct ItemRow {
        std::string number;
        demo::Text title1, title2, thumbDesc;
        demo::Text image = std::nullopt;  // nullopt: V<number>.jpg
        std::string type = demo::kRootVar;
        long long catOrder = 0;
        demo::Text dimensions = std::nullopt;
        demo::Text simDesc = std::nullopt;
    };
    long long Item(const ItemRow& r, bool service = false) {
        demo::Item it;
        it.number = r.number;
        it.type = r.type;
        it.image = r.image ? r.image : demo::Text(demo::ItemPictureName(r.number, false));
        it.title1 = r.title1;
        it.title2 = r.title2;
        it.thumbDesc = r.thumbDesc;
        it.dimensions = r.dimensions;
        it.simDesc = r.simDesc;
        it.catOrder = r.catOrder;
        return (service ? fx.serviceCatalog() : fx.catalog()).add(it);
    }
    void Keyword(long long item, int type, demo::Text value, bool service = false, int seq = 0) {
        (service ? fx.serviceCatalog() : fx.catalog()).add(demo::KeywordValue{item, type, std::move(value), seq});
    }
    void KeywordType(int id, const std::string& name, bool service = false) {
        (service ? fx.serviceCatalog() : fx.catalog()).add(demo::KeywordType{id, name});
    }
    void DocumentType(int id, const std::string& shown, bool service = false) {
        (service ? fx.serviceCatalog() : fx.catalog()).add(demo::TechDocType{id, shown});
    }

    // The product catalogue, or Parts & Service, as the program opens it.
    void OpenCatalogue() {
        Open();
        InServiceParts(false);
    }
    void OpenServiceParts() {
        Open();
        app.dbCatalog = fx.open(FixtureCatalog::File::ServiceCatalog);
        InServiceParts(true);
    }

    // The product links of a page's grid in order ("SKEY 3402"; a run's "LKEY <picture> ...").
    static std::vector<std::string> GridLinks(const std::string& page) {
        static const std::regex link(R"re(<td width=25% valign="bottom" align="center" ><a href="([^"]*)">)re");
        std::vector<std::string> out;
        for (std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it) out.push_back(Unescape((*it)[1]));
        return out;
    }
    // Link text as the browser reads it from an attribute.
    static std::string Unescape(std::string s) {
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"&quot;", "\""}, {"&#39;", "'"},
                                       {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
            for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
                s.replace(p, from.size(), to);
        }
        return s;
    }
    // The page title the TITLE marker got in thumbnail.html.
    static std::string PageTitle(const std::string& page) {
        static const std::regex title(R"re(<div class="pagetitle">([\s\S]*?)</div>)re");
        std::smatch m;
        return std::regex_search(page, m, title) ? std::string(m[1]) : std::string("<no title>");
    }
    // Item numbers of a result set, in order.
    static std::vector<std::string> Numbers(const db::ConstRecordsetRef& rs) {
        std::vector<std::string> out;
        if (!rs) return out;
        const int n = rs->fieldIndex("ITEM_NUMBER");
        for (long r = 0; r < rs->recordCount(); ++r) out.push_back(rs->row(r)[n].text());
        return out;
    }
    // The titles of the message boxes shown so far.
    std::vector<std::string> MessageTitles() const {
        std::vector<std::string> out;
        for (const auto& s : dialogs.shown) out.push_back(s.title);
        return out;
    }
};

}  // namespace varnel
