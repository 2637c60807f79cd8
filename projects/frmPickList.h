#pragma once
// The pick list of Parts & Service: the user's own list of service parts
// (product type, part number, description, quantity), typed in an entry row,
// kept in a grid that can be edited cell by cell, and saved in PickList.prj in
// the install folder. It lies over its placeholder page PickList.html or is
// shown modal from the toolbar; it is loaded on first use and only hidden.
//
// The grid has a fixed header row (row 0) and a fixed number column
// (column 0); rows 1 to RowCount() - 1 are the list. One floating editor at a
// time edits the current cell: a text editor, or a list of the product types
// in the Product Type column.
#include <string>
#include <vector>

#include "contracts/HostedToolWindow.h"
#include "projects/PickListFile.h"

namespace varnel {

struct App;
class MainWindowLink;
class frmPickList;

// The controls that can hold the focus, in the entry row's tab order after
// the grid.
enum class PickListControl { Grid, Type, PartNumber, Description, Quantity, AddButton };

// Keys of the floating cell editors that the window handles itself.
enum class EditorKey { Enter, Escape, Up, Down };

// What the window draws. Rows and columns are the grid's (row 0 the header).
class PickListView {
public:
    virtual ~PickListView() = default;

    // The entries of the entry row's type list (the first one, "- any
    // category - ", stands for no type) and of the cell editor's (the types).
    virtual void SetTypeLists(const std::vector<std::string>& entryList,
                              const std::vector<std::string>& cellList) = 0;
    virtual void SetGridToolTip(const std::string& text) = 0;
    // Rows were added or removed, or many cells changed.
    virtual void GridChanged() = 0;
    virtual void CellChanged(int row, int col) = 0;
    virtual void SetCurrentCell(int row, int col) = 0;
    // The first row shown below the header.
    virtual int TopRow() const = 0;
    virtual void SetTopRow(int row) = 0;
    virtual void SetGridWidth(int twips) = 0;

    // The entry row: the chosen entry of the type list (-1: none) and the
    // part number (0), description (1) and quantity (2) fields.
    virtual void SetEntryType(int entry) = 0;
    virtual void SetEntryText(int field, const std::string& text) = 0;
    virtual void SetFocus(PickListControl control) = 0;

    // The floating editors over the current cell: the text editor holding
    // `text` (all of it selected with `selected`, else the caret at its end),
    // or the type list with type `type` chosen (-1: the choice it had);
    // hiding never writes into the grid.
    virtual void ShowTextEditor(const std::string& text, bool selected) = 0;
    virtual void ShowTypeEditor(int type) = 0;
    virtual void HideEditors() = 0;
};

// The pick list's report, printed or exported as a workbook: the reports
// plug it in. Both read the list through the window (Rows(), SetCurrentCell).
class PickListReports {
public:
    virtual ~PickListReports() = default;
    virtual void PrintReport(frmPickList& list) = 0;
    virtual void ExportReport(frmPickList& list) = 0;
};

class frmPickList : public HostedToolWindow<PickListWindow, PickListView> {
public:
    frmPickList(App& app, ToolWindowHost& host);

    // The 36 product types; the type lists offer "- any category - " first.
    static const std::vector<std::string>& ProductTypes();
    static constexpr const char* kNoType = "- any category - ";

    // ---- PickListWindow
    void ShowPage(MainWindowLink& parent) override;
    void ClosePickList() override;
    void imgOK_Click() { ClosePickList(); }
    void ShowModal() override;

    // ---- the list
    // Reads PickList.prj into the grid (once, at load).
    void Initialize();
    // Writes the grid to PickList.prj; reports its own failure. True when saved.
    bool SaveFolder();
    // The list's rows (rows 1.. of the grid), for the view and the report.
    const std::vector<PickListRow>& Rows() const { return rows_; }
    int RowCount() const { return static_cast<int>(rows_.size()) + 1; }
    std::string GetCell(int row, int col) const;
    // Writes a cell, the current cell staying where it was; true when the
    // cell is a data column (1..4) and its text changed.
    bool SetCell(const std::string& value, int row, int col);
    void RenumberRows();
    void RemoveRow();
    void PurgeBlankRows();
    int CurrentRow() const { return row_; }
    int CurrentCol() const { return col_; }
    void SetCurrentCell(int row, int col);
    // The grid's width in twips (wider from 8 rows on, for the scroll bar).
    int GridWidth() const;

    // ---- the window's buttons
    void imgCancel_Click();
    void imgDelete_Click();
    void imgClearAll_Click();
    void imgPrint_Click();
    void imgExport_Click();
    void SetReports(PickListReports* reports) { reports_ = reports; }

    // ---- the entry row
    void cmbPart_Click(int entry);
    void Part_Change(int field, const std::string& text);
    // Enter in an entry-row control: in the type list the focus moves on to
    // the part number; in a field it adds the row, as the button does (the
    // focus goes to the first field still empty instead).
    void EntryEnter(PickListControl control);
    void Part_GotFocus(int field);
    void cmdAddtoList_Click();
    // Adds the entry row to the list, or puts the focus where it is not ready.
    void AddEntryToList();
    int EntryType() const { return entryType_; }
    const std::string& EntryText(int field) const { return part_[field]; }

    // ---- the grid and its editors
    // The user moves the current cell (the editor of the old one ends first).
    void Grid_MoveTo(int row, int col);
    void Grid_Click();
    void Grid_DblClick();
    // A character typed on the grid (UTF-8; Enter, Backspace, Esc and the
    // space open the editor on the cell's own text).
    void Grid_KeyPress(const std::string& typed);
    void Grid_GotFocus();
    void Grid_Scroll();
    void Text1_Change(const std::string& text);
    // The type chosen in the cell editor (an index of ProductTypes).
    void cmbPart1_Click(int type);
    void Editor_KeyDown(EditorKey key);

    enum class Editor { None, Text, Type };
    Editor VisibleEditor() const { return editor_; }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void EditGridCell(const std::string& typed);
    void EndEdit();
    bool WriteFile();
    // Writes the visible editor into the current cell and hides it; a
    // quantity the pick list does not take is refused.
    void CommitEditor();
    bool QuantityTaken(const std::string& text);
    void HideEditors();
    void SetGridWidth();
    void Focus(PickListControl control);
    void ClearEntryFields();
    bool MoveUnreadableFileAside();
    std::string FilePath() const;

    App& app_;
    MainWindowLink* parent_ = nullptr;
    bool overPlaceholder_ = false;
    PickListReports* reports_ = nullptr;

    std::string pickListPath_;
    // The file could not be read at load: it is put aside by the next save.
    bool keepUnreadable_ = false;
    std::vector<PickListRow> rows_;
    int row_ = 0, col_ = 0;

    int entryType_ = -1;
    std::string part_[3];

    Editor editor_ = Editor::None;
    std::string editorText_;
    int editorType_ = -1;
    bool typeListPicked_ = false;
};

}  // namespace varnel
