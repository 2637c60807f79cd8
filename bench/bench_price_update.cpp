// The price update at the generator's scale: a prices database of 400,000
// price rows, packed and served by an FTP server on a loopback port, is
// downloaded, unpacked, checked, switched in and reopened by the whole
// update; and the check of the new file alone. The whole update of a file of
// 100 rows measures what every update pays whatever its size (the requests
// to the server).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/Databases.h"
#include "data/generator/SqlSource.h"
#include "adapters/archive/LibArchiveExtractor.h"
#include "adapters/ftp/CurlFtpClient.h"
#include "ini/IniFile.h"
#include "tests/fakes/FakeDialogs.h"
#include "tests/fakes/FakeMachine.h"
#include "tests/fakes/FakeTimers.h"
#include "tests/fakes/FakeToolWindowHost.h"
#include "tests/support/TempDir.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/Installer.h"
#include "update/PricingUpdate.h"

namespace fs = std::filesystem;
using namespace varnel;

namespace {

// Row count for the large stage, shared by the check-only benchmark and the large update; the
// recursive insert in Stage turns it into 400,000 price rows.
constexpr int kRows = 400000;
// Staged separately from kRows, because TheStage keeps one Stage per row count.
constexpr int kFewRows = 100;

// Reads the whole file in binary, so the database's bytes go into the archive unchanged.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A prices file of `rows` rows, its archive and the server, made once.
struct Stage {
    // The steps run in a fixed order: build the database, pack it, describe the archive in
    // updates.ini, then start the server on the finished folder.
    explicit Stage(int rows) {
        prices = work.path() + "/Prices.dta";
        {
            // The block closes this Database before ReadFile below, so the file on disk is
            // complete when it is packed.
            db::Database db = demo::CreateDatabase(prices, demo::DatabaseKind::Prices, VARNEL_SQL_DIR);
            // Adds one colour '0' and counts i from 1 to `rows` with a recursive query: i = 1
            // gives product 'K-100001' with price printf('%d.%02d', 101, 1) = '101.01'.
            db.execute(R"(
                INSERT INTO COLORS VALUES ('0', 'White', 'White', 'tile0.gif', 'win0.gif');
                WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
                INSERT INTO PRODUCT_COLOR_PRICES
                SELECT 'K-' || (100000 + i), '0', printf('%d.%02d', 100 + i % 5000, i % 100), 0 FROM n;
            )", {rows});
        }
        // The archive holds the one file under the name Prices.dta.
        test::WriteArchive(root.path() + "/Prices.zip", {{"Prices.dta", ReadFile(prices)}});
        // The size written into updates.ini is read from the archive just made, so this line must
        // follow WriteArchive.
        root.write("updates.ini", "File1=Prices.zip, 12/01/2026, " +
                                      std::to_string(fs::file_size(root.path() + "/Prices.zip")) + "\n");
        // Started last, on the folder that already holds both files; the server lives as long as
        // the Stage.
        server = std::make_unique<test::FtpServer>(root.path(), test::FtpServer::Options{});
    }
    // `work` holds the source database and `root` is the folder the server serves.
    TempDir work, root;
    std::string prices;
    std::unique_ptr<test::FtpServer> server;
};

// Keeps one Stage per row count in a function-local static map for the rest of the process.
// stages[rows] inserts a null pointer on first use, and the Stage is built only then, so the
// 400,000-row file is generated once for both benchmarks that need it.
Stage& TheStage(int rows) {
    static std::map<int, std::unique_ptr<Stage>> stages;
    std::unique_ptr<Stage>& stage = stages[rows];
    if (!stage) stage = std::make_unique<Stage>(rows);
    return *stage;
}

// Times only DatabaseRefusal on the staged file, with no download or switch; the counters report
// the rows and the file's size in bytes.
void BM_CheckNewPrices(benchmark::State& state) {
    Stage& stage = TheStage(kRows);
    for (auto _ : state) benchmark::DoNotOptimize(DatabaseRefusal(stage.prices, "Prices.dta"));
    state.counters["rows"] = kRows;
    state.counters["bytes"] = static_cast<double>(fs::file_size(stage.prices));
}
BENCHMARK(BM_CheckNewPrices)->Unit(benchmark::kMillisecond);

void BM_DownloadCheckSwitchReopen(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Stage& stage = TheStage(rows);
    // Fresh folders for each benchmark run. The data folder gets a copy, so the stage's own file
    // stays as it was for other runs.
    TempDir install, data, config;
    fs::copy_file(stage.prices, data.path() + "/Prices.dta");
    FakeMachine machine;
    FakeDialogs dialogs;
    FakeTimers timers;
    FakeJobs jobs;
    App app(machine.PortsWith(dialogs, &timers, &jobs),
            config.path() + "/VarnelCD.INI");
    app.settings.CDLocPath = data.path();
    app.settings.HDLocPath = install.path();
    // These settings point the update at the loopback server and allow plain FTP.
    WriteProfileString(app.SettingsFile, "Location", "HDLoc", install.path());
    WriteProfileString(app.SettingsFile, "Update", "UpdateServerHost", stage.server->host());
    WriteProfileString(app.SettingsFile, "Update", "AllowPlainFTP", "1");
    // The prices database is open before the update starts, so the update has an open file to
    // switch out and reopen.
    app.dbPrices = OpenDatabaseFile(app, kPricesDbName);
    FakeToolWindowHost host;
    frmFTPTransfer window(host);
    LibArchiveExtractor archives;
    PricingUpdate update(app, window, MakeCurlFtpClient, archives);
    int result = -1;
    for (auto _ : state) {
        // Reset to empty before every run, so each iteration starts with the same value of this
        // setting.
        WriteProfileString(app.SettingsFile, "Settings", "InternetUpdate", "");
        update.UpdatePrices([&](int r) { result = r; });
        // UpdatePrices hands its work to the fake jobs. RunJobs runs that work inside the timed
        // loop, and the callback stores the result code.
        jobs.RunJobs();
    }
    // Only the last iteration's result is checked.
    if (result != kUpdateComplete) state.SkipWithError("the update did not complete");
    state.counters["rows"] = rows;
}
// Fixed iteration counts keep the number of full downloads bounded.
BENCHMARK(BM_DownloadCheckSwitchReopen)->Unit(benchmark::kMillisecond)->Arg(kFewRows)->Iterations(20);
BENCHMARK(BM_DownloadCheckSwitchReopen)->Unit(benchmark::kMillisecond)->Arg(kRows)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
