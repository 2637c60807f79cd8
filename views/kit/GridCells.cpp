/*
 * Paints each cell as the base delegate does and adds a frame only on the focused cell, saving and
 * restoring the painter around it.
 */
#include "views/kit/GridCells.h"

#include <QPainter>
#include <QPen>

namespace varnel {

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (!(option.state & QStyle::State_HasFocus)) return;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    QPen pen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Inset by one pixel so the 2-pixel pen stays within the cell.
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

}  // namespace varnel
