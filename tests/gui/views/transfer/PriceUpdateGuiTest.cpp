// The price update in the real window on the demo data: "Update prices" on
// the home page against an FTP server on a loopback port, the questions, the
// transfer window with its bar and byte count, the success box, the new
// price on a product's page, and a second try that finds nothing newer.
// Screenshots go to the build folder's test-screenshots.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <random>

#include "adapters/qt/QtTimers.h"
#include "adapters/qt/QtToolWindowHost.h"
#include "ini/IniFile.h"
#include "tests/gui/support/DemoWindowTest.h"
#include "tests/update/UpdateTestSupport.h"
#include "contracts/PriceUpdate.h"
#include "update/frmFTPTransfer.h"

namespace fs = std::filesystem;

namespace varnel {
namespace {

const QString kTop = QStringLiteral("frames[0].document");

class PriceUpdateGuiTest : public DemoWindowTest {
protected:
    PriceUpdateGuiTest() {
        app.ports.jobs = &jobs;
        app.ports.timers = &timers;
        // The demo prices with every price changed, and a document large
        // enough that the throttled transfer shows its progress a while.
        const std::string prices = serverRoot.path() + "/Prices.dta";
        fs::copy_file(std::string(VARNEL_DEMO_DATA_DIR) + "/Prices.dta", prices);
        {
            db::Database db = db::Database::open(prices, db::OpenMode::ReadWrite);
            db.execute("UPDATE PRODUCT_COLOR_PRICES SET PRICE = '9,876.50' WHERE PRICE NOT LIKE '%Note%'");
        }
        std::string noise(700000, '\0');
        std::mt19937 random(3);
        for (char& c : noise) c = static_cast<char>(random());
        std::ifstream in(prices, std::ios::binary);
        const std::string pricesBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        test::WriteArchive(serverRoot.path() + "/Prices.zip",
                           {{"Prices.dta", pricesBytes}, {"www/PriceNotes.pdf", noise}});
        fs::remove(prices);
        const auto size = fs::file_size(serverRoot.path() + "/Prices.zip");
        serverRoot.write("updates.ini", "[Files]\r\nFile1=Prices.zip, 12/01/2026 08:00:00, " + std::to_string(size) + "\r\n");
        server = std::make_unique<test::FtpServer>(serverRoot.path(), test::FtpServer::Options{"", 120000});
        WriteProfileString(home.SettingsFile(), "Update", "UpdateServerHost", server->host());
        WriteProfileString(home.SettingsFile(), "Update", "AllowPlainFTP", "1");
    }
    ~PriceUpdateGuiTest() override { server.reset(); }

    QWidget* TransferWindow() { return view->toolWindows().View(frmFTPTransfer::kName); }
    // Clicks "Update prices" on the home page.
    void UpdatePrices() {
        web->load(DataPage("page2f.html"));
        ASSERT_TRUE(ShowsWholePage(web, DataPage("page2f.html")));
        // The link lies below the fold of the 640 x 480 window: it is
        // scrolled into view and clicked where it stands once the page's
        // layout has settled.
        ASSERT_TRUE(ClickOn(QStringLiteral("a[href=\"IKEY\"]"), 0));
    }

    QtTimers timers;
    QtJobs jobs;
    TempDir serverRoot;
    std::unique_ptr<test::FtpServer> server;
};

TEST_F(PriceUpdateGuiTest, UpdatePricesShowsTheTransferAndTheNewPrices) {
    MessageBoxes boxes(QStringLiteral("price-update-box-"), {}, QMessageBox::Yes);
    UpdatePrices();
    // The second question comes after the update list was fetched from the
    // server: as long a bound as the other steps that wait on the server.
    ASSERT_TRUE(Until([&] { return boxes.texts().size() >= 2; }, 30000))
        << boxes.texts().size() << " boxes; transfer: "
        << (TransferWindow() ? TransferWindow()->findChild<QLabel*>("lblStatusMessage")->text().toStdString() : "none");
    // The transfer window with its bar and byte count while the archive comes.
    ASSERT_TRUE(Until([&] {
        QWidget* w = TransferWindow();
        return w && w->isVisible() &&
               w->findChild<QLabel*>("lblStatusMessage")->text() == QStringLiteral("Downloading: Prices.zip") &&
               w->findChild<QProgressBar*>("ProgressBar1")->isVisible() &&
               w->findChild<QProgressBar*>("ProgressBar1")->value() >= 20;
    }));
    QWidget* transfer = TransferWindow();
    EXPECT_EQ(transfer->windowTitle(), QStringLiteral("Internet download"));
    EXPECT_TRUE(transfer->isModal());
    EXPECT_EQ(transfer->findChild<QLabel*>("lblStatusMessage")->text(), QStringLiteral("Downloading: Prices.zip"));
    EXPECT_TRUE(transfer->findChild<QLabel*>("lblBytesTransferred")->text().startsWith("Bytes transferred: "));
    // An estimate, or, when the busy server has sent nothing for a while, that the update waits.
    const QString left = transfer->findChild<QLabel*>("lblTimeRemaining")->text();
    EXPECT_TRUE(left.startsWith("Time remaining: ") || left == QString::fromLatin1(kWaitingForServer)) << left.toStdString();
    SaveScreenshot(transfer, "price-update-transfer");

    ASSERT_TRUE(Until([&] { return boxes.texts().size() == 3; }, 30000));
    EXPECT_EQ(boxes.texts()[0], "Would you like to check the Internet for newer files?");
    EXPECT_TRUE(QString::fromStdString(boxes.texts()[1]).startsWith("Ready to update 1 file(s) totaling "));
    EXPECT_EQ(boxes.texts()[2], "Prices have been succesfully updated.");
    EXPECT_TRUE(Until([&] { return !TransferWindow(); }));

    // A product's page shows the new price.
    ASSERT_TRUE(OpenProduct("3402", "frameTemp0.html"));
    ASSERT_TRUE(ClickOn("table.swatches td:nth-child(2) a img", 0));
    EXPECT_TRUE(Until([&] {
        return Js(web, kTop + ".getElementById('price').textContent").toString().contains("9,876.50");
    }));
    Screenshot("price-update-new-price");

    // Nothing newer the second time.
    UpdatePrices();
    ASSERT_TRUE(Until([&] { return boxes.texts().size() == 5; }, 30000));
    EXPECT_EQ(boxes.texts()[4], "You already have the most recent price information.");
}

TEST_F(PriceUpdateGuiTest, ANewCatalogueOverTlsShowsOnTheProductsPage) {
    // The demo catalogue with one product's description changed, and a
    // script, served over TLS by vsftpd.
    TempDir tlsRoot;
    const std::string catalog = tlsRoot.path() + "/VarnelCD.dta";
    fs::copy_file(std::string(VARNEL_DEMO_DATA_DIR) + "/VarnelCD.dta", catalog);
    {
        db::Database db = db::Database::open(catalog, db::OpenMode::ReadWrite);
        db.execute("UPDATE ITEM_INFO_ROOT_VAR_GROUP SET TITLE_2 = 'Freshly described by the maker' "
                   "WHERE ITEM_NUMBER = '3402'");
    }
    std::ifstream in(catalog, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    test::WriteArchive(tlsRoot.path() + "/Catalog.zip",
                       {{"VarnelCD.dta", bytes}, {"www/scripts/fresh.js", "var fresh = true;"}});
    fs::remove(catalog);
    const auto size = fs::file_size(tlsRoot.path() + "/Catalog.zip");
    tlsRoot.write("updates.ini", "[Files]\r\nFile1=Catalog.zip, 12/02/2026 08:00:00, " + std::to_string(size) + "\r\n");
    test::TlsFtpServer tls(tlsRoot.path());
    WriteProfileString(home.SettingsFile(), "Update", "UpdateServerHost", tls.host());
    WriteProfileString(home.SettingsFile(), "Update", "AllowPlainFTP", "");
    WriteProfileString(home.SettingsFile(), "Update", "UpdateCAFile", tls.certificate());

    MessageBoxes boxes(QStringLiteral("catalogue-update-box-"), {}, QMessageBox::Yes);
    UpdatePrices();
    ASSERT_TRUE(Until([&] { return boxes.texts().size() == 3; }, 30000));
    EXPECT_EQ(boxes.texts()[2], "Prices have been succesfully updated.");
    EXPECT_TRUE(fs::exists(home.InstallFolder() + "/www/scripts/fresh.js"));

    ASSERT_TRUE(OpenProduct("3402", "frameTemp0.html"));
    EXPECT_TRUE(Until([&] {
        return Js(web, kTop + ".body.innerText").toString().contains("Freshly described by the maker");
    }));
    Screenshot("catalogue-update-new-description");
}

// A server that stops sending mid-file: the transfer window says it waits
// for the server, and the update completes once the bytes come again.
TEST_F(PriceUpdateGuiTest, AStalledDownloadSaysItWaitsForTheServer) {
    test::FtpServer::Options stalling{""};
    stalling.stallAfter = 300000;
    stalling.stallSeconds = 6;
    server = std::make_unique<test::FtpServer>(serverRoot.path(), stalling);
    WriteProfileString(home.SettingsFile(), "Update", "UpdateServerHost", server->host());
    MessageBoxes boxes(QStringLiteral("price-update-stall-box-"), {}, QMessageBox::Yes);
    UpdatePrices();
    ASSERT_TRUE(Until(
        [&] {
            QWidget* w = TransferWindow();
            return w && w->isVisible() &&
                   w->findChild<QLabel*>("lblTimeRemaining")->text() == QString::fromLatin1(kWaitingForServer);
        },
        30000));
    SaveScreenshot(TransferWindow(), "price-update-waiting");
    ASSERT_TRUE(Until([&] { return boxes.texts().size() == 3; }, 30000));
    EXPECT_EQ(boxes.texts()[2], "Prices have been succesfully updated.");
}

// A server with plain FTP only, while the settings ask for TLS: the message
// says so and names the setting that allows it on this machine.
TEST_F(PriceUpdateGuiTest, APlainFtpServerIsNamedWithTheSettingThatAllowsIt) {
    WriteProfileString(home.SettingsFile(), "Update", "AllowPlainFTP", "");
    MessageBoxes boxes(QStringLiteral("price-update-plain-box-"), {}, QMessageBox::Yes);
    UpdatePrices();
    ASSERT_TRUE(Until([&] { return boxes.texts().size() == 2; }, 30000));
    EXPECT_EQ(boxes.seen()[1].title, "Internet Update Failed");
    EXPECT_NE(boxes.texts()[1].find("AllowPlainFTP=1 under [Update] in " + home.SettingsFile()), std::string::npos)
        << boxes.texts()[1];
    EXPECT_TRUE(Until([&] { return !TransferWindow(); }));
}

// A wrong password in update.netrc: the box names the refused account and
// the password file beside the settings file, not the Internet connection.
TEST_F(PriceUpdateGuiTest, ARefusedLoginNamesTheAccountAndItsPasswordFile) {
    test::FtpServer::Options accountOnly{"hunter"};
    accountOnly.anonymous = false;
    server = std::make_unique<test::FtpServer>(serverRoot.path(), accountOnly);
    WriteProfileString(home.SettingsFile(), "Update", "UpdateServerHost", server->host());
    WriteProfileString(home.SettingsFile(), "Update", "UpdateAccount", "upd");
    const std::string netrc = (fs::path(home.SettingsFile()).parent_path() / "update.netrc").string();
    std::ofstream(netrc) << "machine 127.0.0.1 login upd password wrong\n";
    fs::permissions(netrc, fs::perms::owner_read | fs::perms::owner_write);
    MessageBoxes boxes(QStringLiteral("price-update-login-box-"), {}, QMessageBox::Yes);
    UpdatePrices();
    ASSERT_TRUE(Until([&] { return boxes.texts().size() == 2; }, 30000));
    EXPECT_EQ(boxes.seen()[1].title, "Internet Update Failed");
    EXPECT_EQ(boxes.seen()[1].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.texts()[1].rfind("The update server refused the login of the account upd. Its password is kept "
                                     "in the password file " + netrc + ", beside the settings file",
                                     0),
              0u)
        << boxes.texts()[1];
    EXPECT_EQ(boxes.texts()[1].find("Internet connection"), std::string::npos) << boxes.texts()[1];
    EXPECT_EQ(boxes.texts()[1].find("wrong"), std::string::npos);
    EXPECT_TRUE(Until([&] { return !TransferWindow(); }));
}

}  // namespace
}  // namespace varnel
