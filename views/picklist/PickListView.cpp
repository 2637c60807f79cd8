/*
 * Builds the pick list window on Qt from a twip design table and puts a table model over
 * frmPickList's rows, so that window row r is model row r - 1 and row 0 becomes the header. Typing
 * and list choices reach frmPickList through events_.Send. Grid moves, clicks, scrolls, focus and
 * editor keys go through events_.Post. While the view moves the grid at frmPickList's request,
 * syncing_ is set, so the signals that follow are not handed back. The two floating editors sit on
 * the grid's viewport, placed over the current cell's visual rectangle.
 */
#include "views/picklist/PickListView.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "toolbox/Scaling.h"
#include "views/kit/Colours.h"
#include "views/kit/Design.h"
#include "views/kit/GridCells.h"
#include "views/kit/Forms.h"

namespace varnel {

namespace {

// The window's layout is given in twips.
int Px(int twips) { return TwipsToPixels(twips); }

// One width per grid column: 500 + 2000 + 1000 + 4000 + 1100 = 8600 twips, just inside the
// design's 8610-twip grid.
constexpr int kColumnTwips[kPickListColumns] = {500, 2000, 1000, 4000, 1100};
// The height the window gives the grid, trimmed to whole rows.
constexpr int kGridHeightTwips = 2225;

// QString::fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The keys a cell editor hands to the window.
bool EditorKeyOf(const QKeyEvent* key, EditorKey& out) {
    // Only these four keys are mapped; for any other key this returns false, so the editor keeps
    // it as ordinary typing.
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: out = EditorKey::Enter; return true;
        case Qt::Key_Escape: out = EditorKey::Escape; return true;
        case Qt::Key_Up: out = EditorKey::Up; return true;
        case Qt::Key_Down: out = EditorKey::Down; return true;
        default: return false;
    }
}

}  // namespace

// ---------------------------------------------------------------- the model

PickListModel::PickListModel(const CoreLink<frmPickList>& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

// A full reset with no data of its own: by now list_ is empty, so rowCount answers 0 and the view
// drops every row.
void PickListModel::Detach() {
    beginResetModel();
    endResetModel();
}

// RowCount counts the caption row, so the model has one row fewer: a window with RowCount 4 gives
// three grid rows. With no window, or for any child index, there are none.
int PickListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !list_ ? 0 : list_->RowCount() - 1;
}

int PickListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPickListColumns; }

// The model row is shifted back by one to read the window's cell. The number column alone gets the
// locked cell's colours and is centred; every other column sits left and vertically centred.
QVariant PickListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !list_) return {};
    switch (role) {
        case Qt::DisplayRole: return Q(list_->GetCell(index.row() + 1, index.column()));
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
            if (index.column() == kColNumber) return LockedCell().For(role);
            return {};
        case Qt::TextAlignmentRole:
            return index.column() == kColNumber ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
        default: return {};
    }
}

// The captions come from the fixed kPickListCaptions table, one per column, and only for the
// horizontal header's display role.
QVariant PickListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kPickListColumns) return {};
    return QString::fromUtf8(kPickListCaptions[section]);
}

Qt::ItemFlags PickListModel::flags(const QModelIndex& index) const {
    // The cells are edited by the window's floating editors, never by the view's own.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Drops and rereads every row; GridChanged calls it with syncing_ set.
void PickListModel::Reset() {
    beginResetModel();
    endResetModel();
}

// Row 0 is the header, so a change there repaints the header section. Any other row maps down by
// one: CellChanged(3, 2) repaints model index (2, 2).
void PickListModel::CellChanged(int row, int col) {
    if (row < 1) return emit headerDataChanged(Qt::Horizontal, col, col);
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i);
}

// ---------------------------------------------------------------- the window

namespace {

constexpr Look kEntry{.family = "Arial", .points = 9};
constexpr Look kButton{.hand = true, .tabFocusOnly = true};

// The window's design, in twips: 9510 x 6405 (634 x 427 pixels).
constexpr DesignRow kDesign[] = {
    {Control::Label, "imgTitle", "Pick List", {360, 240, 6000, 600}, {.points = 16, .bold = true}},
    {Control::Label, "lblSubtitle", "Parts & Service", {360, 810, 6000, 300}},
    {Control::Label, "Label1_0", "Product Type", {360, 1380, 2400, 270}},
    {Control::Label, "Label1_1", "Part #", {3000, 1380, 2400, 270}},
    {Control::Label, "Label1_2", "Description", {4080, 1380, 2400, 270}},
    {Control::Label, "Label1_3", "Quantity", {6600, 1380, 2400, 270}},
    {Control::ComboBox, "cmbPart", "", {360, 1680, 2535, 345}, kEntry},
    {Control::LineEdit, "Part0", "", {3000, 1680, 975, 345}, kEntry},
    {Control::LineEdit, "Part1", "", {4080, 1680, 2415, 345}, kEntry},
    {Control::LineEdit, "Part2", "", {6600, 1680, 975, 345}, kEntry},
    {Control::Button, "cmdAddtoList", "Add to Pick List", {7680, 1680, 1575, 345}, kEntry},
    {Control::Table, "Grid", "", {480, 2160, 8610, kGridHeightTwips}},
    {Control::Label, "lblHelp",
     "To add a Service Part to the Pick List, manually type in the Service Part Number & Description of selected "
     "Service Part, select Product Type and Quantity if desired, & click \"Add to Pick List\".",
     {240, 4680, 8820, 600}, {.wrap = true}},
    {Control::Label, "lblStatement", "You may want to print out the parts page for your records.",
     {240, 5340, 5340, 360}, {.points = 7.5, .align = Qt::AlignLeft | Qt::AlignTop}},
    {Control::Button, "imgClearAll", "Clear All", {1485, 5640, 1335, 675}, kButton},
    {Control::Button, "imgDelete", "Delete", {2910, 5640, 1335, 675}, kButton},
    {Control::Button, "imgPrint", "Print", {4335, 5640, 1335, 675}, kButton},
    {Control::Button, "imgExport", "Export", {5775, 5640, 1335, 675}, {.tabFocusOnly = true}},
    {Control::Button, "imgCancel", "Cancel", {7200, 5640, 1335, 675}, kButton},
};

}  // namespace

// The initialisers follow the header's member order: list_ must exist before events_ and model_
// take it. The design must be built before the Find calls look up its widgets. The lambda given to
// list_ runs only when the window goes, by which time model_ is set.
QtPickListView::QtPickListView(frmPickList& list, QWidget* parent)
    : QWidget(parent),
      list_(list, this, [this] { model_->Detach(); }),
      events_(this, list_),
      model_(new PickListModel(list_, this)),
      design_(this, DesignUnit::Twips, kDesign),
      grid_(design_.Find<QTableView>("Grid")),
      typeList_(design_.Find<QComboBox>("cmbPart")),
      entryFields_{design_.Find<QLineEdit>("Part0"), design_.Find<QLineEdit>("Part1"),
                   design_.Find<QLineEdit>("Part2")},
      addButton_(design_.Find<QPushButton>("cmdAddtoList")) {
    setWindowTitle(QStringLiteral("Pick List"));
    setFixedSize(634, 427);
    FixColours(this, QColor(226, 230, 236));
    SetUpEntryRow();
    SetUpGrid();
    MakeCellEditors();
    SendClicks<frmPickList>(design_, events_,
                            {{"imgClearAll", [](frmPickList& l) { l.imgClearAll_Click(); }},
                             {"imgDelete", [](frmPickList& l) { l.imgDelete_Click(); }},
                             {"imgPrint", [](frmPickList& l) { l.imgPrint_Click(); }},
                             {"imgExport", [](frmPickList& l) { l.imgExport_Click(); }},
                             {"imgCancel", [](frmPickList& l) { l.imgCancel_Click(); }}});
}

// The entry row: the type list, the three fields and Add, each handing its
// keys to the window (eventFilter); Tab goes from the grid through them.
void QtPickListView::SetUpEntryRow() {
    // textEdited fires only for the user's typing, not for setText. SetEntryText therefore never
    // echoes back as Part_Change, and each field reports its own index 0..2.
    for (int i = 0; i < 3; ++i) {
        entryFields_[i]->installEventFilter(this);
        connect(entryFields_[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            events_.Send([i, typed = text.toStdString()](frmPickList& l) { l.Part_Change(i, typed); });
        });
    }
    // The quantity the description field proposes is replaced by what the user types.
    SelectAllOnFocus(entryFields_[2]);
    // The filter lets eventFilter turn Enter in these controls into EntryEnter or the Add click.
    typeList_->installEventFilter(this);
    addButton_->installEventFilter(this);
    // activated fires only on a user choice, so SetEntryType's setCurrentIndex is not handed back
    // as cmbPart_Click.
    connect(typeList_, &QComboBox::activated, this,
            [this](int entry) { events_.Send([entry](frmPickList& l) { l.cmbPart_Click(entry); }); });
    connect(addButton_, &QPushButton::clicked, this,
            [this] { events_.Send([](frmPickList& l) { l.cmdAddtoList_Click(); }); });
    // Tab runs grid, product type, part number, description, quantity, Add.
    setTabOrder(grid_, typeList_);
    setTabOrder(typeList_, entryFields_[0]);
    setTabOrder(entryFields_[0], entryFields_[1]);
    setTabOrder(entryFields_[1], entryFields_[2]);
    setTabOrder(entryFields_[2], addButton_);
}

// The grid: the window's rows under the captions, its cells edited only by
// the window's floating editors, its moves, clicks and scrolls handed to the
// window.
void QtPickListView::SetUpGrid() {
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < kPickListColumns; ++c) grid_->setColumnWidth(c, Px(kColumnTwips[c]));
    // The built-in editors never open; typing reaches frmPickList through eventFilter, which then
    // asks for a floating editor.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the buttons; the current cell is framed while the grid has the focus.
    grid_->setTabKeyNavigation(false);
    grid_->setItemDelegate(new CellDelegate(grid_));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Per-item scrolling makes the vertical bar's value a model row index, which TopRow and
    // SetTopRow rely on.
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setStyleSheet(QStringLiteral("QTableView { background: rgb(128,128,128); gridline-color: rgb(128,128,128);"
                                        " font-family: 'MS Sans Serif', sans-serif; font-size: 8pt; }"
                                        "QTableView::item { background: white; color: black; }"
                                        "QTableView::item:selected { background: rgb(0,0,128); color: white; }"
                                        "QHeaderView::section { background: rgb(192,192,192); color: black;"
                                        " border: 1px solid rgb(128,128,128); padding: 1px; }"));
    grid_->installEventFilter(this);
    // The new current cell is posted as a window row (model row + 1). Moves made under syncing_,
    // and an invalid index after a clear, are skipped.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                if (syncing_ || !now.isValid()) return;
                events_.Post([r = now.row() + 1, c = now.column()](frmPickList& l) { l.Grid_MoveTo(r, c); });
            });
    connect(grid_, &QTableView::clicked, this, [this] { events_.Post([](frmPickList& l) { l.Grid_Click(); }); });
    connect(grid_, &QTableView::doubleClicked, this,
            [this] { events_.Post([](frmPickList& l) { l.Grid_DblClick(); }); });
    // A scroll made by SetTopRow runs under syncing_ and is not posted as Grid_Scroll.
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!syncing_) events_.Post([](frmPickList& l) { l.Grid_Scroll(); });
    });
    // A change of range can show or hide the vertical bar, so the width is fitted again.
    connect(grid_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { FitGridWidth(); });
}

// The floating editors, which lie on the grid's cells: a text box and the
// type list. The grid's rows are as high as the type list.
void QtPickListView::MakeCellEditors() {
    // Parented to the viewport, the editor shares the coordinates of visualRect, so
    // CurrentCellRect places it directly. Click-only focus keeps Tab from stopping in it while
    // hidden.
    cellEditor_ = new QLineEdit(grid_->viewport());
    cellEditor_->setObjectName(QStringLiteral("Text1"));
    cellEditor_->setFocusPolicy(Qt::ClickFocus);
    cellEditor_->hide();
    cellEditor_->installEventFilter(this);
    connect(cellEditor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        events_.Send([typed = text.toStdString()](frmPickList& l) { l.Text1_Change(typed); });
    });
    cellTypeList_ = new QComboBox(grid_->viewport());
    cellTypeList_->setObjectName(QStringLiteral("cmbPart1"));
    cellTypeList_->setFocusPolicy(Qt::ClickFocus);
    cellTypeList_->hide();
    cellTypeList_->installEventFilter(this);
    connect(cellTypeList_, &QComboBox::activated, this,
            [this](int type) { events_.Send([type](frmPickList& l) { l.cmbPart1_Click(type); }); });
    // Rows and header take the combo box's natural height, so the cell type list fits a cell
    // exactly.
    const int rowHeight = cellTypeList_->sizeHint().height();
    grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid_->horizontalHeader()->setFixedHeight(rowHeight);
}

QtPickListView::~QtPickListView() = default;

bool QtPickListView::eventFilter(QObject* watched, QEvent* event) {
    // The height is fitted when the grid is shown; the check does not return, so a Show event goes
    // on to the checks below.
    if (watched == grid_ && event->type() == QEvent::Show) FitGridHeight();
    // Focus events are only observed; returning false lets the widget take the focus as usual.
    if (event->type() == QEvent::FocusIn) {
        if (watched == grid_) events_.Post([](frmPickList& l) { l.Grid_GotFocus(); });
        // A hidden window's field can get the focus back from a late activation; that is no
        // user's move into the field, and it must not ask for the part number.
        if (watched == entryFields_[1] && isVisible()) events_.Post([](frmPickList& l) { l.Part_GotFocus(1); });
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter, Esc, Up and Down in a floating editor are posted as Editor_KeyDown and eaten. Every
    // other key stays with the editor.
    if (watched == cellEditor_ || watched == cellTypeList_) {
        EditorKey k;
        if (!EditorKeyOf(key, k)) return false;
        if (watched == cellTypeList_ && cellTypeList_->view()->isVisible()) return false;  // the open list's own keys
        events_.Post([k](frmPickList& l) { l.Editor_KeyDown(k); });
        return true;
    }
    // Printable text, Enter, Backspace or Esc in the grid is eaten and posted as Grid_KeyPress,
    // e.g. typing 7 posts "7". Arrows carry no text and stay with the grid, whose moves arrive
    // through currentChanged. Ctrl and Alt combinations are left to the grid as well.
    if (watched == grid_) {
        const QString text = key->text();
        const bool opens = !text.isEmpty() && (text.at(0).isPrint() || enter || key->key() == Qt::Key_Backspace ||
                                               key->key() == Qt::Key_Escape);
        if (!opens || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        events_.Post([t = text.toStdString()](frmPickList& l) { l.Grid_KeyPress(t); });
        return true;
    }
    // Eaten here, so keyPressEvent does not click the focused Add button a second time.
    if (enter && watched == addButton_) {
        events_.Post([](frmPickList& l) { l.cmdAddtoList_Click(); });
        return true;
    }
    // Enter in one of the four entry controls is posted as EntryEnter with that control's name and
    // eaten; elsewhere it falls through to keyPressEvent.
    if (enter) {
        const std::pair<QObject*, PickListControl> entry[] = {{typeList_, PickListControl::Type},
                                                              {entryFields_[0], PickListControl::PartNumber},
                                                              {entryFields_[1], PickListControl::Description},
                                                              {entryFields_[2], PickListControl::Quantity}};
        for (const auto& [control, name] : entry) {
            if (watched != control) continue;
            events_.Post([name](frmPickList& l) { l.EntryEnter(name); });
            return true;
        }
    }
    return false;
}

// The keys the window's controls leave to it: Enter is the button that has
// the focus (the entry row and the grid keep their own Enter), Esc is Cancel.
void QtPickListView::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored, so the keypad's Enter and Esc count as plain keys.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        event->accept();
        events_.Send([](frmPickList& l) { l.imgCancel_Click(); });
        return;
    }
    // Only a focused push button answers Enter here. Enter on Add was already taken by
    // eventFilter, so this reaches the five bottom buttons.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    if (plain && focused && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        focused->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- drawing

void QtPickListView::SetTypeLists(const std::vector<std::string>& entryList, const std::vector<std::string>& cellList) {
    // Both lists are refilled, then set to index -1 so that neither shows a choice.
    // setCurrentIndex does not emit activated, so nothing is handed back.
    typeList_->clear();
    for (const std::string& e : entryList) typeList_->addItem(Q(e));
    cellTypeList_->clear();
    for (const std::string& e : cellList) cellTypeList_->addItem(Q(e));
    typeList_->setCurrentIndex(-1);
    cellTypeList_->setCurrentIndex(-1);
}

// Both bars are kept on from here on; FitGridWidth then counts the vertical bar's width even when
// no rows are hidden.
void QtPickListView::SetGridToolTip(const std::string& text) {
    grid_->setToolTip(Q(text));
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// The reset can move the current index; under syncing_ that move is not posted. The window's own
// current cell is then put back.
void QtPickListView::GridChanged() {
    syncing_ = true;
    model_->Reset();
    syncing_ = false;
    if (list_) SetCurrentCell(list_->CurrentRow(), list_->CurrentCol());
}

void QtPickListView::CellChanged(int row, int col) { model_->CellChanged(row, col); }

// Valid window rows run 1..RowCount - 1: with RowCount 4, row 3 selects model row 2. Row 0 or
// anything past the end clears both the current cell and the selection.
void QtPickListView::SetCurrentCell(int row, int col) {
    syncing_ = true;
    if (list_ && row >= 1 && row < list_->RowCount()) {
        grid_->setCurrentIndex(model_->index(row - 1, col));
    } else {
        grid_->selectionModel()->clearCurrentIndex();
        grid_->clearSelection();
    }
    syncing_ = false;
}

// rowAt(0) is the model row at the viewport's top, or -1 when there are no rows; either way the
// answer is a window row, at least 1.
int QtPickListView::TopRow() const {
    const int r = grid_->rowAt(0);
    return r < 0 ? 1 : r + 1;
}

// With per-item scrolling, window row 5 is bar value 4. syncing_ stops the scroll from being
// posted back.
void QtPickListView::SetTopRow(int row) {
    syncing_ = true;
    grid_->verticalScrollBar()->setValue(row - 1);
    syncing_ = false;
}

// Kept so that a later range change fits the width again against the same request.
void QtPickListView::SetGridWidth(int twips) {
    gridTwips_ = twips;
    FitGridWidth();
}

// The grid is at least as wide as the window asks, and wide enough for its
// columns beside its vertical scroll bar whenever the rows need one: the bar
// never covers the Quantity column.
void QtPickListView::FitGridWidth() {
    // The natural width is the column widths plus both frame edges. It grows by the bar's width
    // when the range is non-empty (some rows hidden) or the bar is forced on. The grid never
    // shrinks below the requested width.
    int columns = 0;
    for (int c = 0; c < kPickListColumns; ++c) columns += grid_->columnWidth(c);
    int width = columns + 2 * grid_->frameWidth();
    const QScrollBar* bar = grid_->verticalScrollBar();
    if (bar->maximum() > bar->minimum() || grid_->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width += bar->sizeHint().width();
    grid_->resize(std::max(Px(gridTwips_), width), grid_->height());
}

// The grid's rows fill its height whole: at the end of a long list the grid
// puts its last row on its foot, and the top row is then whole too, never
// cut in half.
void QtPickListView::FitGridHeight() {
    // Only whole rows fit: with 148 pixels for kGridHeightTwips, a 22-pixel header, a 2-pixel
    // frame and 22-pixel rows, (148 - 22 - 2) / 22 = 5 rows, and the grid becomes 22 + 2 + 110 =
    // 134 pixels high. At least one row is kept.
    const int row = grid_->verticalHeader()->defaultSectionSize();
    QHeaderView* header = grid_->horizontalHeader();
    const int head = std::max(header->minimumHeight(), header->sizeHint().height());
    const int frame = 2 * grid_->frameWidth();
    if (row <= 0) return;
    const int rows = std::max(1, (Px(kGridHeightTwips) - head - frame) / row);
    grid_->resize(grid_->width(), head + frame + rows * row);
}

void QtPickListView::SetEntryType(int entry) { typeList_->setCurrentIndex(entry); }

// Field numbers outside 0..2 are ignored; setText does not emit textEdited, so no Part_Change
// follows.
void QtPickListView::SetEntryText(int field, const std::string& text) {
    if (field >= 0 && field < 3) entryFields_[field]->setText(Q(text));
}

// A control value the switch does not list falls back to the grid.
QWidget* QtPickListView::Control(PickListControl control) const {
    switch (control) {
        case PickListControl::Grid: return grid_;
        case PickListControl::Type: return typeList_;
        case PickListControl::PartNumber: return entryFields_[0];
        case PickListControl::Description: return entryFields_[1];
        case PickListControl::Quantity: return entryFields_[2];
        case PickListControl::AddButton: return addButton_;
    }
    return grid_;
}

void QtPickListView::SetFocus(PickListControl control) { Control(control)->setFocus(Qt::OtherFocusReason); }

// The window's current row maps to model row - 1. Row 0 gives an invalid index and so an empty
// rectangle, as does a window that has gone.
QRect QtPickListView::CurrentCellRect() const {
    if (!list_) return {};
    return grid_->visualRect(model_->index(list_->CurrentRow() - 1, list_->CurrentCol()));
}

// Only one editor shows at a time. With selected, typing replaces the whole text; otherwise the
// cursor goes to the end without selecting.
void QtPickListView::ShowTextEditor(const std::string& text, bool selected) {
    cellTypeList_->hide();
    cellEditor_->setFont(grid_->font());
    cellEditor_->setGeometry(CurrentCellRect());
    cellEditor_->setText(Q(text));
    if (selected) cellEditor_->selectAll();
    else cellEditor_->end(false);
    cellEditor_->show();
    cellEditor_->setFocus(Qt::OtherFocusReason);
}

// The list is as high as its natural size, the same height the rows were given, so it covers the
// cell. A negative type keeps the current choice.
void QtPickListView::ShowTypeEditor(int type) {
    cellEditor_->hide();
    const QRect cell = CurrentCellRect();
    cellTypeList_->setFont(grid_->font());
    cellTypeList_->setGeometry(cell.left(), cell.top(), cell.width(), cellTypeList_->sizeHint().height());
    if (type >= 0) cellTypeList_->setCurrentIndex(type);
    cellTypeList_->show();
    cellTypeList_->setFocus(Qt::OtherFocusReason);
}

// The focus returns to the grid only if one of the editors held it. Hiding them therefore never
// takes the focus away from, say, an entry field.
void QtPickListView::HideEditors() {
    const bool hadFocus = cellEditor_->hasFocus() || cellTypeList_->hasFocus();
    cellEditor_->hide();
    cellTypeList_->hide();
    if (hadFocus) grid_->setFocus(Qt::OtherFocusReason);
}

}  // namespace varnel
