#pragma once
// The main window on a small data folder, with a Chromium-like fake browser,
// recording builders and tool windows: the ground of the dispatcher and
// toolbar tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/App.h"
#include "mainwindow/frmMain.h"
#include "tests/fakes/FakeBrowser.h"
#include "tests/fakes/FakeChrome.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakePageBuilders.h"
#include "tests/fakes/FakePrinting.h"
#include "tests/fakes/FakeToolWindows.h"
#include "tests/support/TempDir.h"

namespace varnel {

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest();

    // Addresses as the browser hands them over.
    std::string Www(const std::string& link) const { return "file://" + data.path() + "/www/" + link; }
    std::string Hd(const std::string& name) const { return "file://" + install.path() + "/" + name; }

    // The window loaded on the catalogue home page.
    void Load();
    // A click on a link of the catalogue's main page (the frame of the home page).
    bool ClickInFrame(const std::string& link) { return browser.Click(Www(link), false); }
    // A click on a link of the page on show.
    bool Click(const std::string& address) { return browser.Click(address); }
    // A toolbar button.
    void Toolbar(int index) {
        f.lblToolBar_Click(index);
        browser.AfterHandler();
    }
    // What the main window works through: the fakes below.
    MainWindowPorts WindowPorts() { return {browser, chrome, builders, windows.Windows(), prices, pdf}; }
    // The message texts shown so far.
    std::vector<std::string> Messages() const { return dialogs.texts(); }

    TempDir data, install, config;
    FakeMachine machine;
    FakeDialogs dialogs;
    App app;
    FakeBrowser browser;
    FakeChrome chrome;
    // The navigation state and the generated pages, as the builders see them.
    WindowLink link;
    FakePageBuilders builders;
    FakeToolWindowSet windows{browser};
    FakeSelector& selector = windows.selector;
    FakeAddToProject& addToProject = windows.addToProject;
    FakeProjectFolder& projectFolder = windows.projectFolder;
    FakePickList& pickList = windows.pickList;
    FakePriceUpdate prices;
    FakePdf pdf;
    frmMain f;
    // The window's state as its dispatcher and toolbar change it.
    Navigation& nav;
};

}  // namespace varnel
