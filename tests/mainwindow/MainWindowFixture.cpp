/*
 * Sets up the main-window tests: the constructor wires the app, browser link, builders and frmMain
 * to fakes, fills the data and install folders with what the window reads, and routes the fake
 * browser's navigations through the window's dispatcher. Load then runs the window's start-up.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include <fstream>

#include "tests/support/MainWindowCatalogue.h"

namespace varnel {

MainWindowTest::MainWindowTest()
    : app(machine.PortsWith(dialogs),
          config.path() + "/VarnelCD.INI"),
      link(app.paths, browser, chrome),
      builders(browser, "file://" + install.path()),
      f(app, link, WindowPorts(), StartupWindows{}),
      nav(link.Nav()) {
    data.mkdir("www");
    for (const char* sound : {"sounds/startup.wav", "sounds/click.wav", "sounds/null.wav"}) data.write(sound, "RIFF");
    WriteMainWindowCatalogue(data.path(), install.path() + "/VarnelProjFolder.dta");
    std::ofstream(app.SettingsFile) << "[Location]\r\nCDLoc=" << data.path() << "\r\nHDLoc=" << install.path()
                                    << "\r\n[Multimedia]\r\nSound=ALL\r\n";
    // Each navigation is put to the window's dispatcher, and a Cancel decision stops it.
    browser.dispatcher = [this](std::string& address, bool& cancel) {
        cancel = f.dispatcher().varnelBrowser_BeforeNavigate2(address) == NavigationDecision::Cancel;
    };
    browser.frames[Www("page2f.html")] = {Www("page2.html")};
    browser.frames[Www("SP_Page2f.html")] = {Www("sp_page1.html")};
    // Each of frameTemp0 to frameTemp4 splits into the top and bottom pages of its own number.
    for (int n = 0; n < 5; ++n) {
        const std::string k = std::to_string(n);
        browser.frames[Hd("frameTemp" + k + ".html")] = {Hd("topTemp" + k + ".html"), Hd("botTemp" + k + ".html")};
    }
}

void MainWindowTest::Load() {
    app.StartingUp = true;
    f.Form_Load();
    // The browser then carries out what Form_Load asked of it.
    browser.AfterHandler();
}

}  // namespace varnel
