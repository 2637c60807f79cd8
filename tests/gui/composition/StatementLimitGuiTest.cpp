// A prices connection whose stored query never ends, in the real main window: opening a product
// stops the query at its time limit and tells the user once; the window goes on opening pages.
// (The program itself opens no such file: its stored queries are not the program's own. The
// connection is made here as every connection is made, with the statement limit.)
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Databases.h"
#include "tests/gui/support/DemoWindowTest.h"

namespace varnel {
namespace {

using StatementLimitGuiTest = DemoWindowTest;

TEST_F(StatementLimitGuiTest, AStoredQueryThatNeverEndsIsStoppedAndTheWindowGoesOn) {
    // The install folder's copy of the prices is the one the program reads.
    const std::string prices = home.InstallFolder() + "/" + kPricesDbName;
    std::filesystem::copy_file(std::string(VARNEL_DEMO_DATA_DIR) + "/" + kPricesDbName, prices);
    db::Database::open(prices, db::OpenMode::ReadWrite)
        .execute("UPDATE StoredQueries SET Sql = ?1 WHERE Name = 'GetProductColorPriceInfo'",
                 {"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT ?1 AS P, count(*) FROM r"});
    app.dbPrices = db::Database::open(prices, db::OpenMode::ReadOnly);

    MessageBoxes boxes(QStringLiteral("stopped-query-"));
    web->load(DataPage("SKEY 3401"));
    ASSERT_TRUE(Until([&] { return !boxes.seen().empty(); }));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"The catalogue could not be read: The query "
                                                       "GetProductColorPriceInfo of Prices.dta did not finish and "
                                                       "was stopped."});
    ASSERT_TRUE(Open("ColorGuide.html", DataPage("ColorGuide.html")));
    ASSERT_TRUE(Open("why_toilets.html", DataPage("why_toilets.html")));
    EXPECT_EQ(boxes.seen().size(), 1u);
}

}  // namespace
}  // namespace varnel
