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

#include "views/kit/Forms.h"

namespace varnel {

namespace {

// The boxes' object names, in the order of RegField.
constexpr const char* kBoxNames[kRegFieldCount] = {"NameFirst", "NameLast", "Title", "Address", "Firm",
                                                   "City",      "State",    "Zip",   "Country", "Phone",
                                                   "Fax",       "Email",    "Room"};

}  // namespace

RegistrationViewQt::RegistrationViewQt(frmRegistration& core, const Display& display, QWidget* parent)
    : QWidget(parent), core_(core, this), events_(this, core_), display_(display) {
    setWindowTitle(QString::fromUtf8(frmRegistration::kCaption));
    for (std::size_t i = 0; i < kRegFieldCount; ++i) {
        const QString name = QString::fromUtf8(kBoxNames[i]);
        boxes_[i] = new QLineEdit(this);
        boxes_[i]->setObjectName("txt" + name);
        boxes_[i]->setMinimumWidth(190);
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName("lbl" + name);
        labels_[i]->setBuddy(boxes_[i]);
        const auto field = static_cast<RegField>(i);
        connect(boxes_[i], &QLineEdit::textEdited, this,
                [this, field](const QString& text) {
                    events_.Send([field, t = text.toStdString()](frmRegistration& c) { c.txt_Change(field, t); });
                });
    }
    auto frame = [this](const char* name, const char* title, std::initializer_list<RegField> fields) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        box->setObjectName(QString::fromUtf8(name));
        auto* form = new QFormLayout(box);
        for (RegField f : fields) form->addRow(labels_[static_cast<int>(f)], boxes_[static_cast<int>(f)]);
        return box;
    };
    QGroupBox* company = frame("fraCompany", "Company Information",
                               {RegField::Firm, RegField::Address, RegField::City, RegField::State, RegField::Zip,
                                RegField::Country, RegField::Phone, RegField::Fax});
    QGroupBox* contact = frame("fraContact", "Contact Information",
                               {RegField::NameFirst, RegField::NameLast, RegField::Title, RegField::Email,
                                RegField::Room});

    auto* sound = new QGroupBox(QStringLiteral("Sounds"), this);
    sound->setObjectName(QStringLiteral("fraSound"));
    auto* soundLayout = new QVBoxLayout(sound);
    auto* group = new QButtonGroup(this);
    const char* optionTexts[3] = {"Music and Sound Efects", "Sound Effects", "None"};
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(optionTexts[i]), sound);
        options_[i]->setObjectName(QStringLiteral("optSoundEffect%1").arg(i));
        group->addButton(options_[i], i);
        soundLayout->addWidget(options_[i]);
    }
    soundLayout->addStretch();
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        events_.Send([id](frmRegistration& c) { c.optSoundEffect_Click(id); });
    });

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* userPage = new QWidget(tabs);
    auto* userLayout = new QHBoxLayout(userPage);
    userLayout->addWidget(company);
    userLayout->addWidget(contact, 0, Qt::AlignTop);
    tabs->addTab(userPage, QStringLiteral("User Information"));
    auto* soundPage = new QWidget(tabs);
    auto* soundPageLayout = new QVBoxLayout(soundPage);
    soundPageLayout->addWidget(sound);
    soundPageLayout->addStretch();
    tabs->addTab(soundPage, QStringLiteral("Sounds"));

    auto* instructions = new QLabel(QStringLiteral("To register: Fill in the above information and print. Then, fax "
                                                   "to the number listed on the printout."),
                                    this);
    instructions->setObjectName(QStringLiteral("lblInstructions"));
    instructions->setWordWrap(true);
    instructionsEmail_ = new QLabel(QStringLiteral("Or, click \"Register Online\" and register electronically."), this);
    instructionsEmail_->setObjectName(QStringLiteral("lblInstructionsEmail"));
    requiredNote_ = new QLabel(QStringLiteral("An asterisk (*) marks a required field"), this);
    requiredNote_->setObjectName(QStringLiteral("lblRequiredField"));
    requiredNote_->hide();

    print_ = new QPushButton(QStringLiteral("Print..."), this);
    print_->setObjectName(QStringLiteral("btnPrint"));
    send_ = new QPushButton(QString::fromUtf8(frmRegistration::kSendDesignCaption), this);
    send_->setObjectName(QStringLiteral("btnSend"));
    send_->setMinimumWidth(send_->fontMetrics().horizontalAdvance(QStringLiteral("Sending Transmission...")) + 24);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("btnCancel"));
    connect(print_, &QPushButton::clicked, this,
            [this] { events_.Send([](frmRegistration& c) { c.btnPrint_Click(); }); });
    connect(send_, &QPushButton::clicked, this,
            [this] { events_.Send([](frmRegistration& c) { c.btnSend_Click(); }); });
    connect(close_, &QPushButton::clicked, this,
            [this] { events_.Send([](frmRegistration& c) { c.btnCancel_Click(); }); });

    // Close follows Register Online in the row, so it takes its place when
    // the online registration is off.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print_);
    buttons->addWidget(send_);
    buttons->addWidget(close_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(requiredNote_);
    layout->addWidget(instructions);
    layout->addWidget(instructionsEmail_);
    layout->addLayout(buttons);

}

RegistrationViewQt::~RegistrationViewQt() = default;

void RegistrationViewQt::SetLabel(RegField field, const std::string& text) {
    labels_[static_cast<int>(field)]->setText(QString::fromStdString(text));
}

void RegistrationViewQt::SetText(RegField field, const std::string& text) {
    boxes_[static_cast<int>(field)]->setText(QString::fromStdString(text));
}

void RegistrationViewQt::SetRequiredNoteVisible(bool visible) { requiredNote_->setVisible(visible); }

void RegistrationViewQt::SetOnlineRegistration(bool offered) {
    send_->setVisible(offered);
    instructionsEmail_->setVisible(offered);
}

void RegistrationViewQt::SetSendButton(const ButtonLook& look) {
    send_->setText(QString::fromStdString(look.caption));
    QFont font = send_->font();
    font.setBold(look.bold);
    font.setItalic(look.italic);
    send_->setFont(font);
    send_->setEnabled(look.enabled);
    send_->setVisible(look.visible);
    // The caption shows at once, before a send that blocks.
    send_->repaint();
}

void RegistrationViewQt::SetPrintEnabled(bool enabled) { print_->setEnabled(enabled); }

void RegistrationViewQt::SetSoundOption(int option) {
    for (int i = 0; i < 3; ++i) options_[i]->setChecked(i == option);
}

void RegistrationViewQt::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        events_.Send([](frmRegistration& c) { c.Form_KeyPress(frmRegistration::kEscape); });
        return;
    }
    QWidget::keyPressEvent(event);
}

void RegistrationViewQt::closeEvent(QCloseEvent* event) {
    // The window's own close box unloads it (which saves the fields).
    event->ignore();
    events_.Send([](frmRegistration& c) {
        if (c.IsLoaded()) c.Form_QueryUnload();
    });
}

void RegistrationViewQt::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (centred_) return;
    centred_ = true;
    adjustSize();
    CenterForm(this, display_);
}

}  // namespace varnel
