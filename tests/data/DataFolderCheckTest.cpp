// The check of a data folder as a new user meets it: every link of its static pages and
// templates leads to a file (exact letter case), a partner web site or a key the dispatcher
// knows, and every key's argument names a row of its table; no such page carries a key that
// answers from the rows of a generated page; every keyword and group link leads to a page with
// a product or a document; every priced product shows one price on its detail page, in the
// add-to-project window and as a required accessory; every colour of a price row has a row in
// the colour table, and the colours page lists exactly that table; every size a product carries
// (Length, Width, Height) is the one its dimensions text gives.
//
// It checks the demo data folder of the build, or the folder named by VARNEL_CHECK_DATA_DIR
// (any data folder: a copy of an older one, a customer's); the price and colour rules are also
// checked on a catalogue generated at the benchmarks' scale.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/generator/DemoCatalog.h"
#include "data/generator/DemoContext.h"
#include "db/Database.h"
#include "projects/ProjectFolderData.h"
#include "projects/ProjectRows.h"
#include "rules/ItemTypes.h"
#include "tests/pages/PagesFixture.h"
#include "tests/projects/AddToProjectFixture.h"
#include "tests/support/FixtureCatalog.h"
#include "tests/support/TempDir.h"
#include "toolbox/Money.h"
#include "toolbox/Text.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

std::string Folder() {
    const char* other = std::getenv("VARNEL_CHECK_DATA_DIR");
    return other && *other ? std::string(other) : std::string(VARNEL_DEMO_DATA_DIR);
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The faults found, each on a line of its own, for the failure message.
struct Faults {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    bool empty() const { return lines.empty(); }
    std::string text() const {
        std::string s = std::to_string(lines.size()) + " fault(s):";
        for (std::size_t i = 0; i < lines.size() && i < 60; ++i) s += "\n  " + lines[i];
        if (lines.size() > 60) s += "\n  ...";
        return s;
    }
};

// The databases of a data folder. The check reads whole tables, which at the
// benchmarks' scale takes seconds and more on a busy machine: its statements
// run without the window's statement limit, which is no rule of the data.
struct Databases {
    explicit Databases(const std::string& folder)
        : product(db::Database::open(folder + "/VarnelCD.dta", db::OpenMode::ReadOnly)),
          service(db::Database::open(folder + "/SPVarnelCD.dta", db::OpenMode::ReadOnly)),
          prices(db::Database::open(folder + "/Prices.dta", db::OpenMode::ReadOnly)) {
        for (const db::Database* file : {&product, &service, &prices}) file->setTimeLimit(std::chrono::milliseconds(0));
    }
    db::Database product, service, prices;
};

// A stored query's answer for parameters given by name.
db::Recordset Answer(const db::Database& database, const char* query,
                  std::initializer_list<std::pair<const char*, std::string>> params) {
    db::QueryDef q = database.queryDef(query);
    for (const auto& [name, value] : params) q.setParam(name, value);
    return q.openSnapshot();
}

// ---------------------------------------------------------------- links of pages and templates

// A link of a page: the page (relative to the data folder) and the address as written.
struct Link {
    std::string page;
    std::string address;
    bool service = false;  // a Parts & Service page: its keys name rows of SPVarnelCD.dta
};

std::string DecodeEntities(std::string s) {
    static const std::vector<std::pair<std::string, std::string>> entities = {
        {"&amp;", "&"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}};
    for (const auto& [from, to] : entities)
        for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
    return s;
}

std::string DecodePercent(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool IsPage(const fs::path& p) {
    const std::string ext = Upper(p.extension().string());
    return ext == ".HTML" || ext == ".HTM";
}

// Every href and src of the pages and templates of the data folder's www folder.
std::vector<Link> Links(const std::string& folder) {
    static const std::regex attribute(R"re(\b(?:href|src)\s*=\s*(?:"([^"]*)"|'([^']*)'))re", std::regex::icase);
    std::vector<Link> links;
    const fs::path www = fs::path(folder) / "www";
    for (const auto& entry : fs::recursive_directory_iterator(www)) {
        if (!entry.is_regular_file() || !IsPage(entry.path())) continue;
        const std::string page = fs::relative(entry.path(), folder).string();
        const std::string text = ReadAll(entry.path());
        const std::string name = Upper(entry.path().filename().string());
        const bool service = name.rfind("SP_", 0) == 0;
        for (std::sregex_iterator it(text.begin(), text.end(), attribute), end; it != end; ++it) {
            const std::string value = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            // A template marker fills the address when the page is made.
            if (value.find("<!--@@") != std::string::npos) continue;
            links.push_back({page, DecodePercent(DecodeEntities(value)), service});
        }
    }
    return links;
}

// Why a link of a data-folder page with a key that answers from a generated page's rows fails.
constexpr const char* kNeedsGeneratedRows = "answers only from the rows of a generated page, which this page has not";

// The argument rule of a key: what its argument must name.
using KeyRule = std::function<std::string(const Databases&, const Link&, const std::string& argument)>;

std::string NeedsItem(const db::Database& catalog, const std::string& number) {
    const db::Recordset rs = catalog.openSnapshot(
        "SELECT 1 FROM ITEM_INFO_ROOT_VAR_GROUP WHERE ITEM_NUMBER = ?1 COLLATE NOCASE", {number});
    return rs.recordCount() ? "" : "no item " + number;
}

const db::Database& CatalogOf(const Databases& d, const Link& l) { return l.service ? d.service : d.product; }

std::string GroupId(const db::Database& catalog, const std::string& name) {
    const db::Recordset ids = Answer(catalog, Upper(name) == "MIREVAL" ? "GetGroupItemIDMireval" : "GetGroupItemID",
                                  {{"Group Name", name}});
    return ids.recordCount() == 0 || ids.row(0)[0].isNull() ? "" : ids.row(0)[0].text();
}

std::string NeedsGroup(const Databases& d, const Link& l, const std::string& name) {
    return GroupId(CatalogOf(d, l), name).empty() ? "no group " + name : "";
}

// A category: a selector category, or the category value of an item (a category the selector
// opens without attributes).
std::string NeedsCategory(const db::Database& catalog, std::string name) {
    if (Upper(name) == kVesselsCategory) name = std::string(kLavatoriesCategory);
    const db::Recordset rs = catalog.openSnapshot(
        "SELECT 1 FROM PRODUCT_SELECTOR_CATEGORIES WHERE PRODUCT_CATEGORY = ?1 COLLATE NOCASE"
        " UNION ALL SELECT 1 FROM KEYWORD_VALUES WHERE KEYWORD_TYPE_ID = 1146 AND VALUE = ?1 COLLATE NOCASE",
        {name});
    return rs.recordCount() ? "" : "no category " + name;
}

// The keys of the link protocol that the pages write, and what the argument of each names.
const std::map<std::string, KeyRule>& KeyRules() {
    static const std::map<std::string, KeyRule> rules = {
        {"SKEY", [](const Databases& d, const Link& l, const std::string& a) { return NeedsItem(CatalogOf(d, l), a); }},
        {"GKEY", [](const Databases& d, const Link& l, const std::string& a) { return NeedsItem(CatalogOf(d, l), a); }},
        {"TKEY", [](const Databases& d, const Link& l, const std::string& a) { return NeedsItem(CatalogOf(d, l), a); }},
        {"F1KEY", [](const Databases& d, const Link& l, const std::string& a) { return NeedsItem(CatalogOf(d, l), a); }},
        {"Z8KEY",
         [](const Databases& d, const Link& l, const std::string& a) {
             const db::Recordset rs = CatalogOf(d, l).openSnapshot(
                 "SELECT 1 FROM KEYWORD_TYPES WHERE KEYWORD_TYPE_ID = CAST(?1 AS INTEGER)", {a});
             return rs.recordCount() ? std::string() : "no keyword type " + a;
         }},
        {"PKEY", [](const Databases& d, const Link&, const std::string& a) { return NeedsCategory(d.product, a); }},
        {"SP_PKEY", [](const Databases& d, const Link&, const std::string& a) { return NeedsCategory(d.service, a); }},
        {"ZKEY", NeedsGroup},
        {"SCKEY", NeedsGroup},
        {"FBWDKEY", NeedsGroup},
        {"BKEY",
         [](const Databases& d, const Link& l, const std::string& a) {
             return Answer(CatalogOf(d, l), "GetBathAccessFamProdMembers", {{"Group Name", a}}).recordCount()
                        ? std::string()
                        : "no bath-accessory group " + a;
         }},
        {"NKEY", [](const Databases&, const Link&, const std::string&) { return std::string(kNeedsGeneratedRows); }},
        {"CKEY",
         [](const Databases& d, const Link&, const std::string& a) {
             return d.prices.openSnapshot("SELECT 1 FROM COLORS WHERE COLOR_CODE = ?1", {a}).recordCount()
                        ? std::string()
                        : "no colour " + a;
         }},
        {"VKEY",
         [](const Databases& d, const Link& l, const std::string& a) {
             return Answer(CatalogOf(d, l), "GetVariations", {{"Product Number", a.substr(0, a.find('-'))}})
                            .recordCount()
                        ? std::string()
                        : "no variations of " + a;
         }},
        // The similar-products list answers from the rows the grid of a generated page left
        // (its cached recordset): on a page of the data folder there are none, and the link
        // shows nothing.
        {"LKEY", [](const Databases&, const Link&, const std::string&) { return std::string(kNeedsGeneratedRows); }},
    };
    return rules;
}

// Addresses the dispatcher acts on that carry no argument to check: keys, and the page kinds
// it builds itself (the glossary frames).
const std::set<std::string>& PlainKeys() {
    static const std::set<std::string> keys = {"KEY GOBACK", "KEY ADDPROJ", "KEY VIEWPROJ", "Exit",        "INFO NA",
                                               "IKEY",       "LOOKUP",      "GlossaryFrame.htm", "SP_TechTerms.html"};
    return keys;
}

// The key word and argument of a pseudo-link: the key stands at the start of the address or
// after a "/" of its folder part; its argument (which may hold a "/") runs to the end.
bool SplitKey(const std::string& address, std::string& key, std::string& argument) {
    for (std::size_t start = 0; start != std::string::npos;
         start = address.find('/', start) == std::string::npos ? std::string::npos : address.find('/', start) + 1) {
        const std::string rest = address.substr(start);
        if (PlainKeys().count(rest)) {
            key = rest;
            argument.clear();
            return true;
        }
        const std::size_t blank = rest.find(' ');
        const std::string word = rest.substr(0, blank);
        if (KeyRules().count(word)) {
            key = word;
            argument = blank == std::string::npos ? "" : rest.substr(blank + 1);
            return true;
        }
        if (start >= address.size()) break;
    }
    return false;
}

bool IsWebAddress(const std::string& address) {
    const std::string u = Upper(address.substr(0, 8));
    return u.rfind("HTTP://", 0) == 0 || u.rfind("HTTPS://", 0) == 0 || u.rfind("MAILTO:", 0) == 0;
}

Faults CheckLinks(const std::string& folder) {
    Faults faults;
    for (const Link& l : Links(folder)) {
        if (l.address.empty()) {
            faults.add(l.page + ": an empty address");
            continue;
        }
        std::string key, argument;
        if (l.address[0] == '#' || IsWebAddress(l.address) || SplitKey(l.address, key, argument)) continue;
        std::string file = l.address.substr(0, l.address.find_first_of("#?"));
        const fs::path target = (fs::path(folder) / l.page).parent_path() / file;
        // The file system compares names exactly: another letter case is another file.
        if (!fs::is_regular_file(target)) faults.add(l.page + ": \"" + l.address + "\" names no file");
    }
    return faults;
}

Faults CheckKeys(const std::string& folder) {
    Faults faults;
    const Databases d(folder);
    for (const Link& l : Links(folder)) {
        std::string key, argument;
        if (!SplitKey(l.address, key, argument) || PlainKeys().count(key)) continue;
        const std::string fault = KeyRules().at(key)(d, l, argument);
        if (!fault.empty()) faults.add(l.page + ": \"" + l.address + "\": " + fault);
    }
    return faults;
}

// ---------------------------------------------------------------- keyword and group links

// Parts & Service keyword groups whose link opens the group's document.
const std::set<std::string> kDirectDocumentGroups = {"2001", "2006", "2011", "2016", "2021"};

// Answers "" when the link's page shows a product or opens a document, else what is missing.
std::string LeadsSomewhere(const std::string& folder, const Databases& d, const Link& l, const std::string& key,
                           const std::string& argument) {
    const db::Database& catalog = CatalogOf(d, l);
    if (key == "Z8KEY" && l.service && kDirectDocumentGroups.count(argument)) {
        const db::Recordset group = Answer(catalog, "GetGroupByKWID", {{"Key Word Type ID", argument}});
        for (long i = 0; i < group.recordCount(); ++i) {
            const db::Recordset docs = Answer(catalog, "GetTechDocs", {{"Model Number", group.row(i)[group.fieldIndex("ITEM_NUMBER")].text()}});
            for (long r = 0; r < docs.recordCount(); ++r) {
                const std::string name = docs.row(r)[docs.fieldIndex("VALUE")].text();
                if (Upper(name).find(".PDF") != std::string::npos && fs::is_regular_file(folder + "/www/pdfs/" + name)) return "";
            }
        }
        return "no document among the group's products";
    }
    if (key == "Z8KEY")
        return Answer(catalog, "GetGroupByKWID", {{"Key Word Type ID", argument}}).recordCount() ? "" : "no product";
    if (key == "PKEY" || key == "SP_PKEY") {
        std::string category = argument;
        if (Upper(category) == kVesselsCategory) category = std::string(kLavatoriesCategory);
        return Answer(key == "PKEY" ? d.product : d.service, "ProductSelectorGetProductCountRVCompleteData",
                   {{"Key Word Value", category}, {"Item Type", GetItemType(Upper(category))}})
                       .recordCount()
                   ? ""
                   : "no product in the category";
    }
    if (key == "ZKEY" || key == "SCKEY" || key == "FBWDKEY") {
        const std::string id = GroupId(catalog, argument);
        if (id.empty()) return "no group";
        return Answer(catalog, "GetProductsInGroupInfo", {{"Group Item ID", id}}).recordCount() ? "" : "no member";
    }
    if (key == "BKEY") return Answer(catalog, "GetBathAccessFamProdMembers", {{"Group Name", argument}}).recordCount() ? "" : "no product";
    return "";
}

Faults CheckKeywordAndGroupLinks(const std::string& folder) {
    Faults faults;
    const Databases d(folder);
    for (const Link& l : Links(folder)) {
        std::string key, argument;
        if (!SplitKey(l.address, key, argument)) continue;
        const std::string fault = LeadsSomewhere(folder, d, l, key, argument);
        if (!fault.empty()) faults.add(l.page + ": \"" + l.address + "\" leads to a page with " + fault);
    }
    return faults;
}

// ---------------------------------------------------------------- prices and colours

// What a price text shows: its amount in cents, or the text itself when it is no amount.
std::string Shown(const db::Value& price) {
    if (price.isNull()) return "<no price>";
    const Cents cents = NumericCents(price.text());
    return cents != 0 ? FormatDollars(cents) : "'" + price.text() + "'";
}

// The price of a product in a colour code as the project folder reads it ("" without a row).
std::string ProjectPrice(const Databases& d, const std::string& product, const std::string& code) {
    const db::Recordset rs = Answer(d.prices, "GetProductPrice", {{"Base Product Number", product}, {"Color Code", code}});
    return rs.recordCount() ? Shown(rs.row(0)[rs.fieldIndex("PRICE")]) : "";
}

// Every product with a price row: the detail page shows a price for each of its colours (one
// colour row at least), the add-to-project window reads the same price for the colour the
// page selects or a swatch chooses, and as a required accessory (first colour) the same again.
void CheckPrices(const Databases& d, Faults& faults) {
    const db::Recordset products = d.prices.openSnapshot(
        "SELECT DISTINCT PRODUCT_NUMBER FROM PRODUCT_COLOR_PRICES ORDER BY PRODUCT_NUMBER");
    db::QueryDef colorsOf = d.prices.queryDef("GetProductColorPriceInfo");
    for (long i = 0; i < products.recordCount(); ++i) {
        const std::string product = products.row(i)[0].text();
        colorsOf.setParam("Product Number", product);
        const db::Recordset colors = colorsOf.openSnapshot();
        if (colors.recordCount() == 0) {
            faults.add("V-" + product + ": a price row, but the detail page shows no price (no colour row); added alone " +
                       (ProjectPrice(d, product, "N/A").empty() ? "unpriced" : ProjectPrice(d, product, "N/A")));
            continue;
        }
        const int code = colors.fieldIndex("COLOR_CODE"), price = colors.fieldIndex("PRICE");
        for (long c = 0; c < colors.recordCount(); ++c) {
            const std::string color = colors.row(c)[code].text();
            const std::string page = Shown(colors.row(c)[price]);
            const std::string added = ProjectPrice(d, product, color);
            if (added != page)
                faults.add("V-" + product + "-" + color + ": detail page " + page + ", add to project " + added);
        }
        const std::string accessory = ProjectPrice(d, product, colors.row(0)[code].text());
        if (accessory != Shown(colors.row(0)[price]))
            faults.add("V-" + product + ": detail page " + Shown(colors.row(0)[price]) + ", as an accessory " + accessory);
    }
}

// Every colour code of a price row has a row in the colour table.
void CheckPriceColours(const Databases& d, Faults& faults) {
    const db::Recordset missing = d.prices.openSnapshot(
        "SELECT p.COLOR_CODE, count(*), min(p.PRODUCT_NUMBER) FROM PRODUCT_COLOR_PRICES p"
        " WHERE NOT EXISTS (SELECT 1 FROM COLORS c WHERE c.COLOR_CODE = p.COLOR_CODE) GROUP BY p.COLOR_CODE");
    for (long i = 0; i < missing.recordCount(); ++i)
        faults.add("colour code " + missing.row(i)[0].text() + " of " + missing.row(i)[1].text() +
                   " price row(s) (V-" + missing.row(i)[2].text() + " ...) has no COLORS row");
}

// The colours page lists exactly the colour table: each entry's code and name, in order.
void CheckColoursPage(const std::string& folder, const Databases& d, Faults& faults) {
    const std::string page = ReadAll(fs::path(folder) / "www" / "ColorGuide.html");
    static const std::regex entry(R"re(data-code="([^"]*)"[^>]*>(?:<img[^>]*>)?<span class="name">([^<]*)</span>)re");
    std::vector<std::string> listed, table;
    for (std::sregex_iterator it(page.begin(), page.end(), entry), end; it != end; ++it)
        listed.push_back(DecodeEntities((*it)[1].str()) + " " + DecodeEntities((*it)[2].str()));
    const db::Recordset colors = d.prices.openSnapshot("SELECT COLOR_CODE, coalesce(COLOR_NAME_1, COLOR_NAME) FROM COLORS ORDER BY rowid");
    for (long i = 0; i < colors.recordCount(); ++i) table.push_back(colors.row(i)[0].text() + " " + colors.row(i)[1].text());
    for (const auto& t : table)
        if (std::find(listed.begin(), listed.end(), t) == listed.end()) faults.add("ColorGuide.html lacks " + t);
    for (const auto& l : listed)
        if (std::find(table.begin(), table.end(), l) == table.end()) faults.add("ColorGuide.html lists " + l + ", no COLORS row");
}

// ---------------------------------------------------------------- sizes and dimensions

// A measure in inches as the catalogue writes it ("72 in.", "20-1/2 in.", "3/4\""), or nothing.
std::optional<double> Inches(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    for (const char* unit : {" in.", "in.", " in", "\""})
        if (text.size() > std::strlen(unit) && text.compare(text.size() - std::strlen(unit), std::string::npos, unit) == 0) {
            text.erase(text.size() - std::strlen(unit));
            break;
        }
    static const std::regex number(R"re((?:(\d+)(?:[- ](\d+)/(\d+))?|(\d+)/(\d+)))re");
    std::smatch m;
    if (!std::regex_match(text, m, number)) return std::nullopt;
    if (m[4].matched) return std::stod(m[4]) / std::stod(m[5]);
    double inches = std::stod(m[1]);
    if (m[2].matched) inches += std::stod(m[2]) / std::stod(m[3]);
    return inches;
}

// The measures of a dimensions text read "Length x Width [x Height]"; empty when it is none.
std::vector<double> Measures(const std::string& dimensions) {
    std::vector<double> measures;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = dimensions.find(" x ", start);
        const auto inches = Inches(dimensions.substr(start, end == std::string::npos ? end : end - start));
        if (!inches) return {};
        measures.push_back(*inches);
        if (end == std::string::npos) break;
        start = end + 3;
    }
    return measures.size() >= 2 ? measures : std::vector<double>{};
}

// Every Length, Width and Height a product carries is the measure its dimensions text gives in
// that place (Length x Width x Height), so that a product found by its size is the size its
// card reads.
void CheckSizes(const db::Database& catalog, const std::string& name, Faults& faults) {
    static const std::pair<const char*, std::size_t> places[] = {{"Length", 0}, {"Width", 1}, {"Height", 2}};
    const db::Recordset rs = catalog.openSnapshot(
        "SELECT i.ITEM_NUMBER, t.KEYWORD_TYPE, ifnull(k.VALUE, ''), ifnull(i.DIMENSIONS, '')"
        " FROM KEYWORD_VALUES k JOIN KEYWORD_TYPES t ON t.KEYWORD_TYPE_ID = k.KEYWORD_TYPE_ID"
        " JOIN ITEM_INFO_ROOT_VAR_GROUP i ON i.ITEM_ID = k.ITEM_ID"
        " WHERE t.KEYWORD_TYPE IN ('Z8D_Length', 'Z8D_Width', 'Z8D_Height') ORDER BY i.ITEM_NUMBER, t.KEYWORD_TYPE");
    for (long r = 0; r < rs.recordCount(); ++r) {
        const std::vector<db::Value>& row = rs.row(r);
        const std::string size = row[1].text().substr(4), value = row[2].text(), dimensions = row[3].text();
        std::size_t place = 0;
        for (const auto& [word, at] : places)
            if (EqualsNoCase(size, word)) place = at;
        const std::vector<double> measures = Measures(dimensions);
        const std::optional<double> inches = Inches(value);
        const std::string where = name + " V-" + row[0].text() + ": " + size + " " + value + ", dimensions \"" +
                                  dimensions + "\"";
        if (!inches) faults.add(where + ": the size is no measure");
        else if (place >= measures.size()) faults.add(where + ": they give no " + size);
        else if (std::abs(*inches - measures[place]) > 1e-9) faults.add(where + ": they give another " + size);
    }
}

// ---------------------------------------------------------------- the tests

TEST(DataFolderCheck, EveryLinkOfAPageOrTemplateNamesAFileAKeyOrAWebSite) {
    const Faults faults = CheckLinks(Folder());
    EXPECT_TRUE(faults.empty()) << faults.text();
}

TEST(DataFolderCheck, EveryKeyOfAPseudoLinkNamesARowOfItsTable) {
    const Faults faults = CheckKeys(Folder());
    EXPECT_TRUE(faults.empty()) << faults.text();
}

TEST(DataFolderCheck, EveryKeywordAndGroupLinkLeadsToAProductOrADocument) {
    const Faults faults = CheckKeywordAndGroupLinks(Folder());
    EXPECT_TRUE(faults.empty()) << faults.text();
}

TEST(DataFolderCheck, EveryPricedProductShowsOnePriceByTheThreeRoutes) {
    Faults faults;
    CheckPrices(Databases(Folder()), faults);
    EXPECT_TRUE(faults.empty()) << faults.text();
}

TEST(DataFolderCheck, EverySizeIsTheOneTheProductsDimensionsGive) {
    const Databases d(Folder());
    Faults faults;
    CheckSizes(d.product, "VarnelCD.dta", faults);
    CheckSizes(d.service, "SPVarnelCD.dta", faults);
    EXPECT_TRUE(faults.empty()) << faults.text();
}

// A key that answers from the rows a generated page left is a fault on a page of the data folder,
// which leaves none; a key that answers from the databases is not.
TEST(DataFolderCheckRules, KeysThatNeedAGeneratedPagesRowsAreFaultsOnDataFolderPages) {
    FixtureCatalog fx;
    fx.addProduct("7205", "KITCHEN SINK FAUCETS", "Brisa", "Bar Faucet");
    fx.writeFile("www/New.html",
                 "<a href=\"NKEY V7205.jpg,NOTPRODSEL\">a</a> <a href=\"LKEY V7205.jpg  ##V7205.jpg||\">b</a>"
                 " <a href=\"SKEY 7205\">c</a> <a href=\"VKEY 7205\">d</a>");
    const Faults faults = CheckKeys(fx.dataFolder());
    EXPECT_THAT(faults.lines, ::testing::ElementsAre(::testing::HasSubstr("\"NKEY V7205.jpg,NOTPRODSEL\": answers only"),
                                                     ::testing::HasSubstr("\"LKEY V7205.jpg  ##V7205.jpg||\": answers only"),
                                                     ::testing::HasSubstr("\"VKEY 7205\": no variations of 7205")));
}

// The rule reads the measures as the catalogue writes them, and tells the sizes that differ.
TEST(DataFolderCheckRules, SizesAreReadInTheirPlacesOfTheDimensions) {
    const struct {
        const char* dimensions;
        const char* length;
        const char* width;
        const char* height;
        std::size_t faults;
    } cases[] = {
        {"72 in. x 36 in. x 22 in.", "72 in.", "36 in.", "22 in.", 0},
        {"30-1/4 in. x 18-1/2 in. x 31 in.", "30-1/4 in.", "18-1/2\"", "31in.", 0},
        {"66 in. x 36 in. x 21 in.", "72 in.", "36 in.", nullptr, 1},  // another length
        {"60 in. x 32 in. x 14 in.", "32 in.", "60 in.", nullptr, 2},   // length and width swapped
        {"20-1/2 in. x 18 in.", nullptr, "18 in.", "6 in.", 1},         // no height to give
        {"8 in. centers", nullptr, "8 in.", nullptr, 1},                 // no dimensions
        {"24 in. x 19 in.", "two feet", nullptr, nullptr, 1},            // no measure
    };
    FixtureCatalog fx;
    demo::CatalogWriter& catalog = fx.catalog();
    for (const auto& [id, name] : {std::pair{1081, "Z8D_Width"}, {1086, "Z8D_Length"}, {1091, "Z8D_Height"}})
        catalog.add(demo::KeywordType{id, name});
    int number = 1200;
    for (const auto& c : cases) {
        demo::Item item;
        item.number = std::to_string(++number);
        item.dimensions = std::string(c.dimensions);
        const long long id = catalog.add(item);
        for (const auto& [type, value] : {std::pair{1086, c.length}, {1081, c.width}, {1091, c.height}})
            if (value) catalog.add(demo::KeywordValue{id, type, std::string(value)});
    }
    Faults faults;
    CheckSizes(catalog.database(), "VarnelCD.dta", faults);
    number = 1200;
    for (const auto& c : cases) {
        const std::string product = "VarnelCD.dta V-" + std::to_string(++number) + ":";
        const auto count = std::count_if(faults.lines.begin(), faults.lines.end(),
                                         [&](const std::string& line) { return line.rfind(product, 0) == 0; });
        EXPECT_EQ(static_cast<std::size_t>(count), c.faults) << c.dimensions << "\n" << faults.text();
    }
}

TEST(DataFolderCheck, EveryPriceColourHasAColourRowAndTheColoursPageListsTheTable) {
    const Databases d(Folder());
    Faults faults;
    CheckPriceColours(d, faults);
    CheckColoursPage(Folder(), d, faults);
    EXPECT_TRUE(faults.empty()) << faults.text();
}

// A whirlpool added to a project from the data folder brings its required accessories, each
// priced, and the project's total holds them all.
class DataFolderProject : public ::testing::Test, public AddToProjectFixture {};

TEST_F(DataFolderProject, AWhirlpoolsTotalHoldsItsRequiredAccessories) {
    app.dbCatalog = db::Database::open(Folder() + "/VarnelCD.dta", db::OpenMode::ReadOnly);
    app.dbPrices = db::Database::open(Folder() + "/Prices.dta", db::OpenMode::ReadOnly);
    app.dbProjectFolder = fx.projectFolder();
    const db::Recordset colors = Answer(app.dbPrices, "GetProductColorPriceInfo", {{"Product Number", "1202"}});
    ASSERT_GT(colors.recordCount(), 0);
    Show("1202", colors.row(0)[colors.fieldIndex("COLOR_CODE")].text());
    const std::vector<projects::PendingRow> pending = window.Rows();
    ASSERT_EQ(pending.size(), 3u);  // the whirlpool, its drain kit and its valve cartridge
    Cents expected = 0;
    for (const projects::PendingRow& row : pending) {
        const std::optional<Cents> amount = row.listPrice ? ParseMoney(*row.listPrice) : std::nullopt;
        EXPECT_TRUE(amount.has_value()) << row.modelNumber << " is unpriced";
        expected += amount.value_or(0);
    }
    window.imgAdd_Click();
    const ProjectTotal total = TotalOf(projects::ReadProjectRows(app.dbProjectFolder, window.ProjectText()));
    EXPECT_FALSE(total.noted);
    EXPECT_EQ(total.sum, expected);
}

// The detail page's bottom frame fits seven buttons side by side (the real-window test shows
// V-2205's); no product of the data folder, reached from its category, gets more.
class DataFolderButtons : public PagesTest {};

TEST_F(DataFolderButtons, NoProductsButtonBarHoldsMoreThanItsFrameFits) {
    constexpr int kButtonsTheFrameFits = 7;
    app.dbCatalog = db::Database::open(Folder() + "/VarnelCD.dta", db::OpenMode::ReadOnly);
    app.dbPrices = db::Database::open(Folder() + "/Prices.dta", db::OpenMode::ReadOnly);
    const std::string bar = ReadAll(fs::path(Folder()) / "www" / "TProductsBottom.html");
    const db::Recordset products = app.dbCatalog.openSnapshot(
        "SELECT i.ITEM_NUMBER, ifnull(i.TITLE_1, ''), ifnull(k.VALUE, '') FROM ITEM_INFO_ROOT_VAR_GROUP i"
        " LEFT JOIN KEYWORD_VALUES k ON k.ITEM_ID = i.ITEM_ID AND k.KEYWORD_TYPE_ID = 1146"
        " WHERE i.ITEM_TYPE <> 'Group' ORDER BY i.CAT_ORDER");
    int most = 0;
    std::vector<std::string> which;  // the products with that many
    for (long i = 0; i < products.recordCount(); ++i) {
        const std::vector<db::Value>& row = products.row(i);
        f.Nav().Apply({.category = row[2].text()});
        std::string page = bar;
        pages.FillRelationshipButtons(page, row[0].text(), row[1].text());
        int buttons = 0;
        for (std::size_t p = 0; (p = page.find("<img", p)) != std::string::npos; ++p) ++buttons;
        if (buttons > most) which.clear();
        if (buttons >= most) {
            most = buttons;
            which.push_back(row[0].text());
        }
    }
    EXPECT_LE(most, kButtonsTheFrameFits) << "V-" << which.front();
    EXPECT_NE(std::find(which.begin(), which.end(), "2205"), which.end());
}

// The generated catalogue at the benchmarks' scale keeps the price, colour and size rules.
TEST(DataFolderCheckAtScale, PricesAndColoursHoldAtOneHundredThousandProducts) {
    TempDir folder;
    const demo::DemoData data = demo::BuildDemoData({1999, 100000});
    demo::WriteDatabaseFiles(demo::DemoContext{folder.path(), SqlSourceFolder(), data});
    const Databases d(folder.path());
    Faults faults;
    CheckPriceColours(d, faults);
    CheckPrices(d, faults);
    CheckSizes(d.product, "VarnelCD.dta", faults);
    EXPECT_TRUE(faults.empty()) << faults.text();
}

}  // namespace
}  // namespace varnel
