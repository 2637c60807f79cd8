/*
 * Turns the e-mail window's boxes into a message for the mail transport or into a printed page,
 * and supplies the word wrapping and the print-job steps that the print paths use. The boxes are
 * plain strings reached through BoxText, with From as its fallback; SetBox redraws the view, while
 * Box_Change only stores the user's edit. Form_Load empties the message on each load, so boxes
 * must be filled after loading. SendMessage unloads the window only when the transport accepts the
 * message, whereas Send unloads it whatever the result.
 */
#include "update/frmSendEMail.h"

#include <optional>

#include "app/App.h"
#include "ports/MailTransport.h"
#include "ports/Printer.h"
#include "app/Printing.h"
#include "app/SystemHelpers.h"
#include "toolbox/Rounding.h"
#include "toolbox/Text.h"
#include "update/MailTransport.h"

namespace varnel {

namespace {

// Characters of a printed line: the first is printed unchecked, 111 more at
// most follow.
constexpr std::size_t kLineWidth = 112;
// The inner loop of WrapLine takes at most this many characters after a line's first one.
constexpr std::size_t kFollowing = kLineWidth - 1;

const std::string kBlank = " ";

// The characters of one line of text (UTF-8 sequences kept whole), control
// characters left out and a tab read as a blank.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        // The lead byte gives the sequence length: 0xF0 and above is 4 bytes, 0xE0 is 3, 0xC0 is
        // 2, and anything else is 1.
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        // A sequence cut off by the end of the text is shortened, so substr never runs past the
        // end.
        length = std::min(length, text.size() - i);
        // Tabs become kBlank; other bytes below 0x20 and 0x7F are skipped and print nothing.
        if (lead == '\t') chars.push_back(kBlank);
        else if (lead >= 0x20 && lead != 0x7F) chars.emplace_back(text.substr(i, length));
        i += length;
    }
    return chars;
}

// One line of text wrapped into printed lines.
void WrapLine(const std::vector<std::string>& chars, std::vector<std::string>& lines) {
    const std::size_t n = chars.size();
    // An empty part still gives one empty printed line, so the message's blank lines survive.
    if (n == 0) {
        lines.emplace_back();
        return;
    }
    std::size_t i = 0;
    while (i < n) {
        const std::size_t start = i;
        std::string line;
        // A blank at the head of a line is consumed but not printed.
        if (chars[i] != kBlank) line += chars[i];
        for (std::size_t c = 0; c < kFollowing; ++c) {
            ++i;
            if (i >= n) break;
            // The word at i ends at the next blank or at the end of the line.
            std::size_t next = i;
            while (next < n && chars[next] != kBlank) ++next;
            // At step c, fewer than kFollowing - c places are left; for example, at c = 100 the
            // word is moved once 11 or more of its characters remain.
            if (next - i > kFollowing - 1 - c) {
                std::size_t wordStart = i;
                while (wordStart > start && chars[wordStart - 1] != kBlank) --wordStart;
                // The word starts the next line, unless it began this one or
                // could not fit a line of its own: then it breaks at the width.
                if (wordStart > start && next - wordStart <= kFollowing) {
                    // The ++i after the loop undoes this step, so the next line starts at the
                    // moved word.
                    --i;
                    break;
                }
            }
            line += chars[i];
        }
        lines.push_back(std::move(line));
        ++i;
    }
}

}  // namespace

std::vector<std::string> WrapMessageText(std::string_view text) {
    std::vector<std::string> parts = MailLines(text);
    // A closing line break ends the last line; it adds no empty one.
    if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
    std::vector<std::string> lines;
    for (const std::string& part : parts) WrapLine(Characters(part), lines);
    return lines;
}

bool PrintRecord(App& app, Printer& printer, const std::function<void(int x)>& draw) {
    // A cancelled dialog prints nothing silently; the message shows only when no printer is
    // available at all.
    if (!app.dialogs().PrintSetup()) {
        if (!printer.IsAvailable())
            app.dialogs().MsgBox("No printer is installed.", MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        return false;
    }
    std::optional<std::string> failure;
    {
        // The wait cursor's scope closes before any message box is shown.
        WaitCursor wait(app);
        try {
            // Half an inch from the paper's left edge.
            const int x = static_cast<int>(RoundHalfEven((0.5 - PrinterOffsetX(printer)) * 1440));
            draw(x);
            printer.EndDoc();
        } catch (const PrintFailure& e) {
            // The half-drawn job is dropped, and the failure text is kept to show after the wait
            // cursor's scope ends.
            printer.AbortDoc();
            failure = e.what();
        }
    }
    if (failure) {
        app.dialogs().MsgBox(*failure, MsgButtons::OK, MsgIcon::Exclamation, kAppTitle);
        return false;
    }
    return true;
}

frmSendEMail::frmSendEMail(App& app, ToolWindowHost& host, MailTransport& mail, Printer& printer)
    : HostedToolWindow(host, kName), app_(app), mail_(mail), printer_(printer) {}

std::string& frmSendEMail::BoxText(MailBox box) {
    switch (box) {
        case MailBox::To: return to_;
        case MailBox::CC: return cc_;
        case MailBox::Subject: return subject_;
        case MailBox::Body: return body_;
        case MailBox::From: break;
    }
    return from_;
}

// The const accessor reuses BoxText's mapping and only reads through it.
const std::string& frmSendEMail::Box(MailBox box) const { return const_cast<frmSendEMail*>(this)->BoxText(box); }

void frmSendEMail::SetBox(MailBox box, std::string text) {
    BoxText(box) = std::move(text);
    Refresh();
}

void frmSendEMail::Box_Change(MailBox box, std::string text) { BoxText(box) = std::move(text); }

void frmSendEMail::Refresh() {
    if (SendEMailView* v = view()) v->Show({kCaption, to_, cc_, subject_, body_, from_});
}

void frmSendEMail::Form_Load() {
    // Every load starts a new message.
    to_.clear();
    cc_.clear();
    subject_.clear();
    body_.clear();
    from_ = kFromDesignText;
    Refresh();
}

SendResult frmSendEMail::Send() {
    const SendResult result = SendMessage();
    Unload();
    return result;
}

SendResult frmSendEMail::SendMessage() {
    MailOutcome outcome;
    {
        WaitCursor wait(app_);
        // After Form_Load, From holds the design text, so this test fails on it only if the user
        // cleared the box.
        if (from_.empty() || subject_.empty() || body_.empty()) {
            app_.dialogs().MsgBox("You must enter a message and your email address before sending.", MsgButtons::OK,
                                  MsgIcon::Information, "Unable to send");
            return SendResult::Refused;
        }
        // A To box of blanks only is no recipient.
        const std::string to = Trim(to_).empty() ? std::string() : to_;
        outcome = mail_.Send({to, cc_, subject_, body_});
    }
    if (outcome) {
        // The callback is optional and runs before the error box is shown.
        if (TransmissionInterrupted) TransmissionInterrupted();
        const std::string pair = "\r\n";
        app_.dialogs().MsgBox(
            "The following error occured while attempting to send message:  " + pair + pair + "Error Number :  " +
                std::to_string(outcome.code.value()) + "." + pair + "Error Description :  " + "'" + outcome.Message() +
                "'" + pair + pair + "Please ensure that a sendmail compatible mail transport" + pair +
                "(such as Postfix, Exim or msmtp) is already installed on your computer." + pair + pair +
                "Otherwise, please print out your message and fax to " + "Varnel" + ".",
            MsgButtons::OK, MsgIcon::Information, "Unable to Send Email");
        return SendResult::Failed;
    }
    // Only success unloads the window; after Refused or Failed it stays open, so the user can
    // correct the message or print it.
    Unload();
    return SendResult::Sent;
}

void frmSendEMail::btnPrint_Click() {
    const Settings& s = app_.settings;
    PrintRecord(app_, printer_, [&](int x) {
        PrintAt(printer_, subject_, x, -1, "Times New Roman", 24, true);
        PrintLines(printer_, "Please fax this form to: " + s.MessageFaxNumber, x, -1, "Times New Roman", 8);
        PrintLines(printer_, "Mail to: " + s.RegistrationPostalAddress, x, -1, "Times New Roman", 8);
        printer_.PrintLine("");
        printer_.PrintLine("");
        // The message's font.
        PrintAt(printer_, "", x, -1, "Times New Roman", 10);
        for (const std::string& line : WrapMessageText(body_)) PrintAt(printer_, line, x, -1, "", 0);
    });
}

void frmSendEMail::btnCancel_Click() { Unload(); }

void frmSendEMail::Form_KeyPress(int keyAscii) {
    if (keyAscii == kEscape) Unload();
}

}  // namespace varnel
