// Single-row inserts through a command, each on its own connection as the command layer
// makes them, beside raw SQLite prepared inserts in autocommit mode on the same kind of
// file; and rows per second read into a client recordset.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "database/sqlite/Sqlite.h"
#include "platform/ado/Ado.h"

namespace {

const char* kSchema =
    "CREATE TABLE Sale (SaleID INTEGER PRIMARY KEY, RegionID INT NOT NULL, Note VARCHAR(50) COLLATE SSCI, "
    "Amount MONEY, SaleDate DATETIME, Pct FLOAT)";

std::string freshFile(const std::string& name) {
    std::string dir = std::filesystem::temp_directory_path().string() + "/ledgra-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    // A new name each time: pooled connections may still hold an earlier file of the run.
    static int counter = 0;
    std::string path = dir + "/" + name + "-" + std::to_string(counter++) + ".db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    return path;
}

std::string freshDatabase(const std::string& name) {
    sqlite::registerProvider();
    std::string cs = "sqlite:" + freshFile(name);
    sqlite::createDatabase(cs);
    ado::Connection c;
    c.Open(cs);
    c.session().executeNative(kSchema);
    return cs;
}

// Raw SQLite: one connection, one prepared statement, each insert its own transaction, with
// the same journal settings the provider uses.
void BM_RawSqliteAutocommitInsert(benchmark::State& state) {
    std::string path = freshFile("raw");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
    sqlite3_create_collation(db, "SSCI", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                                 return sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b),
                                                         n1 < n2 ? n1 : n2);
                             });
    sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Sale (RegionID, Note, Amount, SaleDate, Pct) VALUES (?, ?, ?, ?, ?)", -1, &stmt, nullptr);
    int64_t i = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(stmt, 1, i % 50);
        sqlite3_bind_text(stmt, 2, "Sale note", -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 3, 123.45 + static_cast<double>(i));
        sqlite3_bind_text(stmt, 4, "2009-12-31 00:00:00.000", -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 5, 0.25);
        if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(stmt);
        ++i;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteAutocommitInsert)->Unit(benchmark::kMicrosecond);

// The command layer's way: a new command and connection per call, the values written into
// the SQL text as literals, the records-affected count read, the command detached.
void BM_CommandInsertOwnConnection(benchmark::State& state) {
    std::string cs = freshDatabase("command");
    int64_t i = 0;
    for (auto _ : state) {
        auto command = std::make_shared<ado::Command>();
        command->setActiveConnection(cs);
        command->setCommandText("INSERT INTO Sale (RegionID, Note, Amount, SaleDate, Pct) VALUES (" +
                                std::to_string(i % 50) + ", 'Sale note', " + std::to_string(123.45 + static_cast<double>(i)) +
                                ", '2009-12-31 00:00:00.000', 0.25)");
        command->setCommandType(ado::adCmdText);
        long affected = 0;
        command->Execute(&affected);
        if (affected != 1) state.SkipWithError("insert did not report one row");
        command->clearActiveConnection();
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommandInsertOwnConnection)->Unit(benchmark::kMicrosecond);

// The same with '?' parameters, so the text repeats and stays prepared on the pooled connection.
void BM_CommandInsertParameters(benchmark::State& state) {
    std::string cs = freshDatabase("command-params");
    int64_t i = 0;
    for (auto _ : state) {
        auto command = std::make_shared<ado::Command>();
        command->setActiveConnection(cs);
        command->setCommandText("INSERT INTO Sale (RegionID, Note, Amount, SaleDate, Pct) VALUES (?, ?, ?, ?, ?)");
        auto& p = command->Parameters();
        p.Append(command->CreateParameter("@RegionID", ado::adInteger, ado::adParamInput, 4, basic::Variant(static_cast<int32_t>(i % 50))));
        p.Append(command->CreateParameter("@Note", ado::adVarChar, ado::adParamInput, 50, basic::Variant("Sale note")));
        p.Append(command->CreateParameter("@Amount", ado::adCurrency, ado::adParamInput, 8,
                                          basic::Variant(basic::Currency::fromRaw(1234500 + i * 10000))));
        p.Append(command->CreateParameter("@SaleDate", ado::adDate, ado::adParamInput, 8, basic::Variant(basic::Date(40178))));
        p.Append(command->CreateParameter("@Pct", ado::adDouble, ado::adParamInput, 8, basic::Variant(0.25)));
        long affected = 0;
        command->Execute(&affected);
        command->clearActiveConnection();
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommandInsertParameters)->Unit(benchmark::kMicrosecond);

// 100,000 rows read into a client recordset (every row fetched and converted).
void BM_ReadClientRecordset(benchmark::State& state) {
    const int64_t rows = state.range(0);
    std::string cs = freshDatabase("read");
    {
        ado::Connection c;
        c.Open(cs);
        c.session().executeNative(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
            "INSERT INTO Sale (RegionID, Note, Amount, SaleDate, Pct) "
            "SELECT x % 50, 'Note ' || x, round(x * 1.2345, 4), '2009-12-31 00:00:00.000', x / 7.0 FROM n",
            {basic::Variant(static_cast<int32_t>(rows))});
    }
    for (auto _ : state) {
        auto command = std::make_shared<ado::Command>();
        command->setActiveConnection(cs);
        command->setCommandText("SELECT * FROM Sale");
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(command, ado::adOpenForwardOnly, ado::adLockReadOnly);
        command->clearActiveConnection();
        if (rs->RecordCount() != rows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rs->Fields("Amount").Value());
        rs->Close();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReadClientRecordset)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
