#pragma once
// The colours of the windows that fix their own. A window whose background is
// a colour of its design takes light colours whole with it (the texts, the
// boxes and lists, the buttons, the selection), so that every text stays
// readable whatever the desktop's theme, dark or light; a window that fixes
// nothing follows the desktop's colours whole. A grid cell whose background
// is fixed has its text colour fixed with it: colours come in pairs.
#include <QColor>
#include <QPalette>
#include <QVariant>

class QWidget;

namespace varnel {

// The light colours of the catalogue's own windows, over `background`.
QPalette LightPalette(const QColor& background);

// Gives `window` the background of its design and the light colours with it
// (its controls and their lists take them too).
void FixColours(QWidget* window, const QColor& background);

// A cell's colours: its background and its text.
struct CellColours {
    QColor background;
    QColor text;
    // What a grid's model answers for `role`: the background or the text
    // colour, nothing for any other role.
    QVariant For(int role) const;
};

// A cell the user cannot edit: grey, with black text.
CellColours LockedCell();

}  // namespace varnel
