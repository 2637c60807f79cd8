/*
 * Tests SortByCatalogImage without a database. Items builds a recordset shaped like the builders'
 * queries, the function regroups it, and Column reads one field back as text. The cases check the
 * regrouped order and the NewSort places, which extra fields each field group copies, the empty,
 * unchanged-input and failure cases, and a row count above 32767.
 */
#include "rules/CatalogImageSort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>


namespace varnel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One catalogue item of an input set: number, picture (nullopt: none) and
// catalogue order.
struct Item {
    std::string number;
    std::optional<std::string> image;
    int catOrder;
};

// An input set as the builders' queries give it: the base fields and the
// extra fields of both groups, with recognisable values.
db::Recordset Items(const std::vector<Item>& items) {
    std::vector<std::string> columns = {"ITEM_ID",        "ITEM_NUMBER",     "IMAGE",        "CAT_ORDER", "TITLE_1",
                                        "TITLE_2",        "DIMENSIONS",      "SIM_PROD_DESC", "THUMBNAIL_DESC",
                                        "ITEM_TYPE",      "ITEM_DESCRIPTION", "KEYWORD_TYPE_ID", "KEYWORD_TYPE",
                                        "FAUCET",         "DESCRIPTION",     "PDF"};
    std::vector<std::vector<db::Value>> rows;
    // The counter is pre-incremented, so the first row's ITEM_ID is 101, which the field-group
    // test checks.
    int id = 100;
    for (const Item& i : items) {
        // A nullopt picture becomes a default db::Value, which those tests treat as Null. Most
        // text fields carry the item number, so a copied value shows which input field and row it
        // came from.
        rows.push_back({++id, i.number, i.image ? db::Value(*i.image) : db::Value(), i.catOrder, "T1 " + i.number,
                        "T2 " + i.number, "10 x 20", "sim " + i.number, "thumb " + i.number, "Root/Var",
                        "item desc " + i.number, 1146, "PRODUCT CATEGORY", "Yes", "desc " + i.number,
                        i.number + ".pdf"});
    }
    return db::Recordset(columns, rows);
}

std::vector<std::string> Column(const db::Recordset& rs, const char* field) {
    std::vector<std::string> out;
    // Values are read through text(), so NewSort is compared as the strings "1", "2", and so on,
    // not as numbers.
    for (long r = 0; r < rs.recordCount(); ++r) out.push_back(rs.row(r)[static_cast<std::size_t>(rs.fieldIndex(field))].text());
    return out;
}

// The regrouping needs no database: the fixture only gives the tests a name.
class SortByCatalogImageTest : public ::testing::Test {};

struct OrderCase {
    const char* name;
    std::vector<Item> items;                // as the query gave them
    std::vector<std::string> expected;      // ITEM_NUMBER in the answer's order
};

class SortOrderTest : public SortByCatalogImageTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortOrderTest, RegroupsByPictureInCatalogueOrder) {
    db::Recordset input = Items(GetParam().items);
    // An empty field group is the plain group, the same as the "Plain" case below: only the base
    // fields are expected to carry values.
    const db::Recordset out = SortByCatalogImage(input, "");
    EXPECT_THAT(Column(out, "ITEM_NUMBER"), ElementsAreArray(GetParam().expected));
    std::vector<std::string> places;
    // The expected places are 1 to n in the answer's order, whatever order the input rows came in.
    for (std::size_t i = 1; i <= GetParam().expected.size(); ++i) places.push_back(std::to_string(i));
    EXPECT_THAT(Column(out, "NewSort"), ElementsAreArray(places));
}

// Pictures follow their lowest catalogue order, and items within a picture follow their own. In
// the first case p holds 1 and 3, q holds 2 and 5, and r holds 4, giving A C B E D. In the numeric
// case, 9 < 10 < 100 gives B A C, where text order would give A C B. A Null picture and "" form
// separate groups: a shared group would give 1 3 4 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortOrderTest,
    ::testing::Values(
        OrderCase{"SharedPicturesArePulledForward",
                  {{"A", "p.jpg", 1}, {"B", "q.jpg", 2}, {"C", "p.jpg", 3}, {"D", "r.jpg", 4}, {"E", "q.jpg", 5}},
                  {"A", "C", "B", "E", "D"}},
        OrderCase{"TheInputOrderDoesNotMatterOnlyCatalogueOrder",
                  {{"E", "q.jpg", 5}, {"C", "p.jpg", 3}, {"A", "p.jpg", 1}, {"D", "r.jpg", 4}, {"B", "q.jpg", 2}},
                  {"A", "C", "B", "E", "D"}},
        OrderCase{"AllDifferentKeepCatalogueOrder",
                  {{"3", "c.jpg", 30}, {"1", "a.jpg", 10}, {"2", "b.jpg", 20}, {"4", "d.jpg", 40}},
                  {"1", "2", "3", "4"}},
        OrderCase{"AllOnePictureKeepsCatalogueOrder",
                  {{"2", "p.jpg", 2}, {"1", "p.jpg", 1}, {"3", "p.jpg", 3}},
                  {"1", "2", "3"}},
        OrderCase{"EqualCatalogueOrderKeepsTheQueryOrder",
                  {{"X", "p.jpg", 1}, {"Y", "q.jpg", 1}, {"Z", "p.jpg", 1}},
                  {"X", "Z", "Y"}},
        OrderCase{"PicturesAreToldApartByLetterCase",
                  {{"1", "p.jpg", 1}, {"2", "P.JPG", 2}, {"3", "p.jpg", 3}},
                  {"1", "3", "2"}},
        // Picture names that look like the tokens of a list of placed
        // pictures still each stand for themselves: no row is lost.
        OrderCase{"PictureNamesHoldingTokenMarks",
                  {{"1", "b||##a", 1}, {"2", "a", 2}, {"3", "", 3}, {"4", "a", 4}},
                  {"1", "2", "4", "3"}},
        OrderCase{"ItemsWithoutAPictureStandTogether",
                  {{"1", std::nullopt, 1}, {"2", "p.jpg", 2}, {"3", std::nullopt, 3}, {"4", "", 4}},
                  {"1", "3", "2", "4"}},
        OrderCase{"CatalogueOrderIsNumeric",
                  {{"A", "p.jpg", 10}, {"B", "q.jpg", 9}, {"C", "r.jpg", 100}},
                  {"B", "A", "C"}},
        OrderCase{"OneItem", {{"9", "p.jpg", 1}}, {"9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SortByCatalogImageTest, AnEmptySetGivesAnEmptyAnswerWithTheRegroupingFields) {
    db::Recordset input = Items({});
    // Even with no rows, the answer has the regrouping fields, so callers can look fields up on an
    // empty result.
    const db::Recordset out = SortByCatalogImage(input, kFieldGroupSuite);
    EXPECT_EQ(out.recordCount(), 0);
    EXPECT_TRUE(out.eof());
    EXPECT_TRUE(out.hasField("NewSort"));
    EXPECT_TRUE(out.hasField("ITEM_DESCRIPTION"));
}

// The second answer must hold only its own rows and restart NewSort at 1, so no state carries over
// from the first call.
TEST_F(SortByCatalogImageTest, TwoCallsDoNotInfluenceEachOther) {
    db::Recordset first = Items({{"A", "p.jpg", 1}, {"B", "q.jpg", 2}, {"C", "p.jpg", 3}});
    db::Recordset second = Items({{"X", "x.jpg", 1}, {"Y", "x.jpg", 2}});
    const db::Recordset one = SortByCatalogImage(first, "");
    const db::Recordset two = SortByCatalogImage(second, "");
    EXPECT_THAT(Column(one, "ITEM_NUMBER"), ElementsAre("A", "C", "B"));
    EXPECT_THAT(Column(two, "ITEM_NUMBER"), ElementsAre("X", "Y"));
    EXPECT_THAT(Column(two, "NewSort"), ElementsAre("1", "2"));
}

TEST_F(SortByCatalogImageTest, TheInputIsOnlyRead) {
    db::Recordset input = Items({{"B", "q.jpg", 2}, {"A", "p.jpg", 1}});
    // The result is discarded. The input keeps both rows, and its current row is still the first
    // query row, "B".
    SortByCatalogImage(input, "");
    EXPECT_EQ(input.recordCount(), 2);
    EXPECT_EQ(input["ITEM_NUMBER"].text(), "B");
}

// Which fields of the input reach the answer, by field group.
struct GroupCase {
    const char* name;
    std::string fieldGroup;
    // Expected ITEM_DESCRIPTION, KEYWORD_TYPE_ID, KEYWORD_TYPE, FAUCET, PDF of
    // item "A" ("" for Null).
    std::vector<std::string> extras;
};

class FieldGroupTest : public SortByCatalogImageTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(FieldGroupTest, CopiesTheFieldsOfItsGroup) {
    db::Recordset input = Items({{"A", "p.jpg", 1}});
    // The field group chooses which extra fields get values. The base fields checked next must be
    // copied whatever the group.
    const db::Recordset out = SortByCatalogImage(input, GetParam().fieldGroup);
    ASSERT_EQ(out.recordCount(), 1);
    // The base fields always.
    EXPECT_EQ(out["ITEM_ID"].toInt(), 101);
    EXPECT_EQ(out["IMAGE"].text(), "p.jpg");
    EXPECT_EQ(out["CAT_ORDER"].toInt(), 1);
    EXPECT_EQ(out["TITLE_1"].text(), "T1 A");
    EXPECT_EQ(out["TITLE_2"].text(), "T2 A");
    EXPECT_EQ(out["DIMENSIONS"].text(), "10 x 20");
    EXPECT_EQ(out["SIM_PROD_DESC"].text(), "sim A");
    EXPECT_EQ(out["THUMBNAIL_DESC"].text(), "thumb A");
    EXPECT_EQ(out["ITEM_TYPE"].text(), "Root/Var");
    const char* extras[] = {"ITEM_DESCRIPTION", "KEYWORD_TYPE_ID", "KEYWORD_TYPE", "FAUCET", "PDF"};
    std::vector<std::string> got;
    for (const char* f : extras) got.push_back(out[f].text());
    EXPECT_THAT(got, ElementsAreArray(GetParam().extras));
    // An empty expected string means the field must be Null, not merely empty text.
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(!GetParam().extras[i].empty() || out[extras[i]].isNull()) << extras[i] << " is not Null";
}

// The Suite case expects ITEM_DESCRIPTION to hold the input's DESCRIPTION ("desc A"), not "item
// desc A". Group names must match exactly: the lower-case spelling and unknown names behave like
// the plain group.
INSTANTIATE_TEST_SUITE_P(
    Groups, FieldGroupTest,
    ::testing::Values(GroupCase{"Plain", "", {"", "", "", "", ""}},
                      GroupCase{"Keyword", "FieldGroup_1", {"item desc A", "1146", "PRODUCT CATEGORY", "Yes", ""}},
                      GroupCase{"Suite", "FieldGroup_2", {"desc A", "", "", "", "A.pdf"}},
                      GroupCase{"NamesAreComparedExactly", "fieldgroup_2", {"", "", "", "", ""}},
                      GroupCase{"AnyOtherText", "FieldGroup_3", {"", "", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SortByCatalogImageTest, ASetWithoutAFieldOfItsGroupFailsAndLeavesNothing) {
    // A keyword set without FAUCET.
    db::Recordset input(std::vector<std::string>{"ITEM_ID", "ITEM_NUMBER", "IMAGE", "CAT_ORDER", "TITLE_1", "TITLE_2",
                                                 "DIMENSIONS", "SIM_PROD_DESC", "THUMBNAIL_DESC", "ITEM_TYPE",
                                                 "ITEM_DESCRIPTION", "KEYWORD_TYPE_ID", "KEYWORD_TYPE"},
                        {{1, "A", "p.jpg", 1, "", "", "", "", "", "Root/Var", "", 1, ""}});
    // Asking for a group whose field is absent throws db::DbError, not a partial answer.
    EXPECT_THROW(SortByCatalogImage(input, kFieldGroupKeyword), db::DbError);
    // The plain group needs no FAUCET.
    EXPECT_EQ(SortByCatalogImage(input, "").recordCount(), 1);
}

TEST_F(SortByCatalogImageTest, MoreRowsThanASixteenBitPlaceCounterHolds) {
    std::vector<Item> items;
    // With pictures i % 7, there are seven pictures. Picture p0 has the lowest catalogue order, so
    // its items 0, 7, 14 and so on come first, which makes row 1 "7". The last place, 33000, is
    // above what a 16-bit counter can hold.
    for (int i = 0; i < 33000; ++i) items.push_back({std::to_string(i), "p" + std::to_string(i % 7) + ".jpg", i});
    db::Recordset input = Items(items);
    const db::Recordset out = SortByCatalogImage(input, "");
    ASSERT_EQ(out.recordCount(), 33000);
    EXPECT_EQ(out.row(0)[static_cast<std::size_t>(out.fieldIndex("ITEM_NUMBER"))].text(), "0");
    EXPECT_EQ(out.row(1)[static_cast<std::size_t>(out.fieldIndex("ITEM_NUMBER"))].text(), "7");
    EXPECT_EQ(out.row(32999)[static_cast<std::size_t>(out.fieldIndex("NewSort"))].toInt(), 33000);
}

}  // namespace
}  // namespace varnel
