/*
 * Builds the e-mail window from the boxes, captions and buttons described in kDesign, then lays
 * the captioned boxes out in a form with the buttons in a column beside it. The user's typing in
 * any box, each button and the Escape key go to the core window as events. The core redraws the
 * window through Show. Show writes only the boxes whose text differs and blocks the body's signal,
 * so the core's text is not sent back to it as a user edit.
 */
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
#include <utility>

#include "views/kit/Design.h"
#include "views/kit/Forms.h"

namespace varnel {

namespace {

// The window's controls; the view lays them out: the captioned boxes in a
// form, the buttons in a column beside it.
constexpr DesignRow kDesign[] = {
    {Control::LineEdit, "txtTo", "", {}},
    {Control::LineEdit, "txtCC", "", {}},
    {Control::LineEdit, "txtSubject", "", {}},
    {Control::LineEdit, "txtFrom", "", {}},
    {Control::TextBox, "txtBody", "", {}},
    {Control::Label, "lblFrom", "From:", {}},
    {Control::Label, "lblTo", "To:", {}},
    {Control::Label, "lblCC", "CC:", {}},
    {Control::Label, "lblSubject", "S&ubject:", {}},
    {Control::Label, "lblBody", "&Message:", {}},
    {Control::Button, "btnSend", "&Send", {}},
    {Control::Button, "btnPrint", "&Print...", {}},
    {Control::Button, "btnCancel", "&Close", {}},
};

// Writing only when the text differs leaves the cursor and undo history of an unchanged box alone.
void SetIfOther(QLineEdit* box, const std::string& text) {
    const QString t = QString::fromStdString(text);
    if (box->text() != t) box->setText(t);
}

}  // namespace

QtSendEMailView::QtSendEMailView(frmSendEMail& core, const Display& display, QWidget* parent)
    : QWidget(parent), core_(core, this), events_(this, core_), display_(display) {
    const Design design(this, DesignUnit::Pixels, kDesign);
    to_ = design.Find<QLineEdit>("txtTo");
    cc_ = design.Find<QLineEdit>("txtCC");
    subject_ = design.Find<QLineEdit>("txtSubject");
    from_ = design.Find<QLineEdit>("txtFrom");
    body_ = design.Find<QPlainTextEdit>("txtBody");
    // Tab moves focus to the next control instead of typing a tab into the message.
    body_->setTabChangesFocus(true);
    // Must follow the Finds above, since it connects the box pointers they set.
    SendEdits();
    SendClicks<frmSendEMail>(design, events_,
                             {{"btnSend", [](frmSendEMail& c) { c.btnSend_Click(); }},
                              {"btnPrint", [](frmSendEMail& c) { c.btnPrint_Click(); }},
                              {"btnCancel", [](frmSendEMail& c) { c.btnCancel_Click(); }}});

    auto* form = new QFormLayout;
    // The form shows From first, whatever order kDesign lists the boxes in.
    const std::pair<const char*, QWidget*> rows[] = {
        {"lblFrom", from_}, {"lblTo", to_}, {"lblCC", cc_}, {"lblSubject", subject_}, {"lblBody", body_}};
    for (const auto& [caption, box] : rows) {
        auto* label = design.Find<QLabel>(caption);
        label->setBuddy(box);
        form->addRow(label, box);
    }
    auto* buttons = new QVBoxLayout;
    for (const char* name : {"btnSend", "btnPrint", "btnCancel"}) buttons->addWidget(design.Find<QPushButton>(name));
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    // Sets the starting size, which the first showEvent centres on.
    resize(620, 420);
}

// What is typed into a box goes to the core.
void QtSendEMailView::SendEdits() {
    const std::pair<QLineEdit*, MailBox> boxes[] = {
        {to_, MailBox::To}, {cc_, MailBox::CC}, {subject_, MailBox::Subject}, {from_, MailBox::From}};
    for (const auto& [box, which] : boxes) {
        connect(box, &QLineEdit::textEdited, this, [this, which](const QString& text) {
            events_.Send([which, typed = text.toStdString()](frmSendEMail& c) { c.Box_Change(which, typed); });
        });
    }
    // The message box raises no typing-only signal, so textChanged is used; it also fires on
    // setPlainText, which is why Show blocks it.
    connect(body_, &QPlainTextEdit::textChanged, this, [this] {
        const std::string body = body_->toPlainText().toStdString();
        events_.Send([body](frmSendEMail& c) { c.Box_Change(MailBox::Body, body); });
    });
}

QtSendEMailView::~QtSendEMailView() = default;

void QtSendEMailView::Show(const SendEMailLook& look) {
    setWindowTitle(QString::fromStdString(look.caption));
    SetIfOther(to_, look.to);
    SetIfOther(cc_, look.cc);
    SetIfOther(subject_, look.subject);
    SetIfOther(from_, look.from);
    // The box shows each line break as one, whichever way it is written.
    QString body = QString::fromStdString(look.body);
    // Pairs are replaced before lone returns; in the other order "a\r\nb" would become "a\n\nb".
    // For example, "a\r\nb\rc" becomes "a\nb\nc".
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (body_->toPlainText() != body) {
        // Keeps setPlainText from firing textChanged, which would send the core's own body back to
        // it as an edit.
        const QSignalBlocker quiet(body_);
        body_->setPlainText(body);
    }
}

void QtSendEMailView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        events_.Send([](frmSendEMail& c) { c.Form_KeyPress(frmSendEMail::kEscape); });
        return;
    }
    QWidget::keyPressEvent(event);
}

void QtSendEMailView::closeEvent(QCloseEvent* event) {
    // The window stays open; the core decides whether it unloads.
    event->ignore();
    events_.Send([](frmSendEMail& c) {
        if (c.IsLoaded()) c.Form_QueryUnload();
    });
}

void QtSendEMailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (centred_) return;
    centred_ = true;
    CenterForm(this, display_);
}

}  // namespace varnel
