#pragma once
// Grids that show their values. A FittedGrid sizes the columns of a table
// view to their contents (caption and every row) within the view's width,
// so that the grid never needs a horizontal scroll bar: when the columns do
// not all fit, the "yielding" columns (long free texts) share what the others
// leave, the widest one cut first; should that leave them too little to show
// even a word's start, all columns share the width. A cell cut short shows
// its whole text as its tool tip.
#include <QObject>
#include <QPointer>
#include <vector>

class QModelIndex;
class QTableView;

namespace varnel {

class FittedGrid : public QObject {
public:
    // Lives as long as `grid` (it is the grid's child) and fits it again
    // whenever its rows or its width change.
    FittedGrid(QTableView* grid, std::vector<int> yielding);

    // Sizes the columns now.
    void Fit();

    // The width the grid needs to show every column's texts whole: what its
    // columns want, beside its row selectors, frame and scroll bar.
    int WholeWidth() const;

    // The width a cell needs to show its whole text, grid line included.
    static int NeededWidth(const QTableView& grid, const QModelIndex& index);
    // True when the column is too narrow for the cell's whole text.
    static bool IsCut(const QTableView& grid, const QModelIndex& index);

    // Widths for columns wanting `wants` within `room`: a column wanting no
    // more than its fair share gets what it wants, the others share the rest
    // evenly (the fair share grows as the narrow ones take less).
    static std::vector<int> Share(const std::vector<int>& wants, int room);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int WantedWidth(int column) const;

    QPointer<QTableView> grid_;
    // The grid's viewport, whose events come here: only compared, never used.
    const QObject* viewport_;
    std::vector<int> yielding_;
    bool fitting_ = false;
};

}  // namespace varnel
