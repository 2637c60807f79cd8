// A prices file put into the install folder by hand that carries one price far longer than the
// program reads, opened by the program's own opener, in the real main window: the product's
// page says its value cannot be shown, the memory the program holds grows by little, and the
// window goes on opening pages. Tried at a bound of 1 MB with a price of 64 MB.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "app/Databases.h"
#include "tests/gui/support/DemoWindowTest.h"

namespace varnel {
namespace {

// The largest resident memory the process has held so far, in kilobytes.
long PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

using LongValueGuiTest = DemoWindowTest;

TEST_F(LongValueGuiTest, APriceLongerThanTheProgramReadsCannotBeShownAndTheWindowGoesOn) {
    constexpr int kPriceBytes = 64 * 1024 * 1024;
    const std::string prices = home.InstallFolder() + "/" + kPricesDbName;
    std::filesystem::copy_file(std::string(VARNEL_DEMO_DATA_DIR) + "/" + kPricesDbName, prices);
    std::size_t before = db::SetLongestValue(std::numeric_limits<int>::max());
    db::Database::open(prices, db::OpenMode::ReadWrite)
        .execute("UPDATE PRODUCT_COLOR_PRICES SET PRICE = substr(replace(hex(zeroblob(?1)), '0', '1'), 1, ?1) "
                 "WHERE PRODUCT_NUMBER = '3401'",
                 {kPriceBytes});
    db::SetLongestValue(1024 * 1024);
    ASSERT_TRUE(ReopenDatabase(app, app.dbPrices, kPricesDbName));
    db::SetLongestValue(before);
    ASSERT_EQ(app.dbPrices.path(), prices);

    const long peak = PeakMemoryKb();
    MessageBoxes boxes(QStringLiteral("long-value-"));
    web->load(DataPage("SKEY 3401"));
    ASSERT_TRUE(Until([&] { return !boxes.seen().empty(); }));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_THAT(boxes.texts()[0], ::testing::StartsWith("The catalogue could not be read: The query "));
    EXPECT_THAT(boxes.texts()[0], ::testing::EndsWith(" of Prices.dta met a value longer than 1 MB, too long to be shown."));
    // Reading the price whole would have held it several times over.
    EXPECT_LT(PeakMemoryKb() - peak, 32 * 1024);
    ASSERT_TRUE(Open("ColorGuide.html", DataPage("ColorGuide.html")));
    ASSERT_TRUE(Open("why_toilets.html", DataPage("why_toilets.html")));
    EXPECT_EQ(boxes.seen().size(), 1u);
}

}  // namespace
}  // namespace varnel
