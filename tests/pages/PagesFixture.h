#pragma once
// The page builders on a small catalogue of their own: a FixtureCatalog with the rows a test
// states, templates the test writes into the data folder's www folder (or the real ones of
// data/www), the main window's link (its navigation state and the real PageBook) with a
// Chromium-like fake browser, the builders over it, and the main window made over them with
// recording tool windows, as in the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "mainwindow/WindowLink.h"
#include "mainwindow/frmMain.h"
#include "pages/CatalogPages.h"
#include "tests/fakes/FakeBrowser.h"
#include "tests/fakes/FakeChrome.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakePrinting.h"
#include "tests/fakes/FakeToolWindows.h"
#include "tests/support/FixtureCatalog.h"
#include "tests/support/TempDir.h"

namespace varnel {

// The matchers the page tests read their pages and lists with.
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// An item of the catalogue with the fields a test names: ItemOf("3402").t1("Mireval").pdf("3402.pdf").
class ItemOf {
public:
    explicit ItemOf(std::string number) { item_.number = std::move(number); }
    ItemOf& type(std::string v) { item_.type = std::move(v); return *this; }
    ItemOf& image(demo::Text v) { item_.image = std::move(v); return *this; }
    ItemOf& t1(demo::Text v) { item_.title1 = std::move(v); return *this; }
    ItemOf& t2(demo::Text v) { item_.title2 = std::move(v); return *this; }
    ItemOf& dims(demo::Text v) { item_.dimensions = std::move(v); return *this; }
    ItemOf& sim(demo::Text v) { item_.simDesc = std::move(v); return *this; }
    ItemOf& thumb(demo::Text v) { item_.thumbDesc = std::move(v); return *this; }
    ItemOf& pdf(demo::Text v) { item_.pdf = std::move(v); return *this; }
    ItemOf& faucet(demo::Text v) { item_.faucet = std::move(v); return *this; }
    operator demo::Item() const { return item_; }

private:
    demo::Item item_;
};

class PagesTest : public ::testing::Test {
protected:
    PagesTest();

    // Opens the three databases as the program does (write every row first).
    void Open();

    // Writes www/<name> into the data folder.
    void Template(const std::string& name, const std::string& text) { fx.writeFile("www/" + name, text); }
    // Copies the real template data/www/<name> into the data folder.
    void RealTemplate(const std::string& name);
    // A template that shows each marker's filling between "[NAME]" and "[/NAME]".
    static std::string Probe(std::initializer_list<const char*> names);
    // What stands between "[NAME]" and "[/NAME]" in a page made from a Probe ("?" when absent).
    static std::string Part(const std::string& page, const std::string& name);

    // The text of a page the builders wrote into the install folder ("" when missing).
    std::string Written(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // The written page without its closing CR LF.
    std::string Page(const std::string& name) const;

    // The address of a page in the install folder, as the builders navigate to it.
    std::string Hd(const std::string& name) const { return "file://" + fx.installFolder() + "/" + name; }
    // The data folder's file address.
    std::string Cd() const { return "file://" + fx.dataFolder(); }

    // Navigations the builders asked for (run by the fake browser).
    std::vector<std::string> Navigations() const { return browser.addresses(); }
    std::vector<std::string> Messages() const { return dialogs.texts(); }
    // Runs what the builders queued.
    void Run() { browser.AfterHandler(); }
    // What the dispatcher does with a builder's answer: applies its change.
    void Apply(const PageShown& shown) { f.Nav().Apply(shown.change); }
    // The completion the dispatcher gives a builder whose page may come after the pass: it
    // applies the page's answer then.
    PageCompletion Later() {
        return PageCompletion([this](PageShown shown) { Apply(shown); });
    }
    // A pass of the main window's dispatcher over `address`.
    NavigationDecision Dispatch(const std::string& address) {
        return window.dispatcher().varnelBrowser_BeforeNavigate2(address);
    }

    // The main window's own state that no builder answers, as the window or the selector
    // would have set it: the catalogue on show, the vessels choice, the selector's products,
    // a step Back under way. (What builders answer is set up with f.Nav().Apply.)
    void InServiceParts(bool on) { f.Nav().SetServicePartsMode(on); }
    void VesselsChosen(bool on) { f.Nav().SetVesselsSelected(on); }
    void SelectorShows(db::ConstRecordsetRef products) { f.Nav().ShowSelectorResults(std::move(products)); }
    void BackUnderWay() { f.Nav().BeginBack(); }

    FixtureCatalog fx;
    TempDir config;
    FakeMachine machine;
    FakeDialogs dialogs;
    App app;
    FakeBrowser browser;
    FakeChrome chrome;
    // The navigation state and the generated pages, as the builders see them.
    WindowLink f;
    CatalogPages pages;
    FakeToolWindowSet windows{browser};
    FakePriceUpdate prices;
    FakePdf pdf;
    frmMain window;
};

}  // namespace varnel
