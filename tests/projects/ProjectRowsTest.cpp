/*
 * Tests the project row helpers. A table of list prices and quantities runs through the three
 * extended-price functions. Model numbers, group keys and PlainAmount are checked directly. A
 * FixtureCatalog's project folder database backs the storage tests: project names, rooms, the last
 * project and room, lines and their ordering, fields read by column name, and the pending rows of
 * TableAddTo.
 */
#include "projects/ProjectRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/FixtureCatalog.h"

namespace varnel::projects {
namespace {

using ::testing::ElementsAre;

// One input pair (quantity, list price) with the result each of the three price functions must
// give for it.
struct ExtCase {
    long long quantity;
    // An absent list price is tested apart from an empty one: only the absent one gives no pending
    // text.
    std::optional<std::string> listPrice;
    std::string committed;                  // ExtPriceText
    std::optional<std::string> pending;     // PendingExtPrice
    std::optional<Cents> amount;            // LineAmount
};

class ExtPriceTest : public ::testing::TestWithParam<ExtCase> {};

// Worked example: 2 × "$1,234.50" gives "$2,469.00" committed, " 2469" pending and 246900 cents. A
// note text passes through both texts and gives no amount. "Price Not Found", "0" and "" all give
// "$0.00" and " 0" but no amount.
TEST_P(ExtPriceTest, OneRulePerForm) {
    const ExtCase& c = GetParam();
    EXPECT_EQ(ExtPriceText(c.quantity, c.listPrice), c.committed);
    EXPECT_EQ(PendingExtPrice(c.quantity, c.listPrice), c.pending);
    EXPECT_EQ(LineAmount(c.quantity, c.listPrice), c.amount);
}

// List prices with and without "$" and thousands separators give the same results: "245.50" yields
// "$245.50".
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtPriceTest,
    ::testing::Values(ExtCase{2, "$1,234.50", "$2,469.00", " 2469", 246900},
                      ExtCase{1, "245.50", "$245.50", " 245.5", 24550},
                      ExtCase{1, "1,234.00", "$1,234.00", " 1234", 123400},
                      ExtCase{3, "0.50", "$1.50", " 1.5", 150},
                      ExtCase{2, "Note: price on request", "Note: price on request", "Note: price on request",
                              std::nullopt},
                      ExtCase{2, "Price Not Found", "$0.00", " 0", std::nullopt},
                      ExtCase{2, "0", "$0.00", " 0", std::nullopt},
                      ExtCase{2, "", "$0.00", " 0", std::nullopt},
                      ExtCase{2, std::nullopt, "$0.00", std::nullopt, std::nullopt}));

// ModelNumber puts "V-" in front and adds "-" and the suffix unless the suffix is empty, as in
// "V-12-34". A suffix such as "N/A" is kept as written. GroupKey is the index in decimal. A
// missing or empty accessory type counts as a main line.
TEST(ProjectRowValues, ModelNumbersAndGroupKeys) {
    EXPECT_EQ(ModelNumber("1234", "0"), "V-1234-0");
    EXPECT_EQ(ModelNumber("1234", "N/A"), "V-1234-N/A");
    EXPECT_EQ(ModelNumber("12-34", ""), "V-12-34");
    EXPECT_EQ(GroupKey(40000), "40000");
    EXPECT_TRUE(IsMainAccessoryType(std::nullopt));
    EXPECT_TRUE(IsMainAccessoryType(std::string()));
    EXPECT_FALSE(IsMainAccessoryType(std::string("REQ ACC")));
}

// PlainAmount writes cents with a leading blank, or "-" for negatives, with no thousands
// separators and no trailing zeros. For example, 24550 becomes " 245.5" and 5 becomes " 0.05".
TEST(PlainAmountTest, LeadingBlankNoSeparatorsNoTrailingZeros) {
    EXPECT_EQ(PlainAmount(24550), " 245.5");
    EXPECT_EQ(PlainAmount(246900), " 2469");
    EXPECT_EQ(PlainAmount(50), " 0.5");
    EXPECT_EQ(PlainAmount(5), " 0.05");
    EXPECT_EQ(PlainAmount(0), " 0");
    EXPECT_EQ(PlainAmount(-150), "-1.5");
    // ParseMoney must read PlainAmount's output back to the same cents.
    EXPECT_EQ(ParseMoney(PlainAmount(50)), 50);
}

class ProjectRowsDbTest : public ::testing::Test {
protected:
    // fx must stay declared above db: members are initialised in declaration order, and db is
    // bound to fx's database.
    FixtureCatalog fx;
    const db::Database& db = fx.projectFolder();
};

// Project names are compared exactly, so "smith" is added beside "Smith". Rooms ignore letter
// case, so "KITCHEN" is refused after "Kitchen". A refused add returns false and stores nothing.
TEST_F(ProjectRowsDbTest, ProjectNamesCompareExactlyRoomsWithoutLetterCase) {
    EXPECT_TRUE(AddProjectName(db, "Smith"));
    EXPECT_FALSE(AddProjectName(db, "Smith"));
    EXPECT_TRUE(AddProjectName(db, "smith"));
    EXPECT_THAT(ReadProjectNames(db), ElementsAre("Smith", "smith"));

    EXPECT_TRUE(AddRoom(db, "Kitchen"));
    EXPECT_FALSE(AddRoom(db, "KITCHEN"));
    EXPECT_THAT(ReadRooms(db), ElementsAre("Kitchen"));
}

// A fresh database has no last project. Each write replaces the single row in TableLastProject
// rather than adding one.
TEST_F(ProjectRowsDbTest, TheLastProjectAndRoomKeepOneRow) {
    EXPECT_EQ(ReadLastProject(db), std::nullopt);
    WriteLastProject(db, "A");
    WriteLastProject(db, "B");
    WriteLastLocation(db, "Hall");
    EXPECT_EQ(ReadLastProject(db), "B");
    EXPECT_EQ(ReadLastLocation(db), "Hall");
    EXPECT_EQ(db.openSnapshot("SELECT count(*) FROM TableLastProject")[0].toInt(), 1);
    // A NULL column reads back as an empty optional, not as an empty string.
    db.execute("UPDATE TableLastProject SET LastProject = NULL");
    EXPECT_EQ(ReadLastProject(db), std::nullopt);
}

// InsertProjectRow returns the new row's index. Making the row its own parent through GroupKey
// then marks it as a main line.
TEST_F(ProjectRowsDbTest, LinesRoundTripAndIndexesAreNotReused) {
    ProjectRow row;
    row.projectName = "P";
    row.location = "R";
    row.quantity = 2;
    row.modelNumber = "V-1-0";
    row.listPrice = "Note: later";
    row.extPrice = ExtPriceText(2, row.listPrice);
    const long long first = InsertProjectRow(db, row);
    row.parent = GroupKey(first);
    row.index = first;
    UpdateProjectRow(db, row);
    const std::optional<ProjectRow> read = ReadProjectRow(db, first);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsMainRow());
    EXPECT_EQ(read->parent, GroupKey(first));
    // A note written as the extended price is stored and read back unchanged.
    EXPECT_EQ(read->extPrice, "Note: later");

    // After a delete, the next index is still larger. An old group key therefore never points at a
    // new line.
    DeleteProjectRow(db, first);
    EXPECT_GT(InsertProjectRow(db, row), first);
}

// The project report reads a room's lines through QueryProjectNameLocation.
TEST_F(ProjectRowsDbTest, RoomRowsKeepEachGroupTogetherMainRowFirst) {
    // Inserts a line with only project, room, model, type and parent set; every other field keeps
    // its default.
    auto add = [&](const char* model, std::optional<std::string> type, const char* parent) {
        ProjectRow r;
        r.projectName = "P";
        r.location = "R";
        r.modelNumber = model;
        r.accessoryType = std::move(type);
        r.parent = parent;
        InsertProjectRow(db, r);
    };
    // The mains are inserted before their accessories. The query has to regroup them, and
    // insertion order alone would not give the expected order.
    add("V-1-0", std::nullopt, "1");
    add("V-2-0", std::nullopt, "2");
    add("V-3", std::string("REQ ACC"), "1");
    add("V-4", std::string("REQ ACC"), "2");
    db::QueryDef room = db.queryDef("QueryProjectNameLocation");
    room.setParam("Name", "P");
    room.setParam("Location Name", "R");
    const db::Recordset rows = room.openSnapshot();
    std::vector<std::string> models;
    // Columns are looked up by name in the recordset, not by position.
    for (long r = 0; r < rows.recordCount(); ++r) models.push_back(rows.row(r)[rows.fieldIndex("Model Number")].text());
    EXPECT_THAT(models, ElementsAre("V-1-0", "V-3", "V-2-0", "V-4"));
    // ReadProjectRows returns every line of the project, whatever its room or group.
    EXPECT_EQ(ReadProjectRows(db, "P").size(), 4u);
}

// A field of the lines that no member holds (a column the project grid only shows) is read
// by its name, as every other field is, and a line written back keeps it.
TEST_F(ProjectRowsDbTest, AFieldWithoutAMemberIsReadByName) {
    // Adds a column that ProjectRow has no member for.
    db.execute("ALTER TABLE TableProjectFolder ADD COLUMN \"Finish Note\" TEXT");
    ProjectRow line;
    line.projectName = "P";
    line.quantity = 3;
    line.listPrice = "12.50";
    const long long index = InsertProjectRow(db, line);
    db.execute("UPDATE TableProjectFolder SET \"Finish Note\" = 'brushed' WHERE \"Index\" = ?1", {index});
    const std::optional<ProjectRow> read = ReadProjectRow(db, index);
    ASSERT_TRUE(read);
    // Field names match regardless of letter case. Numbers come back as text, and a NULL or
    // unknown field comes back as "".
    EXPECT_EQ(read->FieldText("finish note"), "brushed");
    EXPECT_EQ(read->FieldText("Quantity"), "3");
    EXPECT_EQ(read->FieldText("list price"), "12.50");
    EXPECT_EQ(read->FieldText("Accessory Type"), "");  // Null
    EXPECT_EQ(read->FieldText("Index"), std::to_string(index));
    EXPECT_EQ(read->FieldText("No Such Field"), "");
    // Writing the row back must keep the extra column's value, as the next line checks.
    UpdateProjectRow(db, *read);
    EXPECT_EQ(ReadProjectRow(db, index)->FieldText("Finish Note"), "brushed");
}

// A pending main row has no type, and its missing list price is stored as NULL rather than text.
TEST_F(ProjectRowsDbTest, PendingRowsKeepTheirOrderAndNulls) {
    PendingRow main;
    main.modelNumber = "V-1-0";
    PendingRow acc;
    acc.type = std::string(kRequiredAccessory);
    acc.modelNumber = "V-2";
    acc.listPrice = "Price Not Found";
    InsertPendingRow(db, main);
    // The returned index is what DeletePendingRow takes below.
    const long long second = InsertPendingRow(db, acc);
    std::vector<PendingRow> rows = ReadPendingRows(db);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].IsMainRow());
    EXPECT_EQ(rows[0].listPrice, std::nullopt);
    EXPECT_FALSE(rows[1].IsMainRow());
    EXPECT_EQ(db.openSnapshot("SELECT count(*) FROM TableAddTo WHERE \"Type\" IS NULL")[0].toInt(), 1);
    DeletePendingRow(db, second);
    EXPECT_EQ(ReadPendingRows(db).size(), 1u);
    // ClearPendingRows removes every pending row at once.
    ClearPendingRows(db);
    EXPECT_TRUE(ReadPendingRows(db).empty());
}

}  // namespace
}  // namespace varnel::projects
