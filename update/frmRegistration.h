#pragma once
// The registration window: edits the user's contact details (settings
// section User_Info) and the sound level, and makes the user's registration
// record, printed to be faxed or mailed, or sent by e-mail through the
// e-mail window. Every close saves the fields.
#include <array>
#include <string>
#include <vector>

#include "contracts/HostedToolWindow.h"
#include "contracts/ToolWindows.h"
#include "ports/Timers.h"

namespace varnel {

struct App;
class Printer;
class frmSendEMail;

// The text boxes of the window, in the order of the field table.
enum class RegField { NameFirst, NameLast, Title, Address, Firm, City, State, Zip, Country, Phone, Fax, Email, Room };
inline constexpr std::size_t kRegFieldCount = 13;

// A button as the view draws it.
struct ButtonLook {
    std::string caption;
    bool bold = false, italic = false, enabled = true, visible = true;
    bool operator==(const ButtonLook&) const = default;
};

class RegistrationView {
public:
    virtual ~RegistrationView() = default;
    virtual void SetLabel(RegField field, const std::string& text) = 0;
    virtual void SetText(RegField field, const std::string& text) = 0;
    // The note on required fields.
    virtual void SetRequiredNoteVisible(bool visible) = 0;
    // Without the online registration the send button and the e-mail
    // instruction are hidden, and Close stands where the send button was.
    virtual void SetOnlineRegistration(bool offered) = 0;
    virtual void SetSendButton(const ButtonLook& look) = 0;
    virtual void SetPrintEnabled(bool enabled) = 0;
    // The selected sound option 0..2; -1 for none.
    virtual void SetSoundOption(int option) = 0;
};

class frmRegistration : public HostedToolWindow<ToolWindow, RegistrationView> {
public:
    static constexpr const char* kName = "frmRegistration";
    static constexpr const char* kCaption = "Registration Form";
    static constexpr int kEscape = 27;
    static constexpr const char* kSendDesignCaption = "Register Online";
    static constexpr const char* kSendRestCaption = "Register Online...";
    static constexpr const char* kRoomDesignText = "Room #:";

    frmRegistration(App& app, ToolWindowHost& host, frmSendEMail& mail, Printer& printer);

    // Shows the window on its own, centred on the screen (loading it first).
    void ShowWindow() { Show(); }

    // What the window holds, as the view shows it.
    struct Field {
        std::string text;
        std::string label, labelTag;
        // The field must be filled in (its caption began with "*").
        bool required = false;
    };
    const Field& field(RegField f) const { return fields_[static_cast<std::size_t>(f)]; }
    ButtonLook btnSend;
    bool btnPrintEnabled = true;
    bool lblInstructionsEmailVisible = true;
    bool lblRequiredFieldVisible = false;
    // Close stands where the send button was.
    bool closeAtSendPlace = false;
    int soundOption = -1;
    Timer tmrRestoreCaption;

    // The label of a text box from its field caption: a caption beginning
    // with "*" marks the field as required.
    void SetFieldLabel(RegField f, const std::string& caption);
    // False while a required field holds nothing but blanks.
    bool RequiredFieldsEntered() const;
    // The record: for e-mail its text, lines ended by CRLF but the last; for
    // printing "" once it has been printed.
    std::string MakeRegistrationRecord(bool forEmail = false);
    // The e-mail record's lines.
    std::vector<std::string> RegistrationRecordLines() const;

    // Events of the view.
    void txt_Change(RegField f, std::string text);
    void optSoundEffect_Click(int option);
    void btnCancel_Click();
    void btnPrint_Click();
    void btnSend_Click();
    void Form_KeyPress(int keyAscii);
    // The window's own close box.
    void Form_QueryUnload() { Unload(); }
    void tmrRestoreCaption_Timer();

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void SetupFieldLabels();
    void SaveUserInfo();
    void PrintSectionHeading(int x, const std::string& value, const std::string& caption);
    void ShowSendButton();
    Field& at(RegField f) { return fields_[static_cast<std::size_t>(f)]; }
    const std::string& text(RegField f) const { return field(f).text; }

    App& app_;
    frmSendEMail& mail_;
    Printer& printer_;
    std::array<Field, kRegFieldCount> fields_;
};

}  // namespace varnel
