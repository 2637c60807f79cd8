#include "views/addtoproject/AddToProjectView.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <utility>
#include <QVBoxLayout>

#include "views/kit/Colours.h"
#include "views/kit/Design.h"
#include "views/kit/FittedGrid.h"

namespace varnel {

namespace {

// The colour column's light blue, with black text.
CellColours ColourCell() { return {QColor(185, 205, 235), QColor(0, 0, 0)}; }

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The keys that close an open list: Enter takes its entry, Esc drops it.
bool IsListKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Escape;
}

QStringList List(const std::vector<std::string>& items) {
    QStringList out;
    for (const std::string& s : items) out << Q(s);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- model

PendingRowsModel::PendingRowsModel(const CoreLink<frmAddToProjectFolder>& core, AddToProjectEvents& events,
                                   QObject* parent)
    : QAbstractTableModel(parent), core_(core), events_(events) {}

int PendingRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !core_ ? 0 : static_cast<int>(core_->Rows().size());
}

int PendingRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : frmAddToProjectFolder::ColumnCount;
}

QVariant PendingRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !core_) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return Q(core_->CellText(index.row(), index.column()));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        if (index.column() == frmAddToProjectFolder::ColColor) return ColourCell().For(role);
        if (index.column() == frmAddToProjectFolder::ColQty) return {};
        return LockedCell().For(role);
    case Qt::TextAlignmentRole:
        if (index.column() >= frmAddToProjectFolder::ColListPrice || index.column() == frmAddToProjectFolder::ColQty)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant PendingRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return QString::fromLatin1(frmAddToProjectFolder::ColumnCaption(section));
    return {};
}

Qt::ItemFlags PendingRowsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == frmAddToProjectFolder::ColQty || index.column() == frmAddToProjectFolder::ColColor)
        f |= Qt::ItemIsEditable;
    return f;
}

bool PendingRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid()) return false;
    // The core writes the row and announces the change (RowsChanged), after
    // the editor has handed its value over.
    const int row = index.row();
    const std::string text = value.toString().toStdString();
    if (index.column() == frmAddToProjectFolder::ColQty) {
        events_.Post([row, text](frmAddToProjectFolder& core) { core.SetQuantity(row, text); });
        return true;
    }
    if (index.column() == frmAddToProjectFolder::ColColor) {
        events_.Post([row, text](frmAddToProjectFolder& core) { core.tdbGridAddToProject_ComboSelect(row, text); });
        return true;
    }
    return false;
}

void PendingRowsModel::Reset() {
    beginResetModel();
    endResetModel();
}

void PendingRowsModel::Refresh() {
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// ---------------------------------------------------------------- editors

PendingCellDelegate::PendingCellDelegate(const CoreLink<frmAddToProjectFolder>& core, QObject* parent)
    : CellDelegate(parent), core_(core) {}

QWidget* PendingCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    if (index.column() == frmAddToProjectFolder::ColColor) {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("colorList"));
        // Filled as it opens, with the colours of this row's own product.
        if (core_) box->addItems(List(core_->ColorChoices(index.row())));
        return box;
    }
    if (index.column() == frmAddToProjectFolder::ColQty) {
        // It takes whatever is typed: the core judges the whole text.
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("qtyEditor"));
        return edit;
    }
    return nullptr;
}

void PendingCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const int at = box->findText(index.data(Qt::EditRole).toString());
        box->setCurrentIndex(at < 0 ? 0 : at);
        return;
    }
    CellDelegate::setEditorData(editor, index);
}

void PendingCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (box->currentIndex() >= 0 && box->currentText() != index.data(Qt::EditRole).toString())
            model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    CellDelegate::setModelData(editor, model, index);
}

// ---------------------------------------------------------------- the window

namespace {

// The window's controls; the view lays them out in rows (LayOut).
constexpr DesignRow kDesign[] = {
    {Control::Label, "imgTitle", "Add to Project Folder", {}, {.points = 16, .bold = true}},
    {Control::Label, "lblInstructions", frmAddToProjectFolder::kInstructions, {}, {.wrap = true}},
    {Control::ComboBox, "comboProjectName", "", {}},
    {Control::ComboBox, "comboLocation", "", {}, {.hand = true}},
    {Control::Table, "tdbGridAddToProject", "", {}},
    {Control::Button, "imgAdd", "Add", {}, {.hand = true}},
    {Control::Button, "imgCancel", "Cancel", {}, {.hand = true}},
    {Control::Button, "imgDelete", "Delete", {}, {.hidden = true, .hand = true}},
    {Control::Label, "imgProjectName", "Project Name:", {}},
    {Control::Label, "imgLocation", "Room:", {}},
    {Control::Label, "imgColor", "Choose a color or finish in the blue-shaded cells:", {}},
};

}  // namespace

QtAddToProjectView::QtAddToProjectView(frmAddToProjectFolder& core, QWidget* parent)
    : QWidget(parent),
      core_(core, this),
      events_(this, core_),
      design_(this, DesignUnit::Pixels, kDesign),
      projectBox_(design_.Find<QComboBox>("comboProjectName")),
      roomBox_(design_.Find<QComboBox>("comboLocation")),
      grid_(design_.Find<QTableView>("tdbGridAddToProject")),
      model_(new PendingRowsModel(core_, events_, this)),
      addButton_(design_.Find<QPushButton>("imgAdd")),
      cancelButton_(design_.Find<QPushButton>("imgCancel")),
      deleteButton_(design_.Find<QPushButton>("imgDelete")) {
    setObjectName(QStringLiteral("frmAddToProjectFolder"));
    setFixedSize(640, 451);
    FixColours(this, QColor(255, 255, 255));
    setMouseTracking(true);
    SetUpBoxes();
    SetUpGrid();
    SetUpButtons();
    LayOut();
    // The window is activated when the user moves into it from the rest of
    // the main window (or from another window).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && isAncestorOf(now) && !(old && isAncestorOf(old))) Activate();
    });
}

// The project and room boxes take typed names as well as chosen ones.
void QtAddToProjectView::SetUpBoxes() {
    for (QComboBox* box : {projectBox_, roomBox_}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    roomBox_->lineEdit()->installEventFilter(this);
    projectBox_->view()->installEventFilter(this);
    roomBox_->view()->installEventFilter(this);
    connect(projectBox_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        events_.Send(
            [typed = text.toStdString()](frmAddToProjectFolder& core) { core.comboProjectName_Change(typed); });
    });
    connect(roomBox_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        events_.Send([typed = text.toStdString()](frmAddToProjectFolder& core) { core.comboLocation_Change(typed); });
    });
}

// The grid of the pending rows, in a small font for its narrow columns, its
// columns as wide as their texts (the free texts give way first).
void QtAddToProjectView::SetUpGrid() {
    grid_->setModel(model_);
    QFont small = grid_->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    grid_->setFont(small);
    grid_->horizontalHeader()->setFont(small);
    grid_->setItemDelegate(new PendingCellDelegate(core_, grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Tab leaves the grid for the window's next control; the arrows move in it.
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->verticalHeader()->setFixedWidth(14);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    new FittedGrid(grid_, {frmAddToProjectFolder::ColDescription, frmAddToProjectFolder::ColColor});
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const int row = current.isValid() ? current.row() : -1;
                events_.Post([row](frmAddToProjectFolder& core) { core.tdbGridAddToProject_RowColChange(row); });
            });
}

// Add, Cancel and Delete; Tab goes from the grid to Delete (when it shows),
// Add and Cancel, in their order on screen.
void QtAddToProjectView::SetUpButtons() {
    for (QPushButton* button : {addButton_, cancelButton_, deleteButton_}) button->installEventFilter(this);
    setTabOrder(grid_, deleteButton_);
    setTabOrder(deleteButton_, addButton_);
    setTabOrder(addButton_, cancelButton_);
    connect(addButton_, &QPushButton::clicked, this, [this] {
        grid_->setFocus();  // an open cell editor hands its value over first
        events_.Send([](frmAddToProjectFolder& core) { core.imgAdd_Click(); });
    });
    SendClicks<frmAddToProjectFolder>(design_, events_,
                                      {{"imgCancel", [](frmAddToProjectFolder& core) { core.imgCancel_Click(); }},
                                       {"imgDelete", [](frmAddToProjectFolder& core) { core.imgDelete_Click(); }}});
}

// Title and instructions, the two boxes with their captions in a row, the
// colour note and the grid, and the buttons at the foot: Delete on the left,
// Add and Cancel on the right.
void QtAddToProjectView::LayOut() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(design_.Find<QLabel>("imgTitle"));
    layout->addWidget(design_.Find<QLabel>("lblInstructions"));
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(design_.Find<QLabel>("imgProjectName"));
    boxes->addWidget(projectBox_, 1);
    boxes->addSpacing(12);
    boxes->addWidget(design_.Find<QLabel>("imgLocation"));
    boxes->addWidget(roomBox_, 1);
    layout->addLayout(boxes);
    layout->addWidget(design_.Find<QLabel>("imgColor"));
    layout->addWidget(grid_);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(deleteButton_);
    buttons->addStretch(1);
    buttons->addWidget(addButton_);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);
}

void QtAddToProjectView::Activate() {
    // After the event that moved the user here; not once the window is no
    // longer on show (a click on Cancel moves the focus first).
    events_.Post([this](frmAddToProjectFolder& core) {
        if (isVisible()) core.Form_Activate();
    });
}

void QtAddToProjectView::mousePressEvent(QMouseEvent* event) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus)) Activate();
    QWidget::mousePressEvent(event);
}

QtAddToProjectView::~QtAddToProjectView() = default;

void QtAddToProjectView::SetProjectList(const std::vector<std::string>& names) {
    const QSignalBlocker quiet(projectBox_);
    const QString text = projectBox_->currentText();
    projectBox_->clear();
    projectBox_->addItems(List(names));
    projectBox_->setEditText(text);
}

void QtAddToProjectView::SetProjectText(const std::string& text) {
    const QSignalBlocker quiet(projectBox_);
    projectBox_->setEditText(Q(text));
}

void QtAddToProjectView::SetRoomList(const std::vector<std::string>& rooms) {
    const QSignalBlocker quiet(roomBox_);
    const QString text = roomBox_->currentText();
    roomBox_->clear();
    roomBox_->addItems(List(rooms));
    roomBox_->setEditText(text);
}

void QtAddToProjectView::SetRoomText(const std::string& text) {
    const QSignalBlocker quiet(roomBox_);
    roomBox_->setEditText(Q(text));
}

void QtAddToProjectView::FocusProject() { projectBox_->setFocus(); }

// The room box takes the focus back from a message about the room: its list
// drops down, as when the user enters it.
void QtAddToProjectView::FocusRoom() {
    roomBox_->setFocus();
    QMetaObject::invokeMethod(roomBox_, &QComboBox::showPopup, Qt::QueuedConnection);
}

void QtAddToProjectView::RowsChanged() {
    if (model_->rowCount() == shownRows_) {
        model_->Refresh();
        return;
    }
    shownRows_ = model_->rowCount();
    const QModelIndex current = grid_->currentIndex();
    model_->Reset();
    if (current.isValid() && current.row() < model_->rowCount()) {
        const QSignalBlocker quiet(grid_->selectionModel());
        grid_->setCurrentIndex(model_->index(current.row(), current.column()));
    }
}

void QtAddToProjectView::FitRows(int shown) {
    const int header = grid_->horizontalHeader()->height();
    const int rows = grid_->verticalHeader()->defaultSectionSize() * shown;
    int height = shown == 0 ? header + 4 : header + rows + 2 * grid_->frameWidth();
    // A horizontal scroll bar (large fonts) gets room of its own below the last row.
    if (grid_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        height += grid_->horizontalScrollBar()->sizeHint().height();
    grid_->setFixedHeight(height);
}

void QtAddToProjectView::SetCurrentRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    const QSignalBlocker quiet(grid_->selectionModel());
    grid_->setCurrentIndex(model_->index(row, frmAddToProjectFolder::ColQty));
}

void QtAddToProjectView::SetLargeFontGrid(const std::string& toolTip) {
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setToolTip(Q(toolTip));
}

void QtAddToProjectView::SetDeleteVisible(bool visible) { deleteButton_->setVisible(visible); }

bool QtAddToProjectView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (watched == cancelButton_) events_.Post([](frmAddToProjectFolder& core) { core.imgCancel_MouseMove(); });
        if (watched == addButton_) events_.Post([](frmAddToProjectFolder& core) { core.imgAdd_MouseMove(); });
    }
    // The room list drops down whenever the room box takes the focus from the user.
    if (watched == roomBox_->lineEdit() && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            QMetaObject::invokeMethod(roomBox_, &QComboBox::showPopup, Qt::QueuedConnection);
    }
    // An open list of the boxes closes on Enter or Esc before the key itself
    // comes; the key then reaches the box and, unused, the window: it is
    // the list's, not the window's.
    const bool ofList = watched == projectBox_->view() || watched == roomBox_->view();
    if (ofList && event->type() == QEvent::ShortcutOverride && IsListKey(*static_cast<QKeyEvent*>(event)) &&
        static_cast<QWidget*>(watched)->isVisible()) {
        keyOfList_ = true;
        QTimer::singleShot(0, this, [this] { keyOfList_ = false; });
    }
    return QWidget::eventFilter(watched, event);
}

// The keys the window's controls leave to it: Esc is Cancel; Enter is the
// button that has the focus, else Add. An open cell editor or list keeps
// both keys for itself (Enter takes the edit or the entry, Esc drops it).
void QtAddToProjectView::keyPressEvent(QKeyEvent* event) {
    if (std::exchange(keyOfList_, false) && IsListKey(*event)) {
        event->accept();
        return;
    }
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        event->accept();
        events_.Send([](frmAddToProjectFolder& core) { core.imgCancel_Click(); });
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused ? focused : addButton_)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QtAddToProjectView::mouseMoveEvent(QMouseEvent* event) {
    events_.Send([](frmAddToProjectFolder& core) { core.Form_MouseMove(); });
    QWidget::mouseMoveEvent(event);
}

}  // namespace varnel
