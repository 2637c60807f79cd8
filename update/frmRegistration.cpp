/*
 * The registration window. It shows the user's contact details from the settings in labelled
 * boxes, keeps Send and Print enabled only while every required box has text, and writes the
 * details back to the settings before printing, before sending and on unload. It builds the
 * registration record either as e-mail text for the mail window or as a printed page. kFieldTable
 * ties each box to its caption and its Settings member, so loading, saving and labelling all walk
 * that one table. A sound option chosen in the window reaches the settings only through Cancel.
 */
#include "update/frmRegistration.h"

#include "app/App.h"
#include "ports/Printer.h"
#include "app/Printing.h"
#include "app/SystemHelpers.h"
#include "toolbox/Text.h"
#include "update/frmSendEMail.h"

namespace varnel {

namespace {

// The fields: box, field caption (none for the room, whose label keeps its
// design text) and the user value it shows.
struct FieldRow {
    RegField field;
    const char* caption;
    // A pointer to the Settings member, used both to fill the box and to write its text back.
    std::string Settings::*value;
};
// The Room row has no caption, so SetupFieldLabels leaves that label at its design text.
constexpr FieldRow kFieldTable[kRegFieldCount] = {
    {RegField::NameFirst, "First", &Settings::UserFirstName},
    {RegField::NameLast, "Last", &Settings::UserLastName},
    {RegField::Title, "Title", &Settings::UserTitle},
    {RegField::Address, "Address", &Settings::UserAddress},
    {RegField::Firm, "Firm", &Settings::UserFirm},
    {RegField::City, "City", &Settings::UserCity},
    {RegField::State, "State", &Settings::UserState},
    {RegField::Zip, "ZIP", &Settings::UserZip},
    {RegField::Country, "Country", &Settings::UserCountry},
    {RegField::Phone, "Phone number", &Settings::UserPhone},
    {RegField::Fax, "Fax number", &Settings::UserFax},
    {RegField::Email, "Internet e-mail address", &Settings::UserEmail},
    {RegField::Room, nullptr, &Settings::UserRoom},
};

constexpr const char* kCompanyFrame = "Company Information";
constexpr const char* kContactFrame = "Contact Information";
const std::string kRecordTitle = std::string(kProductTitle) + " CD-ROM";
constexpr const char* kRelease = "Release v2.3";

// The sound level of each option: "Music and Sound Efects", "Sound Effects",
// "None".
constexpr int kOptionLevel[3] = {SOUND_ALL, SOUND_MINIMUM, SOUND_NONE};

}  // namespace

frmRegistration::frmRegistration(App& app, ToolWindowHost& host, frmSendEMail& mail, Printer& printer)
    : HostedToolWindow(host, kName),
      tmrRestoreCaption(*app.ports.timers, [this] { tmrRestoreCaption_Timer(); }),
      app_(app),
      mail_(mail),
      printer_(printer) {
    // One tick after a send, the timer puts the Send caption back; the timer handler turns the
    // timer off again.
    tmrRestoreCaption.SetInterval(1000);
}

void frmRegistration::Form_Load() {
    // The window's design state.
    fields_ = {};
    at(RegField::Room).label = kRoomDesignText;
    btnSend = {kSendDesignCaption};
    btnPrintEnabled = true;
    lblInstructionsEmailVisible = true;
    lblRequiredFieldVisible = false;
    closeAtSendPlace = false;
    // The value stays -1 when SoundMode matches none of the three levels, and then Cancel leaves
    // SoundMode as it was.
    soundOption = -1;
    tmrRestoreCaption.SetEnabled(false);

    SetupFieldLabels();
    // The settings are read again from the file before the boxes are filled, so the boxes show the
    // saved values.
    LoadSettings(app_.settings, app_.SettingsFile);
    for (const FieldRow& row : kFieldTable) at(row.field).text = app_.settings.*row.value;
    // Without a registration e-mail address, the Send button and the e-mail instructions are
    // hidden, and the view is told there is no online registration.
    if (app_.settings.RegistrationEmailAddress.empty()) {
        btnSend.visible = false;
        closeAtSendPlace = true;
        lblInstructionsEmailVisible = false;
    }
    btnSend.enabled = RequiredFieldsEntered();
    for (int option = 0; option < 3; ++option)
        if (kOptionLevel[option] == app_.settings.SoundMode) soundOption = option;

    if (RegistrationView* v = view()) {
        for (const FieldRow& row : kFieldTable) {
            v->SetLabel(row.field, field(row.field).label);
            v->SetText(row.field, field(row.field).text);
        }
        v->SetRequiredNoteVisible(lblRequiredFieldVisible);
        v->SetOnlineRegistration(!closeAtSendPlace);
        v->SetPrintEnabled(btnPrintEnabled);
        v->SetSoundOption(soundOption);
    }
    ShowSendButton();
}

void frmRegistration::Form_Unload() {
    tmrRestoreCaption.SetEnabled(false);
    SaveUserInfo();
}

void frmRegistration::SetupFieldLabels() {
    for (const FieldRow& row : kFieldTable)
        if (row.caption) SetFieldLabel(row.field, row.caption);
}

void frmRegistration::SetFieldLabel(RegField f, const std::string& caption) {
    Field& fld = at(f);
    // A caption starting with '*' marks a required box. For example, "*Phone" gives the label
    // "Phone *" and the print tag "Phone", and the required note becomes visible.
    if (!caption.empty() && caption[0] == '*') {
        const std::string rest = caption.substr(1);
        fld.required = true;
        fld.label = rest + " *";
        fld.labelTag = rest;
        lblRequiredFieldVisible = true;
    } else {
        fld.label = caption;
        fld.labelTag = caption;
    }
    if (RegistrationView* v = view()) {
        v->SetLabel(f, fld.label);
        v->SetRequiredNoteVisible(lblRequiredFieldVisible);
    }
}

bool frmRegistration::RequiredFieldsEntered() const {
    // RTrim means a box holding only trailing blanks counts as empty.
    for (const Field& f : fields_)
        if (f.required && RTrim(f.text).empty()) return false;
    return true;
}

void frmRegistration::txt_Change(RegField f, std::string newText) {
    at(f).text = std::move(newText);
    // Text typed in the room box is kept, but Send and Print are not re-checked.
    if (f == RegField::Room) return;  // the room box has no change handler
    btnSend.enabled = RequiredFieldsEntered();
    // Print is enabled exactly when Send is.
    btnPrintEnabled = btnSend.enabled;
    ShowSendButton();
    if (RegistrationView* v = view()) v->SetPrintEnabled(btnPrintEnabled);
}

void frmRegistration::optSoundEffect_Click(int option) {
    if (option >= 0 && option < 3) soundOption = option;
}

void frmRegistration::btnCancel_Click() {
    if (soundOption >= 0 && soundOption < 3) app_.settings.SoundMode = kOptionLevel[soundOption];
    Unload();
}

void frmRegistration::Form_KeyPress(int keyAscii) {
    if (keyAscii == kEscape) Unload();
}

void frmRegistration::SaveUserInfo() {
    Settings& s = app_.settings;
    // For example, an empty first name and "Lee" give "Lee", with no leading blank.
    s.UserFullName = Trim(text(RegField::NameFirst) + " " + text(RegField::NameLast));
    for (const FieldRow& row : kFieldTable) s.*row.value = text(row.field);
    SaveSettings(s, app_.SettingsFile);
}

void frmRegistration::ShowSendButton() {
    if (RegistrationView* v = view()) v->SetSendButton(btnSend);
}

void frmRegistration::btnPrint_Click() {
    WaitCursor wait(app_);
    SaveUserInfo();
    // For print, the returned text is always "" and is ignored.
    MakeRegistrationRecord(false);
}

void frmRegistration::btnSend_Click() {
    WaitCursor wait(app_);
    // The details are saved first, so the record sent and the settings file hold the same values.
    SaveUserInfo();
    btnSend.bold = btnSend.italic = true;
    btnSend.caption = "Sending Transmission...";
    ShowSendButton();

    mail_.Load();
    mail_.SetBox(MailBox::Subject, std::string(kProductTitle) + " Registration Record");
    mail_.SetBox(MailBox::Body, MakeRegistrationRecord(true));
    mail_.SetBox(MailBox::To, app_.settings.RegistrationEmailAddress);
    // The mail window can call this during Send to show the interruption. It is cleared right
    // after, so later use of the mail window does not reach this form.
    mail_.TransmissionInterrupted = [this] {
        btnSend.italic = false;
        btnSend.caption = "Transmission Interupted";
        ShowSendButton();
    };
    const SendResult result = mail_.Send();
    mail_.TransmissionInterrupted = nullptr;

    if (result == SendResult::Sent) {
        btnSend.italic = false;
        btnSend.caption = "Transmission Complete";
    } else {
        // Nothing left: back to the front, the button ready again.
        if (result == SendResult::Failed) Show();
        btnSend.italic = false;
        btnSend.bold = false;
        btnSend.caption = kSendRestCaption;
    }
    ShowSendButton();
    // The timer runs after every send: one second later the caption reverts and the bold goes.
    tmrRestoreCaption.SetEnabled(true);
}

void frmRegistration::tmrRestoreCaption_Timer() {
    tmrRestoreCaption.SetEnabled(false);
    btnSend.bold = false;
    btnSend.caption = kSendRestCaption;
    ShowSendButton();
}

std::vector<std::string> frmRegistration::RegistrationRecordLines() const {
    const Settings& s = app_.settings;
    std::vector<std::string> lines{kRecordTitle + " registration", kRelease, "", UCase(kCompanyFrame) + ":", ""};
    auto optional = [&](const std::string& prefix, const std::string& value) {
        if (!value.empty()) lines.push_back(prefix + value);
    };
    optional("", text(RegField::Firm));
    optional("", text(RegField::Address));
    // The city line is always added, even when empty, in which case it reads ", " and a blank.
    lines.push_back(text(RegField::City) + ", " + text(RegField::State) + " " + text(RegField::Zip));
    optional("", text(RegField::Country));
    optional("Telephone: ", text(RegField::Phone));
    optional("Fax: ", text(RegField::Fax));
    lines.insert(lines.end(), {"", UCase(kContactFrame) + ":", ""});
    // The contact name is the full name that SaveUserInfo built from the first and last name
    // boxes.
    optional("", s.UserFullName);
    optional("Room: ", text(RegField::Room));
    optional("e-mail: ", text(RegField::Email));
    optional("Title: ", text(RegField::Title));
    return lines;
}

std::string frmRegistration::MakeRegistrationRecord(bool forEmail) {
    if (forEmail) {
        std::string record;
        bool first = true;
        for (const std::string& line : RegistrationRecordLines()) {
            // Lines are joined with CR LF, with no line break after the last one.
            if (!first) record += "\r\n";
            record += line;
            first = false;
        }
        return record;
    }
    const Settings& s = app_.settings;
    // The layout below receives x, the position every line is printed at.
    PrintRecord(app_, printer_, [&](int x) {
        PrintAt(printer_, kRecordTitle, x, -1, "Arial", 22, true);
        PrintAt(printer_, kRelease, x, -1, "Arial", 16, true);
        PrintLines(printer_, "Please fax this form to: " + s.RegistrationFaxNumber, x, -1, "Times New Roman", 11);
        PrintLines(printer_, "Mail to: " + s.RegistrationPostalAddress, x, -1, "Times New Roman", 11);
        printer_.PrintLine("");
        printer_.PrintLine("");

        PrintAt(printer_, kCompanyFrame, x, -1, "Arial", 11, true);
        printer_.PrintLine("");
        auto tag = [&](RegField f) { return field(f).labelTag; };
        PrintSectionHeading(x, text(RegField::Firm), tag(RegField::Firm));
        PrintSectionHeading(x, text(RegField::Address), tag(RegField::Address));
        // With no city, the value line has no comma, while the caption line still names all four
        // fields.
        if (text(RegField::City).empty()) {
            PrintSectionHeading(
                x, text(RegField::State) + " " + text(RegField::Zip) + " " + text(RegField::Country),
                tag(RegField::City) + ", " + tag(RegField::State) + " " + tag(RegField::Zip) + " " + tag(RegField::Country));
        } else {
            PrintSectionHeading(x,
                                text(RegField::City) + ", " + text(RegField::State) + " " + text(RegField::Zip) + " " +
                                    text(RegField::Country),
                                tag(RegField::City) + ", " + tag(RegField::State) + ", " + tag(RegField::Zip) + ", " +
                                    tag(RegField::Country));
        }
        const std::string phoneCaption = tag(RegField::Phone) + ", " + tag(RegField::Fax);
        // A fax number is appended as ", FAX: " after the phone; the caption names both fields
        // either way.
        if (text(RegField::Fax).empty()) {
            PrintSectionHeading(x, text(RegField::Phone), phoneCaption);
        } else {
            PrintSectionHeading(x, text(RegField::Phone) + ", FAX: " + text(RegField::Fax), phoneCaption);
        }

        printer_.PrintLine("");
        PrintAt(printer_, kContactFrame, x, -1, "Arial", 11, true);
        printer_.PrintLine("");
        PrintSectionHeading(x, s.UserFullName, tag(RegField::NameFirst) + ", " + tag(RegField::NameLast));
        // The room is printed only when one was entered, unlike the other contact lines.
        if (!text(RegField::Room).empty()) PrintSectionHeading(x, text(RegField::Room), field(RegField::Room).labelTag);
        PrintSectionHeading(x, text(RegField::Email), tag(RegField::Email));
        PrintSectionHeading(x, text(RegField::Title), tag(RegField::Title));
        printer_.PrintLine("");
    });
    return "";
}

void frmRegistration::PrintSectionHeading(int x, const std::string& value, const std::string& caption) {
    PrintAt(printer_, value, x, -1, "Courier New", 14, true);
    const int y = printer_.CurrentY();
    // A rule of six and a half inches under the value.
    printer_.DrawLine(x, y, x + 9360, y);
    printer_.SetCurrentY(y + 29);  // 28.8 twips
    PrintAt(printer_, caption, x, -1, "Times New Roman", 10, false);
    printer_.PrintLine("");
}

}  // namespace varnel
