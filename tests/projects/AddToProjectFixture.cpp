/*
 * Builds the add-to-project window's test world: an App with a settings file in a temporary folder
 * and recorded dialogs, page builders on a fake browser, and the window hosted by a fake
 * tool-window host. The constructor points the app's data and install paths at the fixture
 * catalogue and registers the form with callbacks that attach and detach the recording view. It
 * then fills the catalogue with products, accessory relations and price rows. Open hands the
 * database connections to the app, and Lines and Count read the project folder back for checks.
 */
#include "tests/projects/AddToProjectFixture.h"

namespace varnel {

namespace {

// Adds one catalogue item with its number, two title lines and an optional PDF, and tags it with
// the LAVATORIES product-category keyword. It returns the id the catalogue assigned, which the
// relations refer to.
long long Product(FixtureCatalog& fx, const std::string& number, const std::string& t1, const std::string& t2,
                  demo::Text pdf = {}) {
    demo::Item item;
    item.number = number;
    item.title1 = t1;
    item.title2 = t2;
    item.pdf = std::move(pdf);
    const long long id = fx.catalog().add(item);
    fx.addKeyword(id, demo::kw::ProductCategory, "LAVATORIES");
    return id;
}

}  // namespace

// Members are initialised in their declaration order, so dialogs and settingsFolder exist before
// app, and app, host and pages exist before window, which needs them all.
AddToProjectFixture::AddToProjectFixture()
    : app(Ports{&dialogs}, settingsFolder.path() + "/VarnelCD.INI"),
      pages(browser, "file:///install"),
      window(app, host, pages) {
    app.settings.CDLocPath = fx.dataFolder();
    app.settings.HDLocPath = fx.installFolder();
    // The form is registered under its name with two callbacks: the first attaches the recording
    // view to the window, the second detaches it.
    host.Register(
        "frmAddToProjectFolder", [this] { window.AttachView(&view); }, [this] { window.DetachView(&view); });

    // Only 1000 and 2000 get a PDF; the ids of 1004 to 1006 are not kept because no relation
    // refers to them.
    const long long p1000 = Product(fx, "1000", "Mireval", "Console Lavatory", std::string("1000.pdf"));
    const long long p1001 = Product(fx, "1001", "Plain", "Basin");
    const long long p1002 = Product(fx, "1002", "Corner", "Basin");
    const long long p1003 = Product(fx, "1003", "Grand", "Tub");
    Product(fx, "1004", "Custom", "Vanity");
    Product(fx, "1005", "Null", "Priced");
    Product(fx, "1006", "Never", "Priced");
    const long long a2000 = Product(fx, "2000", "Drain", "Kit", std::string("2000.pdf"));
    const long long a2001 = Product(fx, "2001", "Mounting", "Bracket");
    const long long a2002 = Product(fx, "2002", "Overflow", "Cover");
    const long long a2003 = Product(fx, "2003", "Apron", "Panel");
    const long long p1007 = Product(fx, "1007", "Spa", "Whirlpool");
    const long long a2004 = Product(fx, "2004", "Whirlpool", "Drain Kit");

    // Relations run from a product to an accessory with the kind of link, and one accessory can
    // hang off several products under different kinds. For example, 2000 is required by 1000 and
    // 1002 but recommended for 1001 and 1003.
    fx.relate(p1000, demo::rel::Required, a2000);
    fx.relate(p1000, demo::rel::Required, a2001);
    fx.relate(p1001, demo::rel::Recommended, a2000);
    fx.relate(p1002, demo::rel::Required, a2000);
    fx.relate(p1002, demo::rel::Optional, a2001);
    fx.relate(p1003, demo::rel::Required, a2002);
    fx.relate(p1003, demo::rel::Required, a2003);
    fx.relate(p1003, demo::rel::Recommended, a2000);
    fx.relate(p1003, demo::rel::Optional, a2001);
    fx.relate(p1007, demo::rel::Required, a2004);
    fx.relate(p1007, demo::rel::Required, a2001);

    // Price rows are keyed by model number and colour code, with the colour's name. The price is
    // stored as text (with thousands separators, as a note, or as nullopt for a Null price), and
    // 1006 and 2001 get no price row.
    fx.addPrice("1000", "0", "White", std::string("412.50"));
    fx.addPrice("1000", "7", "Black", std::string("1,234.50"));
    fx.addPrice("1001", "0", "White", std::string("100.00"));
    fx.addPrice("1002", "0", "White", std::string("80.00"));
    fx.addPrice("1003", "0", "White", std::string("2,000.00"));
    // The code N/A with an empty colour name marks an item sold without colours; 2004 is priced
    // the same way below.
    fx.addPrice("1004", "N/A", "", std::string("Note: price on request"));
    fx.addPrice("1005", "0", "White", std::nullopt);
    fx.addPrice("2000", "0", "White", std::string("25.00"));
    fx.addPrice("2000", "20", "Bone", std::string("30.00"));
    fx.addPrice("2003", "0", "White", std::string("Note: special order"));
    fx.addPrice("2002", "20", "Bone", std::nullopt);
    fx.addPrice("1007", "0", "White", std::string("3,100.00"));
    fx.addPrice("2004", "N/A", "", std::string("145.00"));
}

void AddToProjectFixture::Open() {
    app.dbCatalog = fx.open(FixtureCatalog::File::Catalog);
    app.dbPrices = fx.open(FixtureCatalog::File::Prices);
    // The project folder comes from projectFolder rather than open, and it is the connection the
    // window writes its pending and committed rows to.
    app.dbProjectFolder = fx.projectFolder();
}

void AddToProjectFixture::Show(const std::string& product, const std::string& color) {
    // The page is shown with the recording link and a completion from that link, so an accessories
    // page started later reports back through it.
    window.ShowPage(product, color, link, link.AccessoriesShown());
}

std::vector<std::string> AddToProjectFixture::Lines() const {
    // ifnull turns a Null type or list price into the marker <null>, so Null can be told apart
    // from empty text; ordering by Index fixes the order of the lines.
    const db::Recordset rs = app.dbProjectFolder.openSnapshot(
        "SELECT \"Model Number\", ifnull(\"Accessory Type\", '<null>'), \"Quantity\", ifnull(\"List Price\", '<null>'), "
        "\"Ext Price\", \"Parent\", \"Project Name\", \"Location\" FROM TableProjectFolder ORDER BY \"Index\"");
    std::vector<std::string> out;
    for (long r = 0; r < rs.recordCount(); ++r) {
        const auto& v = rs.row(r);
        // Joins eight fields with bars: model, type, quantity, list, ext, parent, project and
        // location.
        out.push_back(v[0].text() + "|" + v[1].text() + "|" + v[2].text() + "|" + v[3].text() + "|" + v[4].text() +
                      "|" + v[5].text() + "|" + v[6].text() + "|" + v[7].text());
    }
    return out;
}

long AddToProjectFixture::Count(const std::string& table) const {
    // Reads the single count(*) value from the first column of the first row.
    return static_cast<long>(app.dbProjectFolder.openSnapshot("SELECT count(*) FROM " + table)[0].toInt());
}

}  // namespace varnel
