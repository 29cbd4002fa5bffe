// The two sales reads the retail rebate generator makes, one per store and month, on a
// retailer of 500 stores (10 divisions of 50) with 36 months of sales in 10 product types
// (180,000 rows): calls per second for one store's month, and the time of one call for the
// whole retailer's month.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDatabase.h"
#include "data/clsDB.h"

namespace {

// 10 divisions of 50 stores make 500 stores; 500 stores × 36 months × 10 product types make the
// 180,000 sales rows.
constexpr int kDivisions = 10, kStoresPerDivision = 50, kMonths = 36, kProducts = 10;
constexpr int kStores = kDivisions * kStoresPerDivision;

// Retailer 1; divisions 2..11; stores 12..511, each buying through its own relation with
// distributor 1; one sale per store, month (January 2007 on) and product type.
const std::string& salesDatabase() {
    // The static is built on the first call only, so all four benchmarks share one filled file and
    // none rebuilds it.
    static const std::string cs = [] {
        std::string db = databench::freshDatabase("sales-queries");
        // The sales rows below use product types 1 to 10; this adds type 10.
        std::vector<std::string> sql = {
            "INSERT INTO Product (ProductTypeID, ProductDesc, PrintVisible) VALUES (10, 'Extra', 1)",
            "INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName, Attributes) VALUES (1, 'North', 0)",
            "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (1, 'Retailer', 0)",
        };
        for (int d = 0; d < kDivisions; ++d)
            sql.push_back("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, "
                          "Attributes) VALUES (" + std::to_string(2 + d) + ", 1, 'Division', 0)");
        // i runs 0..499: store id 12 + i, parent and DivisionID 2 + i / 50, so i = 0 is store 12
        // in division 2 and i = 499 is store 511 in division 11.
        sql.push_back("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                      std::to_string(kStores - 1) +
                      ") INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, DivisionID, "
                      "RetailerRegionDesc, RetailerStoreState, Attributes) SELECT 12 + i, 2 + i / " +
                      std::to_string(kStoresPerDivision) + ", 2 + i / " + std::to_string(kStoresPerDivision) +
                      ", 'Store', 'WA', 4 FROM s");
        // One relation per store, its DistroRetailID equal to the store's id, which the sales rows
        // below reuse.
        sql.push_back("INSERT INTO DistributorRetailerRegion (DistroRetailID, DistributorRegionID, RetailerRegionID) "
                      "SELECT RetailerRegionID, 1, RetailerRegionID FROM RetailerRegion WHERE RetailerRegionID >= 12");
        // k runs 0..35 and t 1..10: k = 0 dates a sale 2007-01-15, k = 26 gives 2009-03-15, k = 35
        // gives 2009-12-15; each amount is 10 + t.
        sql.push_back("WITH RECURSIVE m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < " +
                      std::to_string(kMonths - 1) + "), p(t) AS (SELECT 1 UNION ALL SELECT t + 1 FROM p WHERE t < " +
                      std::to_string(kProducts) +
                      ") INSERT INTO RetailerRegionSales (DistroRetailID, RetailerRegionID, DistributorRegionID, "
                      "ProductTypeID, RetailerRegionSalesDate, RetailerRegionSalesAmt, RetailerSalesBatchID, Attributes) "
                      "SELECT r.RetailerRegionID, r.RetailerRegionID, 1, p.t, "
                      "strftime('%Y-%m-%d 00:00:00.000', '2007-01-15', '+' || m.k || ' months'), 10 + p.t, 0, 0 "
                      "FROM RetailerRegion AS r, m, p WHERE r.RetailerRegionID >= 12");
        // All the fixture statements are committed in one transaction.
        databench::fill(db, sql);
        return db;
    }();
    return cs;
}

// March 2009, the last of the 36 months.
const char* const kStart = "3/1/2009";
// The rows of k = 26, dated 2009-03-15, fall between these two dates.
const char* const kEnd = "3/31/2009";

void BM_SalesByDateOneStoreMonth(benchmark::State& state) {
    clsDB db;
    db.setConnection(salesDatabase());
    int store = 0;
    for (auto _ : state) {
        // Store ids cycle 12..511, a different store on each call.
        auto rs = db.GetRetailerRegionSalesByDate(12 + store, kStart, kEnd);
        // The generator finds each product column's row.
        rs->Find("ProductTypeID = 7");
        // Where Find lands on the store's type-7 row, the fill gave it 10 + 7 = 17.
        benchmark::DoNotOptimize(rs->Fields(basic::Variant("SalesAmt")).Value());
        // Wraps after 500 calls, so every store is visited in turn.
        store = (store + 1) % kStores;
    }
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SalesByDateOneStoreMonth)->Unit(benchmark::kMicrosecond);

void BM_TotalSalesOneStoreMonth(benchmark::State& state) {
    clsDB db;
    db.setConnection(salesDatabase());
    int store = 0;
    for (auto _ : state) {
        // The same cycle over the 500 stores as above.
        benchmark::DoNotOptimize(db.GetRetailerRegionTotalSalesAmt(12 + store, kStart, kEnd));
        store = (store + 1) % kStores;
    }
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TotalSalesOneStoreMonth)->Unit(benchmark::kMicrosecond);

void BM_SalesByDateWholeRetailerMonth(benchmark::State& state) {
    clsDB db;
    db.setConnection(salesDatabase());
    // Region 1 is the retailer at the top of the fixture's tree, above every division and store.
    for (auto _ : state) benchmark::DoNotOptimize(db.GetRetailerRegionSalesByDate(1, kStart, kEnd)->RecordCount());
}
BENCHMARK(BM_SalesByDateWholeRetailerMonth)->Unit(benchmark::kMillisecond);

void BM_TotalSalesWholeRetailerMonth(benchmark::State& state) {
    clsDB db;
    db.setConnection(salesDatabase());
    // Region 1, the retailer, over the same dates as the one-store calls.
    for (auto _ : state) benchmark::DoNotOptimize(db.GetRetailerRegionTotalSalesAmt(1, kStart, kEnd));
}
BENCHMARK(BM_TotalSalesWholeRetailerMonth)->Unit(benchmark::kMillisecond);

}  // namespace
