/*
 * Makes each design row's control as a child of the window, names it, and records it by name for
 * Find. Rows that have a place are positioned at once. Each is kept with its designed pixel
 * rectangle and anchor so that Widen can move or stretch it later. Places are converted from twips
 * by the program's scaling rule, unless the design is given in pixels. Widen always measures from
 * the designed rectangle, not the current one, so calling it again with a new width does not add
 * up.
 */
#include "views/kit/Design.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include "toolbox/Scaling.h"

namespace varnel {

Design::Design(QWidget* window, DesignUnit unit, std::span<const DesignRow> rows) : window_(window), unit_(unit) {
    for (const DesignRow& row : rows) {
        QWidget* control = Make(row);
        // If two rows share a name, the later row's control replaces the earlier one in the map,
        // but both controls are still made on the window.
        byName_[row.name] = control;
        const DesignRect& at = row.at;
        if (at.left == 0 && at.top == 0 && at.width == 0 && at.height == 0) continue;  // a layout places it
        const QRect place = Pixels(at);
        if (at.width == 0 && at.height == 0) {
            control->move(place.topLeft());
            // The move comes first, so the designed top-left is kept and only the size comes from
            // the control's own size hint.
            control->adjustSize();
        } else {
            control->setGeometry(place);
        }
        // The rectangle kept is the one after adjustSize, so a control sized to its text is
        // widened or moved from that size.
        placed_.push_back({control, control->geometry(), row.look.anchor});
    }
}

QRect Design::Pixels(const DesignRect& place) const {
    if (unit_ == DesignUnit::Pixels) return {place.left, place.top, place.width, place.height};
    return {TwipsToPixels(place.left), TwipsToPixels(place.top), TwipsToPixels(place.width),
            TwipsToPixels(place.height)};
}

QWidget* Design::Make(const DesignRow& row) const {
    const QString text = QString::fromUtf8(row.text);
    QWidget* control = nullptr;
    switch (row.kind) {
        case Control::Label: {
            auto* label = new QLabel(text, window_);
            if (row.look.align) label->setAlignment(row.look.align);
            label->setWordWrap(row.look.wrap);
            control = label;
            break;
        }
        case Control::Button: control = new QPushButton(text, window_); break;
        case Control::CheckBox: control = new QCheckBox(text, window_); break;
        case Control::ComboBox: control = new QComboBox(window_); break;
        case Control::LineEdit: control = new QLineEdit(text, window_); break;
        case Control::TextBox: control = new QPlainTextEdit(text, window_); break;
        case Control::Table: control = new QTableView(window_); break;
    }
    control->setObjectName(QString::fromUtf8(row.name));
    // The font is copied and changed only when a font field is set, so an untouched row keeps the
    // window's font.
    if (row.look.family || row.look.points > 0 || row.look.bold) {
        QFont font = control->font();
        if (row.look.family) font.setFamily(QString::fromUtf8(row.look.family));
        if (row.look.points > 0) font.setPointSizeF(row.look.points);
        if (row.look.bold) font.setBold(true);
        control->setFont(font);
    }
    if (row.look.hand) control->setCursor(Qt::PointingHandCursor);
    if (row.look.tabFocusOnly) control->setFocusPolicy(Qt::TabFocus);
    if (row.look.hidden) control->hide();
    return control;
}

QWidget* Design::Made(const char* name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

void Design::Missing(const char* name) {
    qFatal("The window's design has no control \"%s\" of the kind the view asks for", name);
}

void Design::Widen(int extra) {
    // Only across: what the view set of a control's top and height stays.
    for (const Placed& p : placed_) {
        const QRect now = p.control->geometry();
        switch (p.anchor) {
            case Anchor::Left: break;
            // The control keeps its distance from the right edge: one designed at x=300 moves to
            // x=340 when extra is 40.
            case Anchor::Right: p.control->move(p.place.left() + extra, now.top()); break;
            case Anchor::Stretch:
                p.control->setGeometry(p.place.left(), now.top(), p.place.width() + extra, now.height());
                break;
        }
    }
}

}  // namespace varnel
