#pragma once
// How the grids' cells look: the cell that has the keyboard's focus is framed
// so that a user who reaches the grid by Tab sees where typing goes.
#include <QStyledItemDelegate>

namespace varnel {

// The editors' base of a grid: draws each cell as Qt does, and frames the
// current cell while the grid has the focus (in the highlight colour, or in
// the highlighted text's colour on a selected cell).
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace varnel
