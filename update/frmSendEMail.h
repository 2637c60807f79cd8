#pragma once
// The e-mail window: one message (To, CC, subject, message text and a sender
// note that never leaves the window) sent through the system's mail
// transport or printed, word-wrapped. The registration window fills a loaded,
// hidden instance and calls Send.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/HostedToolWindow.h"
#include "contracts/ToolWindows.h"

namespace varnel {

struct App;
class MailTransport;
class Printer;

// The boxes of the e-mail window.
enum class MailBox { To, CC, Subject, Body, From };

// What the e-mail window shows: its caption and the texts of its boxes.
struct SendEMailLook {
    std::string caption;
    std::string to, cc, subject, body, from;
};

class SendEMailView {
public:
    virtual ~SendEMailView() = default;
    virtual void Show(const SendEMailLook& look) = 0;
};

// How a send ended: sent, refused before anything left (a box left empty), or
// failed in the mail transport (the user has been told why).
enum class SendResult { Sent, Refused, Failed };

// The message text as printed lines: the text is cut at CRLF, CR and LF
// alike; each part is wrapped at 112 characters, a word that would run past
// the room left starting the next line, a word longer than a whole line
// broken at the width, a blank that would begin a line dropped. Control
// characters are never printed (a tab prints as a blank).
std::vector<std::string> WrapMessageText(std::string_view text);

// One printed record: the print-setup dialog first (a cancel prints nothing;
// it offers a PDF file in a printer's place), then `draw` with the left
// margin x in twips, then the job is sent. A failed print drops the job and
// tells the user why; nothing at all to print on is told as well. True when
// the record was printed.
bool PrintRecord(App& app, Printer& printer, const std::function<void(int x)>& draw);

class frmSendEMail : public HostedToolWindow<ToolWindow, SendEMailView> {
public:
    static constexpr const char* kName = "frmSendEMail";
    static constexpr const char* kCaption = "Send message to Varnel";
    static constexpr const char* kFromDesignText = "<using name in your e-mail system>";
    static constexpr int kEscape = 27;

    frmSendEMail(App& app, ToolWindowHost& host, MailTransport& mail, Printer& printer);

    // The boxes; a change made here shows in the view.
    const std::string& Box(MailBox box) const;
    void SetBox(MailBox box, std::string text);
    // The user edited a box in the view.
    void Box_Change(MailBox box, std::string text);

    // Sends the message (SendMessage), then unloads the window.
    SendResult Send();
    // Sends the message as the boxes hold it: Refused while a box it needs is
    // empty (the user is told, the window stays), Failed when the transport
    // refuses it (the user is told), or Sent (the window unloads).
    SendResult SendMessage();

    // Runs at once when the transport refuses the message, before the user
    // is told: the registration window marks its send button.
    std::function<void()> TransmissionInterrupted;

    void btnSend_Click() { SendMessage(); }
    void btnPrint_Click();
    void btnCancel_Click();
    void Form_KeyPress(int keyAscii);
    // The window's own close box.
    void Form_QueryUnload() { Unload(); }

    // Shows the window on its own (loading it first).
    void ShowWindow() { Show(); }

protected:
    void Form_Load() override;

private:
    void Refresh();
    std::string& BoxText(MailBox box);

    App& app_;
    MailTransport& mail_;
    Printer& printer_;
    std::string to_, cc_, subject_, body_, from_ = kFromDesignText;
};

}  // namespace varnel
