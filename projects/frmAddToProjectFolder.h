#pragma once
// The add-to-project window: over its placeholder page ProjectFolderAdd.html
// it lists a product in the colour chosen on its detail page, with its
// required accessories, as pending rows (TableAddTo of the project folder);
// the user picks or types a project and a room, changes quantities and
// colours, deletes accessory rows, and adds the rows to the project (the
// commit, ProjectCommit.h) or cancels.
//
// The pending rows stand in the table so that the commit reads what the user
// left; this class keeps a copy of them for its grid and reads them again
// after every change it makes.
#include <string>
#include <vector>

#include "contracts/HostedToolWindow.h"
#include "contracts/ToolWindows.h"
#include "projects/ProjectRows.h"

namespace varnel {

struct App;
class MainWindowLink;
class PageBuilders;

// What the window's view shows; the view forwards the user's events to
// frmAddToProjectFolder.
class AddToProjectView {
public:
    virtual ~AddToProjectView() = default;

    // The project box (comboProjectName) and the room box (comboLocation):
    // their lists and their texts.
    virtual void SetProjectList(const std::vector<std::string>& names) = 0;
    virtual void SetProjectText(const std::string& text) = 0;
    virtual void SetRoomList(const std::vector<std::string>& rooms) = 0;
    virtual void SetRoomText(const std::string& text) = 0;
    virtual void FocusProject() = 0;
    virtual void FocusRoom() = 0;

    // The grid (tdbGridAddToProject): the window's Rows() changed; it shows
    // `shown` rows without scrolling (0 to 5); the current row.
    virtual void RowsChanged() = 0;
    virtual void FitRows(int shown) = 0;
    virtual void SetCurrentRow(int row) = 0;
    // Large fonts: both scroll bars and a tool tip on the grid.
    virtual void SetLargeFontGrid(const std::string& toolTip) = 0;

    // The delete button (imgDelete).
    virtual void SetDeleteVisible(bool visible) = 0;
};

class frmAddToProjectFolder : public HostedToolWindow<AddToProjectFolderWindow, AddToProjectView> {
public:
    // The grid's columns.
    enum Column { ColType, ColModelNumber, ColQty, ColColor, ColDescription, ColListPrice, ColExtPrice, ColumnCount };

    frmAddToProjectFolder(App& app, ToolWindowHost& host, PageBuilders& pages);

    // ------------------------------------------------------------ entries
    // Shows the window for a product (bare catalogue number) in a colour
    // ("N/A" without colours): fresh pending rows, project and room lists.
    // The accessories page it may open after an Add hands its answer to
    // `accessoriesShown`.
    void ShowPage(const std::string& product, const std::string& color, MainWindowLink& parent,
                  PageCompletion accessoriesShown) override;
    // Cancel (and the toolbar's Back): empties the pending rows, hides the
    // window and leaves the placeholder page.
    void CancelAddToProject() override;
    void imgCancel_Click() { CancelAddToProject(); }
    // Add: commits the pending rows into the project and room shown.
    void imgAdd_Click();

    // ------------------------------------------------------------ the view's events
    // The window became active (shown, or the user moved into it from the
    // rest of the main window): the notices of the product.
    void Form_Activate() { ShowNotices(); }
    // The pointer moved over the window, over Add, over Cancel.
    void Form_MouseMove() { PointerOnCancel = false; }
    void imgAdd_MouseMove() { PointerOnCancel = false; }
    void imgCancel_MouseMove() { PointerOnCancel = true; }
    // The texts of the project and room boxes as the user leaves them.
    void comboProjectName_Change(const std::string& text) { projectText_ = text; }
    void comboLocation_Change(const std::string& text) { roomText_ = text; }

    // The grid's current row changed (-1: none).
    void tdbGridAddToProject_RowColChange(int row) { SelectRow(row); }
    // The quantity cell of a row was edited: digits only (at most five), not
    // 0, an empty cell becomes 1; the extended price follows. False when the
    // text is refused (the row keeps its quantity).
    bool SetQuantity(int row, const std::string& text);
    // The colour names a row can take, for its drop-down list (the colours
    // of the row's own product).
    std::vector<std::string> ColorChoices(int row) const;
    // A colour chosen from a row's list: new model number, colour code and
    // prices. A name that is not one of the row's colours changes nothing.
    void tdbGridAddToProject_ComboSelect(int row, const std::string& colorName);
    // Deletes the current row when it is an accessory.
    void imgDelete_Click();

    // ------------------------------------------------------------ what the view shows
    const std::vector<projects::PendingRow>& Rows() const { return rows_; }
    // A cell's text as the grid shows it (prices in currency form).
    std::string CellText(int row, int column) const;
    static const char* ColumnCaption(int column);
    const std::string& ProjectText() const { return projectText_; }
    int CurrentRow() const { return currentRow_; }

    // The fixed texts.
    static constexpr const char* kInstructions =
        "This screen will allow you to add a product to your project folder.  Simply click the add button to add a "
        "product.";
    static constexpr const char* kRequiredNotice =
        "This product has Required Accessories which will be added to your Project Folder.  Complete your product "
        "selection by choosing a color or finish for these accessories on the next screen.";
    static constexpr const char* kColorNotice =
        "Click on the blue-shaded 'Color' cells on this screen to display the color and finish choices.  Choose the "
        "color/finish by highlighting your selection on the drop-down menu, then click the 'Add' button.  Prices will "
        "be added automatically.";

    // State the activation relies on.
    std::string PendingProductNumber;
    bool NoticesPending = false;
    bool PointerOnCancel = false;

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    // The notices of the product, once per ShowPage, unless the pointer was
    // last on Cancel; the wait indicator stops.
    void ShowNotices();
    // Makes `row` the current row (-1: none): the delete button shows for an
    // accessory's row.
    void SelectRow(int row);
    // Fills TableAddTo with the product's row and its required accessories.
    void BuildPendingRows(const std::string& product, const std::string& color);
    // One pending row per required accessory (relation 11).
    void AddRequiredAccessories(const std::string& product);
    // The project and room lists and texts.
    void FillProjectAndRoom();
    // Reads the pending rows again and has the grid show them.
    void Reload();
    void FitGridToRows();
    // Empties TableAddTo.
    void ClearAddToTable();
    // Hides the window and leaves the placeholder page.
    void HideAndGoBack();
    // Tells the user that a step on the project folder failed.
    void ReportFailure(const std::string& what, const std::exception& e);

    App& app_;
    PageBuilders& pages_;
    MainWindowLink* parent_ = nullptr;
    PageCompletion accessoriesShown_;
    // The product of the last ShowPage.
    std::string product_;
    std::vector<projects::PendingRow> rows_;
    std::string projectText_, roomText_;
    int currentRow_ = 0;
};

}  // namespace varnel
