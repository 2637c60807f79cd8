// The database layer's cost over raw sqlite3: stored point queries, composed
// statements and a wildcard scan on a catalogue table of 100,000 rows, beside
// the same work done with the sqlite3 C API directly.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "db/Database.h"

namespace {

using namespace varnel::db;

constexpr int kRows = 100000;

std::string ItemNumber(int i) { return "K-" + std::to_string(10000 + i); }

// Builds the benchmark catalogue once per run in a temporary folder.
class Catalogue {
public:
    Catalogue() {
        char pattern[] = "/tmp/varnel-bench-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        path_ = folder_ + "/VarnelCD.dta";
        Database db = Database::create(path_);
        db.execute(R"(
            CREATE TABLE ITEM_INFO_ROOT_VAR_GROUP (ITEM_ID INTEGER PRIMARY KEY, ITEM_NUMBER TEXT COLLATE NOCASE,
                IMAGE TEXT, TITLE_1 TEXT, TITLE_2 TEXT, DIMENSIONS TEXT, ITEM_TYPE TEXT, PDF TEXT, BULLETS TEXT);
            CREATE TABLE StoredQueries (Name TEXT PRIMARY KEY COLLATE NOCASE, Params TEXT, Sql TEXT);
            INSERT INTO StoredQueries VALUES ('GetProductInfo', 'Product Number',
                'SELECT TITLE_1, TITLE_2, PDF, ITEM_ID, IMAGE, BULLETS FROM ITEM_INFO_ROOT_VAR_GROUP
                 WHERE ITEM_NUMBER = ?1');
        )");
        static const char* words[] = {"Round", "Bowl", "Elongated", "Pedestal", "Vessel", "Faucet", "Sink", "Bath"};
        std::mt19937 rng(1999);
        db.beginTrans();
        for (int i = 0; i < kRows; ++i) {
            const std::string title = std::string(words[rng() % 8]) + " " + words[rng() % 8] + " " + words[rng() % 8];
            db.execute("INSERT INTO ITEM_INFO_ROOT_VAR_GROUP VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'Root/Var', ?7, ?8)",
                       {i + 1, ItemNumber(i), "img" + std::to_string(i % 5000) + ".jpg", title, "White",
                        "20 x 30", "doc" + std::to_string(i) + ".pdf", nullptr});
        }
        db.commitTrans();
        db.execute("CREATE INDEX ix_item_number ON ITEM_INFO_ROOT_VAR_GROUP (ITEM_NUMBER)");
        db.close();
        db_ = Database::open(path_, OpenMode::ReadOnly);
    }
    ~Catalogue() {
        db_.close();
        std::filesystem::remove_all(folder_);
    }
    const Database& db() const { return db_; }
    const std::string& path() const { return path_; }

private:
    std::string folder_, path_;
    Database db_;
};

Catalogue& Shared() {
    static Catalogue c;
    return c;
}

// Product numbers to look up, spread over the table.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        std::mt19937 rng(7);
        for (int i = 0; i < 4096; ++i) k.push_back(ItemNumber(static_cast<int>(rng() % kRows)));
        return k;
    }();
    return keys;
}

// A stored query as the page builders run it: look it up by name, set the
// parameter, open a snapshot, read a few fields.
void BM_StoredPointQuery(benchmark::State& state) {
    const Database& db = Shared().db();
    const auto& keys = Keys();
    std::size_t i = 0;
    for (auto _ : state) {
        QueryDef q = db.queryDef("GetProductInfo");
        q.setParam("Product Number", keys[i++ % keys.size()]);
        Recordset rs = q.openSnapshot();
        if (!rs.eof()) {
            benchmark::DoNotOptimize(rs["TITLE_1"].text().size() + rs["IMAGE"].text().size());
            benchmark::DoNotOptimize(rs["ITEM_ID"].toInt());
        }
    }
}
BENCHMARK(BM_StoredPointQuery);

// The same with the QueryDef kept between runs.
void BM_StoredPointQueryKept(benchmark::State& state) {
    QueryDef q = Shared().db().queryDef("GetProductInfo");
    const auto& keys = Keys();
    std::size_t i = 0;
    for (auto _ : state) {
        q.setParam("Product Number", keys[i++ % keys.size()]);
        Recordset rs = q.openSnapshot();
        if (!rs.eof()) {
            benchmark::DoNotOptimize(rs["TITLE_1"].text().size() + rs["IMAGE"].text().size());
            benchmark::DoNotOptimize(rs["ITEM_ID"].toInt());
        }
    }
}
BENCHMARK(BM_StoredPointQueryKept);

// A statement the program composes itself, with its value bound.
void BM_ComposedPointQuery(benchmark::State& state) {
    const Database& db = Shared().db();
    const auto& keys = Keys();
    std::size_t i = 0;
    for (auto _ : state) {
        Recordset rs = db.openSnapshot(
            "SELECT ITEM_ID, ITEM_NUMBER, IMAGE, TITLE_1, TITLE_2 FROM ITEM_INFO_ROOT_VAR_GROUP WHERE ITEM_NUMBER = ?1",
            {keys[i++ % keys.size()]});
        if (!rs.eof()) benchmark::DoNotOptimize(rs["TITLE_1"].text().size() + rs["IMAGE"].text().size());
    }
}
BENCHMARK(BM_ComposedPointQuery);

// Ten stored point queries in a row, as one product detail page runs them.
void BM_DetailPageOfTenQueries(benchmark::State& state) {
    const Database& db = Shared().db();
    const auto& keys = Keys();
    std::size_t i = 0;
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k) {
            QueryDef q = db.queryDef("GetProductInfo");
            q.setParam("Product Number", keys[i++ % keys.size()]);
            Recordset rs = q.openSnapshot();
            if (!rs.eof()) benchmark::DoNotOptimize(rs["TITLE_1"].text().size());
        }
    }
}
BENCHMARK(BM_DetailPageOfTenQueries)->Unit(benchmark::kMicrosecond);

// A raw connection set up as the layer sets up its read-only ones.
void OpenRaw(sqlite3** db) {
    sqlite3_open_v2(Shared().path().c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(*db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
}

// Raw sqlite3, the statement prepared once: the floor under the layer.
void BM_RawPreparedOnce(benchmark::State& state) {
    sqlite3* db = nullptr;
    OpenRaw(&db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT TITLE_1, TITLE_2, PDF, ITEM_ID, IMAGE, BULLETS FROM ITEM_INFO_ROOT_VAR_GROUP "
                       "WHERE ITEM_NUMBER = ?1",
                       -1, &st, nullptr);
    const auto& keys = Keys();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = keys[i++ % keys.size()];
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            std::string title(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            std::string image(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)));
            benchmark::DoNotOptimize(title.size() + image.size() + sqlite3_column_int64(st, 3));
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_RawPreparedOnce);

// Raw sqlite3, prepared at every run (what a layer without a statement cache pays).
void BM_RawPreparedEachTime(benchmark::State& state) {
    sqlite3* db = nullptr;
    OpenRaw(&db);
    const auto& keys = Keys();
    std::size_t i = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT TITLE_1, TITLE_2, PDF, ITEM_ID, IMAGE, BULLETS FROM ITEM_INFO_ROOT_VAR_GROUP "
                           "WHERE ITEM_NUMBER = ?1",
                           -1, &st, nullptr);
        const std::string& key = keys[i++ % keys.size()];
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            std::string title(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            benchmark::DoNotOptimize(title.size());
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawPreparedEachTime);

// A description search: jetlike over every title of the table.
void BM_JetLikeScan(benchmark::State& state) {
    const Database& db = Shared().db();
    for (auto _ : state) {
        Recordset rs = db.openSnapshot(
            "SELECT count(*) FROM ITEM_INFO_ROOT_VAR_GROUP WHERE jetlike(ifnull(TITLE_1, '') || ' ' || "
            "ifnull(TITLE_2, ''), ?1)",
            {"*bowl*white*"});
        benchmark::DoNotOptimize(rs[0].toInt());
    }
}
BENCHMARK(BM_JetLikeScan)->Unit(benchmark::kMillisecond);

// The same scan with SQL's own LIKE, for comparison.
void BM_SqlLikeScan(benchmark::State& state) {
    const Database& db = Shared().db();
    for (auto _ : state) {
        Recordset rs = db.openSnapshot(
            "SELECT count(*) FROM ITEM_INFO_ROOT_VAR_GROUP WHERE ifnull(TITLE_1, '') || ' ' || ifnull(TITLE_2, '') "
            "LIKE ?1",
            {"%bowl%white%"});
        benchmark::DoNotOptimize(rs[0].toInt());
    }
}
BENCHMARK(BM_SqlLikeScan)->Unit(benchmark::kMillisecond);

// The scan alone, without any matching: what the two scans above add to it.
void BM_ScanOnly(benchmark::State& state) {
    const Database& db = Shared().db();
    for (auto _ : state) {
        Recordset rs = db.openSnapshot(
            "SELECT count(*) FROM ITEM_INFO_ROOT_VAR_GROUP WHERE length(ifnull(TITLE_1, '') || ' ' || "
            "ifnull(TITLE_2, '')) > ?1",
            {0});
        benchmark::DoNotOptimize(rs[0].toInt());
    }
}
BENCHMARK(BM_ScanOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
