/*
 * A window that shows one project of the project-folder database (the list of projects, the
 * project's lines and its total) and carries the user's edits into ProjectFolderData. Each user
 * action holds a OneMessage for its length, so a database failure during it is told at most once,
 * and a busy file is not waited for twice. A change goes through RunChange: the change is
 * committed or its failure is told, then RefreshProjectView reads the names, the shown project and
 * its rows again and redraws the view. shown_, names_, rows_ and selected_ hold what is drawn.
 * Closing hides the window and checkpoints the database.
 */
#include "projects/frmProjectFolder.h"

#include <algorithm>

#include "app/App.h"
#include "app/Databases.h"
#include "app/SystemHelpers.h"
#include "contracts/GridRows.h"
#include "contracts/LinkHelpers.h"
#include "contracts/MainWindowLink.h"
#include "projects/frmCustText.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

// Titles and texts of the message boxes used by DeleteSelectedLine and imgClearAll_Click.
constexpr const char* kNoProductTitle = "No Product to Delete";
constexpr const char* kNoProductText =
    "To delete a product, click the left-most grey box in the row that represents it and then click "
    "''Delete'' again.";
constexpr const char* kDeleteTitle = "Delete this Product?";
constexpr const char* kDeleteText = "Are you sure you want to remove this product from the current project?";
constexpr const char* kClearTitle = "Remove this Project?";
constexpr const char* kClearText = "Are you sure you want to remove this project from the project folder?";

// The project's lines as the main window's grid walks see them.
class RowsOfGrid : public GridRows {
public:
    // Holds only a reference, so it must not outlive the vector it wraps; RefreshProjectView uses
    // it as a temporary.
    explicit RowsOfGrid(const std::vector<ProjectRow>& rows) : rows_(rows) {}
    int RowCount() const override { return static_cast<int>(rows_.size()); }
    // at() throws std::out_of_range for a row outside the vector instead of reading past it.
    std::string CellText(int row, int column) const override { return ProjectCell(rows_.at(static_cast<std::size_t>(row)), column); }

private:
    const std::vector<ProjectRow>& rows_;
};

}  // namespace

frmProjectFolder::frmProjectFolder(App& app, ToolWindowHost& host, frmCustText& custText)
    : HostedToolWindow(host, "frmProjectFolder"),
      app_(app),
      custText_(custText),
      data_(app.dbProjectFolder, app.dbPrices) {}

void frmProjectFolder::Form_Load() {
    // The grid starts empty until a project is shown.
    rows_.clear();
    names_.clear();
    shown_.clear();
    selected_ = -1;
    view()->ShowRows(rows_);
    // The grid is sized for zero rows, matching the empty row list just shown.
    view()->SetGridHeight(GridHeight(0, view()->GridRowHeight()));
    view()->SetTotal(TotalCaption(rows_));
}

void frmProjectFolder::Form_Unload() {
    rows_.clear();
    names_.clear();
    shown_.clear();
    selected_ = -1;
    // The state is cleared first, so the window holds nothing of the project even if the
    // checkpoint fails.
    CheckpointProjects();
}

void frmProjectFolder::CheckpointProjects() {
    // The commits of the session go from the write-ahead log into the database file itself.
    try {
        // A database that is not open is left alone; checkpointing it would only raise an error.
        if (app_.dbProjectFolder.isOpen()) app_.dbProjectFolder.checkpoint();
    } catch (const db::DbError&) {
        // The log keeps them; the next checkpoint writes them.
    }
}

void frmProjectFolder::CloseWindow() {
    Hide();
    CheckpointProjects();
}

frmProjectFolder::OneMessage::OneMessage(const frmProjectFolder& form) : form_(form) {
    // Only the outermost action (depth 0 to 1) resets the flags. For example, DeleteSelectedLine's
    // RunChange is depth 1 and its RefreshProjectView is depth 2. If the delete fails, TellFailure
    // sets told_, and a failing reading in the refresh is then not told again.
    if (form_.actionDepth_++ == 0) form_.told_ = form_.inUse_ = false;
}

// The form is held const, but the counter is mutable, so const methods like FillLocationList can
// open actions too.
frmProjectFolder::OneMessage::~OneMessage() { --form_.actionDepth_; }

void frmProjectFolder::ShowPage(MainWindowLink& parent) {
    const OneMessage action(*this);
    // Kept for BrowserBack and Navigate when the window later closes or opens help.
    parent_ = &parent;
    Show();
    try {
        shown_ = data_.LastProject();
    } catch (const db::DbError& e) {
        TellFailure(e, Failed::Reading);
        // With no recorded project, the refresh that follows picks the first listed one.
        shown_.clear();
    }
    RefreshProjectView();
}

void frmProjectFolder::RefreshProjectView() {
    const OneMessage action(*this);
    // What is read before the first change is a reading; the change of the
    // last project recorded is a change.
    Failed step = Failed::Reading;
    try {
        // A file found held by another program in this action is not waited for again.
        if (inUse_) throw db::DbError(kProjectFolderInUse);
        names_ = data_.ProjectNames();
        // The project shown is one of the list: the one recorded as last, or
        // the first project when none (or a name no longer listed) is.
        if (std::find(names_.begin(), names_.end(), shown_) == names_.end())
            shown_ = names_.empty() ? std::string() : names_.front();
        // The last-project record is written only when it differs, so a plain redraw commits
        // nothing. step is Changing only around the write, so only its failure is told as a
        // change.
        if (!shown_.empty() && data_.LastProject() != shown_) {
            step = Failed::Changing;
            data_.SetLastProject(shown_);
            step = Failed::Reading;
        }
        rows_ = shown_.empty() ? std::vector<ProjectRow>{} : data_.Rows(shown_);
    } catch (const db::DbError& e) {
        TellFailure(e, step);
        // If ProjectNames threw, names_ keeps what it held before; only the rows are emptied.
        rows_.clear();
    }
    // No line stays selected after ShowRows, so the selection is dropped to match.
    selected_ = -1;
    // Without a view the state is still refreshed; only the drawing is skipped.
    if (!view()) return;
    const auto it = std::find(names_.begin(), names_.end(), shown_);
    // -1 when shown_ is not listed, as with an empty project list.
    view()->ShowProjects(names_, it == names_.end() ? -1 : static_cast<int>(it - names_.begin()));
    view()->ShowRows(rows_);
    // The height follows the row count: 3 rows give GridHeight(3, rowHeight).
    view()->SetGridHeight(GridHeight(static_cast<int>(rows_.size()), view()->GridRowHeight()));
    view()->SetTotal(TotalCaption(rows_));
    view()->SetPriceNoteVisible(TotalOf(rows_).noted);
    view()->SetReqAccessVisible(GridHasReqAcc(RowsOfGrid(rows_)));
}

template <typename Change>
void frmProjectFolder::RunChange(Change&& change) {
    const OneMessage action(*this);
    try {
        change();
    } catch (const db::DbError& e) {
        TellFailure(e, Failed::Changing);
    }
    // The refresh runs even after a failed change, so the view shows what the database really
    // holds.
    RefreshProjectView();
}

void frmProjectFolder::TellFailure(const db::DbError& e, Failed step) const {
    // One action tells one failure: what follows from the first is no news.
    inUse_ = inUse_ || e.busy();
    if (told_) return;
    told_ = true;
    const std::string text =
        e.busy() ? std::string(kProjectFolderInUse)
                 : std::string(step == Failed::Reading ? "The project folder could not be read.\n"
                                                       : "The project folder could not be changed.\n") +
                       e.what();
    app_.dialogs().MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
}

// The returned pointer points into rows_ and dangles once a refresh reassigns rows_, so callers
// copy what they need first.
const ProjectRow* frmProjectFolder::RowAt(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return &rows_[static_cast<std::size_t>(row)];
}

void frmProjectFolder::CloseProjectFolder() {
    CloseWindow();
    if (parent_) parent_->BrowserBack();
}

void frmProjectFolder::imgCancel_Click() {
    WaitCursor wait(app_);
    CloseWindow();
    if (parent_) parent_->BrowserBack();
}

void frmProjectFolder::imgHelp_Click() {
    WaitCursor wait(app_);
    // Navigates first, while parent_ is known, then hides and checkpoints.
    if (parent_) parent_->Navigate(CDLocURL(app_) + "/www/HelpProjectFolder.html");
    CloseWindow();
}

void frmProjectFolder::imgCustomize_Click() {
    const OneMessage action(*this);
    try {
        EnsureAddressBlockRow(app_.dbProjectFolder);
    } catch (const db::DbError& e) {
        TellFailure(e, Failed::Changing);
        // If the address block row cannot be made, the text editor is not opened.
        return;
    }
    custText_.Open();
}

void frmProjectFolder::PrintReport() {
    if (!reports_) {
        app_.dialogs().MsgBox(kReportsComeLater, MsgButtons::OK, MsgIcon::Information, kAppTitle);
        return;
    }
    // Without a view the specification sheets are not printed.
    reports_->Print(shown_, view() && view()->PrintSpecsChecked());
}

void frmProjectFolder::imgExport_Click() {
    if (!reports_) {
        app_.dialogs().MsgBox(kReportsComeLater, MsgButtons::OK, MsgIcon::Information, kAppTitle);
        return;
    }
    reports_->Export(shown_);
}

void frmProjectFolder::comboProjectName_Click(int position) {
    // A position outside the list is ignored.
    if (position < 0 || position >= static_cast<int>(names_.size())) return;
    // Set before the change, so the refresh shows it even if SetLastProject fails. The refresh
    // then tries the write again, and that second failure is not told within the same action.
    shown_ = names_[static_cast<std::size_t>(position)];
    RunChange([&] { data_.SetLastProject(shown_); });
}

void frmProjectFolder::SelectRow(int row) { selected_ = RowAt(row) ? row : -1; }

void frmProjectFolder::DeleteSelectedLine() {
    // An empty project deletes nothing and asks nothing.
    if (rows_.empty()) return;
    const ProjectRow* row = RowAt(selected_);
    // A row with an empty base model number is treated the same as no selection.
    if (!row || row->baseModelNumber.empty()) {
        app_.dialogs().MsgBox(kNoProductText, MsgButtons::OK, MsgIcon::Information, kNoProductTitle);
        return;
    }
    if (app_.dialogs().MsgBox(kDeleteText, MsgButtons::YesNo, MsgIcon::Question, kDeleteTitle) != MsgAnswer::Yes)
        return;
    WaitCursor wait(app_);
    // Copied before RunChange, because the refresh replaces rows_ and would leave row dangling.
    const long long index = row->index;
    RunChange([&] { data_.DeleteProduct(index); });
}

void frmProjectFolder::imgClearAll_Click() {
    if (shown_.empty()) return;
    if (app_.dialogs().MsgBox(kClearText, MsgButtons::YesNo, MsgIcon::Question, kClearTitle) != MsgAnswer::Yes)
        return;
    WaitCursor wait(app_);
    // Copied because the change clears shown_ while the lambda still needs the name.
    const std::string project = shown_;
    RunChange([&] {
        data_.ClearProject(project);
        // Reached only if ClearProject did not throw, so the refresh falls to the first listed
        // project; on failure the same project stays shown.
        shown_.clear();
    });
}

bool frmProjectFolder::QuantityEdited(int row, const std::string& text) {
    const ProjectRow* r = RowAt(row);
    if (!r) return false;
    const OneMessage action(*this);
    const auto quantity = ParseQuantity(text);
    if (!quantity) {
        // An emptied cell keeps its quantity without a word; anything else
        // typed is told.
        if (!IsTextBoxEmpty(text))
            app_.dialogs().MsgBox(projects::kQuantityRefused, MsgButtons::OK, MsgIcon::None, kAppTitle);
        // The refresh redraws the cell with the stored quantity, undoing the typed text.
        RefreshProjectView();
        return false;
    }
    const long long index = r->index;
    RunChange([&] { data_.SetQuantity(index, *quantity); });
    // True means the text was accepted, even if the change then failed; RunChange has already told
    // that failure.
    return true;
}

void frmProjectFolder::ColourChosen(int row, const std::string& colourName) {
    const ProjectRow* r = RowAt(row);
    if (!r) return;
    const long long index = r->index;
    RunChange([&] { data_.SetColour(index, colourName); });
}

void frmProjectFolder::RoomChosen(int row, const std::string& room) {
    const ProjectRow* r = RowAt(row);
    // An empty room is ignored, unlike an empty colour name in ColourChosen.
    if (!r || room.empty()) return;
    const long long index = r->index;
    RunChange([&] { data_.SetRoom(index, room); });
}

std::vector<std::string> frmProjectFolder::FillLocationList() const {
    const OneMessage action(*this);
    try {
        return data_.AllRooms();
    } catch (const db::DbError& e) {
        TellFailure(e, Failed::Reading);
        // A failed reading gives an empty list after telling the failure.
        return {};
    }
}

std::vector<std::string> frmProjectFolder::FillColorList(int row) const {
    const ProjectRow* r = RowAt(row);
    if (!r) return {};
    const OneMessage action(*this);
    std::vector<std::string> names;
    try {
        // If Colours throws, it does so before any name is added, so the list returned is empty.
        for (const ProductColour& c : data_.Colours(r->baseModelNumber)) names.push_back(c.name);
    } catch (const db::DbError& e) {
        TellFailure(e, Failed::Reading);
    }
    return names;
}

}  // namespace varnel
