#include "views/kit/Forms.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "ports/Machine.h"
#include "toolbox/Scaling.h"

namespace varnel {

void CenterForm(QWidget* window, const Display& display, bool scale, bool resize) {
    const double tpp = display.TwipsPerPixel();
    FormModel form;
    form.width = window->width() * tpp;
    form.height = window->height() * tpp;
    form.caption = window->windowTitle().toStdString();
    const ScreenModel screen{display.ScreenWidth() * tpp, display.ScreenHeight() * tpp, tpp, tpp};
    CenterForm(form, screen, scale, resize);
    window->resize(static_cast<int>(std::lround(form.width / tpp)), static_cast<int>(std::lround(form.height / tpp)));
    window->move(static_cast<int>(std::lround(form.left / tpp)), static_cast<int>(std::lround(form.top / tpp)));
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
