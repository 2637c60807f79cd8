/*
 * Builds the light palette for windows with a design background, puts it on a window, and gives
 * grid models a cell's fixed colour pair. LightPalette starts from Qt's palette built from a
 * button colour and a window colour. It sets the Active and Inactive groups alike, then greys the
 * Disabled group. FixColours applies the palette to the window, and its child controls inherit it.
 */
#include "views/kit/Colours.h"

#include <QWidget>

namespace varnel {

QPalette LightPalette(const QColor& background) {
    // Derives the frames' shades from the button's colour, and black texts on
    // white boxes from the light background.
    QPalette p(QColor(239, 239, 239), background);
    const QColor black(0, 0, 0), white(255, 255, 255);
    // Both groups get the same colours, so the window looks the same whether it is active or not;
    // only Disabled differs.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, black);
        p.setColor(group, QPalette::Text, black);
        p.setColor(group, QPalette::ButtonText, black);
        p.setColor(group, QPalette::Base, white);
        p.setColor(group, QPalette::AlternateBase, QColor(245, 245, 245));
        // A dark blue under white: the selection reads at better than 7:1.
        p.setColor(group, QPalette::Highlight, QColor(0, 84, 153));
        p.setColor(group, QPalette::HighlightedText, white);
        p.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 220));
        p.setColor(group, QPalette::ToolTipText, black);
        p.setColor(group, QPalette::PlaceholderText, QColor(110, 110, 110));
        p.setColor(group, QPalette::Link, QColor(0, 0, 238));
        p.setColor(group, QPalette::LinkVisited, QColor(85, 26, 139));
    }
    const QColor greyed(120, 120, 120);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, greyed);
    // A disabled box takes the window's background instead of white, so it no longer looks
    // editable.
    p.setColor(QPalette::Disabled, QPalette::Base, background);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, white);
    return p;
}

void FixColours(QWidget* window, const QColor& background) {
    window->setAutoFillBackground(true);
    window->setPalette(LightPalette(background));
}

// Any other role gets an empty QVariant, and the view then uses its default for that role.
QVariant CellColours::For(int role) const {
    if (role == Qt::BackgroundRole) return background;
    if (role == Qt::ForegroundRole) return text;
    return {};
}

CellColours LockedCell() { return {QColor(192, 192, 192), QColor(0, 0, 0)}; }

}  // namespace varnel
