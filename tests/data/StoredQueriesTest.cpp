// Every stored query of the four database files: the list in each file is complete, and each
// query answers with its fields and a known answer (on the demo data folder; the
// project-folder queries on a fixture, since the shipped project folder is empty).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "contracts/ProjectColumns.h"
#include "db/Database.h"
#include "tests/support/FixtureCatalog.h"

namespace varnel {
namespace {

using db::Value;

// Ten fields shared by the queries that return item rows, in the order the rows must carry them.
const std::vector<std::string> kItemRow = {"ITEM_ID", "ITEM_NUMBER", "IMAGE", "CAT_ORDER", "TITLE_1",
                                           "TITLE_2", "DIMENSIONS", "SIM_PROD_DESC", "THUMBNAIL_DESC", "ITEM_TYPE"};

// Returns kItemRow with more fields appended after it, for queries that extend the item row.
std::vector<std::string> ItemRowPlus(std::vector<std::string> more) {
    std::vector<std::string> f = kItemRow;
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

// The item row plus four fields, shared by most of the list queries below.
const std::vector<std::string> kItemList = ItemRowPlus({"ITEM_DESCRIPTION", "DESCRIPTION", "PDF", "FAUCET"});

// The complete lists of stored queries of each file.
std::vector<std::string> CatalogQueryNames() {
    // Forty fixed names, then three names for each of the twenty chained selector queries: 40 + 3
    // × 20 = 100, the count asserted by the first test.
    std::vector<std::string> names = {
        "ALPHA_SEARCH", "DisplayCoordinatingFablewoodDesign", "DisplayFablewoodText", "DisplayLifetimeWarranty",
        "GetBathAccessFamProdMembers", "GetCoordinatingFablewoodDesignProducts", "GetFaucetAndAccessoriesFamilies",
        "GetGroupByKWID", "GetGroupItemID", "GetGroupItemIDMireval", "GetOtherPatternsInfo", "GetPhotoImageText",
        "GetProdProdCat", "GetProductBrandDescription", "GetProductCategory", "GetProductInfo",
        "GetProductRelatedProducts", "GetProductRelatedProductsRecAndOpt", "GetProductRelationTypesAccessories",
        "GetProductRelationTypesOther", "GetProductsInGroupInfo", "GetRelatedFablewoodProducts",
        "GetRelationshipName", "GetTechDocs", "GetVariations", "GetVariationsWithVarInfo", "IsFablewood", "IsFaucet",
        "IsFaucetFamily", "ProductSelectorGetProductCountRV", "ProductSelectorGetProductCountRVCompleteData",
        "QuickFinderModelNumber", "QuickFinderModelNumberSorted", "ShowOtherPatterns",
        "ProductSelectorKeyWordTypeIDs", "ProductSelectorKeyWordType", "ProductSelectorGetDistinctKeyWordValuesInitial",
        "GetAttributeDescriptions", "WhyVarnelLink", "HasRecommendedAccessories"};
    for (int n = 1; n <= 20; ++n) {
        const std::string base = "ProductSelectorSubQuery" + std::to_string(n);
        names.push_back(base);
        names.push_back(base + "DistinctKWV");
        names.push_back(base + "CompleteData");
    }
    return names;
}

const std::vector<std::string> kPricesQueries = {"GetProductColorPriceInfo", "GetProductPrice", "GetColorName",
                                                  "GetColorCode"};
// The project folder's thirteen queries. They are checked on a fixture, not on the shipped file,
// whose project tables are empty.
const std::vector<std::string> kProjectFolderQueries = {
    "QueryProjectName", "QueryProjectNameLocation", "GetLocations", "GetAllLocations", "GetProdByIndex", "GetGroup",
    "GetAccessories", "CheckLocation", "GetPartLocations", "GetAllCatSortedRecords", "GetAllCatImageSortedRecords",
    "ClearCatImageTableOne", "ClearCatImageTableTwo"};

// Upper-cases byte by byte. The cast to unsigned char keeps std::toupper defined for bytes above
// 127. Comparing names upper-cased matches a lookup that ignores letter case.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

std::string DemoPath(const std::string& file) { return std::string(VARNEL_DEMO_DATA_DIR) + "/" + file; }

// The demo files, opened once read-only as the program opens them.
const db::Database& Demo(const std::string& file) {
    // Function-local static cache keyed by file name, so each demo file is opened once for the
    // whole test run. std::map never moves its nodes on insert, so references handed out earlier
    // stay valid.
    static std::map<std::string, db::Database> open;
    auto it = open.find(file);
    if (it == open.end()) it = open.emplace(file, db::Database::open(DemoPath(file), db::OpenMode::ReadOnly)).first;
    return it->second;
}

// Also checks that the caller supplied exactly as many values as the query declares parameters,
// naming the query on failure. The query runs either way, binding values by position.
db::Recordset RunQuery(const db::Database& database, const std::string& name, const std::vector<Value>& params) {
    db::QueryDef q = database.queryDef(name);
    EXPECT_EQ(q.parameterNames().size(), params.size()) << name;
    for (std::size_t i = 0; i < params.size(); ++i) q.setParam(static_cast<int>(i), params[i]);
    return q.openSnapshot();
}

// Reads the names from the file's StoredQueries table and upper-cases them so they compare with
// Sorted(...).
std::vector<std::string> Names(const db::Database& database) {
    std::vector<std::string> names;
    const db::Recordset rs = database.openSnapshot("SELECT Name FROM StoredQueries ORDER BY Name");
    for (long i = 0; i < rs.recordCount(); ++i) names.push_back(Upper(rs.row(i)[0].text()));
    return names;
}

// Upper-cases and then sorts the expected names so that they line up with Names().
std::vector<std::string> Sorted(std::vector<std::string> names) {
    for (auto& n : names) n = Upper(n);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StoredQueriesTest, EveryFileCarriesTheCompleteListOfQueries) {
    EXPECT_EQ(Names(Demo("VarnelCD.dta")), Sorted(CatalogQueryNames()));
    // The SP file carries the same list of catalogue queries as VarnelCD.dta.
    EXPECT_EQ(Names(Demo("SPVarnelCD.dta")), Sorted(CatalogQueryNames()));
    EXPECT_EQ(Names(Demo("Prices.dta")), Sorted(kPricesQueries));
    EXPECT_EQ(Names(Demo("setup/VarnelProjFolder.dta")), Sorted(kProjectFolderQueries));
    EXPECT_EQ(CatalogQueryNames().size(), 100u);
}

// Each shipped file must report journal mode "delete" when read-only.
TEST(StoredQueriesTest, ShippedDatabasesUseARollbackJournal) {
    for (const char* file : {"VarnelCD.dta", "SPVarnelCD.dta", "Prices.dta", "setup/VarnelProjFolder.dta"})
        EXPECT_EQ(Demo(file).openSnapshot("PRAGMA journal_mode")[0].text(), "delete") << file;
}

// One call of a stored query and what it must answer.
struct Case {
    // Which demo file to query. Cases use the kCat, kSP and kPrices pointers themselves, since the
    // coverage map tells SP cases apart by comparing pointers.
    const char* file;
    std::string query;
    std::vector<Value> params;                                   // by position
    std::vector<std::string> fields;                             // all fields, in order
    long rows;                                                   // the number of rows
    std::vector<std::pair<std::string, std::string>> firstRow;   // fields of the first row, as text
    // An empty list skips the row-by-row check. A field absent from the row makes fieldIndex
    // negative, and the check then falls back to column 0.
    std::vector<std::string> list = {};  // when given: ITEM_NUMBER (or else field 0) of every row
};

// The main catalogue file. The coverage check files both this file's cases and kSP's cases under
// this key.
const char* const kCat = "VarnelCD.dta";
const char* const kSP = "SPVarnelCD.dta";
const char* const kPrices = "Prices.dta";

// Builds every case that the main test runs. The generated chained selector cases come after the
// written ones.
std::vector<Case> Cases() {
    const std::vector<std::string> variations = {"IMAGE", "ITEM_NUMBER", "SIM_PROD_DESC", "TITLE_1", "TITLE_2",
                                                 "ITEM_ID", "CAT_ORDER"};
    // CATEGORY_ID and PRODUCT_CATEGORY, then KWT_01 to KWT_24. A leading zero is added below ten,
    // so i = 5 gives "KWT_05" and i = 12 gives "KWT_12", for 26 fields in all.
    std::vector<std::string> typeIds = {"CATEGORY_ID", "PRODUCT_CATEGORY"};
    for (int i = 1; i <= 24; ++i) typeIds.push_back(std::string("KWT_") + (i < 10 ? "0" : "") + std::to_string(i));
    // Each case gives the file, query, params, every field in order, the row count, first-row
    // values and an optional list. A zero-row case leaves firstRow empty. Values may be numbers,
    // as with 16 in GetProductRelatedProducts, and the answer must match the text form. "
    // Escutcheon " keeps its blanks, and "%" and "_" match nothing in a pattern.
    std::vector<Case> c = {
        // Glossary: by first letter in either case, blanks before the name ignored; typed text is no pattern.
        {kCat, "ALPHA_SEARCH", {"a"}, {"NAME", "EXPLANATION", "PHOTONAME"}, 3, {{"NAME", "ADA Compliant"}},
         {"ADA Compliant", "Aerator", "Anti-Scald Valve"}},
        {kCat, "ALPHA_SEARCH", {"E"}, {"NAME", "EXPLANATION", "PHOTONAME"}, 2, {{"PHOTONAME", "gloss_elongated.jpg"}},
         {"Elongated Bowl", " Escutcheon "}},
        {kCat, "ALPHA_SEARCH", {"%"}, {"NAME", "EXPLANATION", "PHOTONAME"}, 0, {}},
        {kCat, "ALPHA_SEARCH", {""}, {"NAME", "EXPLANATION", "PHOTONAME"}, 0, {}},
        {kCat, "ALPHA_SEARCH", {"x"}, {"NAME", "EXPLANATION", "PHOTONAME"}, 0, {}},
        // The licensed line.
        {kCat, "DisplayCoordinatingFablewoodDesign", {"15001"}, {"TITLE_1", "ITEM_NUMBER", "GROUP_ITEM_ID"}, 1,
         {{"TITLE_1", "Briar Rose"}}},
        {kCat, "DisplayCoordinatingFablewoodDesign", {"3402"}, {"TITLE_1", "ITEM_NUMBER", "GROUP_ITEM_ID"}, 0, {}},
        {kCat, "DisplayFablewoodText", {"15001"}, {"VALUE"}, 1, {{"VALUE", "Yes"}}},
        {kCat, "DisplayFablewoodText", {"15008"}, {"VALUE"}, 1, {{"VALUE", "yes"}}},
        {kCat, "DisplayFablewoodText", {"3402"}, {"VALUE"}, 0, {}},
        {kCat, "GetCoordinatingFablewoodDesignProducts", {"Briar Rose", "15001"}, kItemList, 3,
         {{"ITEM_NUMBER", "15002"}}, {"15002", "15003", "15009"}},
        {kCat, "GetCoordinatingFablewoodDesignProducts", {"", "15001"}, kItemList, 0, {}},
        {kCat, "GetRelatedFablewoodProducts", {"2201"}, kItemList, 3, {{"ITEM_NUMBER", "15001"}}},
        {kCat, "GetRelatedFablewoodProducts", {"3401"}, kItemList, 1, {{"ITEM_NUMBER", "15002"}}},
        {kCat, "IsFablewood", {"15004"}, {"ITEM_ID"}, 1, {}},
        {kCat, "IsFablewood", {"3402"}, {"ITEM_ID"}, 0, {}},
        {kCat, "DisplayLifetimeWarranty", {"3402"}, {"VALUE", "ITEM_ID"}, 1, {{"VALUE", "Yes"}}},
        {kCat, "DisplayLifetimeWarranty", {"3403"}, {"VALUE", "ITEM_ID"}, 0, {}},
        // Bath-accessory groups (the suite item of the same name stands first, a group row).
        {kCat, "GetBathAccessFamProdMembers", {"Mireval"}, kItemList, 7, {{"ITEM_NUMBER", "MIREVAL"}, {"ITEM_TYPE", "Group"}}},
        {kCat, "GetBathAccessFamProdMembers", {"Ashbury"}, kItemList, 0, {}},
        // Faucet families.
        {kCat, "GetFaucetAndAccessoriesFamilies", {"7101", "Mireval"}, kItemList, 9, {{"ITEM_NUMBER", "7101"}}},
        {kCat, "GetFaucetAndAccessoriesFamilies", {"7112", "Tiverton"}, kItemList, 1, {{"ITEM_NUMBER", "7112"}}},
        {kCat, "GetFaucetAndAccessoriesFamilies", {"7114", ""}, kItemList, 1, {{"ITEM_NUMBER", "7114"}}},
        {kCat, "IsFaucetFamily", {"7101", "Mireval"}, {"ITEM_ID", "VALUE"}, 1, {{"VALUE", "Mireval"}}},
        {kCat, "IsFaucetFamily", {"7101", "Bellwood"}, {"ITEM_ID", "VALUE"}, 0, {}},
        {kCat, "IsFaucetFamily", {"7114", ""}, {"ITEM_ID", "VALUE"}, 0, {}},
        {kCat, "IsFaucet", {"11687"}, {"ITEM_ID"}, 1, {}},
        {kCat, "IsFaucet", {"3402"}, {"ITEM_ID"}, 0, {}},
        // Keyword groups: the type's name comes along.
        {kCat, "GetGroupByKWID", {"2001"},
         ItemRowPlus({"ITEM_DESCRIPTION", "KEYWORD_TYPE_ID", "KEYWORD_TYPE", "FAUCET", "PDF"}), 10,
         {{"KEYWORD_TYPE", "KITCHEN FAUCET PARTS"}, {"KEYWORD_TYPE_ID", "2001"}, {"ITEM_NUMBER", "7201"}}},
        {kCat, "GetGroupByKWID", {"9999"},
         ItemRowPlus({"ITEM_DESCRIPTION", "KEYWORD_TYPE_ID", "KEYWORD_TYPE", "FAUCET", "PDF"}), 0, {}},
        // Groups by name; MIREVAL stands in two group categories.
        {kCat, "GetGroupItemID", {"MIREVAL"}, {"GROUP_ITEM_ID", "ITEM_NUMBER", "TITLE_1"}, 2, {{"ITEM_NUMBER", "MIREVAL"}}},
        {kCat, "GetGroupItemID", {"Sorrento Bath/Shower"}, {"GROUP_ITEM_ID", "ITEM_NUMBER", "TITLE_1"}, 1,
         {{"TITLE_1", "SORRENTO BATH/SHOWER"}}},
        {kCat, "GetGroupItemID", {"3402"}, {"GROUP_ITEM_ID", "ITEM_NUMBER", "TITLE_1"}, 0, {}},
        {kCat, "GetGroupItemIDMireval", {"MIREVAL"}, {"GROUP_ITEM_ID", "ITEM_NUMBER", "TITLE_1"}, 1, {}},
        // Other patterns.
        {kCat, "GetOtherPatternsInfo", {"decorated lavatories"},
         {"DESCRIPTION", "VARIATION_CODE", "JPG_VARIATION_PHOTO", "PRODUCT_CATEGORY"}, 3,
         {{"VARIATION_CODE", "PE"}, {"JPG_VARIATION_PHOTO", "pattern_PE.jpg"}}},
        {kCat, "ShowOtherPatterns", {"14222"}, {"SHOW_OTHER_PATTERNS", "ITEM_ID"}, 1, {{"SHOW_OTHER_PATTERNS", "Yes"}}},
        {kCat, "ShowOtherPatterns", {"14223"}, {"SHOW_OTHER_PATTERNS", "ITEM_ID"}, 1, {{"SHOW_OTHER_PATTERNS", "yes"}}},
        {kCat, "ShowOtherPatterns", {"3402"}, {"SHOW_OTHER_PATTERNS", "ITEM_ID"}, 0, {}},
        // Categories and descriptions.
        {kCat, "GetProdProdCat", {"4601"}, {"PRODUCT_CATEGORY", "ITEM_ID"}, 1, {{"PRODUCT_CATEGORY", "TOILET SEATS"}}},
        {kCat, "GetProdProdCat", {"9812"}, {"PRODUCT_CATEGORY", "ITEM_ID"}, 0, {}},
        {kCat, "GetProductCategory", {"14222"}, {"VALUE", "ITEM_ID"}, 1, {{"VALUE", "DECORATED LAVATORIES"}}},
        {kCat, "GetProductBrandDescription", {"2216"},
         {"TITLE_1", "TITLE_2", "THUMBNAIL_DESC", "SIM_PROD_DESC", "ITEM_ID", "ITEM_NUMBER"}, 1,
         {{"TITLE_1", "Wexford Lavatory"}, {"TITLE_2", "Wexford Lavatory"}}},
        // Product records: one row per bullet, in bullet order; letter case of the number does not matter.
        {kCat, "GetProductInfo", {"3402"},
         {"TITLE_1", "TITLE_2", "PDF", "ITEM_ID", "IMAGE", "BULLETS", "ITEM_NUMBER", "DESCRIPTION", "ITEM_TYPE"}, 3,
         {{"TITLE_1", "Mireval"}, {"IMAGE", "V3402.jpg"}, {"PDF", "3402.pdf"}, {"BULLETS", "Vitreous china construction"}}},
        {kCat, "GetProductInfo", {"3416"},
         {"TITLE_1", "TITLE_2", "PDF", "ITEM_ID", "IMAGE", "BULLETS", "ITEM_NUMBER", "DESCRIPTION", "ITEM_TYPE"}, 1,
         {{"BULLETS", ""}}},
        {kCat, "GetProductInfo", {"sorrento bath/shower"},
         {"TITLE_1", "TITLE_2", "PDF", "ITEM_ID", "IMAGE", "BULLETS", "ITEM_NUMBER", "DESCRIPTION", "ITEM_TYPE"}, 1,
         {{"IMAGE", "G_SORRENTO_BATH-SHOWER.jpg"}, {"ITEM_TYPE", "Group"}}},
        {kCat, "GetProductInfo", {"no such product"},
         {"TITLE_1", "TITLE_2", "PDF", "ITEM_ID", "IMAGE", "BULLETS", "ITEM_NUMBER", "DESCRIPTION", "ITEM_TYPE"}, 0, {}},
        {kCat, "GetPhotoImageText", {"0"}, {"VALUE"}, 0, {}},
        {kCat, "GetProductsInGroupInfo", {"0"}, kItemList, 0, {}},
        // Relations: the type id as text or as a number.
        {kCat, "GetProductRelatedProducts", {"3401", "11"}, ItemRowPlus({"ITEM_DESCRIPTION", "DESCRIPTION", "PDF", "FAUCET", "RELATION_TYPE_ID"}),
         2, {{"ITEM_NUMBER", "9801"}}, {}},
        {kCat, "GetProductRelatedProducts", {"3401", 16}, ItemRowPlus({"ITEM_DESCRIPTION", "DESCRIPTION", "PDF", "FAUCET", "RELATION_TYPE_ID"}),
         2, {{"ITEM_NUMBER", "9812"}, {"RELATION_TYPE_ID", "16"}}},
        {kCat, "GetProductRelatedProducts", {"3402", "11"}, ItemRowPlus({"ITEM_DESCRIPTION", "DESCRIPTION", "PDF", "FAUCET", "RELATION_TYPE_ID"}),
         0, {}},
        {kCat, "GetProductRelatedProductsRecAndOpt", {"3401"}, kItemList, 4, {{"ITEM_NUMBER", "4601"}}},
        {kCat, "GetProductRelationTypesAccessories", {"3401"},
         {"RELATION_TYPE_ID", "RELATION_TYPE_IMAGE", "RELATION_TYPE_DESC", "ITEM_NUMBER"}, 3,
         {{"RELATION_TYPE_ID", "11"}, {"RELATION_TYPE_IMAGE", "ReqAccessories.gif"}, {"ITEM_NUMBER", "9801"}}},
        {kCat, "GetProductRelationTypesAccessories", {"1201"},
         {"RELATION_TYPE_ID", "RELATION_TYPE_IMAGE", "RELATION_TYPE_DESC", "ITEM_NUMBER"}, 4, {{"ITEM_NUMBER", "9805"}}},
        {kCat, "GetProductRelationTypesOther", {"7101"}, {"RELATION_TYPE_ID", "RELATION_TYPE_IMAGE", "RELATION_TYPE_DESC"},
         2, {{"RELATION_TYPE_DESC", "Coordinating Products"}}},
        {kCat, "GetRelationshipName", {"21"}, {"RELATION_TYPE_DESC", "RELATION_TYPE_ID", "RELATION_TYPE_IMAGE"}, 1,
         {{"RELATION_TYPE_DESC", "Recommended Accessories"}}},
        {kCat, "HasRecommendedAccessories", {"3401"}, {"RELATED_ITEM_ID"}, 2, {}},
        {kCat, "HasRecommendedAccessories", {"3403"}, {"RELATED_ITEM_ID"}, 0, {}},
        // Documents: by type, then in the item's order; a repeated row stays.
        {kCat, "GetTechDocs", {"3402"}, {"KEYWORD_TYPE_ID", "Value", "Screen_Display", "ITEM_ID"}, 5,
         {{"KEYWORD_TYPE_ID", "1501"}, {"Value", "3402.pdf"}, {"Screen_Display", "Specification Sheet"}}},
        {kSP, "GetTechDocs", {"4601"}, {"KEYWORD_TYPE_ID", "Value", "Screen_Display", "ITEM_ID"}, 2,
         {{"Value", "4601_SeatParts.pdf"}}},
        {kSP, "GetTechDocs", {"7201"}, {"KEYWORD_TYPE_ID", "Value", "Screen_Display", "ITEM_ID"}, 3,
         {{"Value", "7201_Cartridge.pdf"}}, {"4286", "4291", "4296"}},
        // Variations: under the plain number, and under a variant part.
        {kCat, "GetVariations", {"2205"}, variations, 3, {{"ITEM_NUMBER", "2205-1"}, {"IMAGE", "V2205.jpg"}}},
        {kCat, "GetVariations", {"7205"}, variations, 12, {{"ITEM_NUMBER", "7205-1"}}},
        {kCat, "GetVariations", {"3402"}, variations, 0, {}},
        {kCat, "GetVariationsWithVarInfo", {"2205", "-4"}, variations, 2, {{"ITEM_NUMBER", "2205-1"}}},
        {kCat, "GetVariationsWithVarInfo", {"2205", ""}, variations, 0, {}},
        // The selector: categories in any letter case.
        {kCat, "ProductSelectorGetProductCountRV", {"TOILETS", "Root/Var"}, kItemRow, 19, {{"ITEM_NUMBER", "3401"}}},
        {kCat, "ProductSelectorGetProductCountRV", {"STEAM SHOWERS", "Root/Var"}, kItemRow, 0, {}},
        {kCat, "ProductSelectorGetProductCountRVCompleteData", {"suites & collections", "group"}, kItemList, 6,
         {{"ITEM_NUMBER", "MIREVAL"}}},
        {kCat, "ProductSelectorGetProductCountRVCompleteData", {"Laundry Sink Faucets", "Root/Var"}, kItemList, 3, {}},
        {kCat, "ProductSelectorKeyWordTypeIDs", {"TOILET SEATS"}, typeIds, 1,
         {{"KWT_01", "6"}, {"KWT_02", "0"}, {"KWT_04", ""}, {"KWT_05", "1999"}}},
        {kCat, "ProductSelectorKeyWordTypeIDs", {"UTILITY SINKS"}, typeIds, 0, {}},
        {kCat, "ProductSelectorKeyWordType", {"1666"}, {"KEYWORD_TYPE", "KEYWORD_TYPE_ID"}, 1,
         {{"KEYWORD_TYPE", "Z8D_Pullout_Spray"}}},
        {kCat, "ProductSelectorGetDistinctKeyWordValuesInitial", {"TOILETS", "Root/Var", "1006"}, {"VALUE"}, 3, {},
         {"One-Piece", "Two-Piece", "Wall-Hung"}},
        {kCat, "GetAttributeDescriptions", {"toilets"}, {"Attribute", "Tool Tip Text"}, 10,
         {{"Attribute", "Style"}}},
        {kCat, "GetAttributeDescriptions", {"BATHS"}, {"Attribute", "Tool Tip Text"}, 0, {}},
        {kCat, "WhyVarnelLink", {"TOILETS"}, {"GraphicFilename", "HTMLFilename"}, 1,
         {{"GraphicFilename", "WhyToilets.gif"}, {"HTMLFilename", "why_toilets"}}},
        {kCat, "WhyVarnelLink", {"TOILET SEATS"}, {"GraphicFilename", "HTMLFilename"}, 0, {}},
        // Model numbers: a prefix in any letter case, taken literally; exact match first.
        {kCat, "QuickFinderModelNumber", {"7101"}, kItemList, 2, {{"ITEM_NUMBER", "7101"}}},
        {kCat, "QuickFinderModelNumber", {"mireval"}, kItemList, 2, {{"ITEM_TYPE", "Group"}}},
        {kCat, "QuickFinderModelNumber", {"22_5"}, kItemList, 0, {}},
        {kCat, "QuickFinderModelNumber", {"%"}, kItemList, 0, {}},
        {kCat, "QuickFinderModelNumber", {""}, kItemList, 0, {}},
        {kCat, "QuickFinderModelNumberSorted", {"2205"}, {"ITEM_NUMBER", "ITEM_ID", "IMAGE", "TITLE_1", "TITLE_2", "ITEM_TYPE"},
         4, {}, {"2205", "2205-1", "2205-4", "2205-8"}},
        {kSP, "QuickFinderModelNumberSorted", {"3490"}, {"ITEM_NUMBER", "ITEM_ID", "IMAGE", "TITLE_1", "TITLE_2", "ITEM_TYPE"},
         1, {{"TITLE_2", "Commercial Flushometer Toilet"}}},
        {kCat, "QuickFinderModelNumberSorted", {"3490"}, {"ITEM_NUMBER", "ITEM_ID", "IMAGE", "TITLE_1", "TITLE_2", "ITEM_TYPE"},
         0, {}},
        // Prices: colours in display order; a product without colours has a price under "N/A" only.
        {kPrices, "GetProductColorPriceInfo", {"3402"},
         {"COLOR_CODE", "COLOR_NAME", "COLOR_NAME_1", "PRICE", "GIF_FILE_TILE", "GIF_FILE_SWATCH", "PRODUCT_NUMBER"}, 7,
         {{"COLOR_CODE", "0"}, {"GIF_FILE_TILE", "tile0.gif"}, {"GIF_FILE_SWATCH", "win0.gif"}},
         {"0", "96", "47", "7", "K4", "58", "NY"}},
        {kPrices, "GetProductColorPriceInfo", {"1105"},
         {"COLOR_CODE", "COLOR_NAME", "COLOR_NAME_1", "PRICE", "GIF_FILE_TILE", "GIF_FILE_SWATCH", "PRODUCT_NUMBER"}, 1,
         {{"PRICE", "1,234.5"}}},
        {kPrices, "GetProductColorPriceInfo", {"9803"},
         {"COLOR_CODE", "COLOR_NAME", "COLOR_NAME_1", "PRICE", "GIF_FILE_TILE", "GIF_FILE_SWATCH", "PRODUCT_NUMBER"}, 1,
         {{"COLOR_CODE", "N/A"}, {"COLOR_NAME", "No finish"}, {"PRICE", "18.50"}, {"GIF_FILE_TILE", "tileNA.gif"}}},
        {kPrices, "GetProductPrice", {"9803", "N/A"}, {"PRICE", "PRODUCT_NUMBER", "COLOR_CODE"}, 1, {{"PRICE", "18.50"}}},
        {kPrices, "GetProductPrice", {"9804", "cp"}, {"PRICE", "PRODUCT_NUMBER", "COLOR_CODE"}, 1, {{"PRICE", "$89"}}},
        {kPrices, "GetProductPrice", {"9806", "0"}, {"PRICE", "PRODUCT_NUMBER", "COLOR_CODE"}, 1, {{"PRICE", ""}}},
        {kPrices, "GetProductPrice", {"9802", "N/A"}, {"PRICE", "PRODUCT_NUMBER", "COLOR_CODE"}, 0, {}},
        {kPrices, "GetColorName", {"7"}, {"COLOR_NAME", "COLOR_NAME_1", "COLOR_CODE"}, 1,
         {{"COLOR_NAME", "Black Black"}, {"COLOR_NAME_1", "Black Black\u2122"}}},
        {kPrices, "GetColorCode", {"black black"}, {"COLOR_CODE", "COLOR_NAME"}, 1, {{"COLOR_CODE", "7"}}},
    };

    // The chained selector queries, for each number of filters: the first pair chooses the
    // one-piece toilets, the pairs after it are empty and set no condition.
    for (int n = 1; n <= 20; ++n) {
        // Every chained query name gets three cases, so all 60 generated catalogue names are
        // covered.
        const std::string base = "ProductSelectorSubQuery" + std::to_string(n);
        // Category, item type, then the first pair: keyword type "1006" with value "One-Piece".
        std::vector<Value> params = {"TOILETS", "Root/Var", "1006", "One-Piece"};
        // Pads n − 1 empty pairs, so the query gets 2 + 2n values. For example, n = 3 gives 8
        // values, of which only the first pair filters.
        for (int k = 2; k <= n; ++k) {
            params.push_back("");
            params.push_back("");
        }
        // The six one-piece toilets that every generated plain and CompleteData case must list, in
        // this order.
        const std::vector<std::string> oneP = {"3402", "3406", "3408", "3410", "3414", "3416"};
        c.push_back({kCat, base, params, kItemRow, 6, {}, oneP});
        c.push_back({kCat, base + "CompleteData", params, kItemList, 6, {}, oneP});
        // The DistinctKWV variant takes one extra trailing type id. Listing type 1006 among the
        // one-piece toilets leaves just "One-Piece".
        std::vector<Value> distinct = params;
        distinct.push_back("1006");
        c.push_back({kCat, base + "DistinctKWV", distinct, {"VALUE"}, 1, {}, {"One-Piece"}});
    }
    // Several filters on the Parts & Service lavatories (type ids as text and as numbers).
    c.push_back({kSP, "ProductSelectorSubQuery2", {"LAVATORIES", "Root/Var", "1066", "Vitreous China", 1191, "Vessels"},
                 kItemRow, 7, {{"ITEM_NUMBER", "2220"}}});
    // A lower-case category and value still find the same lavatories, and a third filter narrows
    // them to five.
    c.push_back({kSP, "ProductSelectorSubQuery3",
                 {"lavatories", "Root/Var", "1066", "vitreous china", "1191", "Vessels", "1061", "Round"}, kItemRow, 5,
                 {}});
    // Two filters, listing type 1061's values left among the results: Oval and Round.
    c.push_back({kSP, "ProductSelectorSubQuery2DistinctKWV",
                 {"LAVATORIES", "Root/Var", "1066", "Vitreous China", 1191, "Vessels", "1061"}, {"VALUE"}, 2, {},
                 {"Oval", "Round"}});
    // The middle pair is empty and sets no condition, so the third pair still narrows the vessels
    // to the two Oval items.
    c.push_back({kSP, "ProductSelectorSubQuery3CompleteData",
                 {"LAVATORIES", "Root/Var", "1191", "Vessels", "", "", "1061", "Oval"}, kItemList, 2, {},
                 {"14271", "14271-PE"}});
    return c;
}

// Formats a case as "file query(p1, p2, …)" for the scoped trace, so a failure names the call that
// produced it.
std::string Describe(const Case& c) {
    std::string s = std::string(c.file) + " " + c.query + "(";
    for (std::size_t i = 0; i < c.params.size(); ++i) s += (i ? ", " : "") + c.params[i].text();
    return s + ")";
}

TEST(StoredQueriesTest, EveryQueryAnswersWithItsFieldsAndAKnownAnswer) {
    // Records, per file key, which query names the cases ran. The coverage check at the end reads
    // it.
    std::map<std::string, std::set<std::string>> covered;
    for (const Case& c : Cases()) {
        // Every expectation failing inside this iteration is reported with the case's description.
        SCOPED_TRACE(Describe(c));
        const db::Recordset rs = RunQuery(Demo(c.file), c.query, c.params);
        // Compares pointers, not strings, so an SP case counts only if it uses kSP. Its queries
        // are listed under kCat because both files share the same query list.
        covered[c.file == kSP ? kCat : c.file].insert(Upper(c.query));
        // Field names must match exactly, including their order and letter case.
        EXPECT_EQ(rs.columns(), c.fields);
        // ASSERT ends the whole test on a wrong row count, so row(0) below is never read from a
        // recordset with too few rows. Any later cases are then left unchecked.
        ASSERT_EQ(rs.recordCount(), c.rows);
        for (const auto& [field, value] : c.firstRow) EXPECT_EQ(rs.row(0).at(static_cast<std::size_t>(rs.fieldIndex(field))).text(), value) << field;
        if (!c.list.empty()) {
            // std::max turns a missing ITEM_NUMBER (negative index) into column 0, as the Case
            // comment describes.
            const int field = std::max(0, rs.fieldIndex("ITEM_NUMBER"));
            std::vector<std::string> got;
            for (long i = 0; i < rs.recordCount(); ++i) got.push_back(rs.row(i).at(static_cast<std::size_t>(field)).text());
            EXPECT_EQ(got, c.list);
        }
    }
    // Every query of the two read-only kinds of file has a case.
    std::set<std::string> catalog, prices;
    for (const auto& n : CatalogQueryNames()) catalog.insert(Upper(n));
    for (const auto& n : kPricesQueries) prices.insert(Upper(n));
    // Every catalogue and prices query name must appear in at least one case. The project folder
    // is left out here because its queries are tested on a fixture.
    EXPECT_EQ(covered[kCat], catalog);
    EXPECT_EQ(covered[kPrices], prices);
}

TEST(StoredQueriesTest, TheSuiteOnlyQueryFindsTheSuiteOfTheSharedName) {
    const db::Database& cat = Demo(kCat);
    // The two group queries are asked for the same name. The suite-only one must return one row,
    // with an id different from the first row of the general one.
    const auto suite = RunQuery(cat, "GetGroupItemIDMireval", {"MIREVAL"});
    const auto first = RunQuery(cat, "GetGroupItemID", {"MIREVAL"});
    ASSERT_EQ(suite.recordCount(), 1);
    EXPECT_NE(suite.row(0)[0].toInt(), first.row(0)[0].toInt());
    // The group id is handed on as text.
    EXPECT_EQ(RunQuery(cat, "GetProductsInGroupInfo", {suite.row(0)[0].text()}).recordCount(), 8);
    EXPECT_EQ(RunQuery(cat, "GetProductsInGroupInfo", {first.row(0)[0].text()}).recordCount(), 2);
}

TEST(StoredQueriesTest, PictureCaptionIsFoundByTheItemIdAsText) {
    const db::Database& cat = Demo(kCat);
    const auto info = RunQuery(cat, "GetProductInfo", {"3402"});
    // The item id comes from the product record and is passed as text, not as a number.
    const auto caption = RunQuery(cat, "GetPhotoImageText", {info["ITEM_ID"].text()});
    ASSERT_EQ(caption.recordCount(), 1);
    EXPECT_EQ(caption["VALUE"].text(), "Shown in Biscuit");
}

// The project-folder queries on a fixture with two projects, two rooms and one group.
TEST(StoredQueriesTest, ProjectFolderQueriesAnswerOnAFixture) {
    // A fresh fixture whose project folder starts empty, so the rows inserted below are the only
    // data.
    FixtureCatalog fx;
    const db::Database& p = fx.projectFolder();
    // The values shared by all rows are fixed in the SQL. ?1 to ?5 are project, room, quantity,
    // model number and accessory type, ?6 is Parent and ?7 the base model number.
    const char* insert =
        "INSERT INTO TableProjectFolder (\"Project Name\", Location, Quantity, \"Model Number\", \"Accessory Type\","
        " Color, Description, \"List Price\", \"Ext Price\", Parent, \"Color Code\", PDF, \"Base Model Number\")"
        " VALUES (?1, ?2, ?3, ?4, ?5, 'White', 'Toilet', '412.50', '$412.50', ?6, '0', '3401.pdf', ?7)";
    // Value() stores a null accessory type for product rows. The REQ ACC rows below share their
    // product's Parent.
    p.execute(insert, {"Smith Residence", "Kitchen", 1, "V-5801-0", Value(), "1", "5801"});
    p.execute(insert, {"Smith Residence", "Master Bath", 1, "V-3401-0", Value(), "2", "3401"});
    p.execute(insert, {"Smith Residence", "Master Bath", 1, "V-9801-0", "REQ ACC", "2", "9801"});
    p.execute(insert, {"Smith Residence", "Kitchen", 2, "V-7201-CP", Value(), "4", "7201"});
    p.execute(insert, {"Lake House", "Master Bath", 1, "V-3401-0", Value(), "5", "3401"});
    // This accessory shares Parent "2" with the Master Bath toilet but is inserted after the Lake
    // House row. The room query must still place it in its group.
    p.execute(insert, {"Smith Residence", "Master Bath", 1, "V-9802", "REQ ACC", "2", "9802"});
    p.execute("INSERT INTO TableLocation (Location) VALUES ('Kitchen'), ('Master Bath'), ('Guest Bath')");
    // CAT_ORDER 30, 10, 20 must come back as B, C, A. Only A and B get a row in table two, with
    // NewSort 2 and 1.
    p.execute("INSERT INTO CATALOG_IMAGE_SORT_TABLE_ONE (ITEM_ID, ITEM_NUMBER, IMAGE, CAT_ORDER) VALUES"
              " (1, 'A', 'p.jpg', 30), (2, 'B', 'q.jpg', 10), (3, 'C', 'p.jpg', 20)");
    p.execute("INSERT INTO CATALOG_IMAGE_SORT_TABLE_TWO (ITEM_ID, ITEM_NUMBER, NewSort) VALUES (1, 'A', 2), (2, 'B', 1)");

    // The rows of a project carry the project grid's fields, in the grid's order.
    std::vector<std::string> grid;
    // The expected columns are the project grid's fields, in the grid's order.
    for (const ProjectGridColumn& c : kProjectGrid) grid.push_back(c.field);
    // Same as Numbers in the catalogue test, kept local: one field's text from every row.
    auto column = [](const db::Recordset& rs, const std::string& field) {
        std::vector<std::string> v;
        for (long i = 0; i < rs.recordCount(); ++i) v.push_back(rs.row(i).at(static_cast<std::size_t>(rs.fieldIndex(field))).text());
        return v;
    };
    auto project = RunQuery(p, "QueryProjectName", {"Smith Residence"});
    EXPECT_EQ(project.columns(), grid);
    // Five of the six rows belong to Smith Residence; the Lake House row is left out.
    EXPECT_EQ(project.recordCount(), 5);
    EXPECT_EQ(RunQuery(p, "QueryProjectName", {"smith residence"}).recordCount(), 0);  // project names compare exactly

    // A room's rows: each group together, its product first, even when stored apart.
    auto room = RunQuery(p, "QueryProjectNameLocation", {"Smith Residence", "Master Bath"});
    // The Master Bath group of Parent "2" comes back together, with its product first and both
    // accessories after it.
    EXPECT_EQ(column(room, "Model Number"), (std::vector<std::string>{"V-3401-0", "V-9801-0", "V-9802"}));
    EXPECT_TRUE(room.hasField("Project Name"));

    // Only rooms that hold rows of the given project are listed: Kitchen and Master Bath, without
    // Guest Bath.
    EXPECT_EQ(column(RunQuery(p, "GetLocations", {"Smith Residence"}), "Location"),
              (std::vector<std::string>{"Kitchen", "Master Bath"}));
    // Every room in TableLocation, in the order it was inserted.
    EXPECT_EQ(column(RunQuery(p, "GetAllLocations", {}), "Location"),
              (std::vector<std::string>{"Kitchen", "Master Bath", "Guest Bath"}));
    auto byIndex = RunQuery(p, "GetProdByIndex", {"3"});
    ASSERT_EQ(byIndex.recordCount(), 1);
    // Index "3" must find the third inserted row, the first accessory.
    EXPECT_EQ(byIndex["Model Number"].text(), "V-9801-0");
    // Room, project and parent "2" select the toilet and both of its accessories.
    EXPECT_EQ(RunQuery(p, "GetGroup", {"Master Bath", "Smith Residence", "2"}).recordCount(), 3);
    // Adding the accessory type "REQ ACC" leaves only the two accessories.
    EXPECT_EQ(RunQuery(p, "GetAccessories", {"Master Bath", "Smith Residence", "2", "REQ ACC"}).recordCount(), 2);
    EXPECT_EQ(RunQuery(p, "CheckLocation", {"guest bath"}).recordCount(), 1);  // rooms compare without letter case
    EXPECT_EQ(RunQuery(p, "CheckLocation", {"Attic"}).recordCount(), 0);
    auto parts = RunQuery(p, "GetPartLocations", {"V-3401-0"});
    EXPECT_EQ(parts.columns(), (std::vector<std::string>{"Location", "Project Name", "Quantity"}));
    // Every project holding that model number, Smith Residence before Lake House, with only the
    // three listed columns.
    EXPECT_EQ(column(parts, "Project Name"), (std::vector<std::string>{"Smith Residence", "Lake House"}));
    EXPECT_EQ(column(RunQuery(p, "GetAllCatSortedRecords", {}), "ITEM_NUMBER"), (std::vector<std::string>{"B", "C", "A"}));
    auto sorted = RunQuery(p, "GetAllCatImageSortedRecords", {});
    // Only items present in table two come back, ordered by NewSort, so C is absent.
    EXPECT_EQ(column(sorted, "ITEM_NUMBER"), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(sorted.hasField("NewSort"));
    // The clear queries run through execute rather than a snapshot. Afterwards the two sort tables
    // together hold no rows.
    p.queryDef("ClearCatImageTableOne").execute();
    p.queryDef("ClearCatImageTableTwo").execute();
    EXPECT_EQ(p.openSnapshot("SELECT (SELECT count(*) FROM CATALOG_IMAGE_SORT_TABLE_ONE) +"
                             " (SELECT count(*) FROM CATALOG_IMAGE_SORT_TABLE_TWO)")[0].toInt(), 0);
}

// The shipped project folder holds only the rooms to choose from, Master Bathroom first (the
// room the add-to-project window proposes): the first run starts with no project.
TEST(StoredQueriesTest, ShippedProjectFolderHoldsOnlyItsRooms) {
    const db::Database& p = Demo("setup/VarnelProjFolder.dta");
    // Every project and sort table of the shipped file must be empty.
    for (const char* table : {"TableProjectFolder", "TableAddTo", "TableProjectName", "TableLastProject",
                              "TableLastLocation", "TableInfo", "CATALOG_IMAGE_SORT_TABLE_ONE", "CATALOG_IMAGE_SORT_TABLE_TWO"})
        EXPECT_EQ(p.openSnapshot(std::string("SELECT count(*) FROM \"") + table + "\"")[0].toInt(), 0) << table;
    // Ordering by rowid reads the rooms in stored order, which is what makes "first" meaningful
    // below.
    const db::Recordset stored = p.openSnapshot("SELECT \"Location\" FROM TableLocation ORDER BY rowid");
    std::vector<std::string> rooms;
    for (long i = 0; i < stored.recordCount(); ++i) rooms.push_back(stored.row(i)[0].text());
    // At least five rooms: the first one plus the four others checked below.
    ASSERT_GE(rooms.size(), 5u);
    EXPECT_EQ(rooms.front(), "Master Bathroom");
    // These rooms may stand anywhere after the first.
    for (const char* room : {"Guest Bathroom", "Powder Room", "Kitchen", "Laundry"})
        EXPECT_NE(std::find(rooms.begin(), rooms.end(), room), rooms.end()) << room;
}

}  // namespace
}  // namespace varnel
