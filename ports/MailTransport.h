#pragma once
// Port: the system's mail transport. One message goes to its To recipient
// and, when given, its CC recipient, without any dialog; a refusal comes back
// as an error_code of MailCategory() with what the transport said.
#include <string>
#include <system_error>

#include "ports/Failure.h"

namespace varnel {

// A message as the user composed it: the body's lines may be separated by
// CRLF, CR or LF alike.
struct MailMessage {
    std::string to;
    std::string cc;
    std::string subject;
    std::string body;
};

// Why a message did not leave: the transport's exit status is the value of an
// error_code of MailCategory() (MailStatus(n)); the refusals the catalogue
// finds itself take the numbers sendmail gives them (sysexits).
enum class MailErrc : int {
    BadRecipient = 64,      // an empty To, an address that is not one
    BadHeader = 65,         // a subject that is not one line
    NoTransport = 69,       // the transport could not be started
    TransportCrashed = 70,  // the transport stopped on a signal
    TimedOut = 75,          // the transport did not finish in time
};
const std::error_category& MailCategory();
inline std::error_code make_error_code(MailErrc code) { return {static_cast<int>(code), MailCategory()}; }
// The transport's own exit status.
inline std::error_code MailStatus(int status) { return {status, MailCategory()}; }

}  // namespace varnel

template <>
struct std::is_error_code_enum<varnel::MailErrc> : std::true_type {};

namespace varnel {

// The outcome of a send: no code when the message left; else the code and, as
// its detail, the text the user is shown (the check's reason, the
// transport's first error line, or what became of the transport).
using MailOutcome = Failure;

class MailTransport {
public:
    virtual ~MailTransport() = default;
    virtual MailOutcome Send(const MailMessage& message) = 0;
};

}  // namespace varnel
