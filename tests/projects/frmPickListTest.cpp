// The pick-list window through its core: loading the file, the entry row and
// its checks, editing in the cells, deleting, clearing, saving and closing.
#include "projects/frmPickList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/Release.h"
#include "contracts/MainWindowLink.h"
#include "tests/fakes/FakeMainWindowLink.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakeToolWindowHost.h"
#include "tests/support/TempDir.h"
#include "toolbox/AtomicFile.h"

namespace varnel {
namespace {

using ::testing::ElementsAre;
using Cells = std::array<std::string, kPickListColumns>;

constexpr const char* kNotNumeric = "Quantity should be Numeric Value";
constexpr const char* kOutOfRange = "Quantity should be a number from 0.01 to 99,999.";

// Records what the window draws; the grid's first shown row can be set.
class FakePickListView : public PickListView {
public:
    // Keeps both type lists: the one the entry row's combo offers and the one the type cell's
    // editor offers, which differ by the leading any-category entry (37 entries against 36,
    // checked below).
    void SetTypeLists(const std::vector<std::string>& entries, const std::vector<std::string>& cells) override {
        entryList = entries;
        cellList = cells;
    }
    void SetGridToolTip(const std::string& text) override { toolTip = text; }
    void GridChanged() override { ++gridChanges; }
    void CellChanged(int, int) override {}
    void SetCurrentCell(int r, int c) override { current = {r, c}; }
    int TopRow() const override { return topRow; }
    void SetTopRow(int row) override { topRow = row; }
    void SetGridWidth(int twips) override { width = twips; }
    void SetEntryType(int entry) override { entryType = entry; }
    void SetEntryText(int field, const std::string& text) override { entry[field] = text; }
    void SetFocus(PickListControl c) override { focus.push_back(c); }
    // The editor string records whether the text came selected, so tests can tell a seeded
    // keystroke ("text 7") from a cell opened with its contents selected ("selected 2").
    void ShowTextEditor(const std::string& text, bool selected) override {
        editor = std::string(selected ? "selected " : "text ") + text;
    }
    void ShowTypeEditor(int type) override { editor = "type " + std::to_string(type); }
    void HideEditors() override { editor.clear(); }

    std::vector<std::string> entryList, cellList;
    std::string toolTip, editor;
    // topRow starts at 1, the first row under the header row 0; entryType starts at -2 so a test
    // can tell "never set" from -1, the value tests pass for no type.
    int gridChanges = 0, topRow = 1, width = 0, entryType = -2;
    // Stays at {-1, -1} until the window calls SetCurrentCell.
    std::pair<int, int> current{-1, -1};
    std::string entry[3];
    std::vector<PickListControl> focus;
};

using FakeLink = FakeMainWindowLink;

// Records calls to the report sink; each entry logs the row count of the list it is handed, which
// shows the window passes itself with its current rows.
class RecordingReports : public PickListReports {
public:
    void PrintReport(frmPickList& list) override { log.push_back("print " + std::to_string(list.Rows().size())); }
    void ExportReport(frmPickList& list) override { log.push_back("export " + std::to_string(list.Rows().size())); }
    std::vector<std::string> log;
};

class PickListTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so app (from machine, dialogs and config) and host
    // exist before list is built from them; list is declared last and so is destroyed first, while
    // view still lives.
    PickListTest()
        : app(machine.PortsWith(dialogs),
              config.path() + "/VarnelCD.INI"),
          list(app, host) {
        // The list file lives in this folder; File() joins it with PickList.prj.
        app.settings.HDLocPath = install.path();
        std::tm tm{};
        // A fixed clock makes the LastUpdate line written on each save match the one Expected
        // builds; tm_isdst of -1 lets mktime decide daylight saving itself.
        tm.tm_year = 126, tm.tm_mon = 11, tm.tm_mday = 14, tm.tm_hour = 12, tm.tm_isdst = -1;
        machine.clock.now = std::chrono::system_clock::from_time_t(std::mktime(&tm));
        // The view is made on the host's load callback and detached and dropped on its unload
        // callback, so view is null until Open or ShowModal loads the window.
        host.Register(
            "frmPickList",
            [this] {
                view = std::make_unique<FakePickListView>();
                list.AttachView(view.get());
            },
            [this] {
                list.DetachView(view.get());
                view.reset();
            });
    }

    std::string File() const { return install.path() + "/PickList.prj"; }
    std::string FileText() const {
        std::ifstream in(File(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The file as the writer makes it, for these item lines.
    std::string Expected(const std::string& items) const {
        return "[PickList]\r\nApp=Varnel CD\r\n[Items]\r\n" + items + "[PickListInfo]\r\nLastUpdate=" +
               ShortDate({2026, 12, 14}) + "\r\n";
    }
    void Open() { list.ShowPage(link); }
    std::vector<Cells> Grid() const {
        std::vector<Cells> out;
        for (const PickListRow& r : list.Rows()) out.push_back(r.cells);
        return out;
    }
    std::vector<std::string> Numbers() const {
        std::vector<std::string> out;
        for (const PickListRow& r : list.Rows()) out.push_back(r.number());
        return out;
    }
    // The entry row filled in by the user (a type entry of the list, 1..36).
    void Enter(int type, const std::string& part, const std::string& description, const std::string& quantity) {
        // Type first, then the fields by index: 0 part number, 1 description, 2 quantity; the same
        // indexes serve EntryText and view->entry.
        list.cmbPart_Click(type);
        list.Part_Change(0, part);
        list.Part_Change(1, description);
        list.Part_Change(2, quantity);
    }
    void Add(int type, const std::string& part, const std::string& description, const std::string& quantity) {
        Enter(type, part, description, quantity);
        list.cmdAddtoList_Click();
    }

    TempDir install, config;
    FakeMachine machine;
    FakeDialogs dialogs;
    App app;
    FakeToolWindowHost host;
    FakeLink link;
    std::unique_ptr<FakePickListView> view;  // outlives the window, which detaches from it
    frmPickList list;
};

// Indexes into the entry list, which starts with the any-category entry; the cell list lacks it,
// so each type sits one lower there (Baths 4, Toilets 31).
constexpr int kToilets = 32, kBaths = 5, kVanities = 34;  // entries of the type list

TEST_F(PickListTest, LoadsWithoutAFileAndOffersTheTypes) {
    Open();
    EXPECT_TRUE(list.IsVisible());
    EXPECT_TRUE(list.Rows().empty());
    // 37 entries: the any-category entry plus the 36 product types.
    EXPECT_EQ(view->entryList.size(), 37u);
    EXPECT_EQ(view->entryList.front(), "- any category - ");
    EXPECT_EQ(view->entryList[kToilets], "Toilets");
    EXPECT_EQ(view->cellList, frmPickList::ProductTypes());  // no "- any category - " in a cell
    EXPECT_EQ(view->cellList.size(), 36u);
    // The narrow width, kept while the grid has fewer than eight rows counting the header.
    EXPECT_EQ(view->width, 8610);
    // Row 0 is the header, current while the list is empty.
    EXPECT_EQ(list.CurrentRow(), 0);
    EXPECT_TRUE(dialogs.shown.empty());
    // Loading without a file does not create one.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PickListTest, AddingAppendsRowsAndSavesTheExactLines) {
    Open();
    // Each Add saves at once, so FileText needs no separate save step.
    Add(kToilets, "K-100", "Flush valve", "2");
    Add(kBaths, "B-7", "Drain", "1");
    EXPECT_EQ(Grid(), (std::vector<Cells>{{"1", "Toilets", "K-100", "Flush valve", "2"},
                                          {"2", "Baths", "B-7", "Drain", "1"}}));
    EXPECT_EQ(FileText(), Expected("Item1=Toilets\tK-100\tFlush valve\t2\r\nItem2=Baths\tB-7\tDrain\t1\r\n"));
    // Ready for the next part: the fields emptied, the type kept, the focus on the type.
    EXPECT_EQ(list.EntryText(0), "");
    EXPECT_EQ(view->entry[2], "");
    EXPECT_EQ(list.EntryType(), kBaths);
    EXPECT_EQ(view->focus.back(), PickListControl::Type);
    // The new row's quantity cell, row 2, becomes current.
    EXPECT_EQ(view->current, (std::pair<int, int>{2, kColQuantity}));
}

TEST_F(PickListTest, TypedTabsAndLineBreaksCannotBreakTheFile) {
    Open();
    Add(kToilets, "K\t1", "two\r\nlines", " 3 ");
    // A tab becomes one space and CR and LF each become one space, so "two\r\nlines" turns into
    // "two  lines"; spaces around the quantity are kept, and " 3 " still passes the quantity
    // check.
    EXPECT_EQ(Grid().front(), (Cells{"1", "Toilets", "K 1", "two  lines", " 3 "}));
    EXPECT_EQ(FileText(), Expected("Item1=Toilets\tK 1\ttwo  lines\t 3 \r\n"));
}

// One refused Add: focus is the field the check sends the user back to, and message is the single
// dialog expected.
struct RefusedAdd {
    const char* name;
    int type;
    const char* part;
    const char* description;
    const char* quantity;
    PickListControl focus;
    const char* message;  // null: none
};

TEST_F(PickListTest, AddRefusesAnIncompleteEntry) {
    // -1 (nothing chosen) and 0 (any category) are both refused as no type; a part of only spaces
    // counts as empty; only a quantity that is present but wrong shows a message: a word is not
    // numeric, while 1.255 (three decimals), -2, 0 and 100000 fall outside the stated range.
    const RefusedAdd cases[] = {
        {"no type", -1, "K", "D", "1", PickListControl::Type, nullptr},
        {"any category", 0, "K", "D", "1", PickListControl::Type, nullptr},
        {"blank part", kToilets, "  ", "D", "1", PickListControl::PartNumber, nullptr},
        {"no description", kToilets, "K", "", "1", PickListControl::Description, nullptr},
        {"no quantity", kToilets, "K", "D", " ", PickListControl::Quantity, nullptr},
        {"a word", kToilets, "K", "D", "two", PickListControl::Quantity, kNotNumeric},
        {"three decimals", kToilets, "K", "D", "1.255", PickListControl::Quantity, kOutOfRange},
        {"negative", kToilets, "K", "D", "-2", PickListControl::Quantity, kOutOfRange},
        {"zero", kToilets, "K", "D", "0", PickListControl::Quantity, kOutOfRange},
        {"too many", kToilets, "K", "D", "100000", PickListControl::Quantity, kOutOfRange},
    };
    Open();
    for (const RefusedAdd& c : cases) {
        // Cleared on each pass so texts() holds only this case's dialogs.
        dialogs.shown.clear();
        Add(c.type, c.part, c.description, c.quantity);
        EXPECT_TRUE(list.Rows().empty()) << c.name;
        EXPECT_EQ(view->focus.back(), c.focus) << c.name;
        EXPECT_EQ(dialogs.texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(list.EntryText(0), c.part) << c.name;  // nothing else changes
    }
    // No refused Add wrote the file.
    EXPECT_FALSE(std::filesystem::exists(File()));
    // 99999, the top of the range, is accepted.
    Add(kToilets, "K", "D", "99999");
    EXPECT_EQ(list.Rows().size(), 1u);
    // A quantity with decimals is stored as typed.
    Add(kToilets, "H", "Hose", " 1.50");
    ASSERT_EQ(list.Rows().size(), 2u);
    EXPECT_EQ(list.GetCell(2, kColQuantity), " 1.50");
    EXPECT_THAT(FileText(), ::testing::HasSubstr("Item2=Toilets\tH\tHose\t 1.50\r\n"));
}

// Enter in the type list moves on to the part number; in a field of the row
// it adds the row as the button does, or goes to the first field still empty.
TEST_F(PickListTest, EnterInAFieldOfTheEntryRowAddsIt) {
    Open();
    // With nothing entered, Enter in the type list only moves the focus on and adds nothing.
    list.EntryEnter(PickListControl::Type);
    EXPECT_EQ(view->focus.back(), PickListControl::PartNumber);
    EXPECT_TRUE(list.Rows().empty());

    Enter(kToilets, "K-100", "", "");
    // With only the part number filled in, Enter goes to the first empty field, the description,
    // and adds nothing.
    list.EntryEnter(PickListControl::PartNumber);
    EXPECT_EQ(view->focus.back(), PickListControl::Description);
    EXPECT_TRUE(list.Rows().empty());

    for (PickListControl field : {PickListControl::PartNumber, PickListControl::Description,
                                  PickListControl::Quantity}) {
        const std::size_t before = list.Rows().size();
        // A fresh part number on each pass (K-0, K-1, K-2) keeps the duplicate check out of the
        // way, so each pass adds exactly one row, at row before + 1.
        Enter(kToilets, "K-" + std::to_string(before), "Flush valve", "2");
        list.EntryEnter(field);
        ASSERT_EQ(list.Rows().size(), before + 1);
        EXPECT_EQ(list.GetCell(static_cast<int>(before) + 1, kColPart), "K-" + std::to_string(before));
        EXPECT_EQ(view->focus.back(), PickListControl::Type);  // ready for the next part
    }
}

TEST_F(PickListTest, TheDescriptionFieldChecksThePartNumberAndDuplicates) {
    Open();
    Add(kToilets, "K-100", "Flush valve", "2");
    view->focus.clear();

    Enter(kToilets, "   ", "", "");
    // Field 1, the description, taking the focus runs the checks on the part number typed so far.
    list.Part_GotFocus(1);
    EXPECT_THAT(dialogs.texts(), ElementsAre("Part No. can not be Empty"));
    // The refusal sends the focus back to the part number, and nowhere else.
    EXPECT_EQ(view->focus, std::vector<PickListControl>{PickListControl::PartNumber});

    dialogs.shown.clear();
    Enter(kToilets, "K-100", "", "");
    list.Part_GotFocus(1);
    // A duplicate is the same type with the same part number; the message names both, and the
    // quantity is not filled in.
    EXPECT_THAT(dialogs.texts(), ElementsAre("PickList already Entered for Type : Toilets and Part No. : K-100"));
    EXPECT_EQ(list.EntryText(2), "");

    // The same number under another type is no duplicate: the quantity becomes 1.
    dialogs.shown.clear();
    Enter(kBaths, "K-100", "", "");
    list.Part_GotFocus(1);
    EXPECT_TRUE(dialogs.shown.empty());
    // The default quantity is set both in the window's state and in the drawn field.
    EXPECT_EQ(list.EntryText(2), "1");
    EXPECT_EQ(view->entry[2], "1");
    // A quantity the user typed stays.
    Enter(kBaths, "K-200", "", "5");
    list.Part_GotFocus(1);
    EXPECT_EQ(list.EntryText(2), "5");
}

TEST_F(PickListTest, AFileWithNumbersThreeAndSevenIsNumberedAfreshByADeletion) {
    // A file with only an [Items] section and gaps in its numbers.
    install.write("PickList.prj", "[Items]\r\nItem3=Toilets\tK-3\tValve\t1\r\nItem7=Baths\tB-7\tDrain\t2\r\n");
    Open();
    // Rows keep the numbers read from the file, and the last row is current after loading.
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"3", "7"}));
    EXPECT_EQ(list.CurrentRow(), 2);
    Add(kVanities, "V-1", "Top", "1");
    // The new row is numbered rows + 1 = 3, so two rows show 3, while the file numbers them Item1
    // to Item3.
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"3", "7", "3"}));
    EXPECT_EQ(FileText(), Expected("Item1=Toilets\tK-3\tValve\t1\r\nItem2=Baths\tB-7\tDrain\t2\r\n"
                                   "Item3=Vanities\tV-1\tTop\t1\r\n"));
    list.Grid_MoveTo(3, kColPart);
    dialogs.answers = {MsgAnswer::Yes};
    list.imgDelete_Click();
    EXPECT_EQ(Grid().back(), (Cells{"3", "", "", "", ""}));  // the last row is blanked and numbered
    // The blanked row is left out of the file.
    EXPECT_EQ(FileText(), Expected("Item1=Toilets\tK-3\tValve\t1\r\nItem2=Baths\tB-7\tDrain\t2\r\n"));
}

TEST_F(PickListTest, DeletingTheOnlyRowLeavesABlankRowTheNextAdditionFills) {
    Open();
    Add(kToilets, "K", "D", "1");
    dialogs.answers = {MsgAnswer::Yes};
    list.imgDelete_Click();
    EXPECT_EQ(dialogs.shown.back().text, "Are you sure you want to remove this product from the current PickList?");
    EXPECT_EQ(dialogs.shown.back().title, "Delete this Product?");
    EXPECT_EQ(dialogs.shown.back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.shown.back().icon, MsgIcon::Question);
    // The blank row keeps number 1, and the next Add fills it instead of appending a second row.
    EXPECT_EQ(Grid(), (std::vector<Cells>{{"1", "", "", "", ""}}));
    // Only the header and info sections remain, with no item lines.
    EXPECT_EQ(FileText(), Expected(""));
    Add(kBaths, "B", "E", "2");
    EXPECT_EQ(Grid(), (std::vector<Cells>{{"1", "Baths", "B", "E", "2"}}));
}

TEST_F(PickListTest, DeletingAMiddleRowRenumbersAndKeepsTheScrollPlace) {
    Open();
    for (int i = 1; i <= 5; ++i) Add(kToilets, "K-" + std::to_string(i), "D", "1");
    // Acts as if the grid were scrolled so that its first shown row is 2.
    view->topRow = 2;
    list.Grid_MoveTo(2, kColDescription);
    dialogs.answers = {MsgAnswer::Yes};
    list.imgDelete_Click();
    // With row 2 removed, the rows are renumbered 1..4 and K-3 moves up into index 1.
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(list.Rows()[1].partNumber(), "K-3");
    // The top row set before the deletion is set again after it.
    EXPECT_EQ(view->topRow, 2);
    EXPECT_EQ(FileText(), Expected("Item1=Toilets\tK-1\tD\t1\r\nItem2=Toilets\tK-3\tD\t1\r\n"
                                   "Item3=Toilets\tK-4\tD\t1\r\nItem4=Toilets\tK-5\tD\t1\r\n"));
}

TEST_F(PickListTest, DeleteAnsweredNoChangesNothingAndOnTheHeaderDoesNothing) {
    Open();
    list.imgDelete_Click();  // the header is current on an empty list
    EXPECT_TRUE(dialogs.shown.empty());
    Add(kToilets, "K", "D", "1");
    Add(kBaths, "B", "E", "1");
    // Snapshot to show that a No answer does not save.
    const std::string saved = FileText();
    list.Grid_MoveTo(1, kColPart);
    dialogs.answers = {MsgAnswer::No};
    list.imgDelete_Click();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(FileText(), saved);
}

TEST_F(PickListTest, BlankRowsAboveTheLastArePurgedByADeletion) {
    // Item2 has no type; a row with an empty type counts as blank.
    install.write("PickList.prj", "Item1=Toilets\tK\tD\t1\r\nItem2=\tX\tNo type\t1\r\nItem3=Baths\tB\tE\t1\r\n"
                                  "Item4=Bidets\tC\tF\t1\r\n");
    Open();
    list.Grid_MoveTo(4, kColPart);
    dialogs.answers = {MsgAnswer::Yes};
    list.imgDelete_Click();
    // Deleting the last row (Bidets) blanks it, and the blank Item2 above it is dropped, so Baths
    // moves up and the blank row becomes number 3.
    EXPECT_EQ(Grid(), (std::vector<Cells>{{"1", "Toilets", "K", "D", "1"}, {"2", "Baths", "B", "E", "1"},
                                          {"3", "", "", "", ""}}));
}

TEST_F(PickListTest, ClearAllEmptiesTheListAndDeletesTheFile) {
    Open();
    Add(kToilets, "K", "D", "1");
    Enter(kToilets, "typed", "half", "");
    // No leaves the one row in place.
    dialogs.answers = {MsgAnswer::No};
    list.imgClearAll_Click();
    EXPECT_EQ(dialogs.shown.back().text, "Are you sure you want to clear all entries?");
    EXPECT_EQ(dialogs.shown.back().title, "Clear All Entries ?");
    EXPECT_EQ(list.Rows().size(), 1u);
    dialogs.answers = {MsgAnswer::Yes};
    list.imgClearAll_Click();
    EXPECT_TRUE(list.Rows().empty());
    // A confirmed clear deletes the file rather than writing an empty one.
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(list.EntryText(0), "");
    EXPECT_EQ(view->entry[1], "");
    // The wait cursor is not left on after the clear.
    EXPECT_FALSE(machine.cursor.waiting);
    // Without a file the fields stay.
    Enter(kToilets, "typed", "half", "");
    dialogs.answers = {MsgAnswer::Yes};
    list.imgClearAll_Click();
    // With the file already gone, Yes keeps the typed part number, unlike the clear above.
    EXPECT_EQ(list.EntryText(0), "typed");
}

TEST_F(PickListTest, TheGridWidensFromEightRowsOn) {
    Open();
    // Six rows plus the header keep the narrow width.
    for (int i = 1; i <= 6; ++i) Add(kToilets, "K-" + std::to_string(i), "D", "1");
    EXPECT_EQ(view->width, 8610);
    Add(kToilets, "K-7", "D", "1");
    // The seventh row makes eight grid rows with the header, and the grid widens.
    EXPECT_EQ(view->width, 8845);
    list.Grid_MoveTo(7, kColPart);
    dialogs.answers = {MsgAnswer::Yes};
    list.imgDelete_Click();  // blanked, not removed: still 8 rows
    EXPECT_EQ(view->width, 8845);
    dialogs.answers = {MsgAnswer::Yes};
    list.imgClearAll_Click();
    // Clearing all drops back below eight rows, and the grid narrows again.
    EXPECT_EQ(view->width, 8610);
}

// ---------------------------------------------------------------- cell editing

class PickListEditTest : public PickListTest {
protected:
    // Each edit test starts on three saved rows with no dialog recorded.
    void SetUp() override {
        Open();
        Add(kToilets, "K-1", "Valve", "2");
        Add(kBaths, "B-2", "Drain", "1");
        Add(kVanities, "V-3", "Top", "4");
        dialogs.shown.clear();
    }
};

TEST_F(PickListEditTest, ATypedCharacterOrAClickOpensTheTextEditor) {
    list.Grid_MoveTo(1, kColQuantity);
    // A printable key opens the text editor holding just that key.
    list.Grid_KeyPress("7");
    EXPECT_EQ(list.VisibleEditor(), frmPickList::Editor::Text);
    EXPECT_EQ(view->editor, "text 7");
    list.Editor_KeyDown(EditorKey::Escape);
    // Return opens the editor with the cell's own text selected.
    list.Grid_KeyPress("\r");
    EXPECT_EQ(view->editor, "selected 2");
    list.Editor_KeyDown(EditorKey::Escape);
    list.Grid_MoveTo(2, kColDescription);
    // A click on a cell other than the quantity opens its text unselected.
    list.Grid_Click();
    EXPECT_EQ(view->editor, "text Drain");
}

TEST_F(PickListEditTest, EnterWritesTheCellAndSavesIt) {
    list.Grid_MoveTo(2, kColDescription);
    list.Grid_KeyPress("P");
    // The tab typed into the editor becomes a space when written to the cell.
    list.Text1_Change("Plug\tand chain");
    list.Editor_KeyDown(EditorKey::Enter);
    EXPECT_EQ(list.VisibleEditor(), frmPickList::Editor::None);
    EXPECT_EQ(list.GetCell(2, kColDescription), "Plug and chain");
    EXPECT_EQ(list.CurrentRow(), 2);  // the cell does not move
    EXPECT_EQ(list.CurrentCol(), kColDescription);
    EXPECT_EQ(view->focus.back(), PickListControl::Grid);
    EXPECT_THAT(FileText(), ::testing::HasSubstr("Item2=Baths\tB-2\tPlug and chain\t1\r\n"));
}

TEST_F(PickListEditTest, EscapeAndScrollingDiscardTheEdit) {
    const std::string saved = FileText();
    list.Grid_MoveTo(1, kColPart);
    list.Grid_KeyPress("X");
    list.Editor_KeyDown(EditorKey::Escape);
    // Grid_GotFocus writes any editor still open, so the check after it proves that Escape had
    // already discarded the X.
    list.Grid_GotFocus();
    EXPECT_EQ(list.GetCell(1, kColPart), "K-1");
    list.Grid_KeyPress("Y");
    // Scrolling hides the editor without writing Y.
    list.Grid_Scroll();
    EXPECT_EQ(view->editor, "");
    list.Grid_GotFocus();
    EXPECT_EQ(list.GetCell(1, kColPart), "K-1");
    // Neither discarded edit was saved.
    EXPECT_EQ(FileText(), saved);
}

TEST_F(PickListEditTest, UpAndDownWriteTheCellAndMoveWithinTheList) {
    list.Grid_MoveTo(1, kColPart);
    list.Grid_KeyPress("A");
    list.Editor_KeyDown(EditorKey::Up);  // the first row: no further up
    EXPECT_EQ(list.GetCell(1, kColPart), "A");
    EXPECT_EQ(list.CurrentRow(), 1);
    list.Grid_KeyPress("B");
    // Down writes B into row 1 and moves the current cell to row 2 in the same column.
    list.Editor_KeyDown(EditorKey::Down);
    EXPECT_EQ(list.GetCell(1, kColPart), "B");
    EXPECT_EQ(view->current, (std::pair<int, int>{2, kColPart}));
    list.Grid_MoveTo(3, kColPart);
    list.Grid_KeyPress("C");
    list.Editor_KeyDown(EditorKey::Down);  // the last row: no further down
    EXPECT_EQ(list.CurrentRow(), 3);
    list.Grid_KeyPress("D");
    // Up from row 3 writes D there and moves to row 2.
    list.Editor_KeyDown(EditorKey::Up);
    EXPECT_EQ(list.GetCell(3, kColPart), "D");
    EXPECT_EQ(list.CurrentRow(), 2);
    EXPECT_EQ(list.VisibleEditor(), frmPickList::Editor::None);  // it does not reopen
}

TEST_F(PickListEditTest, LeavingTheCellOrFocusingTheGridWritesTheTextEditor) {
    list.Grid_MoveTo(1, kColDescription);
    list.Grid_KeyPress("N");
    list.Text1_Change("New");
    list.Grid_MoveTo(2, kColDescription);  // a click on another cell
    // Moving away writes the open editor into row 1, the cell it was opened on, not into row 2.
    EXPECT_EQ(list.GetCell(1, kColDescription), "New");
    list.Grid_Click();
    list.Text1_Change("Other");
    // The grid taking the focus writes the editor too, and that write is saved.
    list.Grid_GotFocus();
    EXPECT_EQ(list.GetCell(2, kColDescription), "Other");
    EXPECT_THAT(FileText(), ::testing::HasSubstr("Item2=Baths\tB-2\tOther\t1\r\n"));
}

TEST_F(PickListEditTest, AQuantityCellTakesTheQuantityRuleAndSaysWhy) {
    list.Grid_MoveTo(1, kColQuantity);
    // Unlike the entry row, where a blank quantity only moves the focus, an empty quantity cell is
    // reported as not numeric; 1.005 has three decimals.
    const std::pair<const char*, const char*> refused[] = {{"abc", kNotNumeric}, {"", kNotNumeric},
                                                           {"1.005", kOutOfRange}, {"-2", kOutOfRange},
                                                           {"0", kOutOfRange},     {"100000", kOutOfRange}};
    for (const auto& [typed, message] : refused) {
        dialogs.shown.clear();
        list.Grid_KeyPress("x");
        list.Text1_Change(typed);
        list.Editor_KeyDown(EditorKey::Enter);
        EXPECT_THAT(dialogs.texts(), ElementsAre(message)) << typed;
        // Each refusal leaves the cell at its old 2.
        EXPECT_EQ(list.GetCell(1, kColQuantity), "2") << typed;
    }
    // Without Text1_Change the editor holds only the typed key, and that key is written.
    list.Grid_KeyPress("9");
    list.Editor_KeyDown(EditorKey::Enter);
    EXPECT_EQ(list.GetCell(1, kColQuantity), "9");
    list.Grid_KeyPress("2");
    list.Text1_Change("2.5");
    list.Editor_KeyDown(EditorKey::Enter);
    EXPECT_EQ(list.GetCell(1, kColQuantity), "2.5");
}

// A click opens the quantity cell with its quantity selected, so that what
// the user types replaces it; other cells keep their text before the caret.
TEST_F(PickListEditTest, AClickedQuantityIsSelected) {
    list.Grid_MoveTo(3, kColQuantity);
    list.Grid_Click();
    EXPECT_EQ(view->editor, "selected 4");
    list.Editor_KeyDown(EditorKey::Escape);
    list.Grid_MoveTo(3, kColPart);
    list.Grid_Click();
    EXPECT_EQ(view->editor, "text V-3");
}

TEST_F(PickListEditTest, TheTypeCellOpensTheTypeListOnItsType) {
    list.Grid_MoveTo(2, kColType);
    // The type editor opens on the type's index in the cell list, which lacks the any-category
    // entry: Baths is 4 here against kBaths 5.
    list.Grid_Click();
    EXPECT_EQ(list.VisibleEditor(), frmPickList::Editor::Type);
    EXPECT_EQ(view->editor, "type 4");  // Baths
    list.cmbPart1_Click(31);            // Toilets
    list.Editor_KeyDown(EditorKey::Enter);
    EXPECT_EQ(list.GetCell(2, kColType), "Toilets");
    // Only the type changes; part, description and quantity stay.
    EXPECT_THAT(FileText(), ::testing::HasSubstr("Item2=Toilets\tB-2\tDrain\t1\r\n"));
}

TEST_F(PickListEditTest, AnUnpickedTypeListStaysOpenWhenTheCellIsLeft) {
    // SetCell writes the grid without going through the type list, so the cell can hold a type
    // that is not in the list.
    list.SetCell("Not a type", 2, kColType);
    list.Grid_MoveTo(2, kColType);
    list.Grid_Click();
    EXPECT_EQ(view->editor, "type -1");  // nothing chosen
    list.Grid_MoveTo(3, kColType);
    // Moving to another cell leaves this unpicked editor open.
    EXPECT_EQ(list.VisibleEditor(), frmPickList::Editor::Type);
    list.Grid_GotFocus();  // the grid's focus ends it, writing nothing without a choice
    EXPECT_EQ(list.GetCell(2, kColType), "Not a type");
}

TEST_F(PickListEditTest, TheHeaderAndTheNumberColumnAreNotEdited) {
    // Row 0 is the header; a key there opens nothing.
    list.Grid_MoveTo(0, kColType);
    list.Grid_KeyPress("X");
    EXPECT_EQ(list.VisibleEditor(), frmPickList::Editor::None);
    // The number column opens no editor on a click either.
    list.Grid_MoveTo(2, kColNumber);
    list.Grid_Click();
    EXPECT_EQ(list.VisibleEditor(), frmPickList::Editor::None);
    EXPECT_EQ(list.GetCell(0, kColType), "Product Type");
}

// ---------------------------------------------------------------- closing

TEST_F(PickListTest, TheToolbarCloseSavesAnOpenEditAndGoesBackOffThePlaceholder) {
    Open();
    Add(kToilets, "K", "D", "1");
    list.Grid_MoveTo(1, kColDescription);
    list.Grid_KeyPress("E");
    list.Text1_Change("Edited");
    // OK writes the open editor, saves, and hides the window but keeps it loaded, and asks the
    // main window to go back.
    list.imgOK_Click();
    EXPECT_FALSE(list.IsVisible());
    EXPECT_TRUE(list.IsLoaded());
    EXPECT_THAT(link.log, ElementsAre("BrowserBack"));
    EXPECT_EQ(FileText(), Expected("Item1=Toilets\tK\tEdited\t1\r\n"));
}

TEST_F(PickListTest, CancelSavesHidesAndStaysOnThePage) {
    Open();
    Add(kToilets, "K", "D", "1");
    // The file is removed first, so its return shows that Cancel itself writes it again.
    std::filesystem::remove(File());
    list.imgCancel_Click();
    EXPECT_FALSE(list.IsVisible());
    // Unlike OK, Cancel does not go back.
    EXPECT_TRUE(link.log.empty());
    EXPECT_EQ(FileText(), Expected("Item1=Toilets\tK\tD\t1\r\n"));
    EXPECT_FALSE(machine.cursor.waiting);
}

TEST_F(PickListTest, ShownModalItEndsWithCancelAndKeepsItsListWhenShownAgain) {
    list.ShowModal();
    // The window is loaded, then shown, then made modal, in that order.
    EXPECT_THAT(host.log, ElementsAre("Load frmPickList", "Show frmPickList", "ShowModal frmPickList"));
    Add(kToilets, "K", "D", "1");
    Enter(kBaths, "half typed", "", "");
    list.imgCancel_Click();
    EXPECT_EQ(host.log.back(), "Hide frmPickList");  // which ends the modal showing
    EXPECT_FALSE(list.IsVisible());
    EXPECT_TRUE(link.log.empty());
    list.ShowModal();
    EXPECT_EQ(list.Rows().size(), 1u);  // loaded once: the grid and the fields stay
    EXPECT_EQ(list.EntryText(0), "half typed");
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "Load frmPickList"), 1);
}

TEST_F(PickListTest, PrintAndExportSayTheyAreMissingUntilTheReportsArePluggedIn) {
    Open();
    list.imgPrint_Click();
    list.imgExport_Click();
    EXPECT_THAT(dialogs.texts(), ElementsAre("Printing and exporting the pick list are not part of this build yet.",
                                             "Printing and exporting the pick list are not part of this build yet."));
    // Once a report sink is set, print and export call it with the window, which holds one row by
    // then.
    RecordingReports reports;
    list.SetReports(&reports);
    Add(kToilets, "K", "D", "1");
    list.imgPrint_Click();
    list.imgExport_Click();
    EXPECT_THAT(reports.log, ElementsAre("print 1", "export 1"));
}

// ---------------------------------------------------------------- odd files, failures

TEST_F(PickListTest, AWindows1252FileIsReadAndSavedAsUtf8) {
    // The file holds a single-byte Windows-1252 letter; it reaches the grid as its two-byte UTF-8
    // form.
    install.write("PickList.prj", "Item1=Baths\tCaf\xE9\tD\t1\r\n");
    Open();
    EXPECT_EQ(list.GetCell(1, kColPart), "Caf\xC3\xA9");
    Add(kToilets, "K", "D", "1");
    // The save writes the whole file as UTF-8, the row read from the old file included.
    EXPECT_EQ(FileText(), Expected("Item1=Baths\tCaf\xC3\xA9\tD\t1\r\nItem2=Toilets\tK\tD\t1\r\n"));
}

TEST_F(PickListTest, AnUnreadableFileIsKeptBesideTheNewOne) {
    install.write("PickList.prj/inside", "kept");  // a folder of that name
    Open();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The message says the file could not be read and where it will be kept.
    EXPECT_THAT(dialogs.shown[0].text, ::testing::HasSubstr("could not be read"));
    EXPECT_THAT(dialogs.shown[0].text, ::testing::HasSubstr(File() + ".bak"));
    // The list starts empty, and the window still opens.
    EXPECT_TRUE(list.Rows().empty());
    Add(kToilets, "K", "D", "1");
    EXPECT_EQ(FileText(), Expected("Item1=Toilets\tK\tD\t1\r\n"));
    // The save moved the folder to .bak with its content untouched.
    std::ifstream kept(File() + ".bak/inside");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
}

// A list file that is a link out of its folder (or to nowhere, or to a
// folder) or too large is told and kept aside like any unreadable file: the
// save writes a regular file of the owner's only, and the file a link led to
// stays as it was.
TEST_F(PickListTest, LinksOutAndOversizedFilesAreKeptAsideAndARegularFileIsWritten) {
    const std::string outsideText = "Item1=Baths\tSECRET\tD\t1\r\n";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // A second temporary folder outside the install folder, for the links to point into.
    TempDir elsewhere;
    const std::string outside = elsewhere.write("secret.prj", outsideText);
    const Case cases[] = {
        {"link out", [&] { std::filesystem::create_symlink(outside, File()); }},
        {"link to a folder", [&] { std::filesystem::create_symlink(elsewhere.path(), File()); }},
        {"link to nowhere", [&] { std::filesystem::create_symlink(elsewhere.path() + "/none", File()); }},
        {"too large", [&] { install.write("PickList.prj", std::string(kLargestPickListFile + 1, ' ')); }},
    };
    for (const Case& c : cases) {
        c.make();
        Open();
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.what;
        EXPECT_THAT(dialogs.shown[0].text, ::testing::HasSubstr("could not be read from " + File())) << c.what;
        EXPECT_THAT(dialogs.shown[0].text, ::testing::HasSubstr(File() + ".bak")) << c.what;
        EXPECT_TRUE(list.Rows().empty()) << c.what;
        Add(kToilets, "K", "D", "1");
        EXPECT_EQ(dialogs.shown.size(), 1u) << c.what;  // the save went well
        // lstat does not follow links, so it sees what sits at File() itself.
        struct stat st {};
        ASSERT_EQ(::lstat(File().c_str(), &st), 0) << c.what;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what;
        // Read and write for the owner only.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
        EXPECT_EQ(FileText(), Expected("Item1=Toilets\tK\tD\t1\r\n")) << c.what;
        // Checked with lstat, so a moved link counts even when it points nowhere.
        EXPECT_TRUE(::lstat((File() + ".bak").c_str(), &st) == 0) << c.what;
        // The file the link led to still holds its own text.
        std::ifstream in(outside, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), outsideText) << c.what;
        // The next case starts afresh.
        list.Unload();
        std::filesystem::remove(File());
        std::filesystem::remove(File() + ".bak");
        dialogs.shown.clear();
    }
}

// A file of 1.3 million items (under the size bound) is not read into the
// grid: the message names the limit, and the file is kept aside.
TEST_F(PickListTest, AFileOfMoreItemsThanAListHoldsIsRefusedWithItsLimit) {
    std::string text;
    // Each line is 7 bytes, about 9.1 million bytes in all; here the item count, not the size, is
    // what refuses the file.
    for (int i = 0; i < 1300000; ++i) text += "Item=B\n";
    install.write("PickList.prj", text);
    Open();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The pick list could not be read from " + File() +
                                         " (it holds more than 32,767 items, the most a pick list holds).\nThe list "
                                         "starts empty. The file is kept: the next save moves it to " +
                                         File() + ".bak.");
    EXPECT_TRUE(list.Rows().empty());
    Add(kToilets, "K", "D", "1");
    EXPECT_EQ(FileText(), Expected("Item1=Toilets\tK\tD\t1\r\n"));
    // The .bak holds every byte of the refused file.
    EXPECT_EQ(std::filesystem::file_size(File() + ".bak"), text.size());
}

TEST_F(PickListTest, AFailedSaveSaysSoAndKeepsTheGrid) {
    // A regular file used as the install folder, so any path below it fails with ENOTDIR.
    const std::string blocked = install.write("blocked", "a file, not a folder");
    app.settings.HDLocPath = blocked;
    Open();
    Add(kToilets, "K", "D", "1");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The message carries the error number and its strerror text, the temporary location and the
    // target path.
    EXPECT_EQ(dialogs.shown[0].text, "Error occured while saving the project folder. \n(Error " +
                                         std::to_string(ENOTDIR) + ":  " + std::strerror(ENOTDIR) +
                                         ")\nTemporary file location: " + blocked +
                                         "\nProject folder location: " + blocked + "/PickList.prj");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(dialogs.shown[0].title, "Varnel CD");
    // The failed save leaves the row in the grid.
    EXPECT_EQ(list.Rows().size(), 1u);
}

// A save killed between writing the new text and renaming it into place (the
// rename is made to kill the process) leaves the old file whole; the next
// start sweeps the new text's leftover away.
TEST_F(PickListTest, ASaveInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    // Set only for the rerun started below, this switch turns the run into the save that gets
    // killed.
    if (const char* folder = std::getenv("VARNEL_PICKLIST_SAVE_INTO"); folder && *folder) {
        // The child: this test again, run under strace; its own folders go.
        std::filesystem::remove_all(install.path());
        std::filesystem::remove_all(config.path());
        // The child saves into the parent's install folder, which holds the old file.
        app.settings.HDLocPath = folder;
        Open();
        Add(kBaths, "B", "New", "1");
        std::_Exit(0);  // not reached: the rename ends the process
    }
    // Without strace the rename cannot be made to kill the process, so the test is skipped.
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    const std::string old = "[Items]\r\nItem1=Toilets\tK\tOld\t1\r\n";
    install.write("PickList.prj", old);
    // The test binary's own path, so that it can be rerun under strace.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=PickListTest.ASaveInterruptedBeforeTheRenameLeavesTheOldFileWhole";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("VARNEL_PICKLIST_SAVE_INTO", install.path().c_str(), 1);
        // Keeps the rerun's gtest output out of the parent's.
        std::freopen("/dev/null", "w", stdout);
        ::execlp("strace", "strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                 "inject=rename,renameat,renameat2:signal=KILL", self.c_str(), filter.c_str(), nullptr);
        // Reached only if exec failed; 127 then shows as an unexpected status.
        std::_Exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Either the child died by SIGKILL itself or strace passed that death on as exit status 128 +
    // 9 = 137; both count.
    const bool killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                        (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
    EXPECT_TRUE(killed) << "status " << status;
    // The old file is unchanged, byte for byte.
    EXPECT_EQ(FileText(), old);
    // The new text was written whole beside it, under a temporary name.
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(install.path())) {
        const std::string name = entry.path().filename().string();
        if (name != "PickList.prj") leftovers.push_back(name);
    }
    ASSERT_EQ(leftovers.size(), 1u);
    // A dot-prefixed name: the target name, six arbitrary characters, then .part.
    EXPECT_THAT(leftovers[0], ::testing::MatchesRegex("\\.PickList\\.prj\\.......\\.part"));
    std::ifstream in(install.path() + "/" + leftovers[0], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // It holds the old row plus the new row, so the text was complete before the rename.
    EXPECT_EQ(text.str(), Expected("Item1=Toilets\tK\tOld\t1\r\nItem2=Baths\tB\tNew\t1\r\n"));
    // The sweep removes the one leftover and reports the count.
    EXPECT_EQ(SweepAtomicLeftovers(install.path()), 1);
}

}  // namespace
}  // namespace varnel
