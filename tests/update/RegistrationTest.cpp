/*
 * Drives the registration window and checks what it shows, writes to the settings file, mails and
 * prints. Each test builds fresh windows from user-info settings text with MakeWindows, opens the
 * registration with ShowWindow, then acts through its handlers (txt_Change, optSoundEffect_Click,
 * btnSend_Click, btnPrint_Click, btnCancel_Click, Form_KeyPress). Results are read from the
 * recorders the fixture holds: regView for what the window displayed, the settings file on disk,
 * transport.sent for mail, printer for printed lines and rules, dialogs.shown for message boxes
 * and timers for the caption timer. Looping tests call MakeWindows again on each round so each
 * case starts from newly built windows.
 */
#include <gtest/gtest.h>

#include "ini/IniFile.h"
#include "tests/update/RegistrationFixture.h"

namespace varnel {
namespace {

using Registration = RegistrationFixture;

// Joins the lines with a newline between each pair and none after the last, so {"Title", "", ""}
// gives "Title\n\n"; that is why the expected printed record below ends in two newlines.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

TEST_F(Registration, LoadFillsTheBoxesLabelsAndSoundOption) {
    MakeWindows(kFullUserInfo);
    registration->ShowWindow();
    ASSERT_TRUE(regView);
    EXPECT_EQ(regView->texts[static_cast<int>(RegField::NameFirst)], "Ada");
    EXPECT_EQ(regView->texts[static_cast<int>(RegField::Zip)], "62701");
    EXPECT_EQ(regView->labels[static_cast<int>(RegField::Phone)], "Phone number");
    EXPECT_EQ(regView->labels[static_cast<int>(RegField::Email)], "Internet e-mail address");
    EXPECT_EQ(regView->labels[static_cast<int>(RegField::Room)], "Room #:");
    // The Room field's label reads "Room #:" while its label tag stays empty, unlike the Firm tag
    // set through SetFieldLabel below.
    EXPECT_EQ(registration->field(RegField::Room).labelTag, "");
    EXPECT_FALSE(regView->requiredNote);
    EXPECT_TRUE(regView->online);
    EXPECT_EQ(regView->option, 1);  // MINIMUM: "Sound Effects"
    ASSERT_FALSE(regView->sendButtons.empty());
    // The last recorded look is the one now on screen; ButtonLook is compared as a whole, so a
    // change in any of its flags fails here.
    EXPECT_EQ(regView->sendButtons.back(), (ButtonLook{"Register Online", false, false, true, true}));
}

TEST_F(Registration, WithoutAnAddressThereIsNoOnlineRegistration) {
    // An empty RegistrationEmailAddress in the extra settings text turns off online registration:
    // the send button and the e-mail instructions are hidden, and the close button takes the send
    // button's place.
    MakeWindows(kFullUserInfo, "[Registration]\nRegistrationEmailAddress=\n");
    registration->ShowWindow();
    EXPECT_FALSE(regView->online);
    EXPECT_FALSE(registration->btnSend.visible);
    EXPECT_FALSE(registration->lblInstructionsEmailVisible);
    EXPECT_TRUE(registration->closeAtSendPlace);
}

// How each way of closing treats the sound level and the fields.
TEST_F(Registration, ClosingSavesTheFieldsAndCloseAloneAppliesTheSoundOption) {
    struct Case {
        const char* name;
        int option;
        bool byClose;
        const char* sound;
    };
    // The window opens at option 1 (MINIMUM, from kFullUserInfo). Closing with the button writes
    // the option clicked, so 2 gives NONE and 0 gives ALL; Esc, key 27, still saves the fields but
    // leaves the sound at MINIMUM although option 2 was clicked.
    const Case cases[] = {
        {"None then Close", 2, true, "NONE"},
        {"None then Esc", 2, false, "MINIMUM"},
        {"Music then Close", 0, true, "ALL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the windows on every round, because the previous case closed the window and
        // saved its settings.
        MakeWindows(kFullUserInfo);
        registration->ShowWindow();
        registration->txt_Change(RegField::NameFirst, "Grace");
        registration->txt_Change(RegField::Room, "Lab 3");
        registration->optSoundEffect_Click(c.option);
        if (c.byClose) registration->btnCancel_Click();
        else registration->Form_KeyPress(27);
        EXPECT_FALSE(registration->IsLoaded());
        const IniFile ini = IniFile::Load(settingsFile);
        EXPECT_EQ(ini.Get("Multimedia", "Sound").value_or(""), c.sound);
        EXPECT_EQ(ini.Get("User_Info", "First").value_or(""), "Grace");
        // Name is rebuilt from First and the stored last name, so changing only the first name
        // yields "Grace Lovelace".
        EXPECT_EQ(ini.Get("User_Info", "Name").value_or(""), "Grace Lovelace");
        EXPECT_FALSE(ini.Get("User_Info", "Room"));  // the room stays out of the file
        // The room is held only in the running app's settings.
        EXPECT_EQ(app->settings.UserRoom, "Lab 3");
        // The registration's own keys stay as they were.
        EXPECT_EQ(ini.Get("Registration", "RegistrationPostalAddress").value_or(""),
                  "Varnel Company|1 Main Street|Springfield");
    }
}

TEST_F(Registration, TheRoomLastsForTheRunOnly) {
    MakeWindows(kFullUserInfo);
    registration->ShowWindow();
    registration->txt_Change(RegField::Room, "Suite 9");
    registration->btnCancel_Click();
    registration->ShowWindow();
    // Reopening in the same run refills the room box from the app's settings.
    EXPECT_EQ(regView->texts[static_cast<int>(RegField::Room)], "Suite 9");
    registration->btnCancel_Click();
    // A new run reads the settings file afresh.
    Settings fresh;
    // A Settings loaded anew from the same file has an empty room, because closing never wrote it
    // there.
    LoadSettings(fresh, settingsFile);
    EXPECT_EQ(fresh.UserRoom, "");
}

TEST_F(Registration, ARequiredFieldHoldsTheButtonsWhileItHoldsOnlyBlanks) {
    MakeWindows(kFullUserInfo);
    registration->ShowWindow();
    // A leading asterisk marks the field as required: the shown label moves the star to the end,
    // the tag keeps the plain name, and the required note appears.
    registration->SetFieldLabel(RegField::Firm, "*Firm");
    EXPECT_EQ(regView->labels[static_cast<int>(RegField::Firm)], "Firm *");
    EXPECT_EQ(registration->field(RegField::Firm).labelTag, "Firm");
    EXPECT_TRUE(regView->requiredNote);
    // Spaces alone do not count as an entry, so both send and print stay disabled; one non-blank
    // character among the spaces enables them.
    registration->txt_Change(RegField::Firm, "   ");
    EXPECT_FALSE(registration->RequiredFieldsEntered());
    EXPECT_FALSE(regView->sendButtons.back().enabled);
    EXPECT_FALSE(regView->printEnabled);
    registration->txt_Change(RegField::Firm, " x ");
    EXPECT_TRUE(regView->sendButtons.back().enabled);
    EXPECT_TRUE(regView->printEnabled);
}

TEST_F(Registration, EmailRecordOfAFullUser) {
    MakeWindows(kFullUserInfo);
    registration->ShowWindow();
    registration->txt_Change(RegField::Room, "Lab 3");
    // The body uses CRLF line ends and lists the company block, then the contact block, with the
    // typed room as a "Room:" line.
    registration->btnSend_Click();
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].to, "register@varnel.example");
    EXPECT_EQ(transport.sent[0].subject, "Varnel Company CD Registration Record");
    EXPECT_EQ(transport.sent[0].body,
              "Varnel Company CD CD-ROM registration\r\nRelease v2.3\r\n\r\nCOMPANY INFORMATION:\r\n\r\n"
              "Analytical Ltd\r\n12 Engine Row\r\nSpringfield, IL 62701\r\nUSA\r\nTelephone: 555-0100\r\n"
              "Fax: 555-0199\r\n\r\nCONTACT INFORMATION:\r\n\r\nAda Lovelace\r\nRoom: Lab 3\r\n"
              "e-mail: ada@example.com\r\nTitle: Engineer");
}

TEST_F(Registration, EmailRecordOfANameAndACity) {
    // Only First and City hold values, so every other line of the record is dropped; the city line
    // keeps its comma and the two spaces that would separate the empty state and zip.
    MakeWindows("[User_Info]\nFirst=Homer\nLast=\nTitle=\nFirm=\nAddress=\nCity=Springfield\nState=\nZipcode=\n"
                "Phone=\nFax=\nCountry=\nE-mail=\n");
    registration->ShowWindow();
    registration->btnSend_Click();
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].body,
              "Varnel Company CD CD-ROM registration\r\nRelease v2.3\r\n\r\nCOMPANY INFORMATION:\r\n\r\n"
              "Springfield,  \r\n\r\nCONTACT INFORMATION:\r\n\r\nHomer");
}

// The send button's caption through a send and the second after it.
TEST_F(Registration, SendButtonCaptionCycleFollowsTheResult) {
    struct Case {
        const char* name;
        std::deque<MailOutcome> outcomes;
        std::vector<std::string> captions;
        std::size_t boxes;
    };
    // The case with no queued outcomes sends successfully. The failed case queues one outcome with
    // status 75, which shows one dialog and records the idle caption twice.
    const Case cases[] = {
        {"sent", {}, {"Sending Transmission...", "Transmission Complete", "Register Online..."}, 0},
        {"failed",
         {{MailStatus(75), "temporarily unavailable"}},
         {"Sending Transmission...", "Transmission Interupted", "Register Online...", "Register Online..."},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWindows(kFullUserInfo);
        // Cleared so that boxes counts only this round's dialogs.
        dialogs.shown.clear();
        transport.outcomes = c.outcomes;
        registration->ShowWindow();
        // Drops the looks recorded while loading, so captions holds only those from the send
        // onwards.
        regView->sendButtons.clear();
        registration->btnSend_Click();
        EXPECT_FALSE(mailWindow->IsLoaded());  // every send attempt unloads it
        EXPECT_TRUE(registration->tmrRestoreCaption.Enabled());
        // The restore timer runs exactly 1000 ms: it is still armed at 999 and off at 1000.
        timers.Advance(999);
        EXPECT_TRUE(registration->tmrRestoreCaption.Enabled());
        timers.Advance(1);
        EXPECT_FALSE(registration->tmrRestoreCaption.Enabled());
        std::vector<std::string> captions;
        for (const ButtonLook& b : regView->sendButtons) captions.push_back(b.caption);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(dialogs.shown.size(), c.boxes);
        // Once restored, the button is neither bold nor italic, and the wait cursor is off.
        EXPECT_FALSE(regView->sendButtons.back().bold);
        EXPECT_FALSE(regView->sendButtons.back().italic);
        EXPECT_FALSE(machine.cursor.waiting);
    }
}

TEST_F(Registration, SendingLooksBoldItalicUntilTheOutcome) {
    MakeWindows(kFullUserInfo);
    registration->ShowWindow();
    regView->sendButtons.clear();
    registration->btnSend_Click();
    ASSERT_GE(regView->sendButtons.size(), 2u);
    // While sending, the caption is bold italic; the outcome caption drops the italic but stays
    // bold until the timer restores the plain caption.
    EXPECT_EQ(regView->sendButtons[0], (ButtonLook{"Sending Transmission...", true, true, true, true}));
    EXPECT_EQ(regView->sendButtons[1], (ButtonLook{"Transmission Complete", true, false, true, true}));
}

TEST_F(Registration, ARefusedSendIsNeverReportedAsComplete) {
    MakeWindows(kFullUserInfo);
    // An outcome with the NoTransport code makes the send fail; the caption ends as the idle text,
    // never the success text, and one failure box is shown.
    transport.outcomes = {{MailErrc::NoTransport, "The mail transport /usr/sbin/sendmail could not be started."}};
    registration->ShowWindow();
    registration->btnSend_Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Unable to Send Email");
    EXPECT_NE(registration->btnSend.caption, "Transmission Complete");
    EXPECT_EQ(registration->btnSend.caption, "Register Online...");
}

// The printed record: texts, fonts, the rule under each value.
TEST_F(Registration, PrintedRecordOfAFullUser) {
    MakeWindows(kFullUserInfo);
    registration->ShowWindow();
    registration->btnPrint_Click();
    EXPECT_EQ(printer.docs, 1);
    const std::string expected =
        "Varnel Company CD CD-ROM\nRelease v2.3\nPlease fax this form to: 555-0123\nMail to: Varnel Company\n"
        "1 Main Street\nSpringfield\n\n\nCompany Information\n\n"
        "Analytical Ltd\nFirm\n\n12 Engine Row\nAddress\n\n"
        "Springfield, IL 62701 USA\nCity, State, ZIP, Country\n\n"
        "555-0100, FAX: 555-0199\nPhone number, Fax number\n\n\nContact Information\n\n"
        "Ada Lovelace\nFirst, Last\n\nada@example.com\nInternet e-mail address\n\nEngineer\nTitle\n\n";
    EXPECT_EQ(Joined(Printed()), expected);
    // x is half an inch from the paper's edge: 0.5 - 75/300 inch = 360 twips.
    EXPECT_EQ(printer.lines[0].x, 360);
    // The title is printed in Arial 22 bold, and the fax line (index 2) in Times New Roman 11.
    EXPECT_EQ(printer.lines[0].font, "Arial");
    EXPECT_EQ(printer.lines[0].size, 22);
    EXPECT_TRUE(printer.lines[0].bold);
    EXPECT_EQ(printer.lines[2].font, "Times New Roman");
    EXPECT_EQ(printer.lines[2].size, 11);
    const auto& value = printer.lines[10];
    EXPECT_EQ(value.text, "Analytical Ltd");
    EXPECT_EQ(value.font, "Courier New");
    EXPECT_EQ(value.size, 14);
    EXPECT_TRUE(value.bold);
    // Each value is followed directly by its caption, in a smaller, non-bold Times New Roman.
    const auto& caption = printer.lines[11];
    EXPECT_EQ(caption.font, "Times New Roman");
    EXPECT_EQ(caption.size, 10);
    EXPECT_FALSE(caption.bold);
    // One rule per value, 6.5 inches long, under the value, 29 twips above
    // its caption.
    ASSERT_EQ(printer.rules.size(), 7u);
    // afterLines 11 places the first rule after the 11 lines up to and including the first value.
    EXPECT_EQ(printer.rules[0].afterLines, 11u);
    EXPECT_EQ(printer.rules[0].x1, 360);
    // 9360 twips is 6.5 inches at 1440 twips per inch.
    EXPECT_EQ(printer.rules[0].x2, 360 + 9360);
    // The rule sits one line height below the value's y, and the caption sits 29 twips below the
    // rule.
    EXPECT_EQ(printer.rules[0].y1, value.y + printer.lineHeight);
    EXPECT_EQ(caption.y, printer.rules[0].y1 + 29);
}

TEST_F(Registration, PrintedCityAndPhoneLines) {
    struct Case {
        const char* city;
        const char* fax;
        const char* cityLine;
        const char* cityCaption;
        const char* phoneLine;
    };
    // With no city, the line starts at the state and the caption drops its commas ("City, State
    // ZIP Country"). With no fax, the phone line has no FAX part, while its caption stays the
    // same.
    const Case cases[] = {
        {"", "", "IL 62701 USA", "City, State ZIP Country", "555-0100"},
        {"Springfield", "555-0199", "Springfield, IL 62701 USA", "City, State, ZIP, Country", "555-0100, FAX: 555-0199"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cityCaption);
        MakeWindows(kFullUserInfo);
        // Clears the lines recorded in earlier rounds before this round prints.
        printer.lines.clear();
        registration->ShowWindow();
        registration->txt_Change(RegField::City, c.city);
        registration->txt_Change(RegField::Fax, c.fax);
        registration->btnPrint_Click();
        const std::vector<std::string> p = Printed();
        auto at = std::find(p.begin(), p.end(), c.cityLine);
        ASSERT_NE(at, p.end());
        EXPECT_EQ(*(at + 1), c.cityCaption);
        at = std::find(p.begin(), p.end(), c.phoneLine);
        ASSERT_NE(at, p.end());
        EXPECT_EQ(*(at + 1), "Phone number, Fax number");
    }
}

TEST_F(Registration, TheRoomIsPrintedWithAnEmptyCaptionWhenGiven) {
    MakeWindows(kFullUserInfo);
    registration->ShowWindow();
    registration->txt_Change(RegField::Room, "Lab 3");
    registration->btnPrint_Click();
    const std::vector<std::string> p = Printed();
    auto at = std::find(p.begin(), p.end(), "Lab 3");
    ASSERT_NE(at, p.end());
    // Three lines back is the name: the name, its caption, a blank line, then the room.
    EXPECT_EQ(*(at - 3), "Ada Lovelace");
    EXPECT_EQ(*(at + 1), "");
    // The room adds an eighth rule to the seven of a full user.
    EXPECT_EQ(printer.rules.size(), 8u);
}

TEST_F(Registration, CancelledPrintSetupPrintsNothing) {
    MakeWindows(kFullUserInfo);
    // The print setup answers false, as a cancel, so no document starts, no box appears and the
    // wait cursor is gone afterwards.
    dialogs.printSetupAnswers = {false};
    registration->ShowWindow();
    registration->btnPrint_Click();
    EXPECT_TRUE(printer.lines.empty());
    EXPECT_EQ(printer.docs, 0);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(machine.cursor.waiting);
}

TEST_F(Registration, AFailedPrintIsDroppedAndTold) {
    MakeWindows(kFullUserInfo);
    // A failing end of document aborts the job instead of counting it as printed, and a single box
    // tells the user.
    printer.failEndDoc = true;
    registration->ShowWindow();
    registration->btnPrint_Click();
    EXPECT_EQ(printer.aborts, 1);
    EXPECT_EQ(printer.docs, 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The document could not be sent to the printer.");
    EXPECT_FALSE(machine.cursor.waiting);
}

TEST_F(Registration, NoPrinterIsTold) {
    MakeWindows(kFullUserInfo);
    // With no printer available, one box reports it; the setup answer is queued as false so that
    // no print can start.
    printer.available = false;
    dialogs.printSetupAnswers = {false};
    registration->ShowWindow();
    registration->btnPrint_Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "No printer is installed.");
}

TEST_F(Registration, UnloadingStopsTheCaptionTimer) {
    MakeWindows(kFullUserInfo);
    registration->ShowWindow();
    // Closing right after a send, while the restore timer is still armed, leaves no timer armed.
    registration->btnSend_Click();
    registration->btnCancel_Click();
    EXPECT_EQ(timers.Armed(), 0u);
}

}  // namespace
}  // namespace varnel
