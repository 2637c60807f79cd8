/*
 * Keeps a table view's visible columns exactly as wide as its viewport, with no horizontal scroll
 * bar. A column wants the widest of its header's hint and every cell's delegate hint. When all the
 * wants fit, the spare room goes to the first yielding column. Otherwise the yielding columns
 * share what the other columns leave. If that would cut them below a short word and its dots,
 * every column shares the room instead. Fit runs again on each model reset, row change, data
 * change and layout change, and on each viewport resize. A cut cell shows its whole text as a tool
 * tip.
 */
#include "views/kit/FittedGrid.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolTip>
#include <algorithm>
#include <numeric>

namespace varnel {

namespace {

// The least a yielding column is cut to: the start of a word and its dots.
constexpr const char* kShortestCut = "Mas...";

}  // namespace

// The object is a child of the grid, so Qt deletes it with the grid.
FittedGrid::FittedGrid(QTableView* grid, std::vector<int> yielding)
    : QObject(grid), grid_(grid), viewport_(grid->viewport()), yielding_(std::move(yielding)) {
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->viewport()->installEventFilter(this);
    // The model is the grid's for its whole life here.
    QAbstractItemModel* model = grid->model();
    const auto refit = [this] { Fit(); };
    connect(model, &QAbstractItemModel::modelReset, this, refit);
    connect(model, &QAbstractItemModel::rowsInserted, this, refit);
    connect(model, &QAbstractItemModel::rowsRemoved, this, refit);
    connect(model, &QAbstractItemModel::dataChanged, this, refit);
    connect(model, &QAbstractItemModel::layoutChanged, this, refit);
    Fit();
}

// Measures the cell as its delegate would draw it in the grid's font; with no delegate, the cell
// needs nothing.
int FittedGrid::NeededWidth(const QTableView& grid, const QModelIndex& index) {
    QAbstractItemDelegate* delegate = grid.itemDelegateForIndex(index);
    if (!delegate) return 0;
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.font = grid.font();
    option.fontMetrics = QFontMetrics(grid.font());
    option.widget = &grid;
    option.showDecorationSelected = true;
    // The grid line takes a pixel of the column.
    return delegate->sizeHint(option, index).width() + (grid.showGrid() ? 1 : 0);
}

bool FittedGrid::IsCut(const QTableView& grid, const QModelIndex& index) {
    return index.isValid() && NeededWidth(grid, index) > grid.columnWidth(index.column());
}

int FittedGrid::WantedWidth(int column) const {
    const QAbstractItemModel* model = grid_->model();
    int want = grid_->horizontalHeader()->sectionSizeHint(column);
    for (int row = 0; row < model->rowCount(); ++row)
        want = std::max(want, NeededWidth(*grid_, model->index(row, column)));
    return want;
}

// Hands out room starting with the smallest want. Each column gets at most an equal share of what
// is left, so a small column's unused share passes to the larger ones. Example: wants 50, 200 and
// 300 with room 400 give 50, then min(200, 350/2)=175, then the last gets min(300, 175)=175. A
// stable sort keeps equal wants in column order.
std::vector<int> FittedGrid::Share(const std::vector<int>& wants, int room) {
    std::vector<std::size_t> order(wants.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return wants[a] < wants[b]; });
    std::vector<int> widths(wants.size(), 0);
    // A negative room counts as none, so every width is then 0.
    int left = std::max(room, 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int fair = left / static_cast<int>(order.size() - i);
        const int width = i + 1 == order.size() ? std::min(wants[order[i]], left) : std::min(wants[order[i]], fair);
        widths[order[i]] = width;
        left -= width;
    }
    return widths;
}

int FittedGrid::WholeWidth() const {
    if (!grid_) return 0;
    int columns = 0;
    for (int c = 0; c < grid_->model()->columnCount(); ++c)
        if (!grid_->isColumnHidden(c)) columns += WantedWidth(c);
    // Adds what the grid spends outside its viewport (frame, header, scroll bar) to the columns'
    // wants, giving the grid width at which no cell is cut.
    return grid_->width() - grid_->viewport()->width() + columns;
}

void FittedGrid::Fit() {
    // The flag stops a second Fit from starting while one is still setting widths.
    if (!grid_ || fitting_) return;
    fitting_ = true;
    const int columns = grid_->model()->columnCount();
    std::vector<int> shown, wants;
    for (int c = 0; c < columns; ++c) {
        if (grid_->isColumnHidden(c)) continue;
        shown.push_back(c);
        wants.push_back(WantedWidth(c));
    }
    const int room = grid_->viewport()->width();
    std::vector<int> widths = wants;
    const int total = std::accumulate(wants.begin(), wants.end(), 0);
    auto isYielding = [&](int column) {
        return std::find(yielding_.begin(), yielding_.end(), column) != yielding_.end();
    };
    if (total <= room) {
        // Room to spare goes to the first yielding column.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!isYielding(shown[i])) continue;
            widths[i] += room - total;
            break;
        }
    } else {
        std::vector<std::size_t> yielding;
        int fixed = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (isYielding(shown[i])) yielding.push_back(i);
            else fixed += wants[i];
        }
        // Example: room 300, fixed columns wanting 180 and two yielding columns leave a rest of
        // 120. The yielding columns share it only if 60 is at least this shortest width; otherwise
        // every column is shared from the whole 300.
        const int shortest = grid_->fontMetrics().horizontalAdvance(QString::fromLatin1(kShortestCut)) + 8;
        const int rest = room - fixed;
        if (!yielding.empty() && rest / static_cast<int>(yielding.size()) >= shortest) {
            std::vector<int> yieldingWants;
            for (std::size_t i : yielding) yieldingWants.push_back(wants[i]);
            const std::vector<int> shared = Share(yieldingWants, rest);
            for (std::size_t k = 0; k < yielding.size(); ++k) widths[yielding[k]] = shared[k];
        } else {
            // Here even the fixed columns lose width, so their cut cells rely on the tool tip.
            widths = Share(wants, room);
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) grid_->setColumnWidth(shown[i], widths[i]);
    fitting_ = false;
}

bool FittedGrid::eventFilter(QObject* watched, QEvent* event) {
    // Only the viewport's resizes and tool tips matter. Its other events come while the grid is
    // being destroyed too, when it may no longer be looked at as a grid: they are let by
    // before the grid is.
    if (event->type() != QEvent::Resize && event->type() != QEvent::ToolTip) return false;
    if (watched != viewport_ || !grid_) return false;
    if (event->type() == QEvent::Resize) {
        Fit();
    } else if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = grid_->indexAt(help->pos());
        // Only a cut cell gets the tool tip. Returning true keeps the grid from handling the
        // event; any other cell falls through to its usual handling.
        if (IsCut(*grid_, index)) {
            QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), grid_->viewport(),
                               grid_->visualRect(index));
            return true;
        }
    }
    return false;
}

}  // namespace varnel
