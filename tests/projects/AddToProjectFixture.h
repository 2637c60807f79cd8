#pragma once
// The add-to-project window on a small catalogue of its own: the window with
// a recording view, a recording main window and recording page builders, and
// the three databases of a FixtureCatalog (the project folder on the one
// read-write connection the window uses).
//
// The catalogue (made once per test):
//   1000 "Mireval" "Console Lavatory", PDF "1000.pdf": White (0) 412.50,
//        Black (7) 1,234.50; required 2000 and 2001
//   1001 one colour, no required accessories; recommended 2000
//   1002 required 2000; optional 2001
//   1003 required 2002 and 2003; recommended 2000 and optional 2001
//   1004 without colours (N/A), price "Note: price on request"
//   1005 White with a Null price     1006 no price row at all
//   2000 accessory: White 25.00, Bone (20) 30.00
//   2001 accessory without colours   2002 accessory: Bone with a Null price
//   2003 accessory: White "Note: special order"
//   1007 White 3,100.00; required 2004 and 2001
//   2004 accessory whose only price row, 145.00, has the colour "N/A", which
//        has no row in the colour table
#include <string>
#include <vector>

#include "app/App.h"
#include "contracts/CategoryList.h"
#include "contracts/MainWindowLink.h"
#include "tests/fakes/FakeMainWindowLink.h"
#include "projects/frmAddToProjectFolder.h"
#include "tests/fakes/FakeBrowser.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakePageBuilders.h"
#include "tests/fakes/FakeToolWindowHost.h"
#include "tests/support/FixtureCatalog.h"
#include "tests/support/TempDir.h"

namespace varnel {

// The main window as the tool windows see it, recording every call, the
// wait indicator and the placing included; the accessories page's hand-over
// is recorded as "AccessoriesShown" and applied to the navigation state.
class RecordingLink : public FakeMainWindowLink {
public:
    PageCompletion AccessoriesShown() {
        return PageCompletion([this](PageShown shown) {
            log.push_back("AccessoriesShown");
            nav.Apply(shown.change);
        });
    }
    void StartWaitAnim() override { log.push_back("StartWaitAnim"); }
    void StopWaitAnim() override { log.push_back("StopWaitAnim"); }
    void PositionSubForm(ToolWindow&) override { log.push_back("PositionSubForm"); }
};

// The window's view, recording what the window shows.
class RecordingAddToProjectView : public AddToProjectView {
public:
    void SetProjectList(const std::vector<std::string>& names) override { projects = names; }
    void SetProjectText(const std::string& text) override { projectText = text; }
    void SetRoomList(const std::vector<std::string>& list) override { rooms = list; }
    void SetRoomText(const std::string& text) override { roomText = text; }
    void FocusProject() override { focus = "project"; }
    void FocusRoom() override { focus = "room"; }
    void RowsChanged() override { ++rowsChanged; }
    void FitRows(int n) override { shown = n; }
    void SetCurrentRow(int row) override { currentRow = row; }
    void SetLargeFontGrid(const std::string& tip) override { toolTip = tip; }
    void SetDeleteVisible(bool visible) override { deleteVisible = visible; }

    std::vector<std::string> projects, rooms;
    std::string projectText, roomText, focus, toolTip;
    int rowsChanged = 0, shown = -1, currentRow = -1;
    bool deleteVisible = false;
};

class AddToProjectFixture {
public:
    AddToProjectFixture();

    // Opens the databases for the window (after the test's own rows).
    void Open();
    // ShowPage of a product in a colour.
    void Show(const std::string& product, const std::string& color);
    // Project lines, as "model|type|qty|list|ext|parent" in Index order.
    std::vector<std::string> Lines() const;
    long Count(const std::string& table) const;

    FixtureCatalog fx;
    TempDir settingsFolder;
    FakeDialogs dialogs;
    App app;
    FakeToolWindowHost host;
    FakeBrowser browser;
    FakePageBuilders pages;
    RecordingLink link;
    RecordingAddToProjectView view;
    frmAddToProjectFolder window;
};

}  // namespace varnel
