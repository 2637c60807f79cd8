#pragma once
// The e-mail window on screen, a dialog window of its own centred on the
// screen: To, CC, subject, the message, the sender note, and Send, Print and
// Close. Every edit and button goes to the core window
// (update/frmSendEMail.h).
#include <QWidget>

#include "update/frmSendEMail.h"
#include "views/kit/CoreEvents.h"

class QLineEdit;
class QPlainTextEdit;

namespace varnel {

class Display;

class QtSendEMailView : public QWidget, public SendEMailView {
public:
    // `display`: the screen the window is centred on when it first shows.
    QtSendEMailView(frmSendEMail& core, const Display& display, QWidget* parent = nullptr);
    ~QtSendEMailView() override;

    void Show(const SendEMailLook& look) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SendEdits();

    // Null once the core window is gone.
    CoreLink<frmSendEMail> core_;
    CoreEvents<CoreLink<frmSendEMail>> events_;
    const Display& display_;
    QLineEdit* to_ = nullptr;
    QLineEdit* cc_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPlainTextEdit* body_ = nullptr;
    QLineEdit* from_ = nullptr;
    bool centred_ = false;
};

}  // namespace varnel
