#include "views/startup/NoCDView.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frmNoCD.h"
#include "toolbox/Text.h"
#include "views/kit/CoreEvents.h"

namespace varnel {

namespace {

class NoCDDialog : public QDialog {
public:
    explicit NoCDDialog(frmNoCD& form) : form_(&form) {
        setWindowTitle(QString::fromStdString(form.Caption));
        setModal(true);

        auto* label = new QLabel(QString::fromStdString(ShownLineBreaks(form.Label1)));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setMinimumWidth(380);
        path_ = new QLineEdit(QString::fromStdString(form.txtPath));
        path_->setObjectName(QStringLiteral("txtPath"));
        connect(path_, &QLineEdit::textEdited, this, [this](const QString& text) {
            events_.Send([typed = text.toStdString()](frmNoCD& f) { f.txtPath = typed; });
        });

        auto* retry = new QPushButton(QString::fromLatin1(frmNoCD::kRetryCaption));
        retry->setObjectName(QStringLiteral("btnRetry"));
        retry->setDefault(true);
        auto* exit = new QPushButton(QString::fromLatin1(frmNoCD::kExitCaption));
        exit->setObjectName(QStringLiteral("btnExit"));
        auto* browse = new QPushButton(QString::fromLatin1(frmNoCD::kBrowseCaption));
        browse->setObjectName(QStringLiteral("btnBrowse"));
        connect(retry, &QPushButton::clicked, this, [this] { Run(&frmNoCD::btnRetry_Click); });
        connect(exit, &QPushButton::clicked, this, [this] { Run(&frmNoCD::btnExit_Click); });
        connect(browse, &QPushButton::clicked, this, [this, retry] {
            Run(&frmNoCD::btnBrowse_Click);
            // Enter after the chooser accepts the folder, not browse again.
            if (isVisible()) retry->setFocus(Qt::OtherFocusReason);
        });

        auto* buttons = new QVBoxLayout;
        buttons->addWidget(retry);
        buttons->addWidget(exit);
        buttons->addWidget(browse);
        buttons->addStretch();
        auto* grid = new QGridLayout(this);
        grid->addWidget(label, 0, 0);
        grid->addWidget(path_, 1, 0, Qt::AlignTop);
        grid->addLayout(buttons, 0, 1, 2, 1);
        grid->setColumnStretch(0, 1);
    }

    // Hands a handler of the core dialog the user's event, then shows the
    // core's state.
    void Run(void (frmNoCD::*handler)()) {
        events_.Send([this, handler](frmNoCD& f) {
            (f.*handler)();
            Sync();
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            events_.Send([this](frmNoCD& f) {
                f.Form_KeyPress(frmNoCD::kEscape);
                Sync();
            });
            return;
        }
        // "&Info" has no place on screen; only its access key reaches it.
        if (event->key() == Qt::Key_I && (event->modifiers() & Qt::AltModifier)) {
            Run(&frmNoCD::btnInfo_Click);
            return;
        }
        QDialog::keyPressEvent(event);
    }

    // Closed by the window manager (or any way but the buttons).
    void reject() override {
        events_.Send([](frmNoCD& f) {
            if (f.Showing) f.Form_Unload();
        });
        QDialog::reject();
    }

private:
    // Shows the core's path and closes when the core no longer shows.
    void Sync() {
        const QString text = QString::fromStdString(form_->txtPath);
        if (path_->text() != text) path_->setText(text);
        if (!form_->Showing) done(QDialog::Accepted);
    }

    frmNoCD* form_;
    CoreEvents<frmNoCD*> events_{this, form_};
    QLineEdit* path_;
};

}  // namespace

void QtNoCDView::ShowModal(frmNoCD& form) {
    NoCDDialog dialog(form);
    dialog.exec();
    // However the dialog went, the core must not think it still shows.
    if (form.Showing) form.Form_Unload();
}

}  // namespace varnel
