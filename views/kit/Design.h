#pragma once
// A window's controls made and placed from one table of its design.
//
// A view whose window places its controls by hand describes them in a table,
// one row a control: its kind, its object name (the design's control name,
// which the real-window tests look up), its caption, its place and its look.
// The place is written in the unit the window's design is given in: twips,
// which become pixels by the program's one rule (toolbox/Scaling.h), or
// pixels. Design makes the controls on the window from the table; the view
// then finds them by name, keeps the ones it draws into as members, and hands
// the buttons' clicks to its core (SendClicks). A control made without a
// place (all four numbers 0) is left for a layout of the view to place; one
// with a place but no size takes the size its text needs.
//
// A window that grows wider than its design (Widen) keeps each control where
// the design put it, at the same distance from the right edge, or widened by
// what the window gained, as the control's anchor says.
#include <QAbstractButton>
#include <QObject>
#include <QRect>
#include <QString>
#include <Qt>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <vector>

class QWidget;

namespace varnel {

// The unit a window's design is written in.
enum class DesignUnit { Twips, Pixels };

// A place in a window's design: left, top, width and height in its unit.
struct DesignRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The kinds of control a design row makes.
enum class Control { Label, Button, CheckBox, ComboBox, LineEdit, TextBox, Table };

// Where a control goes when its window grows wider than the design.
enum class Anchor { Left, Right, Stretch };

// A control's look beyond its place; each field left as it is keeps Qt's own.
struct Look {
    const char* family = nullptr;  // the font's family (the window's when none)
    double points = 0;             // the font's size in points (the window's when 0)
    bool bold = false;
    Qt::Alignment align = {};  // a label's alignment
    bool wrap = false;         // a label's text wraps at its width
    bool hidden = false;       // hidden until the view shows it
    bool hand = false;         // the hand cursor over the control
    bool tabFocusOnly = false; // Tab reaches it, a click leaves the focus where it was
    Anchor anchor = Anchor::Left;
};

// One control of a window's design.
struct DesignRow {
    Control kind;
    const char* name;  // its object name
    const char* text;  // its caption (UTF-8), or ""
    DesignRect at;
    Look look = {};
};

// The controls of one window, made from its design rows.
class Design {
public:
    // Makes the rows' controls on `window`, in the rows' order (which is also
    // the order Tab takes through them).
    Design(QWidget* window, DesignUnit unit, std::span<const DesignRow> rows);

    // A place of the design in pixels.
    QRect Pixels(const DesignRect& place) const;

    // The control made for the row named `name`, as a `W`; a name that no row
    // of the design has, or a control of another kind, is a fault of the view.
    template <typename W>
    W* Find(const char* name) const {
        W* found = qobject_cast<W*>(Made(name));
        if (!found) Missing(name);
        return found;
    }

    // Places the controls for a window `extra` pixels wider than its design
    // (0: as designed).
    void Widen(int extra);

private:
    struct Placed {
        QWidget* control;
        QRect place;  // as designed, in pixels
        Anchor anchor;
    };
    QWidget* Make(const DesignRow& row) const;
    QWidget* Made(const char* name) const;
    [[noreturn]] static void Missing(const char* name);

    QWidget* window_;
    DesignUnit unit_;
    std::map<std::string, QWidget*> byName_;
    std::vector<Placed> placed_;
};

// A button of a design and the core's handler its click runs.
template <typename Core>
struct Click {
    const char* name;
    void (*handler)(Core&);
};

// Hands each button's click to its handler through the view's `events`
// (Send: the click is the button's own report of a finished action).
// Plain functions, not member pointers: GCC 12's sanitizer build misread a
// member pointer copied into such a slot.
template <typename Core, typename Events>
void SendClicks(const Design& design, Events& events, std::initializer_list<Click<Core>> clicks) {
    for (const Click<Core>& click : clicks) {
        auto* button = design.Find<QAbstractButton>(click.name);
        const auto handler = click.handler;
        QObject::connect(button, &QAbstractButton::clicked, button, [&events, handler] { events.Send(handler); });
    }
}

}  // namespace varnel
