/*
 * Drives the add-to-project window through the fixture's recording fakes. Showing a product fills
 * the pending table TableAddTo with the product's row and its required accessories, the grid edits
 * those rows, and the add button commits them into TableProjectFolder under a project and room.
 * Tests read results back from the database (Pending, Lines, Count), from the recording view and
 * dialogs, and from the link's call log. Dialog answers are queued before the click that asks for
 * them, and ShowQuietly clears earlier notices and calls so checks see only the step under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "projects/ProjectCommit.h"
#include "tests/projects/AddToProjectFixture.h"

namespace varnel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using projects::PendingRow;

// Shows an absent optional field as <null>, so it differs from empty text.
std::string Opt(const std::optional<std::string>& text) { return text ? *text : "<null>"; }

// A pending row as "type|model|qty|color|list|ext|base|code|pdf".
std::string Describe(const PendingRow& r) {
    // The ext price keeps the leading space it is stored with, as in " 412.5" for a list price of
    // 412.50.
    return Opt(r.type) + "|" + r.modelNumber + "|" + std::to_string(r.qty) + "|" + r.color + "|" + Opt(r.listPrice) +
           "|" + Opt(r.extPrice) + "|" + r.baseModelNumber + "|" + r.colorCode + "|" + r.pdf;
}

std::vector<std::string> Pending(const App& app) {
    std::vector<std::string> out;
    // Reads the pending rows back from the project-folder database, not from the window, so tests
    // see what was stored.
    for (const PendingRow& r : projects::ReadPendingRows(app.dbProjectFolder)) out.push_back(Describe(r));
    return out;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes, so a before-and-after comparison catches any write at
    // all.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own fixture, and so fresh fakes and a fresh catalogue, and SetUp opens the
// databases before the test body runs.
class AddToProjectTest : public ::testing::Test, public AddToProjectFixture {
protected:
    void SetUp() override { Open(); }

    // Shows a product and forgets its notices.
    void ShowQuietly(const std::string& product, const std::string& color) {
        Show(product, color);
        dialogs.shown.clear();
        link.log.clear();
    }
    // The main row of the rows committed, then the other rows' parents.
    std::string KeyOfFirstLine() const {
        // Every committed line of a group, the main row included, carries the main row's Index as
        // its Parent, and the lowest Index is that main row.
        return app.dbProjectFolder.openSnapshot("SELECT min(\"Index\") FROM TableProjectFolder")[0].text();
    }
};

// ---------------------------------------------------------------- the pending rows

TEST_F(AddToProjectTest, ShowPageBuildsTheProductRowAndItsRequiredAccessories) {
    Show("1000", "0");
    // Required accessories follow the product. 2001 has no price row, so its list price reads
    // Price Not Found, its ext price is Null, and it has no colour or code.
    EXPECT_THAT(Pending(app),
                ElementsAre("<null>|V-1000-0|1|White|412.50| 412.5|1000|0|1000.pdf",
                            "REQ ACC|V-2000-0|1|White|25.00| 25|2000|0|2000.pdf",
                            "REQ ACC|V-2001|1||Price Not Found|<null>|2001||"));
    EXPECT_EQ(window.Rows().size(), 3u);
    EXPECT_EQ(window.CellText(0, frmAddToProjectFolder::ColDescription), "Mireval Console Lavatory");
    // Grid cells show prices with a dollar sign and two decimals, while the stored row keeps the
    // catalogue's text.
    EXPECT_EQ(window.CellText(0, frmAddToProjectFolder::ColListPrice), "$412.50");
    EXPECT_EQ(window.CellText(0, frmAddToProjectFolder::ColExtPrice), "$412.50");
    EXPECT_EQ(window.CellText(2, frmAddToProjectFolder::ColListPrice), "Price Not Found");
    EXPECT_TRUE(window.IsVisible());
    // The view is fitted to exactly three rows, and delete stays hidden because the current row is
    // the product's own.
    EXPECT_EQ(view.shown, 3);
    EXPECT_FALSE(view.deleteVisible);
    EXPECT_THAT(link.log, ::testing::Contains("StopWaitAnim"));
}

// A part whose only price row has a colour code without a row in the colour
// table costs the same added alone (its page selects "N/A") and as a required
// accessory, so the product's total holds it.
TEST_F(AddToProjectTest, APartPricedWithoutAColourRowCostsTheSameAloneAndAsAnAccessory) {
    // 2004's only price row has code N/A and no colour name, so the pending row's colour is empty.
    Show("2004", "N/A");
    EXPECT_THAT(Pending(app), ElementsAre("<null>|V-2004-N/A|1||145.00| 145|2004|N/A|"));
    // As a required accessory of 1007, 2004 is priced the same way, at 145.00, rather than Price
    // Not Found like 2001.
    Show("1007", "0");
    EXPECT_THAT(Pending(app), ElementsAre("<null>|V-1007-0|1|White|3,100.00| 3100|1007|0|",
                                          "REQ ACC|V-2001|1||Price Not Found|<null>|2001||",
                                          "REQ ACC|V-2004-N/A|1||145.00| 145|2004|N/A|"));
    EXPECT_EQ(window.CellText(2, frmAddToProjectFolder::ColListPrice), "$145.00");
}

// Holds a product shown in a colour and the pending rows it must produce.
struct PendingCase {
    const char* name;
    const char* product;
    const char* color;
    std::vector<std::string> rows;
};

class PendingRowsTest : public AddToProjectTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PendingRowsTest, HoldTheStoredPriceForms) {
    Show(GetParam().product, GetParam().color);
    EXPECT_THAT(Pending(app), ElementsAreArray(GetParam().rows));
}

// Each case shows a stored price form. With no colours, a note is kept as both list and ext price.
// A Null price becomes 0 in both, and no price row leaves both Null. Thousands separators are
// dropped in the ext price (1,234.50 becomes 1234.5). 2002 has only a Bone row, so it is listed in
// Bone although 1003 is shown in White.
INSTANTIATE_TEST_SUITE_P(
    Cases, PendingRowsTest,
    ::testing::Values(
        PendingCase{"ProductWithoutColours", "1004", "N/A",
                    {"<null>|V-1004-N/A|1||Note: price on request|Note: price on request|1004|N/A|"}},
        PendingCase{"NullPrice", "1005", "0", {"<null>|V-1005-0|1|White|0|0|1005|0|"}},
        PendingCase{"NoPriceRow", "1006", "0", {"<null>|V-1006-0|1|White|<null>|<null>|1006|0|"}},
        PendingCase{"ThousandsInThePrice", "1000", "7",
                    {"<null>|V-1000-7|1|Black|1,234.50| 1234.5|1000|7|1000.pdf",
                     "REQ ACC|V-2000-0|1|White|25.00| 25|2000|0|2000.pdf",
                     "REQ ACC|V-2001|1||Price Not Found|<null>|2001||"}},
        PendingCase{"AccessoryWithoutPriceAndWithNote", "1003", "0",
                    {"<null>|V-1003-0|1|White|2,000.00| 2000|1003|0|",
                     "REQ ACC|V-2002-20|1|Bone|<null>|<null>|2002|20|",
                     "REQ ACC|V-2003-0|1|White|Note: special order|Note: special order|2003|0|"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddToProjectTest, NoticesComeOncePerProductAndTheRequiredOneOnlyWithAccessories) {
    // 1000 has required accessories, so two notices come, the required one first; 1001 has none
    // and gets only the colour notice.
    Show("1000", "0");
    EXPECT_THAT(dialogs.texts(), ElementsAre(frmAddToProjectFolder::kRequiredNotice, frmAddToProjectFolder::kColorNotice));
    EXPECT_EQ(dialogs.shown[0].title, "Varnel CD");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    // A later activation must not show the notices again.
    window.Form_Activate();
    EXPECT_EQ(dialogs.shown.size(), 2u);

    dialogs.shown.clear();
    Show("1001", "0");
    EXPECT_THAT(dialogs.texts(), ElementsAre(frmAddToProjectFolder::kColorNotice));
}

TEST_F(AddToProjectTest, AnActivationWithThePointerOnCancelDoesNothing) {
    Show("1000", "0");
    dialogs.shown.clear();
    link.log.clear();
    // With notices forced pending and the pointer last over Cancel, activation must do nothing: no
    // notices and no calls on the main window. Once the pointer is reported over the form, the
    // next activation shows both notices.
    window.NoticesPending = true;
    window.imgCancel_MouseMove();
    window.Form_Activate();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(link.log.empty());
    window.Form_MouseMove();
    window.Form_Activate();
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

// Notices held back while the pointer was on Cancel come when the user moves
// into the window afterwards, once.
TEST_F(AddToProjectTest, NoticesHeldBackComeAtTheNextActivation) {
    // The pointer is over Cancel before the page is shown, so Show holds the notices back and
    // marks them pending.
    window.imgCancel_MouseMove();
    Show("1000", "0");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(window.NoticesPending);
    window.Form_MouseMove();
    window.Form_Activate();
    EXPECT_THAT(dialogs.texts(), ElementsAre(frmAddToProjectFolder::kRequiredNotice, frmAddToProjectFolder::kColorNotice));
    window.Form_Activate();
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(AddToProjectTest, ProjectAndRoomDefaultsAndTheLastOnesUsed) {
    // With an empty project folder, the defaults My Project and Master Bathroom are proposed and
    // the room list is empty; once names and last-used values are written, Show reads them back.
    Show("1001", "0");
    EXPECT_EQ(view.projectText, "My Project");
    EXPECT_EQ(view.roomText, "Master Bathroom");
    EXPECT_TRUE(view.rooms.empty());

    projects::AddProjectName(app.dbProjectFolder, "Lake House");
    projects::AddRoom(app.dbProjectFolder, "Kitchen");
    projects::WriteLastProject(app.dbProjectFolder, "Lake House");
    projects::WriteLastLocation(app.dbProjectFolder, "Kitchen");
    Show("1001", "0");
    EXPECT_EQ(view.projectText, "Lake House");
    EXPECT_EQ(view.roomText, "Kitchen");
    EXPECT_THAT(view.projects, ElementsAre("Lake House"));
    EXPECT_THAT(view.rooms, ElementsAre("Kitchen"));
}

TEST_F(AddToProjectTest, TheQuantityAddedBeforeInTheProjectAndRoomShownIsProposed) {
    ShowQuietly("1001", "0");
    window.comboLocation_Change("Kitchen");
    ASSERT_TRUE(window.SetQuantity(0, "3"));
    // Adding 3 of 1001 to My Project, Kitchen stores that quantity, and that pair becomes the last
    // one used.
    window.imgAdd_Click();  // My Project, Kitchen

    Show("1001", "0");  // the last project and room
    EXPECT_EQ(window.Rows()[0].qty, 3);
    // The ext price " 300" is 3 × 100.00, written with a leading space and no decimals.
    EXPECT_EQ(window.Rows()[0].extPrice, " 300");

    struct Shown {
        const char *project, *room;
        long long qty;
    };
    // Only the last pair matches the committed line; another room, another project, or kitchen in
    // lower case each propose 1, so the match is exact and case-sensitive.
    for (const Shown& shown : {Shown{"My Project", "Hall", 1}, Shown{"Lake House", "Kitchen", 1},
                               Shown{"My Project", "kitchen", 1}, Shown{"My Project", "Kitchen", 3}}) {
        projects::WriteLastProject(app.dbProjectFolder, shown.project);
        projects::WriteLastLocation(app.dbProjectFolder, shown.room);
        Show("1001", "0");
        EXPECT_EQ(window.Rows()[0].qty, shown.qty) << shown.project << ", " << shown.room;
    }
}

TEST_F(AddToProjectTest, ASecondShowPageStartsFromFreshRows) {
    Show("1000", "0");
    Show("1001", "0");
    // The first product's rows are dropped, not kept alongside the new ones.
    EXPECT_THAT(Pending(app), ElementsAre("<null>|V-1001-0|1|White|100.00| 100|1001|0|"));
}

// ---------------------------------------------------------------- editing

TEST_F(AddToProjectTest, TheMainRowCannotBeDeletedAndAccessoriesCan) {
    ShowQuietly("1000", "0");
    // Row 0 is the product's own row, so delete stays hidden and a click deletes nothing.
    window.tdbGridAddToProject_RowColChange(0);
    EXPECT_FALSE(view.deleteVisible);
    window.imgDelete_Click();
    EXPECT_EQ(Count("TableAddTo"), 3);

    window.tdbGridAddToProject_RowColChange(1);
    EXPECT_TRUE(view.deleteVisible);
    window.imgDelete_Click();
    // Deleting row 1 removes 2000 and leaves the product and 2001, moves the current row back to
    // 0, and hides delete again.
    EXPECT_THAT(Pending(app), ElementsAre(::testing::StartsWith("<null>|V-1000-0"), ::testing::StartsWith("REQ ACC|V-2001")));
    EXPECT_EQ(view.currentRow, 0);
    EXPECT_FALSE(view.deleteVisible);

    window.tdbGridAddToProject_RowColChange(1);
    window.imgDelete_Click();
    EXPECT_EQ(Count("TableAddTo"), 1);
    // Deleting the last accessory fits the view to one row.
    EXPECT_EQ(view.shown, 1);
    EXPECT_FALSE(view.deleteVisible);
}

// Holds a quantity typed over a starting quantity of 4, whether it is taken, and the quantity and
// ext price that must follow.
struct QuantityCase {
    const char* name;
    const char* typed;
    bool taken;
    long long qty;
    const char* ext;
};

class QuantityTest : public AddToProjectTest, public ::testing::WithParamInterface<QuantityCase> {};

// A refused quantity is told, in the project folder's words and the pick
// list's kind of message; the row keeps its quantity.
TEST_P(QuantityTest, DigitsOnlyAndTheExtendedPriceFollows) {
    // 1000 in Black costs 1,234.50, so a quantity of 4 gives an ext price of 4938, and every
    // refused case must leave that.
    ShowQuietly("1000", "7");
    ASSERT_TRUE(window.SetQuantity(0, "4"));
    EXPECT_EQ(window.SetQuantity(0, GetParam().typed), GetParam().taken);
    EXPECT_EQ(window.Rows()[0].qty, GetParam().qty);
    EXPECT_EQ(window.Rows()[0].extPrice, GetParam().ext);
    if (GetParam().taken) {
        EXPECT_TRUE(dialogs.shown.empty());
    } else {
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, "Quantity should be a whole number from 1 to 99,999.");
        EXPECT_EQ(dialogs.shown[0].title, "Varnel CD");
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::None);
    }
}

// An empty entry counts as 1 and surrounding blanks are trimmed. Only digits from 1 to 99,999 are
// taken, so signs, points, exponents, zeros and numbers of six or more digits are refused. The
// most, 99999 × 1234.5, gives 123448765.5.
INSTANTIATE_TEST_SUITE_P(Cases, QuantityTest,
                         ::testing::Values(QuantityCase{"Two", "2", true, 2, " 2469"},
                                           QuantityCase{"EmptyIsOne", "", true, 1, " 1234.5"},
                                           QuantityCase{"Letter", "a", false, 4, " 4938"},
                                           QuantityCase{"Zero", "0", false, 4, " 4938"},
                                           QuantityCase{"Zeros", "000", false, 4, " 4938"},
                                           QuantityCase{"Point", "1.5", false, 4, " 4938"},
                                           QuantityCase{"Minus", "-2", false, 4, " 4938"},
                                           QuantityCase{"TooLong", "123456", false, 4, " 4938"},
                                           QuantityCase{"OneMoreThanTheMost", "100000", false, 4, " 4938"},
                                           QuantityCase{"EightDigits", "99999999", false, 4, " 4938"},
                                           QuantityCase{"Exponent", "1e3", false, 4, " 4938"},
                                           QuantityCase{"TheMost", "99999", true, 99999, " 123448765.5"},
                                           QuantityCase{"BlanksAround", " 7 ", true, 7, " 8641.5"}),
                         [](const auto& info) { return std::string(info.param.name); });


TEST_F(AddToProjectTest, AColourChangeRepricesWithinTheRowsOwnProduct) {
    ShowQuietly("1000", "0");
    // A row's colour choices come from that row's own price rows: 2000 offers White and Bone, 1000
    // offers White and Black.
    EXPECT_THAT(window.ColorChoices(1), ElementsAre("White", "Bone"));
    EXPECT_THAT(window.ColorChoices(0), ElementsAre("White", "Black"));
    ASSERT_TRUE(window.SetQuantity(1, "2"));
    // Choosing Bone for row 1 at quantity 2 sets code 20 and list price 30.00, giving an ext price
    // of 60.
    window.tdbGridAddToProject_ComboSelect(1, "Bone");
    EXPECT_EQ(Describe(window.Rows()[1]), "REQ ACC|V-2000-20|2|Bone|30.00| 60|2000|20|2000.pdf");

    // Black is a colour of the catalogue, but not one of this accessory's.
    window.tdbGridAddToProject_ComboSelect(1, "Black");
    EXPECT_EQ(Describe(window.Rows()[1]), "REQ ACC|V-2000-20|2|Bone|30.00| 60|2000|20|2000.pdf");

    // Picking Black on the product row switches its code to 7 and its price to 1,234.50.
    window.tdbGridAddToProject_ComboSelect(0, "Black");
    EXPECT_EQ(Describe(window.Rows()[0]), "<null>|V-1000-7|1|Black|1,234.50| 1234.5|1000|7|1000.pdf");
}

// ---------------------------------------------------------------- the commit

TEST_F(AddToProjectTest, CommitWithoutAccessories) {
    ShowQuietly("1001", "0");
    dialogs.answers = {MsgAnswer::No};  // the accessories offer
    window.imgAdd_Click();
    const std::string key = KeyOfFirstLine();
    // A committed line keeps the list price as stored but writes the ext price with a dollar sign
    // and two decimals. The pending table is emptied, and the project, room and last-used values
    // are recorded.
    EXPECT_THAT(Lines(), ElementsAre("V-1001-0|<null>|1|100.00|$100.00|" + key + "|My Project|Master Bathroom"));
    EXPECT_EQ(Count("TableAddTo"), 0);
    EXPECT_THAT(projects::ReadProjectNames(app.dbProjectFolder), ElementsAre("My Project"));
    EXPECT_THAT(projects::ReadRooms(app.dbProjectFolder), ElementsAre("Master Bathroom"));
    EXPECT_EQ(projects::ReadLastProject(app.dbProjectFolder), "My Project");
    EXPECT_EQ(projects::ReadLastLocation(app.dbProjectFolder), "Master Bathroom");
}

TEST_F(AddToProjectTest, CommitWithOneAccessory) {
    ShowQuietly("1002", "0");
    // Surrounding blanks are trimmed from both names before they are stored.
    window.comboProjectName_Change("  Smith Residence ");
    window.comboLocation_Change("Kitchen ");
    ASSERT_TRUE(window.SetQuantity(0, "2"));
    dialogs.answers = {MsgAnswer::No};
    window.imgAdd_Click();
    const std::string key = KeyOfFirstLine();
    // At quantity 2, the product's ext price is 2 × 80.00 = $160.00, and its required 2000 joins
    // the same group.
    EXPECT_THAT(Lines(), ElementsAre("V-1002-0|<null>|2|80.00|$160.00|" + key + "|Smith Residence|Kitchen",
                                     "V-2000-0|REQ ACC|1|25.00|$25.00|" + key + "|Smith Residence|Kitchen"));
}

TEST_F(AddToProjectTest, CommitWithTwoAccessoriesAndEveryPriceForm) {
    ShowQuietly("1003", "0");
    ASSERT_TRUE(window.SetQuantity(0, "2"));
    dialogs.answers = {MsgAnswer::No};
    window.imgAdd_Click();
    const std::string key = KeyOfFirstLine();
    // A Null list price stays Null but its ext price is written as $0.00; a note stays as text in
    // both prices.
    EXPECT_THAT(Lines(),
                ElementsAre("V-1003-0|<null>|2|2,000.00|$4,000.00|" + key + "|My Project|Master Bathroom",
                            "V-2002-20|REQ ACC|1|<null>|$0.00|" + key + "|My Project|Master Bathroom",
                            "V-2003-0|REQ ACC|1|Note: special order|Note: special order|" + key +
                                "|My Project|Master Bathroom"));
}

TEST_F(AddToProjectTest, AnEmptyRoomIsToldBeforeAnEmptyProjectAndNothingIsWritten) {
    // The room is checked first and gets the focus; only once a room is given does the empty
    // project get its own message.
    ShowQuietly("1000", "0");
    window.comboProjectName_Change("");
    // A name of blanks only counts as empty.
    window.comboLocation_Change("   ");
    window.imgAdd_Click();
    EXPECT_THAT(dialogs.texts(), ElementsAre("Please select or create a new location"));
    EXPECT_EQ(view.focus, "room");

    dialogs.shown.clear();
    window.comboLocation_Change("Kitchen");
    window.imgAdd_Click();
    EXPECT_THAT(dialogs.texts(), ElementsAre("Please select or create a new Project Name"));
    EXPECT_EQ(view.focus, "project");
    // Nothing reaches the project folder, and the three pending rows stay.
    EXPECT_EQ(Count("TableProjectFolder"), 0);
    EXPECT_EQ(Count("TableAddTo"), 3);
    EXPECT_TRUE(window.IsVisible());
}

TEST_F(AddToProjectTest, TheDuplicateQuestionNoWritesNothingYesMakesASecondGroup) {
    ShowQuietly("1002", "0");
    dialogs.answers = {MsgAnswer::No};
    // The first commit writes 1002 and its required 2000, which makes two lines.
    window.imgAdd_Click();
    ASSERT_EQ(Count("TableProjectFolder"), 2);

    ShowQuietly("1002", "0");
    // Whichever row is current, the product itself is looked for.
    window.tdbGridAddToProject_RowColChange(1);
    dialogs.answers = {MsgAnswer::No};
    window.imgAdd_Click();
    EXPECT_THAT(dialogs.texts(), ElementsAre("You have already added V-1002-0 into the current Project and Location.  "
                                             "Would you like to add it again?"));
    EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::None);
    // Answering No to the duplicate question leaves both tables unchanged and the window open.
    EXPECT_EQ(Count("TableProjectFolder"), 2);
    EXPECT_EQ(Count("TableAddTo"), 2);
    EXPECT_TRUE(window.IsVisible());

    dialogs.shown.clear();
    // The first answer is Yes to the duplicate question and the second is No to the accessories
    // offer.
    dialogs.answers = {MsgAnswer::Yes, MsgAnswer::No};
    window.imgAdd_Click();
    // The groups are told apart by Parent, ordered by their first Index; the second group must
    // have its own key and two lines.
    const db::Recordset keys = app.dbProjectFolder.openSnapshot(
        "SELECT \"Parent\", count(*) FROM TableProjectFolder GROUP BY \"Parent\" ORDER BY min(\"Index\")");
    ASSERT_EQ(keys.recordCount(), 2);
    EXPECT_NE(keys.row(0)[0].text(), keys.row(1)[0].text());
    EXPECT_EQ(keys.row(1)[1].toInt(), 2);
}

TEST_F(AddToProjectTest, AProjectNameInOtherLettersIsAnotherProject) {
    ShowQuietly("1001", "0");
    // Smith and smith count as different projects: the second adds no duplicate question and is
    // stored as a second name, while the default room is stored once.
    window.comboProjectName_Change("Smith");
    dialogs.answers = {MsgAnswer::No};
    window.imgAdd_Click();
    ShowQuietly("1001", "0");
    window.comboProjectName_Change("smith");
    dialogs.answers = {MsgAnswer::No};
    window.imgAdd_Click();
    EXPECT_EQ(dialogs.shown.size(), 1u);  // only the offer: no duplicate question
    EXPECT_THAT(projects::ReadProjectNames(app.dbProjectFolder), ElementsAre("Smith", "smith"));
    EXPECT_EQ(Count("TableLocation"), 1);
}

// Holds a product, the answer to the offer, whether the offer is asked at all, and the calls
// expected on the page builders and on the link.
struct OfferCase {
    const char* name;
    const char* product;
    MsgAnswer answer;
    bool asked;
    std::vector<std::string> pages;  // what the accessories page was given
    std::vector<std::string> link;   // what the main window was asked
};

class OfferTest : public AddToProjectTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferTest, HandsTheRightLinkToTheAccessoriesPage) {
    ShowQuietly(GetParam().product, "0");
    dialogs.answers = {GetParam().answer};
    window.imgAdd_Click();
    if (GetParam().asked)
        EXPECT_THAT(dialogs.texts(), ElementsAre("This product also has Recommended or Optional Accessories. Do you "
                                                 "want to view them now?"));
    else
        EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_THAT(pages.calls, ElementsAreArray(GetParam().pages));
    EXPECT_THAT(link.log, ElementsAreArray(GetParam().link));
    // After a commit the window hides but stays loaded in every case.
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(window.IsLoaded());
}

// 1000 has only required accessories, so nothing is asked and the main window goes back. 1001
// (recommended only) passes 21 in the key and 1002 (optional only) passes 16. Both kinds add the
// BOTH marker, and answering No goes back.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfferTest,
    ::testing::Values(
        OfferCase{"Neither", "1000", MsgAnswer::Yes, false, {}, {"BrowserBack"}},
        OfferCase{"RecommendedOnly", "1001", MsgAnswer::Yes, true,
                  {"CreateRelationshipThumbnails( OKEY 1001,21|)"}, {"AccessoriesShown"}},
        OfferCase{"OptionalOnly", "1002", MsgAnswer::Yes, true,
                  {"CreateRelationshipThumbnails( OKEY 1002,16|)"}, {"AccessoriesShown"}},
        OfferCase{"Both", "1003", MsgAnswer::Yes, true,
                  {"CreateRelationshipThumbnails( OKEY 1003,21|~~BOTH~~)"}, {"AccessoriesShown"}},
        OfferCase{"AnsweredNo", "1003", MsgAnswer::No, true, {}, {"BrowserBack"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The accessories page is built outside a pass of the dispatcher: what it changed (its
// results) reaches the main window's navigation state through the completion the window's
// showing was given.
TEST_F(AddToProjectTest, TheAccessoriesPageHandsItsChangeToTheMainWindow) {
    const db::ConstRecordsetRef accessories = db::MakeRef(db::Recordset({"ITEM_NUMBER"}, {{db::Value("2001")}}));
    // The fake page builder returns a change whose results are this recordset.
    pages.change = {.results = accessories};
    ShowQuietly("1001", "0");
    dialogs.answers = {MsgAnswer::Yes};
    window.imgAdd_Click();
    EXPECT_THAT(pages.calls, ElementsAre("CreateRelationshipThumbnails( OKEY 1001,21|)"));
    // Comparing the refs checks that the navigation state holds the very recordset the page
    // returned, delivered through the link's completion.
    EXPECT_EQ(link.nav.ThumbnailRecordset(), accessories);
}

TEST_F(AddToProjectTest, AFailureAtTheSecondAccessoryLeavesTheFileAsItWas) {
    // Something in the file refuses the second accessory's line.
    app.dbProjectFolder.execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON TableProjectFolder WHEN NEW.\"Model Number\" = 'V-2001' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    projects::WriteLastProject(app.dbProjectFolder, "Earlier");
    ShowQuietly("1000", "0");
    window.comboProjectName_Change("New Project");
    window.comboLocation_Change("New Room");
    const std::string path = fx.path(FixtureCatalog::File::ProjectFolder);
    // Read after the trigger and last project are written, so only the click's own writes could
    // change the bytes.
    const std::string before = FileBytes(path);

    window.imgAdd_Click();
    // Everything the commit wrote, project name and last project included, must be undone; the
    // error text reaches the user, and the pending rows, the window and the link are left as they
    // were.
    EXPECT_EQ(FileBytes(path), before);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0].text, HasSubstr("disk full"));
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(Count("TableProjectFolder"), 0);
    EXPECT_EQ(Count("TableProjectName"), 0);
    EXPECT_EQ(projects::ReadLastProject(app.dbProjectFolder), "Earlier");
    EXPECT_EQ(window.Rows().size(), 3u);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(link.log.empty());

    // The user tries again once the fault is gone.
    app.dbProjectFolder.execute("DROP TRIGGER refuse");
    dialogs.shown.clear();
    window.imgAdd_Click();
    // With the trigger dropped, the same click writes all three lines.
    EXPECT_EQ(Count("TableProjectFolder"), 3);
}

TEST_F(AddToProjectTest, CancelEmptiesThePendingRowsAndLeavesThePlaceholder) {
    ShowQuietly("1000", "0");
    // Cancel deletes the pending rows, hides the window and asks the main window to go back.
    window.imgCancel_Click();
    EXPECT_EQ(Count("TableAddTo"), 0);
    EXPECT_TRUE(window.Rows().empty());
    EXPECT_FALSE(window.IsVisible());
    EXPECT_THAT(link.log, ElementsAre("BrowserBack"));
}

TEST_F(AddToProjectTest, PendingRowsWithoutTheProductsOwnRowAreNotCommitted) {
    ShowQuietly("1000", "0");
    // With the product's own row deleted, committing throws DbError, writes nothing, and leaves
    // the two accessory rows pending.
    app.dbProjectFolder.execute("DELETE FROM TableAddTo WHERE \"Type\" IS NULL");
    EXPECT_THROW(projects::CommitPendingRows(app.dbProjectFolder, "P", "R"), db::DbError);
    EXPECT_EQ(Count("TableProjectFolder"), 0);
    EXPECT_EQ(Count("TableAddTo"), 2);
}

}  // namespace
}  // namespace varnel
