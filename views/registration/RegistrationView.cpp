/*
 * Builds the registration window from two sources: the field boxes and captions made here in
 * RegField order, and the notes and buttons described in kDesign. Each box, sound option, button
 * and the Escape key sends an event to the core window through events_. The core talks back
 * through the RegistrationView setters, which fill in captions and texts, show or hide notes,
 * restyle the send button and check a sound option. Changes made through these setters do not
 * raise the user-edit signals, so the core's own values are not sent back to it.
 */
#include "views/registration/RegistrationView.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "views/kit/Design.h"
#include "views/kit/Forms.h"

namespace varnel {

namespace {

// The boxes' object names, in the order of RegField.
constexpr const char* kBoxNames[kRegFieldCount] = {"NameFirst", "NameLast", "Title", "Address", "Firm",
                                                   "City",      "State",    "Zip",   "Country", "Phone",
                                                   "Fax",       "Email",    "Room"};

// The window's notes and buttons; the view lays them out (LayOut).
constexpr DesignRow kDesign[] = {
    {Control::Label, "lblInstructions",
     "To register: Fill in the above information and print. Then, fax to the number listed on the printout.", {},
     {.wrap = true}},
    {Control::Label, "lblInstructionsEmail", "Or, click \"Register Online\" and register electronically.", {}},
    {Control::Label, "lblRequiredField", "An asterisk (*) marks a required field", {}, {.hidden = true}},
    {Control::Button, "btnPrint", "Print...", {}},
    {Control::Button, "btnSend", frmRegistration::kSendDesignCaption, {}},
    {Control::Button, "btnCancel", "Close", {}},
};

}  // namespace

QtRegistrationView::QtRegistrationView(frmRegistration& core, const Display& display, QWidget* parent)
    : QWidget(parent), core_(core, this), events_(this, core_), display_(display) {
    setWindowTitle(QString::fromUtf8(frmRegistration::kCaption));
    // MakeFields must run before MakeTabs, because Frame places the boxes_ and labels_ that it
    // fills.
    MakeFields();
    QTabWidget* tabs = MakeTabs();
    // Builds the notes and buttons of kDesign on this window; each Find below fetches one by the
    // name given in its row.
    const Design design(this, DesignUnit::Pixels, kDesign);
    instructionsEmail_ = design.Find<QLabel>("lblInstructionsEmail");
    requiredNote_ = design.Find<QLabel>("lblRequiredField");
    printButton_ = design.Find<QPushButton>("btnPrint");
    sendButton_ = design.Find<QPushButton>("btnSend");
    closeButton_ = design.Find<QPushButton>("btnCancel");
    // Keeps the button at least as wide as the text "Sending Transmission..." plus 24 pixels, so a
    // caption of that length fits without the row being laid out again.
    sendButton_->setMinimumWidth(
        sendButton_->fontMetrics().horizontalAdvance(QStringLiteral("Sending Transmission...")) + 24);
    SendClicks<frmRegistration>(design, events_,
                                {{"btnPrint", [](frmRegistration& c) { c.btnPrint_Click(); }},
                                 {"btnSend", [](frmRegistration& c) { c.btnSend_Click(); }},
                                 {"btnCancel", [](frmRegistration& c) { c.btnCancel_Click(); }}});

    // Close follows Register Online in the row, so it takes its place when
    // the online registration is off.
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {printButton_, sendButton_, closeButton_}) buttons->addWidget(button);
    // The stretch keeps the buttons packed to the left of the row.
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    // This note starts hidden (kDesign marks it hidden), so it takes no room until
    // SetRequiredNoteVisible shows it.
    layout->addWidget(requiredNote_);
    layout->addWidget(design.Find<QLabel>("lblInstructions"));
    layout->addWidget(instructionsEmail_);
    layout->addLayout(buttons);
}

// A box and its caption for each field, the box handing what is typed to the core.
void QtRegistrationView::MakeFields() {
    for (std::size_t i = 0; i < kRegFieldCount; ++i) {
        const QString name = QString::fromUtf8(kBoxNames[i]);
        boxes_[i] = new QLineEdit(this);
        // Each name gets a prefix, so field 0 yields the boxes "txtNameFirst" and "lblNameFirst".
        // Captions start empty until the core sets them through SetLabel.
        boxes_[i]->setObjectName("txt" + name);
        boxes_[i]->setMinimumWidth(190);
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName("lbl" + name);
        // Lets an access key in the caption move focus into its box.
        labels_[i]->setBuddy(boxes_[i]);
        const auto field = static_cast<RegField>(i);
        // textEdited fires only when the user types, not when SetText writes, so the core never
        // gets its own text back as an edit.
        connect(boxes_[i], &QLineEdit::textEdited, this, [this, field](const QString& text) {
            // The typed text is turned into a std::string and captured by value, so the event
            // carries its own copy.
            events_.Send([field, typed = text.toStdString()](frmRegistration& c) { c.txt_Change(field, typed); });
        });
    }
}

// A frame of captioned boxes.
QGroupBox* QtRegistrationView::Frame(const char* name, const char* title, std::initializer_list<RegField> fields) {
    auto* frame = new QGroupBox(QString::fromUtf8(title), this);
    frame->setObjectName(QString::fromUtf8(name));
    auto* form = new QFormLayout(frame);
    // The form layout takes each caption and box into this frame, one row each, in the order
    // given.
    for (RegField f : fields) form->addRow(labels_[static_cast<int>(f)], boxes_[static_cast<int>(f)]);
    return frame;
}

// The sound options, one of three.
QGroupBox* QtRegistrationView::MakeSoundOptions() {
    auto* sound = new QGroupBox(QStringLiteral("Sounds"), this);
    sound->setObjectName(QStringLiteral("fraSound"));
    auto* soundLayout = new QVBoxLayout(sound);
    // Button ids 0 to 2 are the same indexes as options_, so the id sent to the core is the number
    // SetSoundOption takes.
    auto* group = new QButtonGroup(this);
    const char* optionTexts[3] = {"Music and Sound Efects", "Sound Effects", "None"};
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(optionTexts[i]), sound);
        options_[i]->setObjectName(QStringLiteral("optSoundEffect%1").arg(i));
        group->addButton(options_[i], i);
        soundLayout->addWidget(options_[i]);
    }
    soundLayout->addStretch();
    // idClicked comes from user clicks; setChecked in SetSoundOption does not raise it.
    connect(group, &QButtonGroup::idClicked, this,
            [this](int id) { events_.Send([id](frmRegistration& c) { c.optSoundEffect_Click(id); }); });
    return sound;
}

// The two tabs: the user's company and contact, and the sounds.
QTabWidget* QtRegistrationView::MakeTabs() {
    QGroupBox* company = Frame("fraCompany", "Company Information",
                               {RegField::Firm, RegField::Address, RegField::City, RegField::State, RegField::Zip,
                                RegField::Country, RegField::Phone, RegField::Fax});
    QGroupBox* contact = Frame("fraContact", "Contact Information",
                               {RegField::NameFirst, RegField::NameLast, RegField::Title, RegField::Email,
                                RegField::Room});
    QGroupBox* sound = MakeSoundOptions();
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* userPage = new QWidget(tabs);
    auto* userLayout = new QHBoxLayout(userPage);
    userLayout->addWidget(company);
    // The contact frame has 5 rows against the company frame's 8, so aligning it to the top keeps
    // it from stretching to the company frame's height.
    userLayout->addWidget(contact, 0, Qt::AlignTop);
    tabs->addTab(userPage, QStringLiteral("User Information"));
    auto* soundPage = new QWidget(tabs);
    auto* soundPageLayout = new QVBoxLayout(soundPage);
    soundPageLayout->addWidget(sound);
    soundPageLayout->addStretch();
    tabs->addTab(soundPage, QStringLiteral("Sounds"));
    return tabs;
}

QtRegistrationView::~QtRegistrationView() = default;

void QtRegistrationView::SetLabel(RegField field, const std::string& text) {
    labels_[static_cast<int>(field)]->setText(QString::fromStdString(text));
}

void QtRegistrationView::SetText(RegField field, const std::string& text) {
    boxes_[static_cast<int>(field)]->setText(QString::fromStdString(text));
}

void QtRegistrationView::SetRequiredNoteVisible(bool visible) { requiredNote_->setVisible(visible); }

void QtRegistrationView::SetOnlineRegistration(bool offered) {
    // A later SetSendButton also sets this button's visibility, so whichever call comes last
    // decides.
    sendButton_->setVisible(offered);
    instructionsEmail_->setVisible(offered);
}

void QtRegistrationView::SetSendButton(const ButtonLook& look) {
    // Every property of the look is applied, so a look fully replaces the button's earlier
    // caption, font style and state.
    sendButton_->setText(QString::fromStdString(look.caption));
    QFont font = sendButton_->font();
    font.setBold(look.bold);
    font.setItalic(look.italic);
    sendButton_->setFont(font);
    sendButton_->setEnabled(look.enabled);
    sendButton_->setVisible(look.visible);
    // The caption shows at once, before a send that blocks.
    sendButton_->repaint();
}

void QtRegistrationView::SetPrintEnabled(bool enabled) { printButton_->setEnabled(enabled); }

void QtRegistrationView::SetSoundOption(int option) {
    // Checks only the button whose index matches; for example, option 1 checks the second button.
    for (int i = 0; i < 3; ++i) options_[i]->setChecked(i == option);
}

void QtRegistrationView::keyPressEvent(QKeyEvent* event) {
    // Escape goes to the core instead of the default handling; every other key is passed on.
    if (event->key() == Qt::Key_Escape) {
        events_.Send([](frmRegistration& c) { c.Form_KeyPress(frmRegistration::kEscape); });
        return;
    }
    QWidget::keyPressEvent(event);
}

void QtRegistrationView::closeEvent(QCloseEvent* event) {
    // The window's own close box unloads it (which saves the fields).
    event->ignore();
    events_.Send([](frmRegistration& c) {
        // By the time the event runs the core may already be unloaded, and then nothing happens.
        if (c.IsLoaded()) c.Form_QueryUnload();
    });
}

void QtRegistrationView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centring happens on the first show only; later shows keep the window where the user left it.
    if (centred_) return;
    centred_ = true;
    // Sets the window to its laid-out size first, so centring uses the final size.
    adjustSize();
    CenterForm(this, display_);
}

}  // namespace varnel
