#include "projects/frmPickList.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "app/App.h"
#include "app/Release.h"
#include "contracts/MainWindowLink.h"
#include "toolbox/AtomicFile.h"
#include "app/SystemHelpers.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

constexpr const char* kFileName = "PickList.prj";
constexpr int kNarrowWidth = 8610;  // twips
constexpr int kWideWidth = 8845;    // with room for the vertical scroll bar
constexpr int kRowsBeforeScrolling = 7;

constexpr const char* kPartEmpty = "Part No. can not be Empty";
constexpr const char* kQuantityNotNumeric = "Quantity should be Numeric Value";
constexpr const char* kQuantityOutOfRange = "Quantity should be a number from 0.01 to 99,999.";
constexpr const char* kDeleteQuestion = "Are you sure you want to remove this product from the current PickList?";
constexpr const char* kDeleteTitle = "Delete this Product?";
constexpr const char* kClearQuestion = "Are you sure you want to clear all entries?";
constexpr const char* kClearTitle = "Clear All Entries ?";
constexpr const char* kLargeFontsTip = " Use bottom and right scrollbars to view complete product information. ";
constexpr const char* kNoReports = "Printing and exporting the pick list are not part of this build yet.";

// The entry row's tab order.
constexpr PickListControl kTabOrder[] = {PickListControl::Type, PickListControl::PartNumber,
                                         PickListControl::Description, PickListControl::Quantity,
                                         PickListControl::AddButton};

std::string Today(const App& app) {
    const std::time_t t = std::chrono::system_clock::to_time_t(app.ports.clock->Now());
    std::tm tm{};
    localtime_r(&t, &tm);
    return ShortDate({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday});
}

// A single UTF-8 character from 0 to 32: a key that opens the editor on the
// cell's own text rather than on the character.
bool IsControlKey(const std::string& typed) {
    return typed.empty() || (typed.size() == 1 && static_cast<unsigned char>(typed[0]) <= 32);
}

}  // namespace

frmPickList::frmPickList(App& app, ToolWindowHost& host) : HostedToolWindow(host, "frmPickList"), app_(app) {}

const std::vector<std::string>& frmPickList::ProductTypes() {
    static const std::vector<std::string> types = {
        "Studio Series", "Bath & Shower Faucets", "Bath Shower Modules", "Bathroom Accessories", "Baths",
        "Bidet Faucets", "Bidets", "Jetwall", "Commercial Bath Shower Modules", "Commercial Baths",
        "Commercial Drinking Fountains", "Commercial Lavatories", "Commercial Lavatory Faucets",
        "Commercial Shower Modules", "Commercial Shower Receptors", "Commercial Sinks", "Commercial Toilets",
        "Commercial Urinals", "Commercial Whirlpool Baths", "Console Tables", "Entertainment Sink Faucets",
        "Entertainment Sinks", "Glass Showers & Doors", "Kitchen Sink Faucets", "Kitchen Sinks", "Lavatories",
        "Lavatory Faucets", "Shower Modules", "Shower Receptors", "Sink Accessories", "Suites & Collections",
        "Toilets", "Utility Sinks", "Vanities", "Whirlpool Baths", "Whirlpool Or Bath Faucets",
    };
    return types;
}

// ---------------------------------------------------------------- load, show, close

// The window's load: the type lists, the path of the file and the list read
// from it.
void frmPickList::Form_Load() {
    std::vector<std::string> entries{kNoType};
    entries.insert(entries.end(), ProductTypes().begin(), ProductTypes().end());
    view()->SetTypeLists(entries, ProductTypes());
    entryType_ = -1;
    view()->SetEntryType(-1);
    row_ = 0;
    col_ = kColQuantity;  // the captions are written left to right
    if (app_.ports.display && app_.ports.display->TwipsPerPixel() == 12) view()->SetGridToolTip(kLargeFontsTip);
    pickListPath_ = FilePath();
    Initialize();
}

// Unloading loses the list in the grid; the file holds what was saved.
void frmPickList::Form_Unload() {
    rows_.clear();
    row_ = col_ = 0;
    entryType_ = -1;
    for (std::string& p : part_) p.clear();
    editor_ = Editor::None;
    keepUnreadable_ = false;
}

// Shows the window over its placeholder page, where the dispatcher placed it.
void frmPickList::ShowPage(MainWindowLink& parent) {
    parent_ = &parent;
    overPlaceholder_ = true;
    Show();
    SetGridWidth();
}

// The toolbar's modal showing: the rest of the program waits until Cancel.
void frmPickList::ShowModal() {
    overPlaceholder_ = false;
    ShowModalWindow();
    SetGridWidth();
}

// The main window's toolbar closes the list: what was edited is saved, and
// the browser leaves the placeholder page.
void frmPickList::ClosePickList() {
    if (IsLoaded()) {
        EndEdit();
        SaveFolder();
    }
    Hide();
    if (overPlaceholder_ && parent_) parent_->BrowserBack();
    overPlaceholder_ = false;
}

// The window's own close: saves the list and hides; the browser stays.
void frmPickList::imgCancel_Click() {
    WaitCursor wait(app_);
    EndEdit();
    SaveFolder();
    Hide();
}

void frmPickList::imgPrint_Click() {
    if (reports_) return reports_->PrintReport(*this);
    app_.dialogs().MsgBox(kNoReports, MsgButtons::OK, MsgIcon::Information, kAppTitle);
}

void frmPickList::imgExport_Click() {
    if (reports_) return reports_->ExportReport(*this);
    app_.dialogs().MsgBox(kNoReports, MsgButtons::OK, MsgIcon::Information, kAppTitle);
}

// ---------------------------------------------------------------- the file

// Reads the file into the grid. An unreadable file is kept: the user is told,
// the list starts empty and the next save puts the file aside first.
void frmPickList::Initialize() {
    PickListFileRead read = ReadPickListFile(pickListPath_);
    if (read.state == PickListFileRead::State::Unreadable) {
        keepUnreadable_ = true;
        app_.dialogs().MsgBox("The pick list could not be read from " + pickListPath_ + " (" + read.Why() +
                                  ").\nThe list starts empty. The file is kept: the next save moves it to " +
                                  KeptFileName(pickListPath_) + ".",
                              MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        return;
    }
    if (read.rows.empty()) return;
    rows_.insert(rows_.end(), read.rows.begin(), read.rows.end());
    if (view()) view()->GridChanged();
    SetCurrentCell(RowCount() - 1, kColNumber);
}

// The list's file, its name found in any letter case. A name that is a link
// leading out of the install folder (or nowhere) is still the list's own
// place: it is read as an unreadable file and put aside by the next save.
std::string frmPickList::FilePath() const {
    const std::string found = app_.paths.InstallPath(kFileName);
    return found.empty() ? WithoutTrailingSeparator(app_.paths.InstallFolder()) + "/" + kFileName : found;
}

bool frmPickList::MoveUnreadableFileAside() {
    if (!keepUnreadable_) return true;
    const std::string kept = KeptFileName(pickListPath_);
    if (std::rename(pickListPath_.c_str(), kept.c_str()) != 0 && errno != ENOENT) return false;
    keepUnreadable_ = false;
    return true;
}

// Writes the rows that hold a part to the file, whole: a failed write leaves
// the file as it was and says so.
bool frmPickList::WriteFile() {
    if (pickListPath_.empty()) pickListPath_ = FilePath();
    std::error_code error;
    if (!MoveUnreadableFileAside()) error = {errno, std::generic_category()};
    if (!error) error = WriteFileAtomically(pickListPath_, FormatPickList(rows_, Today(app_)), 0600);
    if (!error) return true;
    const std::size_t slash = pickListPath_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : pickListPath_.substr(0, slash);
    app_.dialogs().MsgBox("Error occured while saving the project folder. \n(Error " + std::to_string(error.value()) +
                              ":  " + error.message() + ")\nTemporary file location: " + folder +
                              "\nProject folder location: " + pickListPath_,
                          MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
    return false;
}

bool frmPickList::SaveFolder() {
    if (!WriteFile()) return false;
    // Writing visits the written cells: the last one stays current.
    for (int r = static_cast<int>(rows_.size()); r >= 1; --r) {
        if (!HoldsPart(rows_[r - 1])) continue;
        SetCurrentCell(r, kColQuantity);
        break;
    }
    SetGridWidth();
    return true;
}

// ---------------------------------------------------------------- rows and cells

std::string frmPickList::GetCell(int row, int col) const {
    if (col < 0 || col >= kPickListColumns) return {};
    if (row == 0) return kPickListCaptions[col];
    if (row < 0 || row > static_cast<int>(rows_.size())) return {};
    return rows_[row - 1].cells[col];
}

bool frmPickList::SetCell(const std::string& value, int row, int col) {
    if (row < 1 || row > static_cast<int>(rows_.size()) || col < 0 || col >= kPickListColumns) return false;
    std::string& cell = rows_[row - 1].cells[col];
    const bool changed = col >= kColType && cell != value;
    cell = value;
    if (view()) view()->CellChanged(row, col);
    return changed;
}

void frmPickList::SetCurrentCell(int row, int col) {
    row_ = row;
    col_ = col;
    if (view()) view()->SetCurrentCell(row, col);
}

void frmPickList::RenumberRows() {
    for (std::size_t r = 0; r < rows_.size(); ++r) rows_[r].cells[kColNumber] = std::to_string(r + 1);
    if (view()) view()->GridChanged();
}

// Removes the current row; the last row is blanked instead, so the next
// addition fills it. The rows are numbered afresh.
void frmPickList::RemoveRow() {
    if (row_ < 1 || row_ > static_cast<int>(rows_.size())) return;
    if (row_ == static_cast<int>(rows_.size())) {
        for (int col = 0; col < kPickListColumns; ++col) SetCell("", row_, col);
    } else {
        const int top = view() ? view()->TopRow() : 1;
        rows_.erase(rows_.begin() + (row_ - 1));
        if (view()) {
            view()->GridChanged();
            view()->SetTopRow(top);
        }
    }
    SetCurrentCell(row_, kColType);
    RenumberRows();
}

// Removes the rows without a part above the last row.
void frmPickList::PurgeBlankRows() {
    std::size_t r = 0;
    bool removed = false;
    while (r + 1 < rows_.size()) {
        if (HoldsPart(rows_[r])) {
            ++r;
            continue;
        }
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(r));
        removed = true;
    }
    if (removed) {
        if (row_ > RowCount() - 1) SetCurrentCell(RowCount() - 1, col_);
        RenumberRows();
    }
}

int frmPickList::GridWidth() const { return RowCount() > kRowsBeforeScrolling ? kWideWidth : kNarrowWidth; }

void frmPickList::SetGridWidth() {
    if (view()) view()->SetGridWidth(GridWidth());
}

// ---------------------------------------------------------------- delete, clear all

void frmPickList::imgDelete_Click() {
    if (row_ < 1 || row_ > static_cast<int>(rows_.size())) return;
    HideEditors();  // the edited cell may go
    const int row = row_;
    SetCurrentCell(row, kColNumber);
    SetCell("*", row, kColNumber);
    if (app_.dialogs().MsgBox(kDeleteQuestion, MsgButtons::YesNo, MsgIcon::Question, kDeleteTitle) !=
        MsgAnswer::Yes) {
        SetCell(std::to_string(row), row, kColNumber);
        return;
    }
    WaitCursor wait(app_);
    RemoveRow();
    PurgeBlankRows();
    SetGridWidth();
    SaveFolder();
}

void frmPickList::imgClearAll_Click() {
    if (app_.dialogs().MsgBox(kClearQuestion, MsgButtons::YesNo, MsgIcon::Question, kClearTitle) != MsgAnswer::Yes)
        return;
    WaitCursor wait(app_);
    HideEditors();
    rows_.clear();
    if (view()) view()->GridChanged();
    SetCurrentCell(0, col_);
    SetGridWidth();
    if (PickListFileExists(pickListPath_)) {
        std::remove(pickListPath_.c_str());
        ClearEntryFields();
    }
}

// ---------------------------------------------------------------- the entry row

void frmPickList::cmbPart_Click(int entry) { entryType_ = entry; }

void frmPickList::Part_Change(int field, const std::string& text) {
    if (field >= 0 && field < 3) part_[field] = text;
}

void frmPickList::Focus(PickListControl control) {
    if (view()) view()->SetFocus(control);
}

void frmPickList::ClearEntryFields() {
    for (int field = 0; field < 3; ++field) {
        part_[field].clear();
        if (view()) view()->SetEntryText(field, "");
    }
}

void frmPickList::EntryEnter(PickListControl control) {
    if (control == PickListControl::Type) return Focus(PickListControl::PartNumber);
    AddEntryToList();
}

// The description field gets the focus: the part number must be there, and
// the type and part number must not be on the list already. The focus goes
// back to the part number before a message shows, so that the end of the
// message does not bring it here again.
void frmPickList::Part_GotFocus(int field) {
    if (field != 1) return;
    if (IsTextBoxEmpty(part_[0])) {
        Focus(PickListControl::PartNumber);
        app_.dialogs().MsgBox(kPartEmpty, MsgButtons::OK, MsgIcon::None, kAppTitle);
        return;
    }
    const std::string type = entryType_ >= 0 ? (entryType_ == 0 ? kNoType : ProductTypes()[entryType_ - 1]) : "";
    for (int r = 1; r <= static_cast<int>(rows_.size()); ++r) {
        SetCurrentCell(r, kColPart);
        if (GetCell(r, kColType) == type && GetCell(r, kColPart) == part_[0]) {
            Focus(PickListControl::PartNumber);
            app_.dialogs().MsgBox("PickList already Entered for Type : " + type + " and Part No. : " + part_[0],
                                  MsgButtons::OK, MsgIcon::None, kAppTitle);
            return;
        }
    }
    // A quantity the user typed is kept.
    if (IsTextBoxEmpty(part_[2])) {
        part_[2] = "1";
        if (view()) view()->SetEntryText(2, "1");
    }
}

void frmPickList::cmdAddtoList_Click() { AddEntryToList(); }

// Adds the entry row to the list: into a last row without a part, else as a
// new last row; then saves.
void frmPickList::AddEntryToList() {
    if (entryType_ < 1 || entryType_ > static_cast<int>(ProductTypes().size()))
        return Focus(PickListControl::Type);
    for (int field = 0; field < 3; ++field)
        if (IsTextBoxEmpty(part_[field])) return Focus(kTabOrder[field + 1]);
    if (!QuantityTaken(part_[2])) return Focus(PickListControl::Quantity);
    HideEditors();
    if (rows_.empty() || HoldsPart(rows_.back())) rows_.emplace_back();
    SetGridWidth();
    const int row = RowCount() - 1;
    PickListRow& target = rows_.back();
    target.cells = {std::to_string(row), ProductTypes()[entryType_ - 1], CleanCellText(part_[0]),
                    CleanCellText(part_[1]), CleanCellText(part_[2])};
    if (view()) view()->GridChanged();
    ClearEntryFields();
    SaveFolder();
    Focus(PickListControl::Type);
}

// ---------------------------------------------------------------- the grid's editors

// The edit of the current cell ends as the grid leaves the cell: the text
// editor always writes; the type list only once a type was picked in it.
void frmPickList::EndEdit() {
    if (editor_ == Editor::Text) {
        CommitEditor();
    } else if (editor_ == Editor::Type && typeListPicked_) {
        CommitEditor();
        typeListPicked_ = false;
    }
}

void frmPickList::Grid_MoveTo(int row, int col) {
    if (row == row_ && col == col_) return;
    EndEdit();
    row_ = row;
    col_ = col;
}

void frmPickList::Grid_Click() { EditGridCell(" "); }
void frmPickList::Grid_DblClick() { EditGridCell(" "); }
void frmPickList::Grid_KeyPress(const std::string& typed) { EditGridCell(typed); }

// Opens the editor of the current cell: the character typed, or the cell's
// text when the key was a click, a space or a control key. The header and
// the number column are not edited.
void frmPickList::EditGridCell(const std::string& typed) {
    if (row_ < 1 || row_ > static_cast<int>(rows_.size()) || col_ < kColType || col_ >= kPickListColumns) return;
    if (col_ != kColType) {
        editor_ = Editor::Text;
        const bool cellText = IsControlKey(typed);
        editorText_ = cellText ? GetCell(row_, col_) : typed;
        // A quantity is replaced by what the user types, not added to.
        if (view()) view()->ShowTextEditor(editorText_, cellText && col_ == kColQuantity);
        return;
    }
    editor_ = Editor::Type;
    const std::string type = Trim(GetCell(row_, col_));
    for (std::size_t i = 0; i < ProductTypes().size(); ++i) {
        if (Trim(ProductTypes()[i]) != type) continue;
        editorType_ = static_cast<int>(i);
        typeListPicked_ = true;  // choosing it raises the list's click
        break;
    }
    if (view()) view()->ShowTypeEditor(editorType_);
}

void frmPickList::Text1_Change(const std::string& text) {
    if (editor_ == Editor::Text) editorText_ = text;
}

void frmPickList::cmbPart1_Click(int type) {
    if (type < 0 || type >= static_cast<int>(ProductTypes().size())) return;
    editorType_ = type;
    typeListPicked_ = true;
}

void frmPickList::HideEditors() {
    if (editor_ == Editor::None) return;
    editor_ = Editor::None;
    if (view()) view()->HideEditors();
}

// True when the pick list takes the quantity; otherwise the user is told why.
bool frmPickList::QuantityTaken(const std::string& text) {
    switch (CheckQuantity(text)) {
        case QuantityCheck::Accepted: return true;
        case QuantityCheck::NotNumeric:
            app_.dialogs().MsgBox(kQuantityNotNumeric, MsgButtons::OK, MsgIcon::None, kAppTitle);
            return false;
        case QuantityCheck::OutOfRange:
            app_.dialogs().MsgBox(kQuantityOutOfRange, MsgButtons::OK, MsgIcon::None, kAppTitle);
            return false;
    }
    return false;
}

// Writes the editor into the current cell and saves a change. TAB and line
// breaks become blanks; a quantity must be one the pick list takes.
void frmPickList::CommitEditor() {
    const Editor editor = editor_;
    HideEditors();
    std::string value;
    if (editor == Editor::Text) {
        value = CleanCellText(editorText_);
        if (col_ == kColQuantity && !QuantityTaken(value)) return;
    } else if (editor == Editor::Type && editorType_ >= 0) {
        value = ProductTypes()[editorType_];
    } else {
        return;
    }
    // Saved at once; the user's current cell stays where it is.
    if (SetCell(value, row_, col_)) WriteFile();
}

void frmPickList::Grid_GotFocus() {
    if (editor_ != Editor::None) CommitEditor();
}

void frmPickList::Grid_Scroll() { HideEditors(); }

void frmPickList::Editor_KeyDown(EditorKey key) {
    switch (key) {
        case EditorKey::Escape:
            HideEditors();
            break;
        case EditorKey::Enter:
            if (editor_ == Editor::Type) typeListPicked_ = true;
            CommitEditor();
            break;
        case EditorKey::Up:
            CommitEditor();
            if (row_ > 1) SetCurrentCell(row_ - 1, col_);
            break;
        case EditorKey::Down:
            CommitEditor();
            if (row_ < RowCount() - 1) SetCurrentCell(row_ + 1, col_);
            break;
    }
    Focus(PickListControl::Grid);
}

}  // namespace varnel
