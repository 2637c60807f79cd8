// The commit of the add-to-project window: a product with 5 required
// accessories added into a project that already holds 1,000 lines, on a
// project-folder database made from data/sql (one transaction: the name and
// room checks, six lines, the last project and room, the pending rows
// emptied). Target: 20 ms. Arg(1): the file in write-ahead-log mode as the program opens it
// (one flush of the log per commit); Arg(0), for reference in the same run: the rollback
// journal it had before (four flushes per commit). The flushes are counted with
//   strace -f -c -e trace=fsync,fdatasync build/bench/bench_commit --benchmark_min_time=200x
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "data/generator/SqlSource.h"
#include "projects/ProjectCommit.h"
#include "projects/ProjectRows.h"

namespace {

using namespace varnel;

class ProjectFolder {
public:
    explicit ProjectFolder(bool writeAheadLog) {
        char pattern[] = "/tmp/varnel-bench-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        demo::CreateDatabase(folder_ + "/VarnelProjFolder.dta", demo::DatabaseKind::ProjectFolder, VARNEL_SQL_DIR);
        db_ = db::Database::open(folder_ + "/VarnelProjFolder.dta", db::OpenMode::ReadWrite);
        if (writeAheadLog && !db_.useWriteAheadLog()) throw std::runtime_error("no write-ahead log here");
        db::Transaction t(db_);
        for (int i = 0; i < 1000; ++i) {
            projects::ProjectRow row;
            row.projectName = "Lake House";
            row.location = i % 2 ? "Kitchen" : "Master Bathroom";
            row.modelNumber = "V-" + std::to_string(3000 + i) + "-0";
            row.listPrice = "1,234.50";
            row.extPrice = projects::ExtPriceText(1, row.listPrice);
            row.parent = std::to_string(i + 1);
            projects::InsertProjectRow(db_, row);
        }
        projects::AddProjectName(db_, "Lake House");
        projects::AddRoom(db_, "Kitchen");
        t.commit();
    }
    ~ProjectFolder() {
        db_.close();
        std::filesystem::remove_all(folder_);
    }
    const db::Database& db() const { return db_; }

private:
    std::string folder_;
    db::Database db_;
};

// The pending rows of a product with 5 accessories, as the window leaves them.
void FillPending(const db::Database& db) {
    projects::PendingRow main;
    main.modelNumber = "V-3401-0";
    main.qty = 2;
    main.listPrice = "2,110.80";
    projects::InsertPendingRow(db, main);
    for (int a = 0; a < 5; ++a) {
        projects::PendingRow acc;
        acc.type = std::string(projects::kRequiredAccessory);
        acc.modelNumber = "V-980" + std::to_string(a) + "-0";
        acc.listPrice = "45.00";
        projects::InsertPendingRow(db, acc);
    }
}

void BM_CommitProductWithFiveAccessories(benchmark::State& state) {
    ProjectFolder folder(state.range(0) == 1);
    for (auto _ : state) {
        state.PauseTiming();
        FillPending(folder.db());
        state.ResumeTiming();
        if (projects::IsInProjectRoom(folder.db(), "V-3401-0", "Lake House", "Kitchen")) {
            // added again, as a user answering Yes does
        }
        benchmark::DoNotOptimize(projects::CommitPendingRows(folder.db(), "Lake House", "Kitchen"));
    }
    state.SetLabel(std::string(state.range(0) == 1 ? "write-ahead log" : "rollback journal (before)") +
                   ", 1,000 lines in the project before the first commit");
}
BENCHMARK(BM_CommitProductWithFiveAccessories)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
