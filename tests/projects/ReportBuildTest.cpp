/*
 * Tests how the address block is laid out and how StartReport begins a report. AddressLines turns
 * an AddressBlock into lines, drops missing fields and always keeps the date line. StartReport
 * reads the named template and fills its head from TableInfo, adding one empty row to that table
 * when it has none. The test also checks that each call reads the template again.
 */
#include "projects/ReportBuild.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/projects/ReportFixture.h"

namespace varnel {
namespace {

using ::testing::ElementsAreArray;

struct AddressCase {
    const char* name;
    AddressBlock address;
    std::vector<std::string> lines;
};

// The city line always has the form "city, state zip", so a city alone gives "Springfield,  " with
// two blanks. Every other missing field drops out, and the lines below it move up.
std::vector<AddressCase> AddressCases() {
    AddressBlock full{"Ann Lee", "1 Main St", "Suite 4", "Springfield", "IL", "62701", "04/01/2026",
                      "555-0100", "555-0101", "ann@example.com", "Call first"};
    AddressBlock some;
    some.name = "Ann Lee";
    some.address1 = "1 Main St";
    some.city = "Springfield";
    some.voice = "555-0100";
    some.comments = "Call first";
    AddressBlock cityOnly;
    cityOnly.city = "Springfield";
    AddressBlock blankName = some;
    blankName.name = "";
    return {
        {"Empty", {}, {"Date: 03/05/26"}},
        {"CityOnly", cityOnly, {"Springfield,  ", "Date: 03/05/26"}},
        {"NameAddressCityVoiceComments",
         some,
         {"Ann Lee", "1 Main St", "Springfield,  ", "Date: 03/05/26", "Voice: 555-0100", "Comments: Call first"}},
        {"EmptyNameMovesTheRestUp",
         blankName,
         {"1 Main St", "Springfield,  ", "Date: 03/05/26", "Voice: 555-0100", "Comments: Call first"}},
        {"Everything",
         full,
         {"Ann Lee", "1 Main St", "Suite 4", "Springfield, IL 62701", "Date: 04/01/2026", "Voice: 555-0100",
          "Fax: 555-0101", "EMail: ann@example.com", "Comments: Call first"}},
    };
}

class AddressLinesTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressLinesTest, LeaveOutTheMissingFields) {
    // The date passed in is used only when the block has no date of its own; "Everything" shows
    // the block's own date.
    EXPECT_THAT(AddressLines(GetParam().address, "03/05/26"), ElementsAreArray(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(Blocks, AddressLinesTest, ::testing::ValuesIn(AddressCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using ReportBuildTest = ReportFixture;

// StartReport adds a row only when TableInfo is empty. The second call finds that row and leaves
// the count at 1.
TEST_F(ReportBuildTest, AnEmptyAddressTableGetsOneRowAndTheDateOfToday) {
    const ReportDocument sheet = StartReport(app, workbooks, "www/f2Report.vts");
    EXPECT_EQ(sheet.text(2, 1), "Date: 03/05/26");
    EXPECT_EQ(sheet.text(3, 1), "");
    EXPECT_EQ(app.dbProjectFolder.openSnapshot("SELECT count(*) FROM TableInfo").row(0)[0].toInt(), 1);
    StartReport(app, workbooks, "www/f2Report.vts");
    EXPECT_EQ(app.dbProjectFolder.openSnapshot("SELECT count(*) FROM TableInfo").row(0)[0].toInt(), 1);
}

// A NULL zip ends the city line with a blank, and an empty email leaves out its line entirely.
TEST_F(ReportBuildTest, TheAddressBlockComesFromTheTable) {
    app.dbProjectFolder.execute(
        "INSERT INTO TableInfo (Name, City, State, Zip, Date, Email) VALUES ('Ann Lee', 'Springfield', 'IL', "
        "NULL, '04/01/2026', '')");
    const ReportDocument sheet = StartReport(app, workbooks, "www/f1Report.vts");
    EXPECT_EQ(sheet.text(2, 1), "Ann Lee");
    EXPECT_EQ(sheet.text(3, 1), "Springfield, IL ");
    EXPECT_EQ(sheet.text(4, 1), "Date: 04/01/2026");
    EXPECT_EQ(sheet.text(5, 1), "");
}

// Clearing the model area of the first document must not reach the second. Each build gets its own
// copy of the template, read again.
TEST_F(ReportBuildTest, EveryBuildReadsTheTemplateAgain) {
    ReportDocument first = StartReport(app, workbooks, "www/f1Report.vts");
    first.ClearRange({1, kModelFirstCol, kModelLastRow, kModelLastCol});
    const ReportDocument second = StartReport(app, workbooks, "www/f1Report.vts");
    ASSERT_NE(second.cell(16, 14), nullptr);
    EXPECT_EQ(second.cell(16, 14)->style.numberFormat, "$#,##0.00");
}

}  // namespace
}  // namespace varnel
