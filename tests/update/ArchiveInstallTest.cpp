// Installing an archive: what may be unpacked, where it lands, the prices
// check, and an install folder left as it was whenever an archive is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "adapters/archive/LibArchiveExtractor.h"
#include "db/Database.h"
#include "tests/support/FixtureCatalog.h"
#include "tests/support/HeldRead.h"
#include "tests/support/TempDir.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/Installer.h"

namespace fs = std::filesystem;

namespace varnel {
namespace {

using test::ArchiveFormat;
using test::Member;

// Reads a whole file as bytes; a file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file below a folder with its bytes (links as "-> target").
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    // Keys are paths relative to the folder, and folders carry a trailing slash. The iterator does
    // not follow links to folders, so a link out of the folder is recorded by its target alone.
    // Two snapshots are equal only when the same names hold the same bytes and the same link
    // targets.
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), folder).string();
        if (it->is_symlink()) files[rel] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file()) files[rel] = ReadFile(it->path());
        else files[rel + "/"] = "";
    }
    return files;
}

// A prices database holding one price of product "2205" in white.
std::string PricesFile(const std::string& price) {
    // Builds a fresh fixture catalogue and keeps only its prices file's bytes, so each price gives
    // a whole database that can be written into an archive.
    FixtureCatalog fx;
    fx.addPrice("2205", "0", "White", price);
    return ReadFile(fx.path(FixtureCatalog::File::Prices));
}

// Reads product 2205's price back through the stored query GetProductPrice, with the product and
// "0" as its two parameters. An empty answer means no row came back. The tests tell the old prices
// from the new ones by 100.00 against 125.50.
std::string PriceIn(const std::string& pricesPath) {
    db::Database prices = db::Database::open(pricesPath, db::OpenMode::ReadOnly);
    db::QueryDef q = prices.queryDef("GetProductPrice");
    q.setParam(0, db::Value(std::string("2205")));
    q.setParam(1, db::Value(std::string("0")));
    db::Recordset rs = q.openSnapshot();
    return rs.recordCount() ? rs.row(0)[0].text() : "";
}

// Each test starts with three empty temporary folders. install holds the old prices, a page and
// the user's projects file. data stands for the catalogue's data folder with a page of its own.
// downloads is where archives are written.
class ArchiveInstallTest : public ::testing::Test {
protected:
    ArchiveInstallTest() {
        oldPrices = PricesFile("100.00");
        newPrices = PricesFile("125.50");
        install.write("Prices.dta", oldPrices);
        install.write("www/Page.html", "old page");
        install.write("VarnelProjFolder.dta", "the user's projects");
        data.write("www/Other.html", "data folder page");
        data.write("Prices.dta", oldPrices);
    }
    // Writes the members into one archive of a fixed name and installs it, answering the failure's
    // message, which is empty on success. The old archive is removed first, so repeated calls in
    // one test start from nothing. The fixed name is why refusals read "update.archive: ...".
    std::string Install(const std::vector<Member>& members, ArchiveFormat format = ArchiveFormat::Zip) {
        const std::string archive = downloads.path() + "/update.archive";
        fs::remove(archive);
        test::WriteArchive(archive, members, format);
        return InstallArchive(extractor, archive, install.path(), data.path(), limits).Message();
    }
    // Nothing of the install folder changed and no staging folder is left.
    void ExpectUntouched(const std::map<std::string, std::string>& before) const {
        EXPECT_EQ(Snapshot(install.path()), before);
    }

    TempDir install, data, downloads;
    LibArchiveExtractor extractor;
    // Starts at its defaults; a test may lower a limit and put the defaults back with {}.
    ArchiveLimits limits;
    std::string oldPrices, newPrices;
};

// Runs once per format. The old prices are written back at the start of each pass, because the
// first pass replaces them.
TEST_F(ArchiveInstallTest, ACleanArchiveSwitchesItsFilesIn) {
    for (ArchiveFormat format : {ArchiveFormat::Zip, ArchiveFormat::TarGz}) {
        install.write("Prices.dta", oldPrices);
        EXPECT_EQ(Install({{"Prices.dta", newPrices}, {"www/", "", Member::Folder}, {"www/Page.html", "new page"},
                           {"www/new/Fresh.css", "body{}"}},
                          format),
                  "");
        EXPECT_EQ(PriceIn(install.path() + "/Prices.dta"), "125.50");
        EXPECT_EQ(ReadFile(install.path() + "/www/Page.html"), "new page");
        EXPECT_EQ(ReadFile(install.path() + "/www/new/Fresh.css"), "body{}");
        EXPECT_EQ(ReadFile(install.path() + "/VarnelProjFolder.dta"), "the user's projects");
        // No name in the install folder may still contain .update-staging after a successful
        // install.
        for (const auto& entry : fs::directory_iterator(install.path()))
            EXPECT_EQ(entry.path().filename().string().find(".update-staging"), std::string::npos);
    }
}

TEST_F(ArchiveInstallTest, MemberNamesTakeTheSpellingOfTheFilesTheyReplace) {
    // Members are matched to existing files without regard to case and with backslashes read as
    // slashes. PRICES.DTA therefore replaces Prices.dta, and WWW\page.HTML replaces www/Page.html.
    EXPECT_EQ(Install({{"PRICES.DTA", newPrices}, {"WWW\\page.HTML", "new page"}, {"www\\OTHER.html", "x"}}), "");
    EXPECT_EQ(PriceIn(install.path() + "/Prices.dta"), "125.50");
    EXPECT_EQ(ReadFile(install.path() + "/www/Page.html"), "new page");
    // A page of the data folder installs under its own spelling.
    EXPECT_EQ(ReadFile(install.path() + "/www/Other.html"), "x");
    // The member's own spelling never appears beside the file it replaced.
    EXPECT_FALSE(fs::exists(install.path() + "/PRICES.DTA"));
}

// Both catalogue databases and every page kind, an upper-case JPG among them, install from one
// archive.
TEST_F(ArchiveInstallTest, TheDataFoldersKindsAndTheCatalogueDatabasesInstall) {
    FixtureCatalog maker;
    maker.addProduct("2205", "LAVATORIES", "Mireval", "Console Lavatory");
    const std::string catalog = ReadFile(maker.path(FixtureCatalog::File::Catalog));
    std::vector<Member> members = {{"VarnelCD.dta", catalog}, {"SPVarnelCD.dta", catalog}, {"Prices.dta", newPrices}};
    for (const char* kind : {"html", "htm", "css", "js", "gif", "JPG", "jpeg", "png", "bmp", "dib", "wav", "pdf",
                             "vts", "txt"})
        members.push_back({std::string("www/kinds/file.") + kind, kind});
    std::vector<std::string> switched;
    const std::string archive = downloads.path() + "/kinds.zip";
    test::WriteArchive(archive, members);
    EXPECT_EQ(InstallArchive(extractor, archive, install.path(), data.path(), limits, &switched).Message(), "");
    // Every member, databases included, is reported in the switched list.
    EXPECT_EQ(switched.size(), members.size());
    EXPECT_EQ(ReadFile(install.path() + "/VarnelCD.dta"), catalog);
    EXPECT_EQ(ReadFile(install.path() + "/SPVarnelCD.dta"), catalog);
    EXPECT_EQ(ReadFile(install.path() + "/www/kinds/file.js"), "js");
    EXPECT_EQ(ReadFile(install.path() + "/www/kinds/file.dib"), "dib");
}

// Each archive pairs a good page with one refused member. The refusal covers the whole archive, so
// the good page does not land either. The message's second line names the archive and then the
// member.
TEST_F(ArchiveInstallTest, HostileArchivesAreRefusedWholeAndTheMemberNamed) {
    const Member good{"www/Page.html", "new page"};
    const struct {
        const char* what;
        std::vector<Member> members;
        ArchiveFormat format;
        const char* detail;  // the message's second line
    } cases[] = {
        {"climbs out", {good, {"../evil.html", "x"}}, ArchiveFormat::Zip, "../evil.html is a path outside the folder."},
        {"climbs out inside", {good, {"www/../../evil.html", "x"}}, ArchiveFormat::Zip,
         "www/../../evil.html is a path outside the folder."},
        {"absolute", {good, {"/tmp/evil.html", "x"}}, ArchiveFormat::Tar, "/tmp/evil.html is a path outside the folder."},
        // (libarchive gives a zip's "\" as "/".)
        {"backslash absolute", {good, {"\\tmp\\evil.html", "x"}}, ArchiveFormat::Zip,
         "/tmp/evil.html is a path outside the folder."},
        {"drive letter", {good, {"C:\\evil.html", "x"}}, ArchiveFormat::Zip, "C:/evil.html is a path outside the folder."},
        {"symbolic link", {{"www", "", Member::Symlink, "/tmp"}, {"www/x.html", "x"}}, ArchiveFormat::Tar,
         "www is a link."},
        {"link to a file", {good, {"www/Link.html", "", Member::Symlink, "/etc/passwd"}}, ArchiveFormat::TarGz,
         "www/Link.html is a link."},
        {"hard link", {good, {"www/Hard.html", "", Member::Hardlink, "www/Page.html"}}, ArchiveFormat::Tar,
         "www/Hard.html is a link."},
        {"device or pipe", {good, {"www/pipe.html", "", Member::Fifo}}, ArchiveFormat::Tar,
         "www/pipe.html is not a plain file."},
        {"the user's projects", {good, {"VarnelProjFolder.dta", "gone"}}, ArchiveFormat::Zip,
         "VarnelProjFolder.dta is one of your own files, which an update never replaces."},
        {"the pick list in a folder", {good, {"www/PickList.prj", "gone"}}, ArchiveFormat::Zip,
         "www/PickList.prj is one of your own files, which an update never replaces."},
        {"the settings", {good, {"VarnelCD.INI", "[x]"}}, ArchiveFormat::Zip,
         "VarnelCD.INI is one of your own files, which an update never replaces."},
        {"a generated page", {good, {"glosTemp.html", "<script>"}}, ArchiveFormat::Zip,
         "glosTemp.html is a page the catalogue writes itself."},
        {"a page at the top", {good, {"index.html", "<script>"}}, ArchiveFormat::Zip,
         "index.html is not a file the catalogue uses."},
        {"a kept index", {good, {"SelectorIndex.bin", "x"}}, ArchiveFormat::Zip,
         "SelectorIndex.bin is not a file the catalogue uses."},
        {"a program", {good, {"www/run.sh", "rm -rf ~"}}, ArchiveFormat::Zip, "www/run.sh is not a file the catalogue uses."},
        {"a hidden file", {good, {"www/.htaccess.txt", "x"}}, ArchiveFormat::Zip,
         "www/.htaccess.txt is a hidden name, not a file the catalogue uses."},
        {"the download folder", {good, {"temporary/x.html", "x"}}, ArchiveFormat::Zip,
         "temporary/x.html is in the download folder, not a file the catalogue uses."},
        {"a control character", {good, {"www/a\x01.html", "x"}}, ArchiveFormat::Zip,
         "www/a\\x01.html is a name with a control character."},
        {"names colliding by case", {{"www/a.html", "1"}, {"www/A.html", "2"}}, ArchiveFormat::Zip,
         "www/A.html is a second file of the same name (names differ only in case)."},
        {"a broken prices database", {good, {"Prices.dta", "not a database"}}, ArchiveFormat::Zip,
         "Prices.dta is not a database the catalogue accepts: it does not open as a database."},
    };
    // A fresh snapshot each round, because each refused install must leave the folder exactly as
    // that round found it.
    for (const auto& c : cases) {
        const auto before = Snapshot(install.path());
        EXPECT_EQ(Install(c.members, c.format), std::string(kExtractAborted) + "\nupdate.archive: " + c.detail)
            << c.what;
        ExpectUntouched(before);
        // The climbing and absolute names must not have landed outside the install folder either.
        EXPECT_FALSE(fs::exists("/tmp/evil.html")) << c.what;
    }
}

// Two links are placed in the install folder itself, one to a folder outside and one to a file
// outside. An install that would write through either stops. When a folder on the member's way is
// the link, the message names that folder.
TEST_F(ArchiveInstallTest, NothingIsWrittenThroughALinkInTheInstallFolder) {
    TempDir outside;
    outside.write("keep.txt", "kept");
    fs::create_directory_symlink(outside.path(), fs::path(install.path()) / "www" / "sub");
    fs::create_symlink(outside.path() + "/keep.txt", fs::path(install.path()) / "www" / "Linked.html");
    const auto before = Snapshot(install.path());
    EXPECT_EQ(Install({{"Prices.dta", newPrices}, {"www/sub/A.html", "escaped"}}),
              "Unable to overwrite www/sub/A.html\nwww/sub is a link");
    EXPECT_EQ(Install({{"Prices.dta", newPrices}, {"www/Linked.html", "escaped"}}),
              "Unable to overwrite www/Linked.html\nwww/Linked.html is a link");
    ExpectUntouched(before);
    // The prices in the same archive were not switched either.
    EXPECT_EQ(PriceIn(install.path() + "/Prices.dta"), "100.00");
    EXPECT_EQ(outside.read("keep.txt"), "kept");
    EXPECT_FALSE(fs::exists(outside.path() + "/A.html"));
}

// Runs a program with its arguments (no shell); answers its exit status.
int RunProgram(std::vector<std::string> args) {
    const pid_t pid = ::fork();
    // In the child, the argument strings are passed as the argv array, ending with a null pointer
    // as execv needs. If execv returns, the child leaves with status 127 through _exit instead of
    // running on as a second copy of the test.
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // -1 when the program did not exit normally, for example when a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// These archives are made by bsdtar rather than the test's own writer. Its -s option rewrites the
// stored name: the zip's member gets a leading ../, and the tar's gets the install folder's www
// path, which -P keeps absolute. Only the start of each message is checked, by rfind at position
// 0.
TEST_F(ArchiveInstallTest, HostileArchivesMadeByBsdtarAreRefused) {
    const std::string page = downloads.write("src/page.html", "hostile");
    const std::string slip = downloads.path() + "/slip.zip", absolute = downloads.path() + "/abs.tar";
    ASSERT_EQ(RunProgram({"/usr/bin/bsdtar", "--format", "zip", "-cf", slip, "-s", ",^,../,", "-C",
                          downloads.path() + "/src", "page.html"}),
              0);
    ASSERT_EQ(RunProgram({"/usr/bin/bsdtar", "-cf", absolute, "-P", "-s", ",^," + install.path() + "/www/,", "-C",
                          downloads.path() + "/src", "page.html"}),
              0);
    const auto before = Snapshot(install.path());
    for (const std::string& archive : {slip, absolute}) {
        EXPECT_EQ(
            InstallArchive(extractor, archive, install.path(), data.path(), limits).Message().rfind(kExtractAborted, 0),
            0u)
            << archive;
        ExpectUntouched(before);
    }
}

// Each case starts from a database the fixture made and changes one thing. That may be a stored
// query's text or parameters, a missing or extra query, a trigger, a view, foreign tables, WAL
// mode, or a cut or overwritten file. The install must refuse it for that reason.
TEST_F(ArchiveInstallTest, DatabasesThatAreNotTheMakersAreRefused) {
    TempDir work;
    // Each a copy of a sound database changed by one statement.
    const auto changed = [&](const std::string& from, const std::string& name, const char* statement) {
        // Copies the bytes to a work file under the given name, changes the copy and answers its
        // new bytes.
        const std::string path = work.write(name, from);
        {
            // The database closes at the end of the inner block, before the file is read back, so
            // the change is on disk.
            db::Database d = db::Database::open(path, db::OpenMode::ReadWrite);
            if (std::string(statement).rfind("PRAGMA", 0) == 0) d.openSnapshot(statement);
            else d.execute(statement);
        }
        return ReadFile(path);
    };
    FixtureCatalog maker;
    const std::string catalog = ReadFile(maker.path(FixtureCatalog::File::Catalog));
    // A recursive query with no stopping condition. It must be refused because its text differs
    // from the stored query's own.
    const std::string endless =
        "UPDATE StoredQueries SET Sql = 'WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
        "SELECT i FROM n' WHERE Name = 'GetProductColorPriceInfo'";
    // Half of a file, and a file with up to 4096 bytes overwritten from its middle, both count as
    // damaged. The loop also stops at the file's end.
    const std::string halfPrices = newPrices.substr(0, newPrices.size() / 2);
    std::string damaged = newPrices;
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 4096 && i < damaged.size(); ++i) damaged[i] = '\x5a';
    const std::string accepts = "is not a database the catalogue accepts: ";
    const struct {
        const char* name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"Prices.dta", changed(newPrices, "a", endless.c_str()),
         "its stored query GetProductColorPriceInfo differs from the catalogue's own"},
        {"Prices.dta", changed(newPrices, "b", "UPDATE StoredQueries SET Params = 'Product' WHERE Name = 'GetColorName'"),
         "its stored query GetColorName differs from the catalogue's own"},
        {"Prices.dta", changed(newPrices, "c", "DELETE FROM StoredQueries WHERE Name = 'GetColorCode'"),
         "it lacks the stored query GetColorCode"},
        {"Prices.dta", changed(newPrices, "d", "INSERT INTO StoredQueries VALUES ('Extra', '', 'SELECT 1')"),
         "its stored query Extra is not one of the catalogue's own"},
        {"Prices.dta", changed(newPrices, "e", "CREATE TRIGGER t AFTER INSERT ON COLORS BEGIN SELECT 1; END"),
         "it holds the trigger t"},
        {"VarnelCD.dta", changed(catalog, "f", "CREATE VIEW v AS SELECT 1"), "it holds the view v"},
        {"SPVarnelCD.dta", changed(catalog, "g", "DELETE FROM StoredQueries WHERE Name = 'GetProductInfo'"),
         "it lacks the stored query GetProductInfo"},
        {"VarnelCD.dta", newPrices, "its table COLORS is not one of the catalogue's own"},
        {"Prices.dta", changed(newPrices, "h", "PRAGMA journal_mode=WAL"), "it is in WAL mode"},
        {"Prices.dta", halfPrices, "it is damaged"},
        {"Prices.dta", damaged, "it is damaged"},
        {"Prices.dta", "", "it lacks the table COLORS"},
    };
    for (const auto& c : cases) {
        const auto before = Snapshot(install.path());
        const std::string message = Install({{c.name, c.bytes}});
        // A damaged file may be refused with another accepts-message, so those cases pass on any
        // message that says the database is not accepted.
        EXPECT_TRUE(message == std::string(kExtractAborted) + "\nupdate.archive: " + c.name + " " + accepts + c.reason + "." ||
                    (c.reason == "it is damaged" && message.find(accepts) != std::string::npos))
            << c.name << ": " << message;
        ExpectUntouched(before);
        // The old price still reads 100.00 after each refusal.
        EXPECT_EQ(PriceIn(install.path() + "/Prices.dta"), "100.00");
    }
}

// A catalogue or prices file with a value longer than the program reads (each page that read it
// would be stopped) is refused, its table named; one whose values keep under the bound installs.
// Tried at a bound of 64 KB.
TEST_F(ArchiveInstallTest, AValueLongerThanTheProgramReadsIsRefusedByItsTable) {
    TempDir work;
    // SQLite fills the column with x characters: zeroblob(n) encodes in hex as 2n zeros, replace
    // turns them to x, and substr keeps the first n. For 60000 that is 120000 zeros cut to 60000
    // x's.
    const auto withValue = [&](const std::string& from, const std::string& name, const char* table,
                               const char* column, int length) {
        const std::string path = work.write(name, from);
        db::Database::open(path, db::OpenMode::ReadWrite)
            .execute(std::string("UPDATE ") + table + " SET " + column + " = substr(replace(hex(zeroblob(?1)), '0', "
                     "'x'), 1, ?1)",
                     {length});
        return ReadFile(path);
    };
    FixtureCatalog maker;
    maker.addProduct("2205", "LAVATORIES", "Mireval", "Console Lavatory");
    const std::string catalog = ReadFile(maker.path(FixtureCatalog::File::Catalog));
    const std::string longPrice = withValue(newPrices, "a", "PRODUCT_COLOR_PRICES", "PRICE", 300000);
    const std::string longTitle = withValue(catalog, "b", "ITEM_INFO_ROOT_VAR_GROUP", "TITLE_1", 70000);
    // 60000 is under the 65536-byte bound set below, so this file installs.
    const std::string shortEnough = withValue(newPrices, "c", "COLORS", "COLOR_NAME_1", 60000);
    // SetLongestValue answers the bound it replaces, which is put back after the installs.
    const std::size_t before = db::SetLongestValue(64 * 1024);
    const auto was = Snapshot(install.path());
    const std::string refused = std::string(kExtractAborted) + "\nupdate.archive: ";
    EXPECT_EQ(Install({{"Prices.dta", longPrice}}),
              refused + "Prices.dta is not a database the catalogue accepts: its table PRODUCT_COLOR_PRICES holds a "
                        "value longer than 64 KB.");
    EXPECT_EQ(Install({{"VarnelCD.dta", longTitle}}),
              refused + "VarnelCD.dta is not a database the catalogue accepts: its table ITEM_INFO_ROOT_VAR_GROUP "
                        "holds a value longer than 64 KB.");
    ExpectUntouched(was);
    EXPECT_EQ(Install({{"Prices.dta", shortEnough}}), "");
    db::SetLongestValue(before);
    // The installed prices file matches the archive's copy byte for byte.
    EXPECT_EQ(ReadFile(install.path() + "/Prices.dta"), shortEnough);
}

// A zip cut in half, a file that is no archive and a missing file all give the same internal-error
// message and change nothing.
TEST_F(ArchiveInstallTest, DamagedArchivesAndBombsInstallNothing) {
    const std::string archive = downloads.path() + "/cut.zip";
    test::WriteArchive(archive, {{"Prices.dta", newPrices}, {"www/Page.html", std::string(50000, 'p')}});
    const std::string whole = ReadFile(archive);
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
    const auto before = Snapshot(install.path());
    EXPECT_EQ(InstallArchive(extractor, archive, install.path(), data.path(), limits).Message(),
              kExtractInternalError);
    ExpectUntouched(before);

    std::ofstream(archive, std::ios::binary | std::ios::trunc) << "not an archive at all";
    EXPECT_EQ(InstallArchive(extractor, archive, install.path(), data.path(), limits).Message(),
              kExtractInternalError);
    EXPECT_EQ(
        InstallArchive(extractor, downloads.path() + "/missing.zip", install.path(), data.path(), limits).Message(),
        kExtractInternalError);

    // More unpacked bytes, or more members, than the update accepts.
    limits.maxTotalBytes = 1 << 20;
    // 2 << 20 is 2 MiB of zero bytes against a 1 MiB limit. Zero bytes compress small, so the
    // limit is checked on unpacked bytes.
    EXPECT_EQ(Install({{"www/Big.html", std::string(2 << 20, '\0')}}),
              std::string(kExtractAborted) + "\nupdate.archive holds more bytes than an update accepts.");
    // The limits go back to their defaults before only the member count is lowered: four members
    // against three.
    limits = {};
    limits.maxMembers = 3;
    EXPECT_EQ(Install({{"www/a.html", "1"}, {"www/b.html", "2"}, {"www/c.html", "3"}, {"www/d.html", "4"}}),
              std::string(kExtractAborted) + "\nupdate.archive holds more files than an update accepts.");
    ExpectUntouched(before);
}

TEST_F(ArchiveInstallTest, AnUnknownCompressionMethodIsNamed) {
    const std::string archive = downloads.path() + "/method.zip";
    test::WriteArchive(archive, {{"www/Page.html", std::string(1000, 'q')}});
    std::string bytes = ReadFile(archive);
    // The method field of the local header (offset 8) and of the central
    // directory entry (offset 10) set to 99.
    bytes[8] = 99, bytes[9] = 0;
    // Finds the first central directory header by its signature, to set its method field too.
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    bytes[central + 10] = 99, bytes[central + 11] = 0;
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
    const auto before = Snapshot(install.path());
    // The refusal is kUnknownMethod, not the general internal error.
    EXPECT_EQ(InstallArchive(extractor, archive, install.path(), data.path(), limits).Message(), kUnknownMethod);
    ExpectUntouched(before);
}

// The prices are switched first. The page then cannot replace a folder of the same name, so the
// switch puts the replaced prices back and the folder keeps its file.
TEST_F(ArchiveInstallTest, AFailedSwitchPutsTheReplacedFilesBack) {
    // The prices go in first; the page cannot replace the folder of its name.
    install.write("www/Dir.html/inside.txt", "keep");
    const auto before = Snapshot(install.path());
    const std::string message = Install({{"Prices.dta", newPrices}, {"www/Dir.html", "new"}});
    EXPECT_EQ(message, "Don't have permission to change www/Dir.html");
    ExpectUntouched(before);
    EXPECT_EQ(PriceIn(install.path() + "/Prices.dta"), "100.00");
}

// Waits until `holds` answers true; false when it did not within 30 seconds (a
// limit that only ends a test gone wrong).
bool Eventually(const std::function<bool()>& holds) {
    // A steady clock, so changes to the wall clock do not move the limit; the loop polls every
    // millisecond.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Cancel pressed while SQLite's quick check of an update's prices file runs,
// held inside SQLite at its first read of a free page (which no other
// statement reads): the running check is asked whether to stop and stops at
// once, reading nothing more; the check answers that it did not finish, and
// the install ends cancelled with the install folder as it was. The check's
// own time limit is set far off, so only Cancel can end it.
TEST_F(ArchiveInstallTest, CancelStopsTheQuickCheckWhileItRuns) {
    // Ten minutes, which the check's message gives as 600 seconds.
    constexpr std::chrono::minutes kFarOff{10};
    const std::string prices = downloads.write("files/Prices.dta", newPrices);
    // Gives the prices file free pages and finds the offset of the first one. HeldRead stops the
    // reading thread there, and the test says no other statement reads it.
    test::HeldRead::AddFreePages(prices);
    const sqlite3_int64 freePage = test::HeldRead::FreeListOffset(prices);
    const std::string archive = downloads.path() + "/update.zip";
    test::WriteArchive(archive, {{"Prices.dta", ReadFile(prices)}});
    // The file with free pages is sound, so any later refusal comes from the cancel alone.
    EXPECT_EQ(DatabaseRefusal(prices, "Prices.dta"), "");  // a sound file, free pages and all

    const struct {
        const char* what;
        std::function<std::string(const std::function<bool()>&)> run;
        std::string outcome;
    } cases[] = {
        {"the check",
         [&](const std::function<bool()>& cancelled) {
             return DatabaseRefusal(prices, "Prices.dta", cancelled, kFarOff);
         },
         "is not a database the catalogue accepts: its check did not finish within 600 seconds"},
        {"the install",
         [&](const std::function<bool()>& cancelled) {
             const Failure f = InstallArchive(extractor, archive, install.path(), data.path(), limits, nullptr,
                                              cancelled, kFarOff);
             // A cancelled install is reported by its code, so the outcome is the plain word
             // "cancelled".
             return f.code == InstallErrc::Cancelled ? std::string("cancelled") : f.Message();
         },
         "cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Snapshot(install.path());
        std::atomic<bool> pressed{false};
        std::atomic<int> toldToStop{0};
        // Answers false until pressed, then counts each time it is asked.
        const std::function<bool()> cancelled = [&] {
            if (!pressed) return false;
            ++toldToStop;
            return true;
        };
        test::HeldRead held("/files/Prices.dta", freePage);
        std::string outcome;
        // The run writes outcome on its own thread; join below comes before outcome is read.
        std::thread checking([&] { outcome = c.run(cancelled); });
        const bool checkRuns = held.WaitHeld();
        // Pressed only once the check is held, so Cancel lands while the check runs and not before
        // it starts.
        pressed = checkRuns;
        // Asked a second time, the first answer's interrupt has certainly reached SQLite.
        const bool asked = checkRuns && Eventually([&] { return toldToStop >= 2; });
        // Released only after Cancel has been asked twice, so any read the check makes after this
        // is counted.
        held.Release();
        checking.join();
        ASSERT_TRUE(checkRuns) << "the quick check never read the file's free pages";
        EXPECT_TRUE(asked) << "Cancel did not reach the running quick check: nothing asked it whether to stop";
        // Nothing may be read once the held read is released, which shows the interrupt stopped
        // SQLite where it stood.
        EXPECT_EQ(held.ReadsAfterRelease(), 0) << "the quick check read on after it was told to stop";
        EXPECT_EQ(outcome, c.outcome);
        ExpectUntouched(before);
    }
}

}  // namespace
}  // namespace varnel
