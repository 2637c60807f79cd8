/*
 * Shows a project's lines in an editable table and passes what the user does there, and in the
 * window's other controls, to frmProjectFolder. ProjectRowsModel holds a copy of the rows the core
 * last gave and never changes them itself. An accepted edit is posted to the core, which redraws
 * the table through ShowRows. ProjectCellDelegate builds a line editor, or a list filled by the
 * core, for each editable column. The window places its controls from a pixel design table and,
 * over a wider main window, widens to the width its fitted grid asks for.
 */
#include "views/projectfolder/ProjectFolderView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "views/kit/Colours.h"
#include "views/kit/Design.h"
#include "views/kit/FittedGrid.h"

namespace varnel {

namespace {

// The row of the grid's column at `position` (the model's columns are the table's).
const ProjectGridColumn& ColumnAt(int position) { return kProjectGrid[static_cast<std::size_t>(position)]; }

// A column is editable unless its edit kind is Locked; the same test decides the cell flags, the
// locked colours and whether setData refuses a value.
bool Editable(int position) { return ColumnAt(position).edit != CellEdit::Locked; }

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---------------------------------------------------------------- model

ProjectRowsModel::ProjectRowsModel(ProjectFolderEvents& events, QObject* parent)
    : QAbstractTableModel(parent), events_(events) {}

// A full reset, so views drop their selection and any open editor and then reread every cell.
void ProjectRowsModel::SetRows(const std::vector<ProjectRow>& rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

// A flat table: only the invisible root has rows.
int ProjectRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ProjectRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kProjectGridColumns; }

QVariant ProjectRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const ProjectRow& r = rows_[static_cast<std::size_t>(index.row())];
    const int c = index.column();
    const CellShape shape = ColumnAt(c).shape;
    switch (role) {
        case Qt::DisplayRole:
            // Price cells display through PriceDisplay but are edited as their stored text.
            if (shape == CellShape::Price) return Q(PriceDisplay(ProjectCell(r, c)));
            return Q(ProjectCell(r, c));
        case Qt::EditRole:
            return Q(ProjectCell(r, c));
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
            // Locked cells take LockedCell's colour for both background and text; editable cells
            // keep the view's colours.
            if (!Editable(c)) return LockedCell().For(role);
            return {};
        case Qt::TextAlignmentRole:
            // Every shape but Text is right-aligned.
            if (shape != CellShape::Text) return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default:
            return {};
    }
}

QVariant ProjectRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers carry no number, only the row selector.
    if (orientation == Qt::Vertical) return QString();
    if (section < 0 || section >= kProjectGridColumns) return {};
    return QString::fromUtf8(ColumnAt(section).caption);
}

Qt::ItemFlags ProjectRowsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && Editable(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool ProjectRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !Editable(index.column())) return false;
    const int row = index.row(), column = index.column();
    const std::string text = value.toString().toStdString();
    // An unchanged value returns false and nothing reaches the core; typing 2 over a quantity of
    // 2, for example, sends no QuantityEdited.
    if (text == ProjectCell(rows_[static_cast<std::size_t>(row)], column)) return false;
    // The core redraws the grid: after the editor has gone, never inside it.
    const CellEdit edit = ColumnAt(column).edit;
    events_.Post([row, edit, text](frmProjectFolder& core) {
        switch (edit) {
            case CellEdit::TypedQuantity: core.QuantityEdited(row, text); break;
            case CellEdit::RoomList: core.RoomChosen(row, text); break;
            case CellEdit::ColourList: core.ColourChosen(row, text); break;
            case CellEdit::Locked: break;
        }
    });
    // Returns true although rows_ is unchanged, so the cell keeps showing its old value until the
    // core's ShowRows replaces the rows.
    return true;
}

// ---------------------------------------------------------------- editors

ProjectCellDelegate::ProjectCellDelegate(const CoreLink<frmProjectFolder>& core, QObject* parent)
    : CellDelegate(parent), core_(core) {}

QWidget* ProjectCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    const CellEdit kind = ColumnAt(index.column()).edit;
    if (kind == CellEdit::TypedQuantity) {
        // It takes whatever is typed: the core judges the whole text, tells
        // the rule when it refuses it and keeps the line's quantity.
        auto* edit = new QLineEdit(parent);
        edit->setObjectName("qtyEditor");
        return edit;
    }
    if (kind == CellEdit::RoomList || kind == CellEdit::ColourList) {
        const bool room = kind == CellEdit::RoomList;
        auto* combo = new QComboBox(parent);
        combo->setObjectName(room ? "roomEditor" : "colorEditor");
        std::vector<std::string> items;
        // The lists are filled from the core each time an editor opens. The rooms are the same for
        // every row, while the colours are asked for this row; when core_ tests false the list
        // stays empty.
        if (core_) items = room ? core_->FillLocationList() : core_->FillColorList(index.row());
        for (const std::string& item : items) combo->addItem(Q(item));
        // The room list shows five entries before it scrolls, the colour list six.
        combo->setMaxVisibleItems(room ? 5 : 6);
        // A choice in the list is the new value at once.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            // createEditor is const, but the delegate's signals need a non-const object.
            auto* self = const_cast<ProjectCellDelegate*>(this);
            // Committing before closing makes setModelData write the chosen item while the combo
            // still exists.
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    return nullptr;
}

void ProjectCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString value = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A value missing from the list gives index −1, so no item is current.
        combo->setCurrentIndex(combo->findText(value));
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(value);
        // The text is selected whole, so the first key typed replaces the quantity.
        edit->selectAll();
    }
}

void ProjectCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // With no current item nothing is written, so a list closed without a choice leaves the
        // cell alone.
        if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
    }
}

// ---------------------------------------------------------------- window

namespace {

constexpr Qt::Alignment kRightMiddle = Qt::AlignRight | Qt::AlignVCenter;

// The window's design, in pixels: 640 x 452, its grid 620 wide.
constexpr int kDesignWidth = 640, kDesignHeight = 452, kDesignGridWidth = 620;
// The main window's width at its design size; over a wider one the folder
// keeps this much of it free on either side.
constexpr int kMainDesignWidth = 640, kAreaMargin = 16;
// The anchors mark the controls Design adjusts when FollowArea calls Widen.
constexpr DesignRow kDesign[] = {
    {Control::Label, "imgTitle", "Project Folder", {12, 8, 300, 28}, {.points = 15, .bold = true}},
    {Control::Label, "imgProjectName", "Project Name:", {12, 44, 90, 24}},
    {Control::ComboBox, "comboProjectName", "", {104, 44, 260, 24}},
    {Control::Table, "dbGridProjectFolder", "", {10, 76, 620, 40}, {.anchor = Anchor::Stretch}},
    {Control::Label, "lblTtlAmount", "", {400, 258, 228, 22},
     {.bold = true, .align = kRightMiddle, .anchor = Anchor::Right}},
    {Control::Label, "lblPriceNote", "* This total does not include noted items.", {360, 280, 268, 18},
     {.align = kRightMiddle, .hidden = true, .anchor = Anchor::Right}},
    {Control::Label, "lblReqAccess", "REQ ACC = Required Accessory", {12, 258, 240, 18}, {.hidden = true}},
    {Control::Label, "lblStatement",
     "All prices are suggested list prices in U.S. dollars.  These prices supercede previous prices and are subject "
     "to change without notice.  These prices do not include shipping.  Any sales tax applicable will be added to "
     "the prices.",
     {12, 304, 616, 44}, {.wrap = true, .anchor = Anchor::Stretch}},
    {Control::CheckBox, "chkPrintSpecs", "Print all specifications sheets.", {12, 354, 300, 22}},
    {Control::Button, "imgCustomize", "Customize", {12, 400, 82, 30}, {.hand = true}},
    {Control::Button, "imgDelete", "Delete", {100, 400, 82, 30}, {.hand = true}},
    {Control::Button, "imgClearAll", "Clear", {188, 400, 82, 30}, {.hand = true}},
    {Control::Button, "imgPrint", "Print", {276, 400, 82, 30}, {.hand = true}},
    {Control::Button, "imgExport", "Export", {364, 400, 82, 30}, {.hand = true}},
    {Control::Button, "imgHelp", "Help", {452, 400, 82, 30}, {.hand = true}},
    {Control::Button, "imgCancel", "Cancel", {540, 400, 82, 30}, {.hand = true}},
};

}  // namespace

// The model is built with events_, so its posted edits reach the core through the same link as the
// buttons.
QtProjectFolderView::QtProjectFolderView(frmProjectFolder& core, QWidget* parent)
    : QWidget(parent),
      core_(core, this),
      events_(this, core_),
      model_(new ProjectRowsModel(events_, this)),
      design_(this, DesignUnit::Pixels, kDesign),
      projectNames_(design_.Find<QComboBox>("comboProjectName")),
      grid_(design_.Find<QTableView>("dbGridProjectFolder")),
      totalLine_(design_.Find<QLabel>("lblTtlAmount")),
      priceNote_(design_.Find<QLabel>("lblPriceNote")),
      reqAccessNote_(design_.Find<QLabel>("lblReqAccess")),
      printSpecs_(design_.Find<QCheckBox>("chkPrintSpecs")) {
    setWindowTitle("Project Folder");
    setFixedSize(kDesignWidth, kDesignHeight);
    FixColours(this, QColor(236, 233, 216));
    // The parent is remembered so FollowArea acts only while the folder still stands on the widget
    // it watches.
    watchedArea_ = parent;
    if (parent) parent->installEventFilter(this);  // its width gives the folder room to grow
    connect(projectNames_, &QComboBox::activated, this, [this](int position) {
        // Choices made while ShowProjects refills the list are not sent back to the core.
        if (!filling_) events_.Send([position](frmProjectFolder& core) { core.comboProjectName_Click(position); });
    });
    SetUpGrid();
    SendClicks<frmProjectFolder>(design_, events_,
                                 {{"imgCustomize", [](frmProjectFolder& f) { f.imgCustomize_Click(); }},
                                  {"imgDelete", [](frmProjectFolder& f) { f.imgDelete_Click(); }},
                                  {"imgClearAll", [](frmProjectFolder& f) { f.imgClearAll_Click(); }},
                                  {"imgPrint", [](frmProjectFolder& f) { f.imgPrint_Click(); }},
                                  {"imgExport", [](frmProjectFolder& f) { f.imgExport_Click(); }},
                                  {"imgHelp", [](frmProjectFolder& f) { f.imgHelp_Click(); }},
                                  {"imgCancel", [](frmProjectFolder& f) { f.imgCancel_Click(); }}});
}

// The grid of the project's lines: a row selected whole by its selector, the
// editors of the editable cells, the columns of the project grid's table as
// wide as their texts (the free texts give way first), and the Delete key
// handed to the window's delete command.
void QtProjectFolderView::SetUpGrid() {
    grid_->setModel(model_);
    QFont small = grid_->font();
    small.setPointSize(8);
    grid_->setFont(small);
    grid_->horizontalHeader()->setFont(small);
    // The delegate is parented to the grid, so it lives as long as the grid does.
    grid_->setItemDelegate(new ProjectCellDelegate(core_, grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a selected editable cell start the editor with that key.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid_->horizontalHeader()->setSectionsMovable(false);
    grid_->horizontalHeader()->setHighlightSections(false);
    // GridRowHeight reports this height.
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->verticalHeader()->setFixedWidth(16);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    std::vector<int> givingWay;
    for (int c = 0; c < kProjectGridColumns; ++c) {
        grid_->setColumnHidden(c, !ColumnAt(c).shown);
        // Hidden columns keep their positions; only GivesWay columns are handed to FittedGrid as
        // the ones that narrow first.
        if (ColumnAt(c).width == ColumnWidth::GivesWay) givingWay.push_back(c);
    }
    fitted_ = new FittedGrid(grid_, givingWay);
    // Filtered so the Delete key reaches the window's delete command.
    grid_->installEventFilter(this);
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = grid_->selectionModel()->selectedRows();
        // When no row is selected, −1 is posted.
        const int row = rows.isEmpty() ? -1 : rows.first().row();
        events_.Post([row](frmProjectFolder& core) { core.SelectRow(row); });
    });
}

QtProjectFolderView::~QtProjectFolderView() = default;

void QtProjectFolderView::ShowProjects(const std::vector<std::string>& names, int current) {
    // filling_ stays true while the list is cleared and refilled, so any activated signal in the
    // meantime is dropped.
    filling_ = true;
    projectNames_->clear();
    for (const std::string& name : names) projectNames_->addItem(Q(name));
    projectNames_->setCurrentIndex(current);
    filling_ = false;
}

void QtProjectFolderView::ShowRows(const std::vector<ProjectRow>& rows) {
    model_->SetRows(rows);
    // The new rows start unselected, and FollowArea then refits the window's width to their texts.
    grid_->clearSelection();
    FollowArea();
}

// Over a main window wider than its design (maximised), the folder takes as
// much of the width as its grid needs to show every text whole, centred
// across; over one of its design's width it keeps its design.
void QtProjectFolderView::FollowArea() {
    const QWidget* area = parentWidget();
    // Nothing happens once the folder has a parent other than the watched one.
    if (!area || area != watchedArea_) return;
    // The window is the grid's whole width plus the 20 pixels the design keeps around it. A grid
    // wanting 900 gives 920; over a 1280 main window the limit is 1248, so the folder is 920 wide,
    // widened by 280 and moved to x = 180.
    const int wanted = fitted_->WholeWidth() + (kDesignWidth - kDesignGridWidth);
    const bool wide = area->width() > kMainDesignWidth;
    const int width = wide ? std::clamp(wanted, kDesignWidth, std::max(kDesignWidth, area->width() - 2 * kAreaMargin))
                           : kDesignWidth;
    // Widen is given the whole growth beyond the design width, not the change since the last call.
    if (width != this->width()) {
        setFixedSize(width, kDesignHeight);
        design_.Widen(width - kDesignWidth);
    }
    // Only a wide main window recentres the folder, and its vertical position stays.
    if (wide) move((area->width() - width) / 2, y());
}

int QtProjectFolderView::GridRowHeight() const { return grid_->verticalHeader()->defaultSectionSize(); }

void QtProjectFolderView::SetGridHeight(int pixels) {
    // The heights count 18 pixels of header and frame; Qt's may differ, and
    // a horizontal scroll bar takes its own room.
    int height = pixels - 18 + grid_->horizontalHeader()->sizeHint().height() + 2 * grid_->frameWidth();
    // Asking for 200 with a 23 pixel header and a 1 pixel frame gives 200 − 18 + 23 + 2 = 207,
    // plus the scroll bar's height when the bar shows.
    if (grid_->horizontalScrollBar()->isVisible()) height += grid_->horizontalScrollBar()->sizeHint().height();
    grid_->setFixedHeight(height);
}

void QtProjectFolderView::SetTotal(const std::string& caption) { totalLine_->setText(Q(caption)); }

void QtProjectFolderView::SetPriceNoteVisible(bool visible) { priceNote_->setVisible(visible); }

void QtProjectFolderView::SetReqAccessVisible(bool visible) { reqAccessNote_->setVisible(visible); }

bool QtProjectFolderView::PrintSpecsChecked() const { return printSpecs_->isChecked(); }

bool QtProjectFolderView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedArea_ && event->type() == QEvent::Resize) {
        FollowArea();
        // The main window's own resize handling still runs.
        return false;
    }
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // The grid never deletes a line itself: the delete command asks first.
        events_.Post([](frmProjectFolder& core) { core.GridDeleteKey(); });
        // Consumed, so the key does not also reach the grid's own key handling.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace varnel
