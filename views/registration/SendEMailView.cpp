#include "views/registration/SendEMailView.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/kit/Forms.h"

namespace varnel {

namespace {

QLineEdit* Box(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

QLabel* Label(QWidget* parent, const char* name, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setBuddy(buddy);
    return label;
}

void SetIfOther(QLineEdit* box, const std::string& text) {
    const QString t = QString::fromStdString(text);
    if (box->text() != t) box->setText(t);
}

}  // namespace

SendEMailViewQt::SendEMailViewQt(frmSendEMail& core, const Display& display, QWidget* parent)
    : QWidget(parent), core_(core, this), events_(this, core_), display_(display) {
    to_ = Box(this, "txtTo");
    cc_ = Box(this, "txtCC");
    subject_ = Box(this, "txtSubject");
    from_ = Box(this, "txtFrom");
    body_ = new QPlainTextEdit(this);
    body_->setObjectName(QStringLiteral("txtBody"));
    body_->setTabChangesFocus(true);

    auto* form = new QFormLayout;
    form->addRow(Label(this, "lblFrom", "From:", from_), from_);
    form->addRow(Label(this, "lblTo", "To:", to_), to_);
    form->addRow(Label(this, "lblCC", "CC:", cc_), cc_);
    form->addRow(Label(this, "lblSubject", "S&ubject:", subject_), subject_);
    form->addRow(Label(this, "lblBody", "&Message:", body_), body_);

    auto edited = [this](QLineEdit* box, MailBox which) {
        connect(box, &QLineEdit::textEdited, this,
                [this, which](const QString& text) {
                    events_.Send([which, t = text.toStdString()](frmSendEMail& c) { c.Box_Change(which, t); });
                });
    };
    edited(to_, MailBox::To);
    edited(cc_, MailBox::CC);
    edited(subject_, MailBox::Subject);
    edited(from_, MailBox::From);
    connect(body_, &QPlainTextEdit::textChanged, this,
            [this] {
                const std::string body = body_->toPlainText().toStdString();
                events_.Send([body](frmSendEMail& c) { c.Box_Change(MailBox::Body, body); });
            });

    auto* send = new QPushButton(QStringLiteral("&Send"), this);
    send->setObjectName(QStringLiteral("btnSend"));
    auto* print = new QPushButton(QStringLiteral("&Print..."), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnCancel"));
    connect(send, &QPushButton::clicked, this, [this] { events_.Send([](frmSendEMail& c) { c.btnSend_Click(); }); });
    connect(print, &QPushButton::clicked, this, [this] { events_.Send([](frmSendEMail& c) { c.btnPrint_Click(); }); });
    connect(close, &QPushButton::clicked, this, [this] { events_.Send([](frmSendEMail& c) { c.btnCancel_Click(); }); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(send);
    buttons->addWidget(print);
    buttons->addWidget(close);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    resize(620, 420);

}

SendEMailViewQt::~SendEMailViewQt() = default;

void SendEMailViewQt::Show(const SendEMailLook& look) {
    setWindowTitle(QString::fromStdString(look.caption));
    SetIfOther(to_, look.to);
    SetIfOther(cc_, look.cc);
    SetIfOther(subject_, look.subject);
    SetIfOther(from_, look.from);
    // The box shows each line break as one, whichever way it is written.
    QString body = QString::fromStdString(look.body);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (body_->toPlainText() != body) {
        const QSignalBlocker quiet(body_);
        body_->setPlainText(body);
    }
}

void SendEMailViewQt::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        events_.Send([](frmSendEMail& c) { c.Form_KeyPress(frmSendEMail::kEscape); });
        return;
    }
    QWidget::keyPressEvent(event);
}

void SendEMailViewQt::closeEvent(QCloseEvent* event) {
    event->ignore();
    events_.Send([](frmSendEMail& c) {
        if (c.IsLoaded()) c.Form_QueryUnload();
    });
}

void SendEMailViewQt::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (centred_) return;
    centred_ = true;
    CenterForm(this, display_);
}

}  // namespace varnel
