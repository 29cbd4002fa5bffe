// The data layer on the embedded database built from the schema: single-row inserts through
// "exec …AddRow" texts and INSERT statements with the identity read back (RunInsertSQLReturnID),
// rows per second read into a client recordset (RunSQLReturnRS), and the retailer tree reader
// on a 10,000-region tree (100 retailers, 9 divisions each, 10 stores per division).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDatabase.h"
#include "data/clsDB.h"

namespace {

using databench::fill;
using databench::freshDatabase;

// The text carries a new region number on every iteration (1, 2, 3 and on), so each call inserts a
// row of its own, and the returned id goes through DoNotOptimize so the call is not dropped.
void BM_ExecAddRowReturnID(benchmark::State& state) {
    SQLExec exec;
    exec.setConnectString(freshDatabase("addrow"));
    int region = 0;
    for (auto _ : state) {
        int32_t id = exec.RunInsertSQLReturnID("exec RetailerRegionCoefficientAddRow 2009,0.25," + std::to_string(++region) + ",1");
        benchmark::DoNotOptimize(id);
    }
    // kIsRate divides the iteration count by the elapsed time, so 2,000 iterations in 0.5 s report
    // 4,000 inserts/s.
    state.counters["inserts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExecAddRowReturnID)->Unit(benchmark::kMicrosecond);

void BM_InsertSQLReturnID(benchmark::State& state) {
    SQLExec exec;
    exec.setConnectString(freshDatabase("insert"));
    for (auto _ : state) {
        // Unlike the AddRow case, the same literal text is sent on every iteration.
        int32_t id = exec.RunInsertSQLReturnID("INSERT INTO Mill (MillName) VALUES ('North Mill')");
        benchmark::DoNotOptimize(id);
    }
    state.counters["inserts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertSQLReturnID)->Unit(benchmark::kMicrosecond);

// A fresh database with `rows` retailer sales rows.
std::string salesDatabase(const char* name, int rows) {
    // Each benchmark that calls this gets a new file, so the read and walk benchmarks never share
    // rows.
    std::string cs = freshDatabase(name);
    // The recursive CTE counts i from 1 to `rows`, so Arg(10000) gives 10,000 rows; DistroRetailID
    // runs 0..49 and ProductTypeID 1..9, and fill commits them all in one transaction.
    fill(cs, {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
              ") INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, "
              "RetailerRegionSalesAmt, RetailerSalesBatchID, Attributes) "
              "SELECT i % 50, 1 + i % 9, '2009-03-15 00:00:00.000', i * 1.25, 0, 0 FROM n"});
    return cs;
}

void BM_RunSQLReturnRS(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::string cs = salesDatabase("read", rows);
    SQLExec exec;
    exec.setConnectString(cs);
    for (auto _ : state) {
        // The whole table is read again on every iteration, so each timed pass includes building
        // the full recordset.
        auto rs = exec.RunSQLReturnRS("SELECT RetailerRegionSalesID, DistroRetailID, ProductTypeID, RetailerRegionSalesDate, "
                                      "RetailerRegionSalesAmt FROM RetailerRegionSales");
        benchmark::DoNotOptimize(rs->RecordCount());
    }
    // Rows per second counts every row of every pass: 10,000 rows read 50 times in 1 s gives
    // 500,000 rows/s.
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunSQLReturnRS)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same read walked from the first row to the last, reading two fields of each row, as the
// gateway's callers do.
void BM_RunSQLReturnRSWalk(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::string cs = salesDatabase("walk", rows);
    SQLExec exec;
    exec.setConnectString(cs);
    for (auto _ : state) {
        auto rs = exec.RunSQLReturnRS("SELECT RetailerRegionSalesID, RetailerRegionSalesAmt FROM RetailerRegionSales");
        // Both fields are taken by ordinal once, before the walk, so the loop times only moving
        // and reading values, not the lookup of fields.
        ado::Field id = rs->Fields(basic::Variant(int32_t{0}));
        ado::Field amount = rs->Fields(basic::Variant(int32_t{1}));
        double total = 0;
        // Summing both values into `total`, which then goes to DoNotOptimize, keeps every read
        // from being optimised away.
        for (; !rs->EOF_(); rs->MoveNext()) total += amount.Value().toDouble() + id.Value().toDouble();
        benchmark::DoNotOptimize(total);
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunSQLReturnRSWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

std::string treeDatabase() {
    std::string cs = freshDatabase("tree");
    std::vector<std::string> sql;
    // Ids are handed out in order: a retailer, then each of its divisions followed by that
    // division's 10 stores, so retailer 0 is id 1, division 0 is id 2 with stores 3..12, and
    // division 1 is id 13.
    int id = 0;
    // 100 retailers × (1 + 9 divisions + 90 stores) gives the 10,000 regions.
    for (int r = 0; r < 100; ++r) {
        int retailer = ++id;
        sql.push_back("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (" +
                      std::to_string(retailer) + ", 'Retailer " + std::to_string(r) + "', 0)");
        for (int d = 0; d < 9; ++d) {
            int division = ++id;
            sql.push_back("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes) "
                          "VALUES (" + std::to_string(division) + ", " + std::to_string(retailer) + ", 'Division " +
                          std::to_string(d) + "', 0)");
            for (int s = 0; s < 10; ++s)
                sql.push_back("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, "
                              "Attributes, RetailerStoreState, RetailerStoreNo) VALUES (" + std::to_string(++id) + ", " +
                              std::to_string(division) + ", 'Store', 4, 'MA', '" + std::to_string(s) + "')");
        }
    }
    // All 10,000 INSERTs are committed in one transaction.
    fill(cs, sql);
    return cs;
}

void BM_TreePreorder10k(benchmark::State& state) {
    clsDB db;
    db.setConnection(treeDatabase());
    size_t nodes = 0;
    for (auto _ : state) {
        auto t = db.GetRetailerRegionTreePreorderTraversal(false, 0);
        // Counts the leading non-null entries, stopping at the first null or at the end; it is
        // reset each pass, so the counter reports the last traversal.
        nodes = 0;
        while (nodes < t->size() && (*t)[nodes]) ++nodes;
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(state.iterations() * nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TreePreorder10k)->Unit(benchmark::kMillisecond);

void BM_TreeGenerations10k(benchmark::State& state) {
    clsDB db;
    db.setConnection(treeDatabase());
    for (auto _ : state) {
        auto tree = db.GetRetailerRegionTree(0, 0x10000, false, "");
        long rows = 0;
        // Each Execute call gives the next recordset; the loop adds each one's row count and stops
        // at the first one that comes back at EOF.
        for (auto rs = tree->Execute(); !rs->EOF_(); rs = tree->Execute()) rows += rs->RecordCount();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_TreeGenerations10k)->Unit(benchmark::kMillisecond);

void BM_TreeFlatString10k(benchmark::State& state) {
    clsDB db;
    db.setConnection(treeDatabase());
    // Only the size of the returned string is kept, so the string itself must be built.
    for (auto _ : state) benchmark::DoNotOptimize(db.GetRetailerRegionTree_FlatString(0).size());
}
BENCHMARK(BM_TreeFlatString10k)->Unit(benchmark::kMillisecond);

}  // namespace
