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
#include "views/kit/Forms.h"

namespace varnel {

namespace {

// The window's layout is given in twips.
int Px(int twips) { return TwipsToPixels(twips); }

const QColor kFixedCells(192, 192, 192);
const QColor kOutsideCells(128, 128, 128);
constexpr int kColumnTwips[kPickListColumns] = {500, 2000, 1000, 4000, 1100};
// The height the window gives the grid, trimmed to whole rows.
constexpr int kGridHeightTwips = 2225;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The keys a cell editor hands to the window.
bool EditorKeyOf(const QKeyEvent* key, EditorKey& out) {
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

void PickListModel::Detach() {
    beginResetModel();
    endResetModel();
}

int PickListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !list_ ? 0 : list_->RowCount() - 1;
}

int PickListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPickListColumns; }

QVariant PickListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !list_) return {};
    switch (role) {
        case Qt::DisplayRole: return Q(list_->GetCell(index.row() + 1, index.column()));
        case Qt::BackgroundRole:
            if (index.column() == kColNumber) return kFixedCells;
            return {};
        case Qt::TextAlignmentRole:
            return index.column() == kColNumber ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
        default: return {};
    }
}

QVariant PickListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kPickListColumns) return {};
    return QString::fromUtf8(kPickListCaptions[section]);
}

Qt::ItemFlags PickListModel::flags(const QModelIndex& index) const {
    // The cells are edited by the window's floating editors, never by the view's own.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void PickListModel::Reset() {
    beginResetModel();
    endResetModel();
}

void PickListModel::CellChanged(int row, int col) {
    if (row < 1) return emit headerDataChanged(Qt::Horizontal, col, col);
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i);
}

// ---------------------------------------------------------------- the window

QtPickListView::QtPickListView(frmPickList& list, QWidget* parent)
    : QWidget(parent),
      list_(list, this, [this] { model_->Detach(); }),
      events_(this, list_),
      model_(new PickListModel(list_, this)) {
    setWindowTitle(QStringLiteral("Pick List"));
    setFixedSize(634, 427);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(226, 230, 236));
    setPalette(pal);

    QFont entryFont(QStringLiteral("Arial"));
    entryFont.setPointSizeF(9);

    auto* title = new QLabel(QStringLiteral("Pick List"), this);
    title->setObjectName(QStringLiteral("imgTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setGeometry(24, 16, 400, 40);
    auto* subtitle = new QLabel(QStringLiteral("Parts & Service"), this);
    subtitle->setGeometry(24, 54, 400, 20);

    const char* captions[] = {"Product Type", "Part #", "Description", "Quantity"};
    const int lefts[] = {360, 3000, 4080, 6600};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf8(captions[i]), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setGeometry(Px(lefts[i]), Px(1680) - 20, 160, 18);
    }

    cmbPart_ = new QComboBox(this);
    cmbPart_->setObjectName(QStringLiteral("cmbPart"));
    cmbPart_->setFont(entryFont);
    cmbPart_->setGeometry(Px(360), Px(1680), Px(2535), Px(345));
    const int widths[] = {975, 2415, 975};
    const char* names[] = {"Part0", "Part1", "Part2"};
    for (int i = 0; i < 3; ++i) {
        part_[i] = new QLineEdit(this);
        part_[i]->setObjectName(QString::fromUtf8(names[i]));
        part_[i]->setFont(entryFont);
        part_[i]->setGeometry(Px(lefts[i + 1]), Px(1680), Px(widths[i]), Px(345));
        part_[i]->installEventFilter(this);
        connect(part_[i], &QLineEdit::textEdited, this,
                [this, i](const QString& text) {
                    events_.Send([i, t = text.toStdString()](frmPickList& l) { l.Part_Change(i, t); });
                });
    }
    // The quantity the description field proposes is replaced by what the user types.
    SelectAllOnFocus(part_[2]);
    add_ = new QPushButton(QStringLiteral("Add to Pick List"), this);
    add_->setObjectName(QStringLiteral("cmdAddtoList"));
    add_->setFont(entryFont);
    add_->setGeometry(Px(7680), Px(1680), Px(1575), Px(345));
    cmbPart_->installEventFilter(this);
    add_->installEventFilter(this);
    connect(cmbPart_, &QComboBox::activated, this,
            [this](int entry) { events_.Send([entry](frmPickList& l) { l.cmbPart_Click(entry); }); });
    connect(add_, &QPushButton::clicked, this,
            [this] { events_.Send([](frmPickList& l) { l.cmdAddtoList_Click(); }); });

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setModel(model_);
    grid_->setGeometry(Px(480), Px(2160), Px(8610), Px(kGridHeightTwips));
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < kPickListColumns; ++c) grid_->setColumnWidth(c, Px(kColumnTwips[c]));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setStyleSheet(QStringLiteral("QTableView { background: rgb(128,128,128); gridline-color: rgb(128,128,128);"
                                        " font-family: 'MS Sans Serif', sans-serif; font-size: 8pt; }"
                                        "QTableView::item { background: white; color: black; }"
                                        "QTableView::item:selected { background: rgb(0,0,128); color: white; }"
                                        "QHeaderView::section { background: rgb(192,192,192); color: black;"
                                        " border: 1px solid rgb(128,128,128); padding: 1px; }"));
    grid_->installEventFilter(this);
    setTabOrder(grid_, cmbPart_);
    setTabOrder(cmbPart_, part_[0]);
    setTabOrder(part_[0], part_[1]);
    setTabOrder(part_[1], part_[2]);
    setTabOrder(part_[2], add_);

    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                if (syncing_ || !now.isValid()) return;
                events_.Post([r = now.row() + 1, c = now.column()](frmPickList& l) { l.Grid_MoveTo(r, c); });
            });
    connect(grid_, &QTableView::clicked, this, [this] { events_.Post([](frmPickList& l) { l.Grid_Click(); }); });
    connect(grid_, &QTableView::doubleClicked, this,
            [this] { events_.Post([](frmPickList& l) { l.Grid_DblClick(); }); });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!syncing_) events_.Post([](frmPickList& l) { l.Grid_Scroll(); });
    });
    connect(grid_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { FitGridWidth(); });

    // The floating editors lie on the grid's cells.
    text1_ = new QLineEdit(grid_->viewport());
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFocusPolicy(Qt::ClickFocus);
    text1_->hide();
    text1_->installEventFilter(this);
    connect(text1_, &QLineEdit::textEdited, this,
            [this](const QString& text) {
                events_.Send([t = text.toStdString()](frmPickList& l) { l.Text1_Change(t); });
            });
    cmbPart1_ = new QComboBox(grid_->viewport());
    cmbPart1_->setObjectName(QStringLiteral("cmbPart1"));
    cmbPart1_->setFocusPolicy(Qt::ClickFocus);
    cmbPart1_->hide();
    cmbPart1_->installEventFilter(this);
    connect(cmbPart1_, &QComboBox::activated, this,
            [this](int type) { events_.Send([type](frmPickList& l) { l.cmbPart1_Click(type); }); });
    const int rowHeight = cmbPart1_->sizeHint().height();
    grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid_->horizontalHeader()->setFixedHeight(rowHeight);

    auto* help = new QLabel(
        QStringLiteral("To add a Service Part to the Pick List, manually type in the Service Part Number & "
                       "Description of selected Service Part, select Product Type and Quantity if desired, & click "
                       "\"Add to Pick List\"."),
        this);
    help->setObjectName(QStringLiteral("lblHelp"));
    help->setWordWrap(true);
    help->setGeometry(Px(240), Px(4680), Px(8820), Px(600));
    auto* statement = new QLabel(QStringLiteral("You may want to print out the parts page for your records."), this);
    statement->setObjectName(QStringLiteral("lblStatement"));
    QFont small = statement->font();
    small.setPointSizeF(7.5);
    statement->setFont(small);
    statement->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statement->setGeometry(Px(240), Px(5400) - 4, Px(5340), Px(360));

    struct Button {
        const char* name;
        const char* caption;
        int left;
        void (frmPickList::*click)();
    };
    const Button buttons[] = {
        {"imgClearAll", "Clear All", 1485, &frmPickList::imgClearAll_Click},
        {"imgDelete", "Delete", 2910, &frmPickList::imgDelete_Click},
        {"imgPrint", "Print", 4335, &frmPickList::imgPrint_Click},
        {"imgExport", "Export", 5775, &frmPickList::imgExport_Click},
        {"imgCancel", "Cancel", 7200, &frmPickList::imgCancel_Click},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromUtf8(b.name));
        button->setGeometry(Px(b.left), Px(5640), Px(1335), Px(675));
        button->setFocusPolicy(Qt::NoFocus);
        if (b.click != &frmPickList::imgExport_Click) button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this,
                [this, click = b.click] { events_.Send([click](frmPickList& l) { (l.*click)(); }); });
    }

}

QtPickListView::~QtPickListView() = default;

bool QtPickListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::Show) FitGridHeight();
    if (event->type() == QEvent::FocusIn) {
        if (watched == grid_) events_.Post([](frmPickList& l) { l.Grid_GotFocus(); });
        if (watched == part_[1]) events_.Post([](frmPickList& l) { l.Part_GotFocus(1); });
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == text1_ || watched == cmbPart1_) {
        EditorKey k;
        if (!EditorKeyOf(key, k)) return false;
        if (watched == cmbPart1_ && cmbPart1_->view()->isVisible()) return false;  // the open list's own keys
        events_.Post([k](frmPickList& l) { l.Editor_KeyDown(k); });
        return true;
    }
    if (watched == grid_) {
        const QString text = key->text();
        const bool opens = !text.isEmpty() && (text.at(0).isPrint() || enter || key->key() == Qt::Key_Backspace ||
                                               key->key() == Qt::Key_Escape);
        if (!opens || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        events_.Post([t = text.toStdString()](frmPickList& l) { l.Grid_KeyPress(t); });
        return true;
    }
    if (enter && watched == add_) {
        events_.Post([](frmPickList& l) { l.cmdAddtoList_Click(); });
        return true;
    }
    if (enter) {
        const std::pair<QObject*, PickListControl> entry[] = {{cmbPart_, PickListControl::Type},
                                                              {part_[0], PickListControl::PartNumber},
                                                              {part_[1], PickListControl::Description},
                                                              {part_[2], PickListControl::Quantity}};
        for (const auto& [control, name] : entry) {
            if (watched != control) continue;
            events_.Post([name](frmPickList& l) { l.EntryEnter(name); });
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- drawing

void QtPickListView::SetTypeLists(const std::vector<std::string>& entryList, const std::vector<std::string>& cellList) {
    cmbPart_->clear();
    for (const std::string& e : entryList) cmbPart_->addItem(Q(e));
    cmbPart1_->clear();
    for (const std::string& e : cellList) cmbPart1_->addItem(Q(e));
    cmbPart_->setCurrentIndex(-1);
    cmbPart1_->setCurrentIndex(-1);
}

void QtPickListView::SetGridToolTip(const std::string& text) {
    grid_->setToolTip(Q(text));
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void QtPickListView::GridChanged() {
    syncing_ = true;
    model_->Reset();
    syncing_ = false;
    if (list_) SetCurrentCell(list_->CurrentRow(), list_->CurrentCol());
}

void QtPickListView::CellChanged(int row, int col) { model_->CellChanged(row, col); }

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

int QtPickListView::TopRow() const {
    const int r = grid_->rowAt(0);
    return r < 0 ? 1 : r + 1;
}

void QtPickListView::SetTopRow(int row) {
    syncing_ = true;
    grid_->verticalScrollBar()->setValue(row - 1);
    syncing_ = false;
}

void QtPickListView::SetGridWidth(int twips) {
    gridTwips_ = twips;
    FitGridWidth();
}

// The grid is at least as wide as the window asks, and wide enough for its
// columns beside its vertical scroll bar whenever the rows need one: the bar
// never covers the Quantity column.
void QtPickListView::FitGridWidth() {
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
    const int row = grid_->verticalHeader()->defaultSectionSize();
    QHeaderView* header = grid_->horizontalHeader();
    const int head = std::max(header->minimumHeight(), header->sizeHint().height());
    const int frame = 2 * grid_->frameWidth();
    if (row <= 0) return;
    const int rows = std::max(1, (Px(kGridHeightTwips) - head - frame) / row);
    grid_->resize(grid_->width(), head + frame + rows * row);
}

void QtPickListView::SetEntryType(int entry) { cmbPart_->setCurrentIndex(entry); }

void QtPickListView::SetEntryText(int field, const std::string& text) {
    if (field >= 0 && field < 3) part_[field]->setText(Q(text));
}

QWidget* QtPickListView::Control(PickListControl control) const {
    switch (control) {
        case PickListControl::Grid: return grid_;
        case PickListControl::Type: return cmbPart_;
        case PickListControl::PartNumber: return part_[0];
        case PickListControl::Description: return part_[1];
        case PickListControl::Quantity: return part_[2];
        case PickListControl::AddButton: return add_;
    }
    return grid_;
}

void QtPickListView::SetFocus(PickListControl control) { Control(control)->setFocus(Qt::OtherFocusReason); }

QRect QtPickListView::CurrentCellRect() const {
    if (!list_) return {};
    return grid_->visualRect(model_->index(list_->CurrentRow() - 1, list_->CurrentCol()));
}

void QtPickListView::ShowTextEditor(const std::string& text, bool selected) {
    cmbPart1_->hide();
    text1_->setFont(grid_->font());
    text1_->setGeometry(CurrentCellRect());
    text1_->setText(Q(text));
    if (selected) text1_->selectAll();
    else text1_->end(false);
    text1_->show();
    text1_->setFocus(Qt::OtherFocusReason);
}

void QtPickListView::ShowTypeEditor(int type) {
    text1_->hide();
    const QRect cell = CurrentCellRect();
    cmbPart1_->setFont(grid_->font());
    cmbPart1_->setGeometry(cell.left(), cell.top(), cell.width(), cmbPart1_->sizeHint().height());
    if (type >= 0) cmbPart1_->setCurrentIndex(type);
    cmbPart1_->show();
    cmbPart1_->setFocus(Qt::OtherFocusReason);
}

void QtPickListView::HideEditors() {
    const bool hadFocus = text1_->hasFocus() || cmbPart1_->hasFocus();
    text1_->hide();
    cmbPart1_->hide();
    if (hadFocus) grid_->setFocus(Qt::OtherFocusReason);
}

}  // namespace varnel
