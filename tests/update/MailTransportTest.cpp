/*
 * Checks the outgoing mail path from input to process. First, address and header checks refuse bad
 * input before anything runs. ComposeMail then builds the message text with its headers and CR LF
 * line ends. SendmailTransport hands that text to an external transport through fake processes and
 * turns each way the process can end into an error code and a message. The fixture shares one
 * FakeProcesses, FakeClock and Settings with the transport, so the program, argument list, time
 * limit and input of each Send can be read back.
 */
#include "update/MailTransport.h"

#include <gtest/gtest.h>

#include "app/Settings.h"
#include "tests/fakes/FakeMachine.h"

namespace varnel {
namespace {

// Each pair is an address and whether IsMailAddress accepts it. Besides plain forms with dots and
// a plus, the refused cases are: empty, no @, two @, a space, angle brackets, a comma, a doubled
// dot in the domain, an empty local or domain part, a CR LF carrying a further header, bytes
// outside ASCII, and a leading '-' with or without an @.
TEST(MailAddress, Cases) {
    const std::pair<const char*, bool> cases[] = {
        {"register@varnel.example", true}, {"a.b+c@mail.example.com", true}, {"", false},
        {"no-at-sign", false},         {"-oQ/tmp@x.example", false},       {"-oQ/tmp", false},
        {"a b@x.example", false},      {"a@b@x.example", false},           {"a@x.example\r\nBcc: y@z", false},
        {"<a@x.example>", false},      {"a,b@x.example", false},           {"a@x..example", false},
        {"@x.example", false},         {"a@", false},                      {"\xC3\xA4@x.example", false},
    };
    // Streaming the address names the case that failed.
    for (auto [address, ok] : cases) EXPECT_EQ(IsMailAddress(address), ok) << address;
}

// A default-constructed error_code means CheckMail accepts the message. An empty CC is allowed
// while an empty To is not; a CC that begins with '-' is a bad recipient just like the To; a
// subject with CR LF or even a bare LF gives BadHeader.
TEST(CheckMail, Refusals) {
    struct Case {
        MailMessage message;
        std::error_code code;
    };
    const Case cases[] = {
        {{"a@x.example", "", "Hi", "Body"}, {}},
        {{"a@x.example", "b@y.example", "Hi", "Body"}, {}},
        {{"", "b@y.example", "Hi", "Body"}, MailErrc::BadRecipient},
        {{"-oQ/tmp", "", "Hi", "Body"}, MailErrc::BadRecipient},
        {{"a@x.example", "-t", "Hi", "Body"}, MailErrc::BadRecipient},
        {{"a@x.example", "", "Hi\r\nBcc: victim@y.example", "Body"}, MailErrc::BadHeader},
        {{"a@x.example", "", "Hi\nthere", "Body"}, MailErrc::BadHeader},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckMail(c.message).code, c.code) << c.message.to << c.message.subject;
}

// Header order is fixed and every line ends in CR LF. In the body a bare LF, a bare CR and a CR LF
// each become one CR LF, and a final CR LF follows "end". No Cc line appears when CC is empty.
TEST(ComposeMail, HeadersAndCrlfBody) {
    const auto date = std::chrono::system_clock::from_time_t(1797248776);  // Mon, 14 Dec 2026 11:46:16 UTC
    const std::string mail =
        ComposeMail({"a@x.example", "", "Registration", "line one\nline two\rline three\r\nend"}, date, "<id@host>");
    EXPECT_EQ(mail,
              "To: a@x.example\r\nSubject: Registration\r\nDate: Mon, 14 Dec 2026 11:46:16 +0000\r\n"
              "Message-ID: <id@host>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
              "Content-Transfer-Encoding: 8bit\r\n\r\nline one\r\nline two\r\nline three\r\nend\r\n");
    // The search includes CR LF on both sides, so the Cc must stand as a whole header line.
    const std::string withCc = ComposeMail({"a@x.example", "b@y.example", "S", "B"}, date, "<id@host>");
    EXPECT_NE(withCc.find("\r\nCc: b@y.example\r\n"), std::string::npos);
}

// Subject text with bytes outside ASCII becomes one UTF-8 base64 encoded word, while plain ASCII
// comes back unchanged.
TEST(ComposeMail, NonAsciiSubjectIsEncodedAndLongLinesGoQuotedPrintable) {
    // Every length of the last group of three bytes: two, one and no padding.
    EXPECT_EQ(EncodeHeaderText("Gr\xC3\xBC\xC3\x9F" "e"), "=?UTF-8?B?R3LDvMOfZQ==?=");
    EXPECT_EQ(EncodeHeaderText("\xC3\xA9"), "=?UTF-8?B?w6k=?=");
    EXPECT_EQ(EncodeHeaderText("\xC3\xA9x"), "=?UTF-8?B?w6l4?=");
    EXPECT_EQ(EncodeHeaderText("\xC3\xA9\xC3\xA9\xC3\xA9"), "=?UTF-8?B?w6nDqcOp?=");
    EXPECT_EQ(EncodeHeaderText("Plain"), "Plain");
    // The default-constructed time point is enough here, since only the body is checked. A single
    // 1200-byte line makes the body switch to quoted-printable.
    const std::string mail = ComposeMail({"a@x.example", "", "S", std::string(1200, 'q')}, {}, "<i@h>");
    EXPECT_NE(mail.find("Content-Transfer-Encoding: quoted-printable\r\n"), std::string::npos);
    // The body starts after the CR LF CR LF that ends the headers.
    const std::string body = mail.substr(mail.find("\r\n\r\n") + 4);
    std::size_t start = 0;
    // Walks the body line by line: every line, the last one included, must end in CR LF and hold
    // at most 76 bytes before it.
    while (start < body.size()) {
        const std::size_t end = body.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 76u);
        start = end + 2;
    }
}

// SendmailTransport is initialised from the three members above it, which member order constructs
// first. FakeProcesses records each started program with its arguments and time limit in calls,
// records the text fed to it in inputs, and answers with the completion the test sets.
class SendmailTransportTest : public ::testing::Test {
protected:
    FakeProcesses processes;
    FakeClock clock;
    Settings settings;
    SendmailTransport transport{processes, clock, settings};
};

// A MailOutcome that tests false means no error. The addresses follow "--", so the transport reads
// none of them as an option, and the mail itself reaches the process as input rather than as
// arguments.
TEST_F(SendmailTransportTest, StartsTheTransportWithAnArgumentList) {
    settings.SendmailPath = "/opt/mail/sendmail";
    const MailOutcome o = transport.Send({"a@x.example", "b@y.example", "Hi", "Body"});
    EXPECT_FALSE(o) << o.Message();
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].program, "/opt/mail/sendmail");
    EXPECT_EQ(processes.calls[0].args, (std::vector<std::string>{"-i", "--", "a@x.example", "b@y.example"}));
    EXPECT_EQ(processes.calls[0].timeout, std::chrono::milliseconds(30000));
    EXPECT_NE(processes.inputs[0].find("\r\n\r\nBody\r\n"), std::string::npos);
    // An empty CC is left out.
    transport.Send({"a@x.example", "", "Hi", "Body"});
    EXPECT_EQ(processes.calls[1].args, (std::vector<std::string>{"-i", "--", "a@x.example"}));
}

// Each message fails CheckMail, so Send returns an outcome that tests true and no process is ever
// started.
TEST_F(SendmailTransportTest, RefusedMessagesNeverReachTheTransport) {
    for (const MailMessage& m : {MailMessage{"", "", "Hi", "B"}, MailMessage{"-oQ/tmp", "", "Hi", "B"},
                                 MailMessage{"a@x.example", "", "Hi\r\nBcc: c@d.example", "B"}}) {
        EXPECT_TRUE(transport.Send(m));
    }
    EXPECT_TRUE(processes.calls.empty());
}

// The transport path is the default /usr/sbin/sendmail because this fixture leaves SendmailPath
// unset, and the 30 seconds match the time limit checked above. Status 0 gives no error and no
// message; a status with empty error text gets a message naming the status; Finished with -1
// counts as a crash.
TEST_F(SendmailTransportTest, OutcomesOfTheTransport) {
    using O = Processes::Outcome;
    // A transport's endless error line is cut short, never inside a character.
    std::string endless = "x";
    while (endless.size() < 5'000'000) endless += "\xC3\xA9";
    // cut is "x" followed by 149 two-byte sequences, 299 bytes in all, and the expected message
    // appends "..." to it.
    std::string cut = "x";
    for (int i = 0; i < 149; ++i) cut += "\xC3\xA9";
    struct Case {
        Processes::Completion completion;
        std::error_code code;
        std::string description;
    };
    const Case cases[] = {
        {{O::Finished, 0, ""}, {}, ""},
        {{O::Finished, 75, "sendmail: cannot connect: Connection refused"},
         MailErrc::TimedOut,
         "sendmail: cannot connect: Connection refused"},
        {{O::Finished, 67, ""}, MailStatus(67), "The mail transport /usr/sbin/sendmail ended with status 67."},
        {{O::Finished, 75, endless}, MailStatus(75), cut + "..."},
        {{O::Finished, -1, ""}, MailErrc::TransportCrashed,
         "The mail transport /usr/sbin/sendmail stopped unexpectedly."},
        {{O::TimedOut, -1, ""}, MailErrc::TimedOut,
         "The mail transport /usr/sbin/sendmail did not finish within 30 seconds."},
        {{O::NotStarted, -1, ""}, MailErrc::NoTransport,
         "The mail transport /usr/sbin/sendmail could not be started."},
    };
    // One transport serves every case; only the completion the fake answers with changes.
    for (const Case& c : cases) {
        processes.completion = c.completion;
        const MailOutcome o = transport.Send({"a@x.example", "", "Hi", "B"});
        EXPECT_EQ(o.code, c.code) << c.description;
        EXPECT_EQ(o.Message(), c.description);
    }
}

// Values come from the [Registration] section. Surrounding spaces are trimmed, a '|' in the postal
// address becomes a CR, a missing key gives an empty string, and an empty SendmailPath falls back
// to /usr/sbin/sendmail.
TEST(RegistrationSettings, ReadFromTheirSection) {
    const std::string dir = ::testing::TempDir();
    const std::string file = dir + "/RegistrationSettings.INI";
    {
        // The inner block closes the file before LoadSettings reads it.
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fputs("[Registration]\nRegistrationEmailAddress= reg@varnel.example \nRegistrationPostalAddress=Varnel|"
                   "1 Main St\nSendmailPath=\n",
                   f);
        std::fclose(f);
    }
    Settings s;
    LoadSettings(s, file);
    EXPECT_EQ(s.RegistrationEmailAddress, "reg@varnel.example");
    EXPECT_EQ(s.RegistrationPostalAddress, "Varnel\r1 Main St");
    EXPECT_EQ(s.RegistrationFaxNumber, "");
    EXPECT_EQ(s.SendmailPath, "/usr/sbin/sendmail");
    std::remove(file.c_str());
}

}  // namespace
}  // namespace varnel
