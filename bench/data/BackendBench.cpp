// The data layer on the shared server beside the embedded file, each path run on both in one
// run: "exec …AddRow" texts and INSERTs of new literal text with the identity read back
// (RunInsertSQLReturnID, the way a record saves), 100,000 rows read into a client recordset
// (RunSQLReturnRS) and a stored-procedure call (RunSP). Times are on the clock: on the server
// the work happens in another process.
//
// The server comes from LEDGRA_TEST_POSTGRES (a connection setting to its `postgres` database,
// as for the tests); without it only the SQLite side is registered. With a throw-away server:
//
//     scripts/pg-test-server start /tmp/lpg
//     LEDGRA_TEST_POSTGRES="$(cat /tmp/lpg/connection)" build-bench/bench/data/backend_bench
//     scripts/pg-test-server stop /tmp/lpg
//
// Each benchmark works on a fresh database of its own (a file, or a database copied from one
// holding the schema, dropped when the run ends).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "BenchDatabase.h"
#include "data/SQLExec.h"
#include "support/PostgresTest.h"

namespace {

constexpr int kReadRows = 100000;

std::string freshDatabase(const std::string& backend, const std::string& name) {
    if (backend == "sqlite") return databench::freshDatabase(name);
    databench::freshDatabase("unused");   // installs the schema's hooks and the procedures
    return testsupport::FreshPostgresSchemaDatabase("bench_" + name);
}

void perSecond(benchmark::State& state, const char* name) {
    state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void ExecAddRowReturnID(benchmark::State& state, const std::string& backend) {
    SQLExec exec;
    exec.setConnectString(freshDatabase(backend, "addrow"));
    int region = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            exec.RunInsertSQLReturnID("exec RetailerRegionCoefficientAddRow 2009,0.25," + std::to_string(++region) + ",1"));
    perSecond(state, "inserts/s");
}

void InsertNewLiteralsReturnID(benchmark::State& state, const std::string& backend) {
    SQLExec exec;
    exec.setConnectString(freshDatabase(backend, "insert"));
    int n = 0;
    for (auto _ : state) {
        ++n;
        benchmark::DoNotOptimize(exec.RunInsertSQLReturnID(
            "INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate, RetailerRegionPaymentAmt, "
            "RetailerRegionPaymentNote) VALUES (" + std::to_string(1 + n % 50) + ", '2009-10-" + std::to_string(1 + n % 28) +
            "', " + std::to_string(100 + n) + ".25, 'Payment " + std::to_string(n) + "')"));
    }
    perSecond(state, "inserts/s");
}

// The payments for the read, made by one native statement on each backend.
std::string readFixture(const std::string& backend) {
    static std::map<std::string, std::string> made;
    if (auto it = made.find(backend); it != made.end()) return it->second;
    const std::string cs = freshDatabase(backend, "read");
    const std::string n = std::to_string(kReadRows);
    const std::string columns = "INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate, "
                                "RetailerRegionPaymentAmt, RetailerRegionPaymentNote) ";
    databench::fill(cs, {backend == "sqlite"
                             ? "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") " + columns +
                                   "SELECT i % 50 + 1, '2009-10-15 00:00:00.000', 100 + i * 0.25, 'Payment ' || i FROM n"
                             : columns + "SELECT i % 50 + 1, timestamp '2009-10-15', 100 + i * 0.25, 'Payment ' || i "
                                         "FROM generate_series(1, " + n + ") AS i"});
    return made[backend] = cs;
}

void ReadClientRecordset(benchmark::State& state, const std::string& backend) {
    SQLExec exec;
    exec.setConnectString(readFixture(backend));
    for (auto _ : state) {
        auto rs = exec.RunSQLReturnRS("SELECT RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
                                      "RetailerRegionPaymentAmt, RetailerRegionPaymentNote FROM RetailerRegionPayment");
        if (rs->RecordCount() != kReadRows) state.SkipWithError("the read did not bring every row");
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kReadRows, benchmark::Counter::kIsRate);
}

void StoredProcedureCall(benchmark::State& state, const std::string& backend) {
    SQLExec exec;
    exec.setConnectString(freshDatabase(backend, "procedure"));
    for (auto _ : state) exec.RunSP("CheckRequestGetNewCalculatedPayments", {});
    perSecond(state, "calls/s");
}

const bool registered = [] {
    std::vector<std::string> backends{"sqlite"};
    if (testsupport::OnPostgres()) backends.push_back("postgres");
    // Each path on both backends, one after the other.
    for (const auto& [name, fn, unit] : {std::tuple{"ExecAddRowReturnID", &ExecAddRowReturnID, benchmark::kMicrosecond},
                                         std::tuple{"InsertNewLiteralsReturnID", &InsertNewLiteralsReturnID, benchmark::kMicrosecond},
                                         std::tuple{"ReadClientRecordset100k", &ReadClientRecordset, benchmark::kMillisecond},
                                         std::tuple{"StoredProcedureCall", &StoredProcedureCall, benchmark::kMicrosecond}})
        for (const auto& backend : backends)
            benchmark::RegisterBenchmark((std::string("BM_") + name + "/" + backend).c_str(),
                                         [fn = fn, backend](benchmark::State& state) { fn(state, backend); })
                ->Unit(unit)
                ->UseRealTime();
    return true;
}();

}  // namespace
