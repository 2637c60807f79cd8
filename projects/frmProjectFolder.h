#pragma once
// The project-folder window: one project of the project-folder database with
// its lines, prices and total over the placeholder page ProjectFolderView.html.
// The user chooses the project from the list of projects (the project shown
// is always one of them, never a typed text), edits a line's room, quantity
// and colour, deletes a product or clears the whole project, edits the
// address block, opens the help page, prints and exports.
//
// Every change is one transaction; after it (or after its failure, which is
// told) the window shows what the database holds.
#include <string>
#include <vector>

#include "contracts/HostedToolWindow.h"
#include "projects/ProjectFolderData.h"
#include "projects/ProjectFolderReports.h"

namespace varnel {

struct App;
class frmCustText;

// What the core draws; the Qt view or a test's fake implements it.
class ProjectFolderView {
public:
    virtual ~ProjectFolderView() = default;
    // The project list and the project shown (-1: none).
    virtual void ShowProjects(const std::vector<std::string>& names, int current) = 0;
    // The lines of the project shown; no line stays selected.
    virtual void ShowRows(const std::vector<ProjectRow>& rows) = 0;
    // The height of one grid row, and the grid's height, in pixels.
    virtual int GridRowHeight() const = 0;
    virtual void SetGridHeight(int pixels) = 0;
    virtual void SetTotal(const std::string& caption) = 0;
    virtual void SetPriceNoteVisible(bool visible) = 0;
    virtual void SetReqAccessVisible(bool visible) = 0;
    // The box "Print all specifications sheets."
    virtual bool PrintSpecsChecked() const = 0;
};

class frmProjectFolder : public HostedToolWindow<ProjectFolderWindow, ProjectFolderView> {
public:
    frmProjectFolder(App& app, ToolWindowHost& host, frmCustText& custText);

    // ProjectFolderWindow
    void ShowPage(MainWindowLink& parent) override;
    void CloseProjectFolder() override;
    void imgOK_Click() { CloseProjectFolder(); }
    void PrintReport() override;

    // The report builder (null: reports are not there yet).
    void SetReports(ProjectFolderReports* reports) { reports_ = reports; }

    // The window's buttons.
    void imgCancel_Click();
    void imgHelp_Click();
    void imgCustomize_Click();
    void imgDelete_Click() { DeleteSelectedLine(); }
    void imgClearAll_Click();
    void imgPrint_Click() { PrintReport(); }
    void imgExport_Click();

    // The user chose the project at `position` of the list.
    void comboProjectName_Click(int position);
    // The user selected a line by its row selector (-1: none).
    void SelectRow(int row);
    // The Delete key in the grid: the delete command with its question.
    void GridDeleteKey() { DeleteSelectedLine(); }
    // Deletes the selected line of the project shown, after a question.
    void DeleteSelectedLine();

    // Cell edits of line `row`. A quantity that is no whole number from 1 to
    // 99999 is refused (false) and the line keeps its quantity.
    bool QuantityEdited(int row, const std::string& text);
    void ColourChosen(int row, const std::string& colourName);
    void RoomChosen(int row, const std::string& room);
    // The value lists of the Room and Color/Finish cells of line `row`.
    std::vector<std::string> FillLocationList() const;
    std::vector<std::string> FillColorList(int row) const;

    // What the window shows.
    const std::string& ShownProject() const { return shown_; }
    const std::vector<ProjectRow>& Rows() const { return rows_; }
    int SelectedRow() const { return selected_; }

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    // Hides the window and writes the session's commits into the database file.
    void CloseWindow();
    void CheckpointProjects();
    // Reads the project list and the lines of the project shown and draws
    // them with the total.
    void RefreshProjectView();
    // Runs a change of the database; a failure is told, then the view shows
    // what the database holds.
    template <typename Change>
    void RunChange(Change&& change);
    // Tells a failure of the database (a reading or a change), the first of
    // the action only.
    enum class Failed { Reading, Changing };
    void TellFailure(const db::DbError& e, Failed step) const;
    // Marks one action of the user for its whole length (actions nest: the
    // outermost counts).
    class OneMessage {
    public:
        explicit OneMessage(const frmProjectFolder& form);
        ~OneMessage();
        OneMessage(const OneMessage&) = delete;
        OneMessage& operator=(const OneMessage&) = delete;

    private:
        const frmProjectFolder& form_;
    };
    const ProjectRow* RowAt(int row) const;

    App& app_;
    frmCustText& custText_;
    ProjectFolderData data_;
    ProjectFolderReports* reports_ = nullptr;
    MainWindowLink* parent_ = nullptr;

    std::string shown_;
    std::vector<std::string> names_;
    std::vector<ProjectRow> rows_;
    int selected_ = -1;
    mutable int actionDepth_ = 0;
    mutable bool told_ = false;
    mutable bool inUse_ = false;
};

}  // namespace varnel
