#pragma once
// The main window as the program puts it together (its page builders, selector and dispatcher
// over one navigation state), headless: every port a fake but the jobs, whose kind the user of
// it chooses (held by a test, or run on worker threads by a bench). The catalogue and its
// prices are read from a data folder; the pages the builders write go to an install folder.
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <utility>

#include "app/App.h"
#include "db/Database.h"
#include "mainwindow/WindowLink.h"
#include "mainwindow/frmMain.h"
#include "pages/CatalogPages.h"
#include "selector/frmProductSelect.h"
#include "tests/fakes/FakeBrowser.h"
#include "tests/fakes/FakeChrome.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakePrinting.h"
#include "tests/fakes/FakeSelectorView.h"
#include "tests/fakes/FakeTimers.h"
#include "tests/fakes/FakeToolWindowHost.h"
#include "tests/fakes/FakeToolWindows.h"

namespace varnel {

template <typename JobsKind>
class HeadlessMainWindow {
public:
    HeadlessMainWindow(const std::string& data, const std::string& install)
        : app(machine.PortsWith(dialogs, &timers, &jobs), install + "/VarnelCD.INI"),
          link(app.paths, browser, chrome),
          windows(browser),
          data_(data) {
        app.settings.CDLocPath = data;
        app.settings.HDLocPath = install;
        app.dbCatalog = db::Database::open(data + "/VarnelCD.dta", db::OpenMode::ReadOnly);
        app.dbPrices = db::Database::open(data + "/Prices.dta", db::OpenMode::ReadOnly);
        browser.dispatcher = [this](std::string& address, bool& cancel) {
            cancel = form->dispatcher().varnelBrowser_BeforeNavigate2(address) == NavigationDecision::Cancel;
        };
        host.Register(frmProductSelect::kName, [this] { selector->AttachView(&selectorView); },
                      [this] { selector->DetachView(&selectorView); });
        Reopen();
    }
    HeadlessMainWindow(const HeadlessMainWindow&) = delete;
    HeadlessMainWindow& operator=(const HeadlessMainWindow&) = delete;

    // Page builders, a selector and a main window over them that hold nothing yet, as after the
    // catalogue's opening; the navigation state and the pages of the run stay.
    void Reopen() {
        form.reset();
        selector.reset();
        pages = std::make_unique<CatalogPages>(app, link);
        selector = std::make_unique<frmProductSelect>(app, link.Nav(), host, *pages);
        form = std::make_unique<frmMain>(
            app, link, MainWindowPorts{browser, chrome, *pages, windows.Windows(*selector), prices, pdf},
            StartupWindows{});
    }

    // The address of a page (or link) of the data folder's www folder.
    std::string Www(const std::string& name) const { return "file://" + data_ + "/www/" + name; }
    // The user's click on `name` of a data-folder page shown in a frame (as the home page and the
    // search page are), or of the page on show (`mainFrame`; the catalogue's pages address their
    // links to the data folder): the browser hands it to the dispatcher, and every pass it asks
    // for follows, up to the page handed to the browser.
    void Click(const std::string& name, bool mainFrame = false) { browser.Click(Www(name), mainFrame); }

    // The "n Available Options" link of the largest n on the keyword page on show, as the browser
    // reads the attribute; `largest` takes n. Empty when the page has none.
    std::string LargestOptionsLink(long& largest) const {
        std::string path = browser.LocationURL();
        if (path.rfind("file://", 0) == 0) path.erase(0, 7);
        std::ifstream in(path, std::ios::binary);
        const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        static const std::regex link("<a href=\"(LKEY [^\"]*)\"><small><small>([0-9]+) Available Options");
        std::string best;
        largest = 0;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it) {
            const long n = std::stol((*it)[2].str());
            if (n <= largest) continue;
            largest = n;
            best = (*it)[1].str();
        }
        for (const auto& [escaped, plain] : {std::pair<std::string, std::string>{"&quot;", "\""}, {"&#39;", "'"},
                                             {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
            for (std::size_t at = best.find(escaped); at != std::string::npos; at = best.find(escaped, at + 1))
                best.replace(at, escaped.size(), plain);
        return best;
    }

    FakeMachine machine;
    FakeDialogs dialogs;
    FakeTimers timers;
    JobsKind jobs;
    App app;
    FakeBrowser browser;
    FakeChrome chrome;
    FakeToolWindowHost host;
    FakeSelectorView selectorView;
    // The navigation state and the pages of the run.
    WindowLink link;
    // The other tool windows, fakes that record what they were asked.
    FakeToolWindowSet windows;
    FakePriceUpdate prices;
    FakePdf pdf;
    std::unique_ptr<CatalogPages> pages;
    std::unique_ptr<frmProductSelect> selector;
    std::unique_ptr<frmMain> form;

private:
    std::string data_;
};

}  // namespace varnel
