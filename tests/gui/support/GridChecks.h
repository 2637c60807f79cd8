#pragma once
// Checks of a grid as a user sees it: every cell shows its whole text or,
// cut short, gives it whole as its tool tip when the pointer rests on it; no
// scroll bar lies over a row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>

#include "views/kit/FittedGrid.h"

namespace varnel {

// The tool tip the grid shows with the pointer resting on a cell ("" for none).
inline QString ToolTipOf(QTableView& grid, const QModelIndex& index) {
    grid.scrollTo(index);
    QToolTip::hideText();
    const QPoint at = grid.visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Every visible cell is whole or tipped; answers how many are cut.
inline int ExpectWholeOrTipped(QTableView& grid) {
    int cut = 0;
    const QAbstractItemModel* model = grid.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (grid.isColumnHidden(column)) continue;
            const QModelIndex index = model->index(row, column);
            if (!FittedGrid::IsCut(grid, index)) continue;
            ++cut;
            EXPECT_EQ(ToolTipOf(grid, index), index.data().toString()) << "row " << row << ", column " << column;
        }
    }
    QToolTip::hideText();
    return cut;
}

// No horizontal scroll bar; scrolled to the end, the last row lies wholly in
// the viewport, beside the vertical scroll bar where there is one.
inline void ExpectNoBarOverARow(QTableView& grid) {
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    const int rows = grid.model()->rowCount();
    if (rows == 0) return;
    grid.scrollToBottom();
    QApplication::processEvents();
    const int last = rows - 1;
    EXPECT_LE(grid.rowViewportPosition(last) + grid.rowHeight(last), grid.viewport()->height());
    int right = 0;
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        if (!grid.isColumnHidden(column)) right = grid.columnViewportPosition(column) + grid.columnWidth(column);
    EXPECT_LE(right, grid.viewport()->width());
    grid.scrollToTop();
}

}  // namespace varnel
