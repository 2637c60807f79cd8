// The test fixture catalogue, and the selector's chained queries on rows a test states itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/FixtureCatalog.h"

namespace varnel {
namespace {

using db::Value;

// Collects the text of one field from every row, in recordset order, so a test can compare a whole
// column with one expected list. The field defaults to ITEM_NUMBER, and its index is looked up
// once by name and reused for every row.
std::vector<std::string> Numbers(const db::Recordset& rs, const char* field = "ITEM_NUMBER") {
    std::vector<std::string> v;
    const int f = rs.fieldIndex(field);
    for (long i = 0; i < rs.recordCount(); ++i) v.push_back(rs.row(i).at(static_cast<std::size_t>(f)).text());
    return v;
}

// Opens the named stored query, binds params[i] to position i, and returns a snapshot. Unlike the
// RunQuery of StoredQueriesTest, it does not check the count against the query's declared
// parameters, so the chained selector tests can pass their padded lists as they are.
db::Recordset RunQuery(const db::Database& d, const std::string& name, const std::vector<Value>& params) {
    db::QueryDef q = d.queryDef(name);
    for (std::size_t i = 0; i < params.size(); ++i) q.setParam(static_cast<int>(i), params[i]);
    return q.openSnapshot();
}

// Builds one product with two bullets, two prices and a picture file. It then checks that the four
// database files and the picture sit where the test expects them, and that each file answers its
// own queries.
TEST(FixtureCatalogTest, MakesTheFourFilesWhereTheProgramLooksForThem) {
    FixtureCatalog fx;
    // The returned item id is the key that the bullets below attach to.
    const long long id = fx.addProduct("3402", "TOILETS", std::string("Mireval"), std::string("One-Piece Toilet"));
    // The second field is the bullet's order. Orders 1 and 2 fix the order of the BULLETS rows
    // checked below.
    fx.catalog().add(demo::Bullet{id, 1, std::string("Vitreous china")});
    fx.catalog().add(demo::Bullet{id, 2, std::string("Quiet flush")});
    fx.addPrice("3402", "0", "White", std::string("412.50"));
    fx.addPrice("3402", "96", "Biscuit", std::string("498.00"));
    // The path is relative to the data folder, which is where the existence check below looks for
    // it.
    fx.writeFile("www/pimages/V3402.jpg");

    EXPECT_TRUE(std::filesystem::is_regular_file(fx.dataFolder() + "/VarnelCD.dta"));
    EXPECT_TRUE(std::filesystem::is_regular_file(fx.dataFolder() + "/SPVarnelCD.dta"));
    EXPECT_TRUE(std::filesystem::is_regular_file(fx.installFolder() + "/VarnelProjFolder.dta"));
    EXPECT_TRUE(std::filesystem::is_regular_file(fx.dataFolder() + "/www/pimages/V3402.jpg"));

    const db::Database cat = fx.open(FixtureCatalog::File::Catalog);
    const auto info = RunQuery(cat, "GetProductInfo", {"3402"});
    // GetProductInfo answers with one row per bullet, so two bullets give two rows of the same
    // product.
    ASSERT_EQ(info.recordCount(), 2);
    EXPECT_EQ(info["IMAGE"].text(), "V3402.jpg");
    // Reads the BULLETS column instead of ITEM_NUMBER. The rows come back in bullet order, not in
    // the order the texts would sort.
    EXPECT_EQ(Numbers(info, "BULLETS"), (std::vector<std::string>{"Vitreous china", "Quiet flush"}));
    EXPECT_EQ(RunQuery(cat, "GetProductCategory", {"3402"})["VALUE"].text(), "TOILETS");
    // The prices file is a separate database. Its colour rows come back with codes "0" then "96",
    // the order in which they were added.
    const auto colours = RunQuery(fx.open(FixtureCatalog::File::Prices), "GetProductColorPriceInfo", {"3402"});
    EXPECT_EQ(Numbers(colours, "COLOR_CODE"), (std::vector<std::string>{"0", "96"}));
    // The product was added only to the catalogue, so the service catalogue file has the query but
    // no row for it.
    EXPECT_EQ(RunQuery(fx.open(FixtureCatalog::File::ServiceCatalog), "GetProductInfo", {"3402"}).recordCount(), 0);
    // The project folder carries its stored query definitions even though the fixture put no rows
    // in it.
    EXPECT_TRUE(fx.open(FixtureCatalog::File::ProjectFolder).hasQueryDef("QueryProjectName"));
}

// Toilets with a colour (type 1) and a bowl shape (type 2); one item of another category, one
// group of the same category.
class ChainedQueries : public ::testing::Test {
protected:
    // Adds five toilets and one seat. C has its category in lower case, G becomes a group, and Q's
    // values hold quote characters. The catalogue is opened last, after every row and the group
    // update are in place.
    void SetUp() override {
        add("A", "TOILETS", "White", "Round");
        add("B", "TOILETS", "White", "Elongated");
        add("C", "toilets", "Biscuit", "Elongated");
        add("D", "SEATS", "White", "Elongated");
        const long long g = add("G", "TOILETS", "White", "Elongated");
        // Changing G's ITEM_TYPE to 'Group' keeps it out of every query asked with item type
        // "Root/Var". Only the test that passes "group" as the item type finds it.
        fx.catalog().database().execute("UPDATE ITEM_INFO_ROOT_VAR_GROUP SET ITEM_TYPE = 'Group' WHERE ITEM_ID = ?1", {g});
        // A double quote in the colour and an apostrophe in the shape check that values are bound
        // as plain parameters, not spliced into SQL text.
        const long long q = add("Q", "TOILETS", "12\"", "O'Neill");
        (void)q;
        cat = fx.open(FixtureCatalog::File::Catalog);
    }
    // Adds a product with keyword type 1 set to the colour and type 2 set to the shape, and
    // returns its item id so SetUp can change it further.
    long long add(const char* number, const char* category, const char* colour, const char* shape) {
        const long long id = fx.addProduct(number, category);
        fx.addKeyword(id, 1, std::string(colour));
        fx.addKeyword(id, 2, std::string(shape));
        return id;
    }
    // The parameters of a chained query: category, item type, then the pairs.
    static std::vector<Value> Params(std::vector<Value> pairs, int n) {
        std::vector<Value> p = {"Toilets", "Root/Var"};
        // The given pairs follow the category and item type. The loop below pads with empty
        // strings up to 2 + 2n values. For example, Params({"1","White"}, 2) yields
        // {"Toilets","Root/Var","1","White","",""}.
        p.insert(p.end(), pairs.begin(), pairs.end());
        while (static_cast<int>(p.size()) < 2 + 2 * n) p.push_back("");
        return p;
    }
    // Owns the fixture's files. It is declared before cat, so it is built before any database is
    // opened from it.
    FixtureCatalog fx;
    // The catalogue, opened at the end of SetUp. Every test of this fixture runs its queries
    // against it.
    db::Database cat;
};

TEST_F(ChainedQueries, EveryPairNarrowsAndEmptyPairsSetNoCondition) {
    using V = std::vector<std::string>;
    // White toilets of type "Root/Var": A and B. C is Biscuit, D is a seat, G is a group and Q has
    // colour 12".
    EXPECT_EQ(Numbers(RunQuery(cat, "ProductSelectorSubQuery1", Params({"1", "White"}, 1))), (V{"A", "B"}));
    // "white" in lower case still matches White, so values compare without letter case. Only B is
    // both White and Elongated.
    EXPECT_EQ(Numbers(RunQuery(cat, "ProductSelectorSubQuery2", Params({"1", "white", "2", "Elongated"}, 2))), (V{"B"}));
    // The second pair is padded empty, so it sets no condition and the answer equals the
    // one-filter query.
    EXPECT_EQ(Numbers(RunQuery(cat, "ProductSelectorSubQuery2", Params({"1", "White"}, 2))), (V{"A", "B"}));
    // Null values in the first pair set no condition either. Elongated toilets are B and C, and C
    // shows that the category "Toilets" also matches the stored "toilets".
    EXPECT_EQ(Numbers(RunQuery(cat, "ProductSelectorSubQuery2", Params({Value(), Value(), "2", "Elongated"}, 2))), (V{"B", "C"}));
    // A type id given as a number finds the same as its text.
    EXPECT_EQ(Numbers(RunQuery(cat, "ProductSelectorSubQuery20", Params({1, "White", 2, "Round"}, 20))), (V{"A"}));
    // The CompleteData variant filters exactly like the plain one; only its field list differs.
    EXPECT_EQ(Numbers(RunQuery(cat, "ProductSelectorSubQuery20CompleteData", Params({"1", "White", "2", "Round"}, 20))), (V{"A"}));
    // Values with quotes are plain values.
    EXPECT_EQ(Numbers(RunQuery(cat, "ProductSelectorSubQuery2", Params({"1", "12\"", "2", "O'Neill"}, 2))), (V{"Q"}));
    // Groups count only when the item type asks for them.
    auto groups = Params({"1", "White"}, 1);
    // Replacing the item type "Root/Var" with "group" (in lower case) turns the same colour filter
    // from A and B to the group G alone.
    groups[1] = "group";
    EXPECT_EQ(Numbers(RunQuery(cat, "ProductSelectorSubQuery1", groups)), (V{"G"}));
}

TEST_F(ChainedQueries, ValueListsHoldTheValuesLeftUnderTheOtherFilters) {
    using V = std::vector<std::string>;
    // A DistinctKWV query takes the filter parameters plus one trailing keyword type id, the type
    // whose values are listed.
    auto distinct = Params({"1", "White"}, 1);
    distinct.push_back("2");
    // Among white toilets (A Round, B Elongated), the type-2 values are listed once each and in
    // sorted order.
    EXPECT_EQ(Numbers(RunQuery(cat, "ProductSelectorSubQuery1DistinctKWV", distinct), "VALUE"), (V{"Elongated", "Round"}));
    // With no filter, the type-1 values of A, B, C and Q reduce to three distinct ones. G is a
    // group and D a seat, and neither adds a value.
    EXPECT_EQ(Numbers(RunQuery(cat, "ProductSelectorGetDistinctKeyWordValuesInitial", {"TOILETS", "Root/Var", "1"}), "VALUE"),
              (V{"12\"", "Biscuit", "White"}));
    // The item type "root/var" in lower case still excludes the group G, and the category excludes
    // the seat D.
    EXPECT_EQ(Numbers(RunQuery(cat, "ProductSelectorGetProductCountRV", {"TOILETS", "root/var"})), (V{"A", "B", "C", "Q"}));
}

}  // namespace
}  // namespace varnel
