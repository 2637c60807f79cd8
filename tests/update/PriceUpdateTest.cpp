// The whole price update against a real FTP server on a loopback port: the
// questions, the downloads, the install and the prices the program reads
// afterwards. After each run Prices.dta of the install folder is absent, the
// old one or the new one, whole.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "app/App.h"
#include "app/Databases.h"
#include "app/Settings.h"
#include "app/Setup.h"
#include "adapters/archive/LibArchiveExtractor.h"
#include "adapters/ftp/CurlFtpClient.h"
#include "ini/IniFile.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakeTimers.h"
#include "toolbox/Rounding.h"
#include "tests/fakes/FakeToolWindowHost.h"
#include "tests/support/FixtureCatalog.h"
#include "tests/support/GeneratedColumn.h"
#include "tests/support/HeldRead.h"
#include "tests/support/TempDir.h"
#include "tests/update/UpdateTestSupport.h"
#include "toolbox/Text.h"
#include "update/Installer.h"
#include "update/PricingUpdate.h"

namespace fs = std::filesystem;

namespace varnel {
namespace {

using test::Member;

// Reads the whole file as bytes, in binary mode so CR LF pairs come back untouched.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds a fresh FixtureCatalog with one price row for product 2205, colour 0, "White", and
// returns its prices file as bytes so they can be packed into an archive. PricesWith("125.50")
// gives the new prices the tests install.
std::string PricesWith(const std::string& price) {
    FixtureCatalog fx;
    fx.addPrice("2205", "0", "White", price);
    return ReadFile(fx.path(FixtureCatalog::File::Prices));
}

// Runs the stored query GetProductPrice for product 2205 and colour 0 and returns the first column
// of its first row, or an empty string when no row matches.
std::string PriceOf(const db::Database& prices) {
    db::QueryDef q = prices.queryDef("GetProductPrice");
    q.setParam(0, db::Value(std::string("2205")));
    q.setParam(1, db::Value(std::string("0")));
    db::Recordset rs = q.openSnapshot();
    return rs.recordCount() ? rs.row(0)[0].text() : "";
}

// Random bytes (they do not compress, so a throttled transfer takes time).
std::string Noise(std::size_t size) {
    // The fixed seed gives the same bytes on every run; each byte is the low byte of one 32-bit
    // draw.
    std::mt19937 random(7);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

// The exact dialog texts the update shows, compared whole in the tests below.
const char* const kAsk = "Would you like to check the Internet for newer files?";
const char* const kNothingNewer = "You already have the most recent price information.";
const char* const kSuccess = "Prices have been succesfully updated.";

// Each test gets its own catalogue, temporary folders and fakes, plus a PricingUpdate wired to a
// real FTP client and a libarchive extractor. Tests drive it through Run and then read the
// dialogs, the settings file and the install folder.
class PriceUpdateTest : public ::testing::Test {
protected:
    // The program starts with a price of 100.00 for the test product. AllowPlainFTP=1 lets the
    // plain test server be used, and newPrices holds the 125.50 version that a successful update
    // installs.
    PriceUpdateTest() {
        fx.addPrice("2205", "0", "White", "100.00");
        app.settings.CDLocPath = fx.dataFolder();
        app.settings.HDLocPath = fx.installFolder();
        WriteProfileString(app.SettingsFile, "Location", "HDLoc", fx.installFolder());
        WriteProfileString(app.SettingsFile, "Update", "AllowPlainFTP", "1");
        app.dbPrices = OpenDatabaseFile(app, kPricesDbName);
        newPrices = PricesWith("125.50");
    }
    // Runs any jobs still queued when a test ends. The destructor body runs before members are
    // destroyed, so every member is still alive for them.
    ~PriceUpdateTest() override { jobs.RunJobs(); }

    // Serves the archives and the list; `listLines` follow "[Files]".
    void Serve(const std::string& listLines, test::FtpServer::Options options = {"hunter"}) {
        // Writes the list before the new server starts; assigning the unique_ptr stops any earlier
        // server. The default options give the server the password hunter, which the password file
        // lines below must name to log in.
        root.write("updates.ini", "[Files]\r\n" + listLines);
        server = std::make_unique<test::FtpServer>(root.path(), options);
        WriteProfileString(app.SettingsFile, "Update", "UpdateServerHost", server->host());
    }
    // An archive on the server; answers its size.
    std::int64_t Archive(const std::string& name, const std::vector<Member>& members) {
        test::WriteArchive(root.path() + "/" + name, members);
        return static_cast<std::int64_t>(fs::file_size(root.path() + "/" + name));
    }
    // Line("Prices.zip", "03/15/2024", 500) gives "File=Prices.zip, 03/15/2024, 500" plus CR LF;
    // extra goes right after the size.
    std::string Line(const std::string& name, const std::string& date, std::int64_t size, const std::string& extra = "") {
        return "File=" + name + ", " + date + ", " + std::to_string(size) + extra + "\r\n";
    }
    // UpdatePrices starts the update and returns; RunJobs then drives the queued work to its end.
    // result stays -1 if the completion callback is never called. After every run the update must
    // be idle and the transfer window unloaded.
    int Run() {
        int result = -1;
        update.UpdatePrices([&](int r) { result = r; });
        jobs.RunJobs();
        EXPECT_FALSE(update.Running());
        EXPECT_FALSE(host.IsLoaded(frmFTPTransfer::kName));
        return result;
    }
    // The install folder holds no Prices.dta until an update installs one, so an empty answer
    // means nothing was installed. The file is opened read-only, on a connection apart from
    // app.dbPrices.
    std::string InstalledPrice() const {
        const std::string path = fx.installFolder() + "/Prices.dta";
        if (!fs::exists(path)) return "";
        return PriceOf(db::Database::open(path, db::OpenMode::ReadOnly));
    }
    // The date of the last complete update, empty while there is none.
    std::string Stamp() const { return GetProfileString(app.SettingsFile, "Settings", "InternetUpdate", ""); }
    std::vector<std::string> Messages() const { return dialogs.texts(); }
    // Downloads land in temporary under the install folder, as the .part paths below show; every
    // run must remove it.
    bool DownloadFolderGone() const { return !fs::exists(fx.installFolder() + "/temporary"); }

    FixtureCatalog fx;
    TempDir root, config;
    FakeMachine machine;
    FakeDialogs dialogs;
    FakeTimers timers;
    FakeJobs jobs;
    // The App gets the fake dialogs, timers and jobs as its ports, and its settings file lives in
    // the config folder. Member order builds these fakes before the App that uses them.
    App app{machine.PortsWith(dialogs, &timers, &jobs),
            config.path() + "/VarnelCD.INI"};
    FakeToolWindowHost host;
    frmFTPTransfer window{host};
    LibArchiveExtractor archives;
    // The FTP client comes from the factory MakeCurlFtpClient; a test below passes its own factory
    // to shorten the connection time limit.
    PricingUpdate update{app, window, MakeCurlFtpClient, archives};
    std::unique_ptr<test::FtpServer> server;
    std::string newPrices;
};

// With No to the first question no server is contacted and the update counts as failed. No stamp
// is written and the open prices database stays readable.
TEST_F(PriceUpdateTest, DecliningContactsNoServerAndKeepsThePrices) {
    dialogs.answers = {MsgAnswer::No};
    EXPECT_EQ(Run(), kUpdateFailed);
    EXPECT_EQ(Messages(), std::vector<std::string>{kAsk});
    EXPECT_TRUE(DownloadFolderGone());
    EXPECT_EQ(Stamp(), "");
    ASSERT_TRUE(app.dbPrices.isOpen());
    EXPECT_EQ(PriceOf(app.dbPrices), "100.00");
}

TEST_F(PriceUpdateTest, ANewerArchiveInstallsTheNewPricesAndASecondTryFindsNothing) {
    // The www/ member shows that files besides Prices.dta are installed into the install folder
    // too.
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}, {"www/Notice.html", "new"}});
    WriteProfileString(app.SettingsFile, "Settings", "InternetUpdate", "01/01/2000");
    // Old.zip is older than the stamp 01/01/2000 and is passed over silently. ../../evil.zip is
    // newer but not a plain name, so it is named in a message and skipped while Prices.zip still
    // goes ahead.
    Serve(Line("Prices.zip", "03/15/2024 10:30:00", size) + Line("Old.zip", "01/01/1999", 10) +
          Line("../../evil.zip", "03/15/2024", 10));
    EXPECT_EQ(Run(), kUpdateComplete);
    // The question shows the size in K: size/1024 rounded half to even, and at least 1. For 1536
    // bytes 1.5 becomes 2, for 2560 bytes 2.5 also becomes 2, and for 500 bytes 0.49 becomes 0 and
    // then 1.
    const std::int64_t k = std::max<std::int64_t>(1, RoundHalfEven(size / 1024.0));
    EXPECT_EQ(Messages(), (std::vector<std::string>{kAsk,
                                                    "The update list names files the catalogue does not fetch:\n"
                                                    "../../evil.zip (not a plain file name)",
                                                    "Ready to update 1 file(s) totaling " + GroupedNumber(k) +
                                                        "K bytes.\nProceed?",
                                                    kSuccess}));
    // The success box has no icon and carries the program's own title.
    EXPECT_EQ(dialogs.shown.back().icon, MsgIcon::None);
    EXPECT_EQ(dialogs.shown.back().title, "Varnel CD");
    EXPECT_EQ(InstalledPrice(), "125.50");
    // The program reads the new prices at once.
    EXPECT_EQ(PriceOf(app.dbPrices), "125.50");
    EXPECT_EQ(ReadFile(fx.installFolder() + "/www/Notice.html"), "new");
    // The stamp takes the list date with its time as written.
    EXPECT_EQ(Stamp(), "03/15/2024 10:30:00");
    EXPECT_TRUE(DownloadFolderGone());

    // The second run finds the archive no newer than the stamp just written, so it ends after the
    // first question under the title Internet Update.
    dialogs.shown.clear();
    EXPECT_EQ(Run(), kUpdateNothingNewer);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kAsk, kNothingNewer}));
    EXPECT_EQ(dialogs.shown.back().title, "Internet Update");
    EXPECT_EQ(PriceOf(app.dbPrices), "125.50");
}

TEST_F(PriceUpdateTest, SeveralArchivesInstallInListOrderWithTheNewestStamp) {
    // All three dates fall after the stamp of 01/01/2024. The first is written year first, another
    // date form the list accepts.
    const std::int64_t a = Archive("Prices.zip", {{"Prices.dta", PricesWith("110.00")}});
    const std::int64_t b = Archive("www.zip", {{"www/Page.html", "page"}});
    const std::int64_t c = Archive("Later.zip", {{"Prices.dta", newPrices}});
    WriteProfileString(app.SettingsFile, "Settings", "InternetUpdate", "01/01/2024");
    Serve(Line("Prices.zip", "2024-02-01", a) + Line("www.zip", "04/01/2024 09:00:00", b) +
          Line("Later.zip", "03/01/2024", c));
    EXPECT_EQ(Run(), kUpdateComplete);
    EXPECT_EQ(Messages()[1].rfind("Ready to update 3 file(s) totaling ", 0), 0u);
    EXPECT_EQ(InstalledPrice(), "125.50");
    EXPECT_EQ(ReadFile(fx.installFolder() + "/www/Page.html"), "page");
    EXPECT_EQ(Stamp(), "04/01/2024 09:00:00");
}

// Missing.zip is listed but absent from the server, so its download fails with error 25743 after
// Prices.zip has arrived.
TEST_F(PriceUpdateTest, AMissingArchiveAsksWhetherToInstallThePartialUpdate) {
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}});
    Serve(Line("Prices.zip", "03/15/2024", size) + Line("Missing.zip", "03/15/2024", 100));
    const std::string partial = "Not all files were downloaded.\nDo you want to install the ones you have?";

    // The answers go, in order, to: check the Internet, proceed, acknowledge the error, and
    // install the partial update. No at that last question installs nothing and ends stopped.
    dialogs.answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::OK, MsgAnswer::No};
    EXPECT_EQ(Run(), kUpdateStopped);
    ASSERT_EQ(Messages().size(), 4u);
    EXPECT_NE(Messages()[2].find("Error 25743:  Remote file is unavailable"), std::string::npos);
    EXPECT_EQ(Messages()[3], partial);
    EXPECT_EQ(InstalledPrice(), "");
    EXPECT_EQ(PriceOf(app.dbPrices), "100.00");
    EXPECT_TRUE(DownloadFolderGone());

    dialogs.shown.clear();
    // Yes at the last question installs what was fetched and ends with kUpdatePartial.
    dialogs.answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::OK, MsgAnswer::Yes};
    EXPECT_EQ(Run(), kUpdatePartial);
    EXPECT_EQ(Messages().back(), partial);
    EXPECT_EQ(PriceOf(app.dbPrices), "125.50");
    EXPECT_EQ(Stamp(), "");  // only a complete update is stamped
}

TEST_F(PriceUpdateTest, DeclinedAtTheSecondQuestion) {
    // Nothing is on the server, and the run ends at the second question before any download. The
    // listed 500 bytes show as 1K.
    Serve(Line("Prices.zip", "03/15/2024", 500));
    dialogs.answers = {MsgAnswer::Yes, MsgAnswer::No};
    EXPECT_EQ(Run(), kUpdateStopped);
    EXPECT_EQ(Messages()[1], "Ready to update 1 file(s) totaling 1K bytes.\nProceed?");
    EXPECT_TRUE(DownloadFolderGone());
}

// Each case lists Prices.zip with something the download cannot match: a size ten bytes too large,
// so the download is shorter; ten bytes too small, so it is longer; or a sha256 of 64 zeros. Each
// gives its own error code after the common first sentence.
TEST_F(PriceUpdateTest, DownloadsThatDoNotMatchTheListAreNotInstalled) {
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}});
    const struct {
        const char* what;
        std::string line;
        const char* code;
    } cases[] = {
        {"shorter than listed", Line("Prices.zip", "03/15/2024", size + 10), "\r\n\r\nError 25719:"},
        {"longer than listed", Line("Prices.zip", "03/15/2024", size - 10), "\r\n\r\nError 25752:"},
        {"another digest", Line("Prices.zip", "03/15/2024", size, ", sha256=" + std::string(64, '0')),
         "\r\n\r\nError 25798:"},
    };
    // Serve replaces the list and the server for each case; message 2 is the one after the two
    // questions.
    for (const auto& c : cases) {
        Serve(c.line);
        dialogs.shown.clear();
        EXPECT_EQ(Run(), kUpdateFailed) << c.what;
        ASSERT_EQ(Messages().size(), 3u) << c.what;
        EXPECT_EQ(Messages()[2].rfind("The file Prices.zip from the update server does not match the update list.", 0),
                  0u)
            << c.what << ": " << Messages()[2];
        EXPECT_NE(Messages()[2].find(c.code), std::string::npos) << c.what << ": " << Messages()[2];
        EXPECT_EQ(InstalledPrice(), "") << c.what;
        EXPECT_TRUE(DownloadFolderGone()) << c.what;
        // Stops this server before the next case starts a fresh one.
        server.reset();
    }
}

TEST_F(PriceUpdateTest, AHostileArchiveInstallsNothingAndSaysSo) {
    // One member that climbs out of the folder makes the whole archive refused, so the good
    // Prices.dta in it is not installed either.
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}, {"../../escape.html", "x"}});
    Serve(Line("Prices.zip", "03/15/2024", size));
    EXPECT_EQ(Run(), kUpdateFailed);
    EXPECT_EQ(Messages().back(),
              "File download error occurred.\nFile extraction aborted\nPrices.zip: ../../escape.html is a path "
              "outside the folder.");
    EXPECT_EQ(dialogs.shown.back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(InstalledPrice(), "");
    EXPECT_EQ(PriceOf(app.dbPrices), "100.00");
    // Nothing may land in the folder above the install folder.
    EXPECT_FALSE(fs::exists(fs::path(fx.installFolder()).parent_path() / "escape.html"));
    EXPECT_TRUE(DownloadFolderGone());
    EXPECT_EQ(Stamp(), "");
}

// A login the server refuses is named with its account and the password
// file beside the settings file, never as a lost Internet connection.
TEST_F(PriceUpdateTest, ARefusedLoginAndAPasswordFileOthersCanRead) {
    // The server now refuses anonymous logins, so only an account with the password hunter gets
    // in.
    test::FtpServer::Options noAnonymous{"hunter"};
    noAnonymous.anonymous = false;
    Serve(Line("Prices.zip", "03/15/2024", 10), noAnonymous);
    // The password file sits in the config folder, beside the settings file.
    const std::string netrc = config.path() + "/update.netrc";
    const std::string code = "\r\n\r\nError 25741:  Unable to login to server";
    // Each case sets UpdateAccount and removes the password file. It writes the file again only
    // when netrcText is set, with mode 600 so it is not refused as readable by others. An empty
    // account means an anonymous login.
    const struct {
        const char* what;
        const char* account;
        const char* netrcText;  // null: no password file
        std::string expected;
    } cases[] = {
        {"a wrong password", "upd", "machine 127.0.0.1 login upd password wrong\n",
         "The update server refused the login of the account upd. Its password is kept in the password file " + netrc +
             ", beside the settings file: check the password on the line \"machine 127.0.0.1 login upd password "
             "...\" there." +
             code},
        {"no password file", "upd", nullptr,
         "The update server refused the login of the account upd. Its password goes into the password file " + netrc +
             ", beside the settings file, which is not there: write the line \"machine 127.0.0.1 login upd password "
             "...\" into it, readable by you only (chmod 600)." +
             code},
        {"no anonymous login", "", nullptr,
         "The update server refused the anonymous login. For an account of your own, set UpdateAccount under "
         "[Update] in " +
             app.SettingsFile + " and write its password into the password file " + netrc +
             ", beside the settings file." + code},
    };
    // Only the first question comes before the refusal, so each case shows exactly two messages.
    for (const auto& c : cases) {
        WriteProfileString(app.SettingsFile, "Update", "UpdateAccount", c.account);
        fs::remove(netrc);
        // chmod uses the path config.write returns, so the file is restricted right after it is
        // written.
        if (c.netrcText) ::chmod(config.write("update.netrc", c.netrcText).c_str(), 0600);
        dialogs.shown.clear();
        EXPECT_EQ(Run(), kUpdateFailed) << c.what;
        ASSERT_EQ(Messages().size(), 2u) << c.what;
        EXPECT_EQ(Messages()[1], c.expected) << c.what;
        EXPECT_EQ(dialogs.shown.back().title, "Internet Update Failed") << c.what;
        EXPECT_EQ(dialogs.shown.back().icon, MsgIcon::Stop) << c.what;
        // The password never reaches a message or the settings file.
        for (const std::string& m : Messages()) EXPECT_EQ(m.find("wrong"), std::string::npos) << c.what;
        EXPECT_EQ(ReadFile(app.SettingsFile).find("wrong"), std::string::npos) << c.what;
        EXPECT_TRUE(DownloadFolderGone()) << c.what;
    }

    WriteProfileString(app.SettingsFile, "Update", "UpdateAccount", "upd");
    ::chmod(config.write("update.netrc", "machine 127.0.0.1 login upd password wrong\n").c_str(), 0644);
    dialogs.shown.clear();
    EXPECT_EQ(Run(), kUpdateFailed);
    EXPECT_NE(Messages().back().find("can be read by other users"), std::string::npos);

    // The right password logs in.
    config.write("update.netrc", "machine 127.0.0.1 login upd password hunter\n");
    ::chmod(netrc.c_str(), 0600);
    dialogs.shown.clear();
    // The login succeeds now, so the run gets past both questions and the third message carries
    // 25743.
    EXPECT_EQ(Run(), kUpdateFailed);  // the listed archive is not on the server
    EXPECT_NE(Messages()[2].find("Error 25743"), std::string::npos);
}

// An archive with nothing in it (no file, or folders only) is refused by
// name; the prices and the stamp of the last update stay as they were, so
// the next update fetches again.
TEST_F(PriceUpdateTest, AnEmptyArchiveIsRefusedAndTheStampStays) {
    // The stamp is set before the cases so that the test can check it is kept.
    WriteProfileString(app.SettingsFile, "Settings", "InternetUpdate", "01/01/2000");
    // The tar.gz is still written under the name Prices.zip, so the empty archive is found from
    // its contents rather than from its name.
    const struct {
        const char* what;
        test::ArchiveFormat format;
        std::vector<Member> members;
    } cases[] = {
        {"an empty zip", test::ArchiveFormat::Zip, {}},
        {"an empty tar.gz", test::ArchiveFormat::TarGz, {}},
        {"folders only", test::ArchiveFormat::Zip, {{"www", "", Member::Folder}, {"www/pdfs", "", Member::Folder}}},
    };
    for (const auto& c : cases) {
        test::WriteArchive(root.path() + "/Prices.zip", c.members, c.format);
        // The listed size is the archive's real size, so the download matches the list and the
        // refusal comes from extraction.
        Serve(Line("Prices.zip", "03/15/2024", static_cast<std::int64_t>(fs::file_size(root.path() + "/Prices.zip"))));
        dialogs.shown.clear();
        EXPECT_EQ(Run(), kUpdateFailed) << c.what;
        EXPECT_EQ(Messages().back(),
                  "File download error occurred.\nFile extraction aborted\nPrices.zip is an empty archive: it holds "
                  "no file to install.")
            << c.what;
        EXPECT_EQ(dialogs.shown.back().icon, MsgIcon::Exclamation) << c.what;
        // No run may end with the success text.
        for (const std::string& m : Messages()) EXPECT_NE(m, kSuccess) << c.what;
        EXPECT_EQ(Stamp(), "01/01/2000") << c.what;
        EXPECT_EQ(PriceOf(app.dbPrices), "100.00") << c.what;
        EXPECT_TRUE(DownloadFolderGone()) << c.what;
        server.reset();
    }
    // The next update finds the archive newer than the stamp again.
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}});
    Serve(Line("Prices.zip", "03/15/2024", size));
    dialogs.shown.clear();
    EXPECT_EQ(Run(), kUpdateComplete) << Messages().back();
    EXPECT_EQ(Stamp(), "03/15/2024 00:00:00");
}

TEST_F(PriceUpdateTest, EveryUpdateMustUseTlsUnlessTheSettingsAllowPlainFtp) {
    // The listed archive does not matter, because the refusal comes before any download.
    Serve(Line("Prices.zip", "03/15/2024", 10));
    // Both an account and an anonymous login are refused once AllowPlainFTP is emptied, even
    // though the password file holds the right password.
    for (const char* account : {"upd", ""}) {
        WriteProfileString(app.SettingsFile, "Update", "UpdateAccount", account);
        WriteProfileString(app.SettingsFile, "Update", "AllowPlainFTP", "");
        ::chmod(config.write("update.netrc", "machine 127.0.0.1 login upd password hunter\n").c_str(), 0600);
        dialogs.shown.clear();
        EXPECT_EQ(Run(), kUpdateFailed) << account;
        EXPECT_EQ(Messages().back(),
                  "The update server offers only plain FTP, without a secure connection, so nothing was fetched. "
                  "For a server on this machine, set AllowPlainFTP=1 under [Update] in " +
                      app.SettingsFile + ".\r\n\r\nError 25796:  Server offers no secure connection")
            << account;
        EXPECT_EQ(dialogs.shown.back().title, "Internet Update Failed");
    }
}

// A server that sends the first 200,000 bytes of a file and then nothing for
// ten minutes: a transfer it holds in its middle until the test acts.
test::FtpServer::Options HoldingMidTransfer() {
    test::FtpServer::Options holding{"hunter"};
    holding.stallAfter = 200000;
    holding.stallSeconds = 600;
    return holding;
}

// Runs `act` once the first archive's partial download has bytes (a minute at
// most, which only a download that never began reaches).
void WhenDownloading(const std::string& part, std::function<void()> act, std::thread& watcher) {
    watcher = std::thread([part, act] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < until) {
            std::error_code ec;
            if (fs::exists(part, ec) && fs::file_size(part, ec) > 0) return act();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

TEST_F(PriceUpdateTest, CancelMidTransferStopsWithoutPartialFiles) {
    // Noise does not compress, so the archive stays larger than the 200,000 bytes after which the
    // server stalls.
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}, {"www/Big.pdf", Noise(600000)}});
    Serve(Line("Prices.zip", "03/15/2024", size), HoldingMidTransfer());
    std::thread watcher;
    // The cancel comes from another thread while Run waits on the stalled transfer.
    WhenDownloading(fx.installFolder() + "/temporary/Prices.zip.part", [this] { window.CancelButton_Click(); },
                    watcher);
    EXPECT_EQ(Run(), kUpdateStopped);
    // Joined only after Run, since the click is what lets Run return.
    watcher.join();
    EXPECT_EQ(Messages().back(), "Transfer canceled");
    EXPECT_EQ(InstalledPrice(), "");
    EXPECT_TRUE(DownloadFolderGone());
    EXPECT_EQ(PriceOf(app.dbPrices), "100.00");
}

// A prices or catalogue file with a generated column (which one call of a
// function would spend hours on) is refused by name before anything evaluates
// the column, with or without a type (with one, SQLite's quick check would
// evaluate it, and the check would end at its time limit with another
// refusal): nothing is installed and the program reads its prices on.
TEST_F(PriceUpdateTest, AFileWithAGeneratedColumnIsRefusedByNameAtOnce) {
    TempDir work;
    FixtureCatalog maker;
    // Two cases make PRICE in the prices table generated, once without a type and once with one;
    // the third does the same to a catalogue table.
    const struct {
        const char* file;
        const char* table;
        const char* column;
        bool typed;
    } cases[] = {
        {"Prices.dta", "PRODUCT_COLOR_PRICES", "PRICE", false},
        {"Prices.dta", "PRODUCT_COLOR_PRICES", "PRICE", true},
        {"VarnelCD.dta", "ITEM_INFO_ROOT_VAR_GROUP", "TITLE_1", true},
    };
    for (const auto& c : cases) {
        // The typed or untyped suffix keeps the two Prices.dta cases from sharing a work file.
        // Comparing against std::string compares text, not pointers.
        const std::string hostile = work.write(std::string(c.file) + (c.typed ? ".typed" : ".untyped"),
                                               c.file == std::string("Prices.dta")
                                                   ? newPrices
                                                   : ReadFile(maker.path(FixtureCatalog::File::Catalog)));
        // MakeColumnGenerated rewrites the file's table so the named column is generated; the
        // archive then carries the file under its plain name.
        MakeColumnGenerated(hostile, c.table, c.column, c.typed);
        const std::int64_t size = Archive("Prices.zip", {{c.file, ReadFile(hostile)}});
        Serve(Line("Prices.zip", "03/15/2024", size));
        EXPECT_EQ(Run(), kUpdateFailed) << c.file;
        EXPECT_EQ(Messages().back(), std::string("File download error occurred.\nFile extraction aborted\nPrices.zip: ") +
                                         c.file + " is not a database the catalogue accepts: its table " + c.table +
                                         " has the generated column " + c.column + ".")
            << c.file;
        EXPECT_EQ(InstalledPrice(), "") << c.file;
        // The refused file must not appear in the install folder under its own name either.
        EXPECT_FALSE(fs::exists(fx.installFolder() + "/" + c.file)) << c.file;
        EXPECT_EQ(PriceOf(app.dbPrices), "100.00") << c.file;
        EXPECT_EQ(Stamp(), "") << c.file;
    }
}

// Cancel pressed while the quick check of the new prices runs (held inside
// SQLite at its first read of a free page, which only a check of the whole
// file reads): the update ends cancelled and nothing is installed.
TEST_F(PriceUpdateTest, CancelDuringTheCheckOfANewFileEndsIt) {
    TempDir work;
    const std::string prices = work.write("Prices.dta", newPrices);
    // Free pages are added so the file has a free list for the quick check to read.
    test::HeldRead::AddFreePages(prices);
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", ReadFile(prices)}});
    Serve(Line("Prices.zip", "03/15/2024", size));
    // Holds the read of Prices.dta at the offset of its free list; only the quick check of the
    // whole file reaches that offset.
    test::HeldRead held("/files/Prices.dta", test::HeldRead::FreeListOffset(prices));
    bool checkRan = false;
    // The presser presses Cancel only when the hold was reached, and releases the hold in every
    // case so the check and the update can end. checkRan is read only after join, which orders the
    // thread's write before the read.
    std::thread presser([&] {
        checkRan = held.WaitHeld();
        if (checkRan) window.CancelButton_Click();
        held.Release();
    });
    EXPECT_EQ(Run(), kUpdateStopped);
    presser.join();
    ASSERT_TRUE(checkRan) << "the quick check never read the new file's free pages";
    EXPECT_EQ(Messages().back(), "Transfer canceled");
    EXPECT_EQ(InstalledPrice(), "");
    EXPECT_EQ(PriceOf(app.dbPrices), "100.00");
    EXPECT_EQ(Stamp(), "");
}

TEST_F(PriceUpdateTest, AServerLostMidTransferFailsWithAMessage) {
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}, {"www/Big.pdf", Noise(600000)}});
    Serve(Line("Prices.zip", "03/15/2024", size), HoldingMidTransfer());
    std::thread watcher;
    // Killing the server while it holds the transfer ends the connection mid-file.
    WhenDownloading(fx.installFolder() + "/temporary/Prices.zip.part", [this] { server->Kill(); }, watcher);
    EXPECT_EQ(Run(), kUpdateFailed);
    watcher.join();
    // Only the start of the message is fixed; the error code after it is not checked.
    EXPECT_EQ(Messages().back().rfind("The update server closed the connection during the download.\r\n\r\nError ", 0),
              0u)
        << Messages().back();
    EXPECT_EQ(InstalledPrice(), "");
    EXPECT_TRUE(DownloadFolderGone());
}

TEST_F(PriceUpdateTest, ASecondStartWhileRunningDoesNothing) {
    // The listed archive is not on the server, and the run is declined at the second question
    // before any download.
    Serve(Line("Prices.zip", "03/15/2024", 10));
    dialogs.answers = {MsgAnswer::Yes, MsgAnswer::No};
    int finishedRuns = 0;
    // UpdatePrices shows the transfer window modally and returns before any job has run, so the
    // update counts as running here.
    update.UpdatePrices([&](int) { ++finishedRuns; });
    EXPECT_TRUE(update.Running());
    EXPECT_TRUE(host.IsModal(frmFTPTransfer::kName));
    EXPECT_EQ(window.Status(), "Establishing connection to " + server->host());
    // The second call comes while the first still runs. It must neither start another update nor
    // call its callback; one completion and two questions show the update ran once.
    update.UpdatePrices([&](int) { ++finishedRuns; });
    jobs.RunJobs();
    EXPECT_EQ(finishedRuns, 1);
    EXPECT_EQ(Messages().size(), 2u);
}

// Each step fixes one setting, so each message comes from the first check that fails: no HDLoc,
// then a folder that does not exist, then no server, since Serve was never called. The first two
// end stopped and the last ends failed.
TEST_F(PriceUpdateTest, WithoutAnInstallFolderOrServer) {
    WriteProfileString(app.SettingsFile, "Location", "HDLoc", "");
    EXPECT_EQ(Run(), kUpdateStopped);
    EXPECT_EQ(Messages().back(), "The file 'VarnelCD.INI' is missing project directory information");
    WriteProfileString(app.SettingsFile, "Location", "HDLoc", fx.installFolder() + "/nowhere");
    EXPECT_EQ(Run(), kUpdateStopped);
    EXPECT_EQ(Messages().back(), "Invalid project directory in VarnelCD.INI");
    WriteProfileString(app.SettingsFile, "Location", "HDLoc", fx.installFolder());
    EXPECT_EQ(Run(), kUpdateFailed);
    EXPECT_EQ(Messages().back(),
              "No update server is set: add UpdateServerHost under [Update] in " + app.SettingsFile + ".");
    EXPECT_TRUE(DownloadFolderGone());
}

// Each case holds a value that may have been pasted with a trailing comment, a scheme, a space or
// a named port. The two keys not under test are first reset to valid values, so only one setting
// is wrong per case.
TEST_F(PriceUpdateTest, ServerSettingsThatCannotBeMeantAreNamed) {
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"UpdateServerHost", "prices.example.com      ; add :port when it is not 21"},
        {"UpdateServerHost", "ftp://prices.example.com"},
        {"UpdateServerHost", "prices example"},
        {"UpdateServerHost", "prices.example.com:port"},
        {"UpdateAccount", "                            ; empty: anonymous"},
        {"AllowPlainFTP", "1                           ; 1: plain"},
    };
    for (const auto& c : cases) {
        WriteProfileString(app.SettingsFile, "Update", "UpdateServerHost", "127.0.0.1:21");
        WriteProfileString(app.SettingsFile, "Update", "UpdateAccount", "");
        WriteProfileString(app.SettingsFile, "Update", "AllowPlainFTP", "1");
        WriteProfileString(app.SettingsFile, "Update", c.key, c.value);
        dialogs.shown.clear();
        EXPECT_EQ(Run(), kUpdateFailed) << c.value;
        // Only the first question comes before the refusal. The message starts with the setting's
        // name and quotes the value, trimmed.
        ASSERT_EQ(Messages().size(), 2u) << c.value;
        EXPECT_EQ(Messages()[1].rfind("The setting " + std::string(c.key) + " under [Update] in " + app.SettingsFile +
                                          " is not ",
                                      0),
                  0u)
            << Messages()[1];
        EXPECT_NE(Messages()[1].find(Trim(c.value)), std::string::npos) << Messages()[1];
        EXPECT_TRUE(DownloadFolderGone());
    }
}

TEST_F(PriceUpdateTest, TheReadmeBlockWorksAsPrinted) {
    // The settings block of the README's "Updating the prices", pasted as
    // printed; then the server's address and the certificate it trusts.
    std::ifstream readme(VARNEL_SOURCE_DIR "/README.md");
    std::string line, block;
    bool inSection = false, inBlock = false;
    // A "## " line sets inSection true only for that heading, so a later heading ends the section.
    // The block starts at the indented "[Update]" line and ends at its first empty line; each line
    // loses the four spaces that make it a code block.
    while (std::getline(readme, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Updating the prices";
        if (inSection && line == "    [Update]") inBlock = true;
        if (inBlock && line.empty()) break;
        if (inBlock) block += line.substr(4) + "\n";
    }
    ASSERT_NE(block.find("UpdateServerHost="), std::string::npos) << block;
    // The settings file is replaced by HDLoc and the block as printed, with no other section.
    std::ofstream(app.SettingsFile, std::ios::trunc) << "[Location]\nHDLoc=" << fx.installFolder() << "\n" << block;
    // The block's host and its AllowPlainFTP=0 are read exactly as printed.
    EXPECT_EQ(GetProfileString(app.SettingsFile, "Update", "UpdateServerHost", ""), "prices.example.com");
    EXPECT_EQ(GetProfileString(app.SettingsFile, "Update", "AllowPlainFTP", "x"), "0");

    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}});
    root.write("updates.ini", "[Files]\r\n" + Line("Prices.zip", "03/15/2024", size));
    // The TLS server and its certificate then replace the host, so the update completes over TLS
    // with AllowPlainFTP still 0.
    test::TlsFtpServer tls(root.path());
    WriteProfileString(app.SettingsFile, "Update", "UpdateServerHost", tls.host());
    WriteProfileString(app.SettingsFile, "Update", "UpdateCAFile", tls.certificate());
    EXPECT_EQ(Run(), kUpdateComplete) << Messages().back();
    EXPECT_EQ(PriceOf(app.dbPrices), "125.50");
}

// The setup names [Update] with empty values and the first start writes its
// own sections after it; a block pasted at the end then names the server. The
// update reads the host and the plain-FTP switch the user wrote there.
TEST_F(PriceUpdateTest, ABlockPastedAfterTheSetupsSectionIsTheServerUsed) {
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}});
    Serve(Line("Prices.zip", "03/15/2024", size));
    // RunSetup writes a new settings file; SaveSettings returns false when it has no error, as
    // asserted.
    fs::remove(app.SettingsFile);
    ASSERT_TRUE(RunSetup(app.SettingsFile, fx.dataFolder(), fx.installFolder()).ok);
    ASSERT_FALSE(SaveSettings(app.settings, app.SettingsFile));
    const std::string written = ReadFile(app.SettingsFile);
    // The setup's [Update] section comes before the sections the first start writes.
    ASSERT_LT(written.find("[Update]"), written.find("[User_Info]"));
    // A second [Update] section is appended at the end, and the update still uses its host and
    // AllowPlainFTP.
    std::ofstream(app.SettingsFile, std::ios::app) << "[Update]\nUpdateServerHost=" << server->host()
                                                   << "\nAllowPlainFTP=1\n";
    EXPECT_EQ(Run(), kUpdateComplete) << Messages().back();
    EXPECT_EQ(PriceOf(app.dbPrices), "125.50");
}

TEST_F(PriceUpdateTest, EachKindOfFailureSaysWhatHappened) {
    // The generic message for a connection that cannot be made, checked from its start up to the
    // error code.
    const std::string internet =
        "You must have a working Internet connection on this computer. Make sure you are connect to the Internet "
        "before using this feature.\r\n\r\nError ";
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}});
    root.write("updates.ini", "[Files]\r\n" + Line("Prices.zip", "03/15/2024", size));
    test::TlsFtpServer tls(root.path());
    // Plain FTP is not allowed, so both cases need TLS.
    WriteProfileString(app.SettingsFile, "Update", "AllowPlainFTP", "");
    // A free port where nothing listens gives the generic connection error 25711. The TLS server
    // with no UpdateCAFile presents a certificate the update cannot verify, which gives 25797.
    const struct {
        const char* what;
        std::string host;
        std::string expected;
    } cases[] = {
        {"no server listens", "127.0.0.1:" + std::to_string(test::FreePort()), internet + "25711:"},
        {"a certificate no one trusts", tls.host(),
         "The update server's certificate could not be verified, so no secure connection was made.\r\n\r\nError "
         "25797:"},
    };
    for (const auto& c : cases) {
        WriteProfileString(app.SettingsFile, "Update", "UpdateServerHost", c.host);
        dialogs.shown.clear();
        EXPECT_EQ(Run(), kUpdateFailed) << c.what;
        EXPECT_EQ(Messages().back().rfind(c.expected, 0), 0u) << c.what << ": " << Messages().back();
        EXPECT_EQ(InstalledPrice(), "") << c.what;
    }
}

TEST_F(PriceUpdateTest, WhatTheListCannotGiveIsSaid) {
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}});
    // Each case serves its own list. Names with "../", a leading "/" or a control byte are all
    // refused, the control byte shown escaped, which leaves nothing and fails the run. A page that
    // is no list, and a list padded to 2 << 20 (2,097,152 bytes), cannot be read. An entry from
    // 1999 is older than the stamp.
    const struct {
        const char* what;
        std::string list;
        int result;
        std::string message;
    } cases[] = {
        {"refused entries only",
         "File1=../Prices.zip, 03/15/2024, 10\r\nFile2=/etc/Prices.zip, 03/15/2024, 10\r\n"
         "File3=Pri\x07" "ces.zip, 03/15/2024, 10\r\n",
         kUpdateFailed,
         "The update list names files the catalogue does not fetch:\n../Prices.zip (not a plain file name)\n"
         "/etc/Prices.zip (not a plain file name)\nPri\\x07ces.zip (not a plain file name)"},
        {"no usable line", "<html><body>Not here</body></html>\r\n", kUpdateFailed,
         "The update list on the server could not be read."},
        {"a list too large", "File1=Prices.zip, 03/15/2024, 10\r\n" + std::string(2 << 20, ';'), kUpdateFailed,
         "The update list on the server could not be read."},
        {"only older entries", Line("Prices.zip", "03/15/1999", size), kUpdateNothingNewer, kNothingNewer},
    };
    WriteProfileString(app.SettingsFile, "Settings", "InternetUpdate", "01/01/2000");
    for (const auto& c : cases) {
        root.write("updates.ini", c.list);
        // Each case starts a fresh server; assigning the unique_ptr stops the previous one.
        server = std::make_unique<test::FtpServer>(root.path(), test::FtpServer::Options{"hunter"});
        WriteProfileString(app.SettingsFile, "Update", "UpdateServerHost", server->host());
        dialogs.shown.clear();
        EXPECT_EQ(Run(), c.result) << c.what;
        EXPECT_EQ(Messages().back(), c.message) << c.what;
        // Every case ends after the first question, so two messages in all.
        EXPECT_EQ(Messages().size(), 2u) << c.what;
        EXPECT_TRUE(DownloadFolderGone()) << c.what;
    }
}

TEST_F(PriceUpdateTest, AListWithTwoDigitYearsAndMoreFieldsInstalls) {
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}});
    WriteProfileString(app.SettingsFile, "Settings", "InternetUpdate", "12/31/1999");
    // 1/5/01 is read as January 5, 2001, which is after the stamp 12/31/1999; the text after the
    // size is ignored.
    Serve("File1=Prices.zip, 1/5/01, " + std::to_string(size) + ", published by the maker\r\n");
    EXPECT_EQ(Run(), kUpdateComplete);
    EXPECT_EQ(PriceOf(app.dbPrices), "125.50");
    EXPECT_EQ(Stamp(), "01/05/2001 00:00:00");
}

TEST_F(PriceUpdateTest, OverTlsANewCatalogueAndAScriptInstallAndTheCatalogueOpensAgain) {
    FixtureCatalog maker;
    // The maker's catalogue carries a changed description for product 2205, which the reopened
    // catalogue must return.
    maker.addProduct("2205", "LAVATORIES", "Mireval", "Console Lavatory, newly described");
    const std::int64_t size =
        Archive("Catalog.zip", {{"VarnelCD.dta", ReadFile(maker.path(FixtureCatalog::File::Catalog))},
                                {"www/scripts/menu.js", "var fresh = 1;"}});
    root.write("updates.ini", "[Files]\r\n" + Line("Catalog.zip", "03/15/2024", size));
    test::TlsFtpServer tls(root.path());
    WriteProfileString(app.SettingsFile, "Update", "AllowPlainFTP", "");
    WriteProfileString(app.SettingsFile, "Update", "UpdateServerHost", tls.host());
    // caFile is set on the update object here, not through UpdateCAFile in the settings.
    update.caFile = tls.certificate();
    int reopened = 0, result = -1;
    // The second callback runs each time the update replaces the catalogue, so the program can
    // open it again.
    update.UpdatePrices([&](int r) { result = r; }, [&] { ++reopened; });
    jobs.RunJobs();
    EXPECT_EQ(result, kUpdateComplete) << Messages().back();
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(ReadFile(fx.installFolder() + "/www/scripts/menu.js"), "var fresh = 1;");
    db::Database catalog = db::Database::open(fx.installFolder() + "/VarnelCD.dta", db::OpenMode::ReadOnly);
    db::QueryDef info = catalog.queryDef("GetProductInfo");
    info.setParam(0, db::Value(std::string("2205")));
    db::Recordset rs = info.openSnapshot();
    ASSERT_EQ(rs.recordCount(), 1);
    bool described = false;
    // Any column of the row may hold the description, since the query's column order is not
    // assumed.
    for (const db::Value& v : rs.row(0)) described = described || v.text() == "Console Lavatory, newly described";
    EXPECT_TRUE(described);

    // A prices-only update opens no catalogue.
    const std::int64_t prices = Archive("Prices.zip", {{"Prices.dta", newPrices}});
    // Dated 03/16 so the list is newer than the 03/15 stamp left by the first run.
    root.write("updates.ini", "[Files]\r\n" + Line("Prices.zip", "03/16/2024", prices));
    reopened = 0;
    update.UpdatePrices([&](int r) { result = r; }, [&] { ++reopened; });
    jobs.RunJobs();
    EXPECT_EQ(result, kUpdateComplete);
    EXPECT_EQ(reopened, 0);
}

// Cancel while the update waits for a server that took the connection and
// never greets ends the update cancelled, not at the connection's own time
// limit (which would tell that the server did not answer).
TEST_F(PriceUpdateTest, CancelWhileConnectingEndsAtOnce) {
    // The listener accepts the connection and never sends a greeting.
    test::SilentListener listener;
    WriteProfileString(app.SettingsFile, "Update", "UpdateServerHost", listener.host());
    bool connected = false;
    // Waits until the update has connected, then cancels, so the cancel lands while the client
    // waits for the greeting.
    std::thread canceller([&] {
        connected = listener.WaitForCaller();
        window.CancelButton_Click();
    });
    EXPECT_EQ(Run(), kUpdateStopped);
    canceller.join();
    EXPECT_TRUE(connected) << "the update never connected";
    EXPECT_EQ(Messages().back(), "Transfer canceled");
}

// Texts that must not stand for a cause the update can name.
const char* const kOldTexts[] = {"You must have a working Internet connection",
                                 "The update server's certificate could not be verified",
                                 "A secure connection was refused by the update server"};

// Each cause of a connection that cannot be made, against a real server, is
// named for what it is, never as a lost Internet connection.
TEST_F(PriceUpdateTest, ACauseTheUpdateCanNameIsNamed) {
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}});
    root.write("updates.ini", "[Files]\r\n" + Line("Prices.zip", "03/15/2024", size));
    test::TlsFtpServer tls(root.path());
    test::FtpServer plain(root.path(), {"hunter"});
    // Copied so the expected messages can name the settings file.
    const std::string settings = app.SettingsFile;
    const std::string missing = config.path() + "/missing.pem";
    const std::string folder = config.mkdir("certs");
    const std::string noCertificate = config.write("notes.pem", "not a certificate\n");
    // A PEM frame around base64 that holds no certificate.
    const std::string damaged =
        config.write("damaged.pem", "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n");
    const std::string pipe = config.path() + "/pipe.pem";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* what;
        std::string host, caFile;
        std::string expected;
    } cases[] = {
        {"a server with plain FTP only", plain.host(), "",
         "The update server offers only plain FTP, without a secure connection, so nothing was fetched. For a "
         "server on this machine, set AllowPlainFTP=1 under [Update] in " +
             settings + ".\r\n\r\nError 25796:  Server offers no secure connection"},
        {"a missing UpdateCAFile", tls.host(), missing,
         "The certificate file " + missing + " that UpdateCAFile names under [Update] in " + settings +
             " cannot be read (No such file or directory). Name a file of certificates in PEM form, or leave "
             "UpdateCAFile empty for the system's certificate authorities."},
        {"a folder as UpdateCAFile", tls.host(), folder,
         "The certificate file " + folder + " that UpdateCAFile names under [Update] in " + settings +
             " cannot be read (Is a directory)."},
        {"a pipe as UpdateCAFile", tls.host(), pipe,
         "The certificate file " + pipe + " that UpdateCAFile names under [Update] in " + settings + " is no file."},
        {"an UpdateCAFile without certificates", tls.host(), noCertificate,
         "The certificate file " + noCertificate + " that UpdateCAFile names under [Update] in " + settings +
             " holds no certificate the update can use."},
        {"an UpdateCAFile with a damaged certificate", tls.host(), damaged,
         "The certificate file " + damaged + " that UpdateCAFile names under [Update] in " + settings +
             " holds no certificate the update can use."},
    };
    // Plain FTP is not allowed in any case, so the plain server ends with 25796.
    WriteProfileString(app.SettingsFile, "Update", "AllowPlainFTP", "");
    // Each case sets both the host and UpdateCAFile; the plain case leaves UpdateCAFile empty.
    for (const auto& c : cases) {
        WriteProfileString(app.SettingsFile, "Update", "UpdateServerHost", c.host);
        WriteProfileString(app.SettingsFile, "Update", "UpdateCAFile", c.caFile);
        dialogs.shown.clear();
        EXPECT_EQ(Run(), kUpdateFailed) << c.what;
        ASSERT_EQ(Messages().size(), 2u) << c.what;
        EXPECT_EQ(Messages()[1].rfind(c.expected, 0), 0u) << c.what << ": " << Messages()[1];
        for (const char* old : kOldTexts) EXPECT_EQ(Messages()[1].find(old), std::string::npos) << c.what;
        // A file of certificate authorities the update cannot use is one
        // cause: one kind of box, no code, whether the check before the
        // connection or the connection itself found it.
        if (!c.caFile.empty()) {
            // dialogs.shown[1] is the box shown after the first question.
            EXPECT_EQ(dialogs.shown[1].icon, MsgIcon::Exclamation) << c.what;
            EXPECT_EQ(dialogs.shown[1].title, "Varnel CD") << c.what;
            EXPECT_EQ(Messages()[1].find("Error "), std::string::npos) << c.what << ": " << Messages()[1];
        }
        EXPECT_EQ(InstalledPrice(), "") << c.what;
        EXPECT_TRUE(DownloadFolderGone()) << c.what;
    }
    // The certificate the setting names is the one the update trusts.
    WriteProfileString(app.SettingsFile, "Update", "UpdateCAFile", tls.certificate());
    EXPECT_EQ(Run(), kUpdateComplete) << Messages().back();
}

// A server that takes the connection and never greets is told as such once
// the connection's time limit has passed.
TEST_F(PriceUpdateTest, AServerThatNeverGreetsIsTold) {
    test::SilentListener listener;
    WriteProfileString(app.SettingsFile, "Update", "UpdateServerHost", listener.host());
    // A factory that copies the account and lowers connectTimeoutSeconds to 2 before making the
    // client, so the test waits only two seconds for the missing greeting.
    PricingUpdate quick{app, window,
                        [](const FtpAccount& account) {
                            FtpAccount shorter = account;
                            shorter.connectTimeoutSeconds = 2;
                            return MakeCurlFtpClient(shorter);
                        },
                        archives};
    int result = -1;
    quick.UpdatePrices([&](int r) { result = r; });
    jobs.RunJobs();
    EXPECT_EQ(result, kUpdateFailed);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1],
              "The update server accepted the connection but did not answer.\r\n\r\nError 25795:  Server accepted "
              "the connection but sent no reply");
    for (const char* old : kOldTexts) EXPECT_EQ(Messages()[1].find(old), std::string::npos);
}

// What the transfer window shows, draw by draw.
struct RecordedTransferView : FtpTransferView {
    void SetCaption(const std::string&) override {}
    void SetStatus(const std::string&) override {}
    void SetBytesTransferred(const std::string& text) override { bytes = text; }
    void SetTimeRemaining(const std::string& text) override { draws.push_back({bytes, text}); }
    void SetBar(int) override {}
    std::string bytes;
    std::vector<std::pair<std::string, std::string>> draws;  // bytes and time labels
};

// A server that stops sending mid-file: while no byte comes the window says
// it waits for the server instead of an estimate that only grows, and the
// download goes on when the bytes do.
TEST_F(PriceUpdateTest, AStallShowsWaitingInsteadOfAGrowingTime) {
    // A five-second stall after 200,000 bytes lasts long enough for several draws and then ends,
    // so the download completes.
    const std::int64_t size = Archive("Prices.zip", {{"Prices.dta", newPrices}, {"www/Big.pdf", Noise(600000)}});
    test::FtpServer::Options stalling{"hunter"};
    stalling.stallAfter = 200000;
    stalling.stallSeconds = 5;
    Serve(Line("Prices.zip", "03/15/2024", size), stalling);
    RecordedTransferView recorded;
    // The recorded view receives draws only while it is attached.
    window.AttachView(&recorded);
    EXPECT_EQ(Run(), kUpdateComplete) << Messages().back();
    window.DetachView(&recorded);
    EXPECT_EQ(PriceOf(app.dbPrices), "125.50");

    std::string stalledAt;  // the bytes label while the window waited
    // Keeps the bytes label of the last draw that said the update waits.
    for (const auto& [bytes, time] : recorded.draws)
        if (time == kWaitingForServer) stalledAt = bytes;
    ASSERT_FALSE(stalledAt.empty()) << "no draw said the update waits";
    // With the bytes standing still, one estimate at most, never a growing one.
    std::set<std::string> estimates;
    for (const auto& [bytes, time] : recorded.draws)
        if (bytes == stalledAt && time != kWaitingForServer) estimates.insert(time);
    // The largest text is printed only on failure, when the set holds at least two.
    EXPECT_LE(estimates.size(), 1u) << *estimates.rbegin();
    EXPECT_NE(recorded.draws.back().second, kWaitingForServer);  // the bytes came again
}

}  // namespace
}  // namespace varnel
