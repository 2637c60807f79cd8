// Installing an archive: what may be unpacked, where it lands, the prices
// check, and an install folder left as it was whenever an archive is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "adapters/archive/LibArchiveExtractor.h"
#include "db/Database.h"
#include "tests/support/FixtureCatalog.h"
#include "tests/support/TempDir.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/Installer.h"

namespace fs = std::filesystem;

namespace varnel {
namespace {

using test::ArchiveFormat;
using test::Member;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file below a folder with its bytes (links as "-> target").
std::map<std::string, std::string> Snapshot(const std::string& folder) {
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
    FixtureCatalog fx;
    fx.addPrice("2205", "0", "White", price);
    return ReadFile(fx.path(FixtureCatalog::File::Prices));
}

std::string PriceIn(const std::string& pricesPath) {
    db::Database prices = db::Database::open(pricesPath, db::OpenMode::ReadOnly);
    db::QueryDef q = prices.queryDef("GetProductPrice");
    q.setParam(0, db::Value(std::string("2205")));
    q.setParam(1, db::Value(std::string("0")));
    db::Recordset rs = q.openSnapshot();
    return rs.recordCount() ? rs.row(0)[0].text() : "";
}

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
    std::string Install(const std::vector<Member>& members, ArchiveFormat format = ArchiveFormat::Zip) {
        const std::string archive = downloads.path() + "/update.archive";
        fs::remove(archive);
        test::WriteArchive(archive, members, format);
        return InstallArchive(extractor, archive, install.path(), data.path(), limits);
    }
    // Nothing of the install folder changed and no staging folder is left.
    void ExpectUntouched(const std::map<std::string, std::string>& before) const {
        EXPECT_EQ(Snapshot(install.path()), before);
    }

    TempDir install, data, downloads;
    LibArchiveExtractor extractor;
    ArchiveLimits limits;
    std::string oldPrices, newPrices;
};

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
        for (const auto& entry : fs::directory_iterator(install.path()))
            EXPECT_EQ(entry.path().filename().string().find(".update-staging"), std::string::npos);
    }
}

TEST_F(ArchiveInstallTest, MemberNamesTakeTheSpellingOfTheFilesTheyReplace) {
    EXPECT_EQ(Install({{"PRICES.DTA", newPrices}, {"WWW\\page.HTML", "new page"}, {"www\\OTHER.html", "x"}}), "");
    EXPECT_EQ(PriceIn(install.path() + "/Prices.dta"), "125.50");
    EXPECT_EQ(ReadFile(install.path() + "/www/Page.html"), "new page");
    // A page of the data folder installs under its own spelling.
    EXPECT_EQ(ReadFile(install.path() + "/www/Other.html"), "x");
    EXPECT_FALSE(fs::exists(install.path() + "/PRICES.DTA"));
}

TEST_F(ArchiveInstallTest, HostileArchivesAreRefusedWhole) {
    const Member good{"www/Page.html", "new page"};
    const struct {
        const char* what;
        std::vector<Member> members;
        ArchiveFormat format;
    } cases[] = {
        {"climbs out", {good, {"../evil.html", "x"}}, ArchiveFormat::Zip},
        {"climbs out inside", {good, {"www/../../evil.html", "x"}}, ArchiveFormat::Zip},
        {"absolute", {good, {"/tmp/evil.html", "x"}}, ArchiveFormat::Tar},
        {"backslash absolute", {good, {"\\tmp\\evil.html", "x"}}, ArchiveFormat::Zip},
        {"drive letter", {good, {"C:\\evil.html", "x"}}, ArchiveFormat::Zip},
        {"symbolic link", {{"www", "", Member::Symlink, "/tmp"}, {"www/x.html", "x"}}, ArchiveFormat::Tar},
        {"link to a file", {good, {"www/Link.html", "", Member::Symlink, "/etc/passwd"}}, ArchiveFormat::TarGz},
        {"hard link", {good, {"www/Hard.html", "", Member::Hardlink, "www/Page.html"}}, ArchiveFormat::Tar},
        {"device or pipe", {good, {"www/pipe.html", "", Member::Fifo}}, ArchiveFormat::Tar},
        {"the user's projects", {good, {"VarnelProjFolder.dta", "gone"}}, ArchiveFormat::Zip},
        {"the settings", {good, {"VarnelCD.INI", "[x]"}}, ArchiveFormat::Zip},
        {"a program", {good, {"run.sh", "rm -rf ~"}}, ArchiveFormat::Zip},
        {"a control character", {good, {"www/a\x01.html", "x"}}, ArchiveFormat::Zip},
        {"names colliding by case", {{"a.html", "1"}, {"A.html", "2"}}, ArchiveFormat::Zip},
        {"a broken prices database", {good, {"Prices.dta", "not a database"}}, ArchiveFormat::Zip},
    };
    for (const auto& c : cases) {
        const auto before = Snapshot(install.path());
        EXPECT_EQ(Install(c.members, c.format), kExtractAborted) << c.what;
        ExpectUntouched(before);
        EXPECT_FALSE(fs::exists("/tmp/evil.html")) << c.what;
    }
}

// Runs a program with its arguments (no shell); answers its exit status.
int RunProgram(std::vector<std::string> args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
        EXPECT_EQ(InstallArchive(extractor, archive, install.path(), data.path(), limits), kExtractAborted) << archive;
        ExpectUntouched(before);
    }
}

TEST_F(ArchiveInstallTest, PricesDatabasesThatWouldBreakThePagesAreRefused) {
    // Without its stored queries.
    TempDir work;
    {
        db::Database bare = db::Database::create(work.path() + "/bare.dta");
        bare.execute("CREATE TABLE COLORS(COLOR_CODE TEXT)");
    }
    // In WAL mode.
    fs::copy_file(install.path() + "/Prices.dta", work.path() + "/wal.dta");
    {
        db::Database wal = db::Database::open(work.path() + "/wal.dta", db::OpenMode::ReadWrite);
        wal.openSnapshot("PRAGMA journal_mode=WAL");
    }
    // Cut short.
    const std::string halfPrices = newPrices.substr(0, newPrices.size() / 2);
    // Damaged in the middle of its pages.
    std::string damaged = newPrices;
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 4096 && i < damaged.size(); ++i) damaged[i] = '\x5a';

    for (const std::string& broken : {ReadFile(work.path() + "/bare.dta"), ReadFile(work.path() + "/wal.dta"),
                                      halfPrices, damaged, std::string()}) {
        const auto before = Snapshot(install.path());
        EXPECT_EQ(Install({{"Prices.dta", broken}}), kExtractAborted);
        ExpectUntouched(before);
        EXPECT_EQ(PriceIn(install.path() + "/Prices.dta"), "100.00");
    }
}

TEST_F(ArchiveInstallTest, DamagedArchivesAndBombsInstallNothing) {
    const std::string archive = downloads.path() + "/cut.zip";
    test::WriteArchive(archive, {{"Prices.dta", newPrices}, {"www/Page.html", std::string(50000, 'p')}});
    const std::string whole = ReadFile(archive);
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
    const auto before = Snapshot(install.path());
    EXPECT_EQ(InstallArchive(extractor, archive, install.path(), data.path(), limits), kExtractInternalError);
    ExpectUntouched(before);

    std::ofstream(archive, std::ios::binary | std::ios::trunc) << "not an archive at all";
    EXPECT_EQ(InstallArchive(extractor, archive, install.path(), data.path(), limits), kExtractInternalError);
    EXPECT_EQ(InstallArchive(extractor, downloads.path() + "/missing.zip", install.path(), data.path(), limits),
              kExtractInternalError);

    // More unpacked bytes, or more members, than the update accepts.
    limits.maxTotalBytes = 1 << 20;
    EXPECT_EQ(Install({{"www/Big.html", std::string(2 << 20, '\0')}}), kExtractAborted);
    limits = {};
    limits.maxMembers = 3;
    EXPECT_EQ(Install({{"a.html", "1"}, {"b.html", "2"}, {"c.html", "3"}, {"d.html", "4"}}), kExtractAborted);
    ExpectUntouched(before);
}

TEST_F(ArchiveInstallTest, AnUnknownCompressionMethodIsNamed) {
    const std::string archive = downloads.path() + "/method.zip";
    test::WriteArchive(archive, {{"www/Page.html", std::string(1000, 'q')}});
    std::string bytes = ReadFile(archive);
    // The method field of the local header (offset 8) and of the central
    // directory entry (offset 10) set to 99.
    bytes[8] = 99, bytes[9] = 0;
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    bytes[central + 10] = 99, bytes[central + 11] = 0;
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
    const auto before = Snapshot(install.path());
    EXPECT_EQ(InstallArchive(extractor, archive, install.path(), data.path(), limits), kUnknownMethod);
    ExpectUntouched(before);
}

TEST_F(ArchiveInstallTest, AFailedSwitchPutsTheReplacedFilesBack) {
    // The prices go in first; the page cannot replace the folder of its name.
    install.write("www/Dir.html/inside.txt", "keep");
    const auto before = Snapshot(install.path());
    const std::string message = Install({{"Prices.dta", newPrices}, {"www/Dir.html", "new"}});
    EXPECT_EQ(message, "Don't have permission to change www/Dir.html");
    ExpectUntouched(before);
    EXPECT_EQ(PriceIn(install.path() + "/Prices.dta"), "100.00");
}

}  // namespace
}  // namespace varnel
