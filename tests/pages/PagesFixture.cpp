/*
 * Builds the page test fixture: the app, the frame f, the pages and the main window are wired to
 * fake browser, chrome, dialogs and windows, and both folder settings point at the fixture's data
 * and install folders. Tests then write templates, publish pages and read back what was written to
 * the install folder. Probe and Part work as a pair: Probe builds a template whose markers sit
 * between bracketed labels, and Part cuts each filled marker back out by its label.
 */
#include "tests/pages/PagesFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace varnel {

// Members are set up in the order they are declared, so app must be declared before f, pages and
// window, which are given it.
PagesTest::PagesTest()
    : app(machine.PortsWith(dialogs),
          config.path() + "/VarnelCD.INI"),
      f(app.paths, browser, chrome),
      pages(app, f),
      window(app, f, MainWindowPorts{browser, chrome, pages, windows.Windows(), prices, pdf}, StartupWindows{}) {
    // The folders are set after construction, so app starts from its INI and is then pointed at
    // the fixture folders.
    app.settings.CDLocPath = fx.dataFolder();
    app.settings.HDLocPath = fx.installFolder();
    // The pages' navigations reach no dispatcher: the test reads them from the passes.
    browser.dispatcher = [](std::string&, bool&) {};
}

void PagesTest::Open() {
    app.dbCatalog = fx.open(FixtureCatalog::File::Catalog);
    app.dbPrices = fx.open(FixtureCatalog::File::Prices);
}

// Copies the template of that name from the source tree's www folder into the fixture; a file that
// cannot be opened gives an empty template.
void PagesTest::RealTemplate(const std::string& name) {
    std::ifstream in(std::string(VARNEL_DATA_SOURCE_DIR) + "/www/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Template(name, text.str());
}

// Probe({"A"}) gives "[A]<!--@@key A-->[/A]\n", so after filling, Part can find each marker's text
// by its label.
std::string PagesTest::Probe(std::initializer_list<const char*> names) {
    std::string t;
    for (const char* n : names) t += std::string("[") + n + "]" + Marker(n) + "[/" + n + "]\n";
    return t;
}

std::string PagesTest::Part(const std::string& page, const std::string& name) {
    const std::string open = "[" + name + "]", close = "[/" + name + "]";
    const std::size_t a = page.find(open);
    // The closing label is only looked for after the opening one.
    const std::size_t b = a == std::string::npos ? a : page.find(close, a);
    // "?" stands for a label pair that was not found, which tells it apart from an empty filled
    // text.
    if (b == std::string::npos) return "?";
    return page.substr(a + open.size(), b - a - open.size());
}

std::string PagesTest::Written(const std::string& name) const {
    // Binary mode keeps the "\r\n" that pages end with; a missing file reads as "".
    std::ifstream in(fx.installFolder() + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool PagesTest::Exists(const std::string& name) const {
    return std::filesystem::exists(fx.installFolder() + "/" + name);
}

std::string PagesTest::Page(const std::string& name) const {
    std::string text = Written(name);
    // Strips the one "\r\n" the generator adds, so a page reads as the text that was published.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    return text;
}

}  // namespace varnel
