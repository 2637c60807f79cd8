/*
 * Centres a window by handing its size and title, with the display's size and twips per pixel, to
 * CenterWindow and applying the rectangle it returns; it also makes text boxes select their whole
 * text on focus through a filter each box owns.
 */
#include "views/kit/Forms.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "ports/Machine.h"
#include "toolbox/Scaling.h"

namespace varnel {

void CenterForm(QWidget* window, const Display& display, bool scale, bool resize) {
    const PixelRect placed = CenterWindow(window->width(), window->height(), window->windowTitle().toStdString(),
                                          display.ScreenWidth(), display.ScreenHeight(), display.TwipsPerPixel(),
                                          scale, resize);
    window->resize(placed.width, placed.height);
    window->move(placed.left, placed.top);
}

namespace {

class SelectAllFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // After the event that gave the focus: a click places the caret first.
            QPointer<QObject> box = watched;
            // A box deleted before the timer runs reads as null through QPointer, and qobject_cast
            // skips it and any widget that is no text box.
            QTimer::singleShot(0, this, [box] {
                if (auto* line = qobject_cast<QLineEdit*>(box.data())) line->selectAll();
                if (auto* text = qobject_cast<QPlainTextEdit*>(box.data())) text->selectAll();
            });
        }
        return false;
    }
};

}  // namespace

void SelectAllOnFocus(QWidget* box) {
    if (box) box->installEventFilter(new SelectAllFilter(box));
}

}  // namespace varnel
