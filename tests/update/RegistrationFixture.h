/*
 * The fixture builds a fresh settings file for each round, then creates an App whose ports point
 * at fixture-owned fakes. It loads the settings into that App and constructs the mail window and
 * the registration window over it. The host is given open and close callbacks that create or
 * destroy a recording view and attach it to, or detach it from, the matching window. Tests then
 * read what the views recorded, what the printer printed and what the transport was asked to send.
 */
#pragma once
// The registration and e-mail windows on fakes: a settings file in a fresh
// folder, recording views, a recording printer, a scripted mail transport.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>

#include "app/App.h"
#include "ports/MailTransport.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakePrinting.h"
#include "tests/fakes/FakeTimers.h"
#include "tests/fakes/FakeToolWindowHost.h"
#include "tests/support/TempDir.h"
#include "update/frmRegistration.h"
#include "update/frmSendEMail.h"

namespace varnel {

// Records the messages handed to it and answers the scripted outcomes
// (sent when none is left).
class FakeMailTransport : public MailTransport {
public:
    // Each call appends to sent before taking an outcome, so sent counts calls even after the
    // script runs out; with two outcomes queued, the third call returns a default MailOutcome.
    MailOutcome Send(const MailMessage& message) override {
        sent.push_back(message);
        if (outcomes.empty()) return {};
        MailOutcome o = outcomes.front();
        outcomes.pop_front();
        return o;
    }
    std::vector<MailMessage> sent;
    std::deque<MailOutcome> outcomes;
};

class FakeSendEMailView : public SendEMailView {
public:
    // Only the latest look is kept; each Show overwrites the one before.
    void Show(const SendEMailLook& l) override { look = l; }
    SendEMailLook look;
};

class FakeRegistrationView : public RegistrationView {
public:
    // The enum value indexes the arrays, so every RegField passed in must be below kRegFieldCount.
    void SetLabel(RegField f, const std::string& t) override { labels[static_cast<std::size_t>(f)] = t; }
    void SetText(RegField f, const std::string& t) override { texts[static_cast<std::size_t>(f)] = t; }
    void SetRequiredNoteVisible(bool v) override { requiredNote = v; }
    void SetOnlineRegistration(bool o) override { online = o; }
    // Unlike the other setters, which keep only the last value, button looks accumulate so a test
    // can check the order of changes.
    void SetSendButton(const ButtonLook& l) override { sendButtons.push_back(l); }
    void SetPrintEnabled(bool e) override { printEnabled = e; }
    void SetSoundOption(int o) override { option = o; }
    std::array<std::string, kRegFieldCount> labels, texts;
    // These start values let a test see a change only when the window sets the opposite value;
    // option stays -2 until SetSoundOption is called.
    bool requiredNote = false, online = true, printEnabled = true;
    int option = -2;
    std::vector<ButtonLook> sendButtons;
};

// A full User_Info, as a settings file holds it.
inline constexpr const char* kFullUserInfo =
    "[User_Info]\nName=Ada Lovelace\nFirst=Ada\nLast=Lovelace\nTitle=Engineer\nFirm=Analytical Ltd\n"
    "Address=12 Engine Row\nCity=Springfield\nState=IL\nZipcode=62701\nPhone=555-0100\nFax=555-0199\n"
    "Country=USA\nE-mail=ada@example.com\n[Multimedia]\nSound=MINIMUM\n";

class RegistrationFixture : public ::testing::Test {
protected:
    // Writes the settings file (plus a [Registration] section) and makes the
    // windows over it.
    void MakeWindows(const std::string& userInfo, const std::string& section =
                                                      "[Registration]\nRegistrationEmailAddress=register@varnel.example\n"
                                                      "RegistrationFaxNumber=555-0123\n"
                                                      "RegistrationPostalAddress=Varnel Company|1 Main Street|Springfield\n"
                                                      "MessageFaxNumber=555-0456\n") {
        // Windows of an earlier round close first.
        if (registration) registration->Unload();
        // Registration closes before the mail window because it holds a reference to mailWindow.
        if (mailWindow) mailWindow->Unload();
        // The file name is fixed, so each round overwrites the same file in dir.
        settingsFile = dir.write("VarnelCD.INI", userInfo + section);
        Ports p;
        p.dialogs = &dialogs;
        p.cursor = &machine.cursor;
        p.clock = &machine.clock;
        p.processes = &machine.processes;
        p.timers = &timers;
        // App keeps pointers into fixture members; those members are declared before app and so
        // are destroyed after it.
        app = std::make_unique<App>(p, settingsFile);
        LoadSettings(app->settings, settingsFile);  // as the program's start does
        mailWindow = std::make_unique<frmSendEMail>(*app, host, transport, printer);
        // The registration window is built second because it takes *mailWindow.
        registration = std::make_unique<frmRegistration>(*app, host, *mailWindow, printer);
        // Each open makes a new view, so state recorded before a reopen is gone; close detaches
        // before reset so the window never keeps a freed view.
        host.Register(
            frmSendEMail::kName,
            [this] {
                mailView = std::make_unique<FakeSendEMailView>();
                mailWindow->AttachView(mailView.get());
            },
            [this] {
                mailWindow->DetachView(mailView.get());
                mailView.reset();
            });
        host.Register(
            frmRegistration::kName,
            [this] {
                regView = std::make_unique<FakeRegistrationView>();
                registration->AttachView(regView.get());
            },
            [this] {
                registration->DetachView(regView.get());
                regView.reset();
            });
    }

    // The texts printed, in order.
    std::vector<std::string> Printed() const {
        std::vector<std::string> out;
        // Only the text of each printed line is kept, in print order.
        for (const auto& l : printer.lines) out.push_back(l.text);
        return out;
    }

    TempDir dir;
    std::string settingsFile;
    FakeDialogs dialogs;
    FakeMachine machine;
    FakeTimers timers;
    FakeToolWindowHost host;
    FakePrinter printer;
    FakeMailTransport transport;
    std::unique_ptr<App> app;
    // The views outlive their windows.
    std::unique_ptr<FakeSendEMailView> mailView;
    std::unique_ptr<FakeRegistrationView> regView;
    // Members are destroyed in reverse declaration order, so these windows go before the views
    // declared above them.
    std::unique_ptr<frmSendEMail> mailWindow;
    std::unique_ptr<frmRegistration> registration;
};

}  // namespace varnel
