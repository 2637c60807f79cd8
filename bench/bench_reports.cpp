// The project report of a 1,000-line project (10 rooms of 25 groups, each a
// product with three accessories): built from the project-folder database
// and the template, and exported as a workbook.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/App.h"
#include "data/generator/ReportTemplates.h"
#include "data/generator/SqlSource.h"
#include "adapters/xlsx/XlsxWorkbooks.h"
#include "projects/ProjectReport.h"

namespace {

using namespace varnel;

// Fixture for both benchmarks: a temporary project folder holding the report template and a
// project-folder database of 1,000 lines, removed again on destruction.
class Project {
public:
    Project() : app(Ports{}, "") {
        char pattern[] = "/tmp/varnel-bench-XXXXXX";
        // mkdtemp fills in the XXXXXX of `pattern` in place, and the returned path is copied into
        // `folder_`; the subfolders below are made before anything is written into them.
        folder_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(folder_ + "/data/www");
        std::filesystem::create_directories(folder_ + "/install");
        app.settings.CDLocPath = folder_ + "/data";
        app.settings.HDLocPath = folder_ + "/install";
        WriteWorkbook(demo::ProjectReportTemplate(), folder_ + "/data/www/f1Report.vts");
        app.dbProjectFolder = demo::CreateDatabase(folder_ + "/install/VarnelProjFolder.dta",
                                                   demo::DatabaseKind::ProjectFolder, VARNEL_SQL_DIR);
        const char* types[] = {"REQ ACC", "REC ACC", "OPT ACC"};
        db::Transaction t(app.dbProjectFolder);
        int parent = 0;
        for (int room = 0; room < 10; ++room) {
            for (int group = 0; group < 25; ++group) {
                ++parent;
                for (int line = 0; line < 4; ++line) {
                    app.dbProjectFolder.execute(
                        "INSERT INTO TableProjectFolder (\"Project Name\", \"Location\", \"Quantity\", "
                        "\"Model Number\", \"Accessory Type\", \"Color\", \"Description\", \"List Price\", "
                        "\"Ext Price\", \"Parent\") VALUES ('Tower', ?1, 2, ?2, ?3, 'White', 'A product', "
                        "'$1,234.50', '$2,469.00', ?4)",
                        {"Room " + std::to_string(room), "V-" + std::to_string(parent * 10 + line),
                         line == 0 ? db::Value() : db::Value(types[line - 1]), std::to_string(parent)});
                }
            }
        }
        // All 1,000 inserts run in the one transaction and become visible together here.
        t.commit();
    }
    ~Project() { std::filesystem::remove_all(folder_); }

    App app;
    XlsxWorkbooks workbooks;
    std::string folder_;
};

Project& Fixture() {
    // A function-local static, so the folder and database are built once, on first use, and shared
    // by both benchmarks.
    static Project project;
    return project;
}

void BM_BuildProjectReport(benchmark::State& state) {
    Project& p = Fixture();
    for (auto _ : state) benchmark::DoNotOptimize(BuildProjectReport(p.app, p.workbooks, "Tower"));
}
BENCHMARK(BM_BuildProjectReport)->Unit(benchmark::kMillisecond);

void BM_ExportProjectReport(benchmark::State& state) {
    Project& p = Fixture();
    // The report is built outside the timed loop, so only the writing of the workbook is measured.
    BuiltReport report = BuildProjectReport(p.app, p.workbooks, "Tower");
    report.sheet.ClearRange({1, kModelFirstCol, kModelLastRow, kModelLastCol});
    const std::string out = p.folder_ + "/install/tower.xlsx";
    // Every iteration overwrites the same output file.
    for (auto _ : state) WriteWorkbook(report.sheet, out);
}
BENCHMARK(BM_ExportProjectReport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
