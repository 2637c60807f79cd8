#pragma once
// Port: the system's mail transport. One message goes to its To recipient
// and, when given, its CC recipient, without any dialog; a refusal comes back
// with the transport's number and description.
#include <string>

namespace varnel {

// A message as the user composed it: the body's lines may be separated by
// CRLF, CR or LF alike.
struct MailMessage {
    std::string to;
    std::string cc;
    std::string subject;
    std::string body;
};

// The outcome of a send: `sent`, or the number and description of why not.
struct MailOutcome {
    bool sent = false;
    int number = 0;
    std::string description;
};

class MailTransport {
public:
    virtual ~MailTransport() = default;
    virtual MailOutcome Send(const MailMessage& message) = 0;
};

}  // namespace varnel
