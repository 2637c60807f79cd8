/*
 * Checks the mail window and the wrapping of message text. WrapMessageText is tested on its own:
 * it breaks on CRLF, LF or a bare CR, drops a leading blank and control characters, and wraps at
 * 112 characters, counting characters rather than bytes. The fixture-based tests open mailWindow,
 * fill its boxes with SetBox or Box_Change, then send, print or close, and read the results from
 * transport.sent, dialogs.shown, printer and the window's loaded state.
 */
#include <gtest/gtest.h>

#include "tests/update/RegistrationFixture.h"

namespace varnel {
namespace {

using SendEMail = RegistrationFixture;

// These are byte lengths, so in the UTF-8 case below 112 two-byte letters read as 224.
std::vector<std::size_t> Lengths(const std::vector<std::string>& lines) {
    std::vector<std::size_t> out;
    for (const std::string& l : lines) out.push_back(l.size());
    return out;
}

TEST(WrapMessageText, Cases) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // After a 100-letter word and its space, only 11 characters remain on a 112-character line, so
    // the 12-letter word moves to the next line.
    const std::string w100(100, 'w');
    // A tab becomes a space and the \x01 byte is dropped, so "a\tb\x01c" gives "a bc".
    const Case cases[] = {
        {"CRLF breaks", "word1\r\nword2", {"word1", "word2"}},
        {"LF alone breaks", "word1\nword2", {"word1", "word2"}},
        {"a bare CR eats nothing", "word1\rword2", {"word1", "word2"}},
        {"an empty line stays", "a\r\n\r\nb", {"a", "", "b"}},
        {"a closing break adds no line", "a\r\n", {"a"}},
        {"a leading blank is dropped", " indented", {"indented"}},
        {"a word that does not fit starts the next line", w100 + " abcdefghijkl mn",
         {w100 + " ", "abcdefghijkl mn"}},
        {"control characters are not printed", "a\tb\x01" "c", {"a bc"}},
        {"the last word of a line is not split", w100 + " " + std::string(20, 'z'), {w100 + " ", std::string(20, 'z')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrapMessageText(c.text), c.lines);
    }
}

TEST(WrapMessageText, LongRunsBreakAtTheWidth) {
    // 300 letters with no space split into full 112-character lines plus the rest: 112 + 112 + 76
    // = 300.
    EXPECT_EQ(Lengths(WrapMessageText(std::string(300, 'x'))), (std::vector<std::size_t>{112, 112, 76}));
    // A 200-letter word followed by more text breaks at the width, not into
    // one letter per line.
    const std::vector<std::string> lines = WrapMessageText(std::string(200, 'a') + " end");
    // The first 112 letters fill a line; the other 88 share the next line with the word that
    // follows.
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(112, 'a'), std::string(88, 'a') + " end"}));
    // Characters, not bytes: 120 two-byte letters give 112 and 8.
    std::string umlauts;
    for (int i = 0; i < 120; ++i) umlauts += "\xC3\xA4";
    // 120 two-byte letters: 112 letters on the first line make 224 bytes, and the last 8 make 16.
    EXPECT_EQ(Lengths(WrapMessageText(umlauts)), (std::vector<std::size_t>{224, 16}));
}

TEST_F(SendEMail, EmptyBoxesRefuseTheSendAndKeepTheWindow) {
    // Each of From, Subject and Body is blanked in turn while the others hold text. Any one empty
    // box refuses the send, shows an information box and keeps the window open with nothing sent.
    for (MailBox empty : {MailBox::From, MailBox::Subject, MailBox::Body}) {
        MakeWindows(kFullUserInfo);
        dialogs.shown.clear();
        mailWindow->ShowWindow();
        mailWindow->SetBox(MailBox::To, "register@varnel.example");
        mailWindow->SetBox(MailBox::Subject, "Hello");
        mailWindow->SetBox(MailBox::Body, "Text");
        mailWindow->SetBox(empty, "");
        EXPECT_EQ(mailWindow->SendMessage(), SendResult::Refused);
        EXPECT_TRUE(mailWindow->IsLoaded());
        EXPECT_TRUE(transport.sent.empty());
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, "You must enter a message and your email address before sending.");
        EXPECT_EQ(dialogs.shown[0].title, "Unable to send");
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
        EXPECT_FALSE(machine.cursor.waiting);
        // Closes the window before the next round rebuilds it.
        mailWindow->btnCancel_Click();
    }
}

TEST_F(SendEMail, TheFromNoteNeverLeavesAndBlankToIsNoRecipient) {
    MakeWindows(kFullUserInfo);
    mailWindow->ShowWindow();
    EXPECT_EQ(mailView->look.caption, "Send message to Varnel");
    EXPECT_EQ(mailView->look.from, "<using name in your e-mail system>");
    // A To of only spaces goes out as an empty recipient while the CC is still sent, and the from
    // note shown in the window never reaches the message.
    mailWindow->Box_Change(MailBox::To, "   ");
    mailWindow->Box_Change(MailBox::CC, "copy@example.com");
    mailWindow->Box_Change(MailBox::Subject, "Hi");
    mailWindow->Box_Change(MailBox::Body, "Text");
    mailWindow->Send();
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].to, "");
    EXPECT_EQ(transport.sent[0].cc, "copy@example.com");
    EXPECT_EQ(transport.sent[0].body.find("using name"), std::string::npos);
    // A successful Send unloads the window.
    EXPECT_FALSE(mailWindow->IsLoaded());
}

TEST_F(SendEMail, ATransportRefusalIsShownWithItsNumberAndText) {
    MakeWindows(kFullUserInfo);
    transport.outcomes = {{MailStatus(75), "msmtp: cannot connect to 127.0.0.1"}};
    mailWindow->ShowWindow();
    mailWindow->SetBox(MailBox::To, "register@varnel.example");
    mailWindow->SetBox(MailBox::Subject, "Hi");
    mailWindow->SetBox(MailBox::Body, "Text");
    int interrupted = 0;
    // The callback runs before the error box appears, so a listener sees the interruption while no
    // dialog has been shown yet.
    mailWindow->TransmissionInterrupted = [&] {
        ++interrupted;
        EXPECT_TRUE(dialogs.shown.empty());  // marked before the box shows
    };
    EXPECT_EQ(mailWindow->Send(), SendResult::Failed);
    EXPECT_EQ(interrupted, 1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Unable to Send Email");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    // The text quotes the transport's status number and its message.
    EXPECT_EQ(dialogs.shown[0].text,
              "The following error occured while attempting to send message:  \r\n\r\n"
              "Error Number :  75.\r\n"
              "Error Description :  'msmtp: cannot connect to 127.0.0.1'\r\n\r\n"
              "Please ensure that a sendmail compatible mail transport\r\n"
              "(such as Postfix, Exim or msmtp) is already installed on your computer.\r\n\r\n"
              "Otherwise, please print out your message and fax to Varnel.");
    EXPECT_FALSE(mailWindow->IsLoaded());
    EXPECT_FALSE(machine.cursor.waiting);
}

TEST_F(SendEMail, EscAndCloseUnload) {
    MakeWindows(kFullUserInfo);
    mailWindow->ShowWindow();
    // Key 13 leaves the window open; key 27 closes it, as does the cancel button after reopening.
    mailWindow->Form_KeyPress(13);
    EXPECT_TRUE(mailWindow->IsLoaded());
    mailWindow->Form_KeyPress(27);
    EXPECT_FALSE(mailWindow->IsLoaded());
    mailWindow->ShowWindow();
    mailWindow->btnCancel_Click();
    EXPECT_FALSE(mailWindow->IsLoaded());
}

TEST_F(SendEMail, PrintedMessage) {
    MakeWindows(kFullUserInfo);
    mailWindow->ShowWindow();
    mailWindow->SetBox(MailBox::Subject, "Varnel Company CD Registration Record");
    mailWindow->SetBox(MailBox::Body, "First line\r\nSecond line");
    mailWindow->btnPrint_Click();
    EXPECT_EQ(printer.docs, 1);
    // The subject heads the page, followed by the fax and mailing address lines and three blank
    // lines, so the body's first line lands at index 8.
    EXPECT_EQ(Printed(), (std::vector<std::string>{"Varnel Company CD Registration Record",
                                                   "Please fax this form to: 555-0456", "Mail to: Varnel Company",
                                                   "1 Main Street", "Springfield", "", "", "", "First line",
                                                   "Second line"}));
    EXPECT_EQ(printer.lines[0].font, "Times New Roman");
    EXPECT_EQ(printer.lines[0].size, 24);
    EXPECT_TRUE(printer.lines[0].bold);
    EXPECT_EQ(printer.lines[1].size, 8);
    EXPECT_EQ(printer.lines[8].font, "Times New Roman");
    EXPECT_EQ(printer.lines[8].size, 10);
    EXPECT_FALSE(printer.lines[8].bold);
    // Every non-blank line starts 360 twips in; blank lines are not checked.
    for (const auto& l : printer.lines)
        if (!l.text.empty()) {
            EXPECT_EQ(l.x, 360);
        }
}

TEST_F(SendEMail, CancelledPrintSetupPrintsNothing) {
    MakeWindows(kFullUserInfo);
    // A cancelled print setup starts no document, so there is also nothing to abort.
    dialogs.printSetupAnswers = {false};
    mailWindow->ShowWindow();
    mailWindow->SetBox(MailBox::Body, "Text");
    mailWindow->btnPrint_Click();
    EXPECT_TRUE(printer.lines.empty());
    EXPECT_EQ(printer.docs, 0);
    EXPECT_EQ(printer.aborts, 0);
}

}  // namespace
}  // namespace varnel
