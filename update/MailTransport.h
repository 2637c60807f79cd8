#pragma once
// Mail through the system's sendmail interface: the program named by the
// settings (SendmailPath) is started with an argument list, "-i", "--" and
// the checked recipients, never through a shell and never with "-t", so no
// header can add a recipient. The message, with CRLF line ends, goes on its
// standard input; its exit status and first error line tell a refusal. The
// system's own configuration supplies the sender and any credentials: the
// catalogue holds none.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "ports/MailTransport.h"

namespace varnel {

class Processes;
class Clock;
struct Settings;

// How long a send waits at most for the transport.
inline constexpr std::chrono::seconds kMailTimeLimit{30};

// True for a plain address local@domain: printable ASCII without blanks or
// the characters that separate or quote addresses, one "@", a domain of
// letters, digits, "-" and ".", and no leading "-" (which sendmail would read
// as an option).
bool IsMailAddress(std::string_view address);

// Checks the recipients and the subject: a failure when the message cannot
// leave as it is (an empty To, an address that is not one, a line break in
// the subject); no failure otherwise.
MailOutcome CheckMail(const MailMessage& message);

// The lines of a text cut at CRLF, CR and LF alike.
std::vector<std::string> MailLines(std::string_view text);

// A header's text as it stands when it is plain ASCII, else as UTF-8 encoded
// words, folded so that each line of the header stays short.
std::string EncodeHeaderText(std::string_view text);

// The message as it goes to the transport: the headers To, Cc (when given),
// Subject, Date, Message-ID and the MIME headers, an empty line, the body;
// every line ends with CRLF. A body with a line too long for mail goes as
// quoted-printable, any other as 8bit.
std::string ComposeMail(const MailMessage& message, std::chrono::system_clock::time_point date,
                        const std::string& messageId);

// The transport's arguments: "-i", "--", the To address and the CC address
// when there is one.
std::vector<std::string> SendmailArguments(const MailMessage& message);

class SendmailTransport : public MailTransport {
public:
    // The transport is the settings' SendmailPath at the time of each send.
    SendmailTransport(Processes& processes, const Clock& clock, const Settings& settings,
                      std::chrono::milliseconds timeLimit = kMailTimeLimit)
        : processes_(processes), clock_(clock), settings_(settings), timeLimit_(timeLimit) {}

    MailOutcome Send(const MailMessage& message) override;

private:
    Processes& processes_;
    const Clock& clock_;
    const Settings& settings_;
    std::chrono::milliseconds timeLimit_;
};

}  // namespace varnel
