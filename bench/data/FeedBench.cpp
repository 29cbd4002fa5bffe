// The KPX feed at the size of a large month: 5,000 ship-tos of 500 stores and 50,000 pending
// sales lines. The ship-to search the sales import makes once per line (calls per second), the
// review window's load of every pending line, and the processing that books them all.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDatabase.h"
#include "data/clsDB.h"

namespace {

constexpr int kFeedStores = 500, kFeedShipTos = 5000, kFeedLines = 50000, kFeedProducts = 100, kFeedNames = 10;

const char* const kRetailerNames[kFeedNames] = {"Acme Lumber", "Beta Supply", "Cedar Yard", "Delta Builders Supply",
                                            "Evergreen Home Center", "Frontier Lumber", "Granite Building Supply",
                                            "Harbor Hardware", "Ironwood Supply", "Juniper Lumber"};
const char* const kFeedCities[kFeedNames] = {"Seattle", "Tacoma", "Spokane", "Yakima", "Olympia",
                                     "Bellevue", "Everett", "Kent", "Renton", "Vancouver"};

// A values list of the ten names or cities, for the fills below.
std::string feedValuesOf(const char* const (&texts)[kFeedNames]) {
    std::string values;
    for (int i = 0; i < kFeedNames; ++i)
        values += std::string(i ? ", " : "") + "(" + std::to_string(i) + ", '" + texts[i] + "')";
    return values;
}

// Retailer 1 with stores 2..501; ship-to i (1..5000) of retailer name i % 10, number i % 2500
// (two ship-tos share each number), city i / 10 % 10, store 2 + i % 500; product types for
// products 1000..1099; line j (1..50000) of KPX batch 1 at ship-to 1 + j % 5000.
const std::string& feedDatabase() {
    static const std::string cs = [] {
        std::string db = databench::freshDatabase("feeds");
        const std::string upTo = "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < ";
        databench::fill(db, {
            "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (1, 'Retailer', 0)",
            upTo + std::to_string(kFeedStores) + ") INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, "
                "RetailerRegionDesc, RetailerStoreState, Attributes) SELECT 1 + i, 1, 'Store', 'WA', 4 FROM s",
            upTo + std::to_string(kFeedProducts) + ") INSERT INTO KPXProduct (MajorMinorID, KPXProductDesc, ProductTypeID) "
                "SELECT 999 + i, 'Product', 1 + i % 9 FROM s",
            "INSERT INTO KPXBatch (BatchID, Filename, DataSource) VALUES (1, 'month.xlsx', 'KPX')",
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " + std::to_string(kFeedShipTos) +
                "), n(k, name) AS (VALUES " + feedValuesOf(kRetailerNames) + "), c(k, city) AS (VALUES " + feedValuesOf(kFeedCities) +
                ") INSERT INTO KPXShipTo (KPXShipToID, RetailerName, ShipToID, StoreLocation, State, RetailerRegionID, "
                "DataSource, Deleted) SELECT i, n.name, i % 2500, c.city, 'WA', 2 + i % " + std::to_string(kFeedStores) +
                ", 'KPX', 0 FROM s JOIN n ON n.k = i % 10 JOIN c ON c.k = i / 10 % 10",
            upTo + std::to_string(kFeedLines) + ") INSERT INTO KPXSales (BatchID, ActivityDate, Warehouse, Customer, "
                "SalesAmt, KPXShipToID, MajorMinorID, ShipToName, ShipToCity, ShipToState, Imported, Deleted) SELECT 1, "
                "'2009-03-15 00:00:00.000', 'W1', 'CUSTOMER', 10 + i % 90, 1 + i % " + std::to_string(kFeedShipTos) +
                ", 1000 + i % " + std::to_string(kFeedProducts) + ", 'Ship-to', 'Seattle', 'WA', 0, 0 FROM s",
        });
        return db;
    }();
    return cs;
}

// The retailer sales rows the processing booked.
long bookedSales(const std::string& cs) {
    ado::Connection c;
    c.Open(cs);
    auto rs = c.Execute("SELECT COUNT(*) FROM RetailerRegionSales");
    return rs->Fields(basic::Variant(int32_t{0})).Value().toLong();
}

// The search of each line of a sales workbook: number, name, city and state of a ship-to.
void BM_FindKPXShipTo(benchmark::State& state) {
    clsDB db;
    db.setConnection(feedDatabase());
    int i = 1;
    for (auto _ : state) {
        auto rs = db.FindKPXShipTo("W1", i % 2500, kRetailerNames[i % kFeedNames], kFeedCities[i / 10 % kFeedNames], "WA", "");
        benchmark::DoNotOptimize(rs->Fields(basic::Variant(int32_t{0})).Value());
        i = i % kFeedShipTos + 1;
    }
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindKPXShipTo)->Unit(benchmark::kMicrosecond);

// The review window's grid: every pending line, read to the end.
void BM_GetAllKPXSales(benchmark::State& state) {
    clsDB db;
    db.setConnection(feedDatabase());
    for (auto _ : state) {
        auto rs = db.GetAllKPXSales("KPX");
        long lines = 0;
        for (; !rs->EOF_(); rs->MoveNext()) ++lines;
        if (lines != kFeedLines) state.SkipWithError("not every line was listed");
    }
}
BENCHMARK(BM_GetAllKPXSales)->Unit(benchmark::kMillisecond)->Iterations(5);

// Booking all 50,000 lines, on a copy of the lines put back before each run (not timed).
void BM_UpdateKPXSalesData(benchmark::State& state) {
    clsDB db;
    db.setConnection(feedDatabase());
    for (auto _ : state) {
        state.PauseTiming();
        databench::fill(feedDatabase(), {"UPDATE KPXSales SET Imported = 0, ImportedDate = NULL",
                                         "DELETE FROM RetailerRegionSales", "DELETE FROM DistributorRetailerRegion"});
        state.ResumeTiming();
        db.UpdateKPXSalesData();
    }
    if (bookedSales(feedDatabase()) != kFeedLines) state.SkipWithError("not every line was booked");
}
BENCHMARK(BM_UpdateKPXSalesData)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
