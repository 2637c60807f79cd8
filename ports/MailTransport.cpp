/*
 * Turns a mail failure into the text the user sees. A detail, when there is one, is shown as it
 * stands. Without one, the sysexits numbers the catalogue uses have fixed sentences, and any other
 * exit status is spelled out with its number.
 */
#include "ports/MailTransport.h"

namespace varnel {

namespace {

// A failure's detail is the text shown; without one, a text of its number.
class MailFailures : public FailureCategory {
public:
    const char* name() const noexcept override { return "mail"; }
    std::string Describe(int value, const std::string& detail) const override {
        if (!detail.empty()) return detail;
        switch (static_cast<MailErrc>(value)) {
        case MailErrc::BadRecipient: return "The message has no valid recipient.";
        case MailErrc::BadHeader: return "The subject must be one line of text.";
        case MailErrc::NoTransport: return "The mail transport could not be started.";
        case MailErrc::TransportCrashed: return "The mail transport stopped unexpectedly.";
        case MailErrc::TimedOut: return "The mail transport did not finish in time.";
        }
        // Any other exit status of the transport, such as 1, gives "The mail transport ended with
        // status 1.".
        return "The mail transport ended with status " + std::to_string(value) + ".";
    }
};

}  // namespace

const std::error_category& MailCategory() {
    // One object for the whole program, so MailErrc codes and MailStatus codes share a category
    // and compare equal by value.
    static const MailFailures category;
    return category;
}

}  // namespace varnel
