// The retailer sales detail page over 2,000 stores and a year (12 months × 5 products a store:
// 120,000 sales rows): the detail rows and cells written per second and the time of the whole
// run (the sales query, the fill and the save).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/BenchDatabase.h"
#include "reports/sales/Report_RetailSales.h"

namespace {

constexpr int kStores = 2000;
constexpr int kRows = kStores * 12 * 5;
// Seven detail columns and the mirror formula a row.
constexpr int kCellsPerRow = 8;

struct Criteria : IReportCriteria {
    int32_t RegionID() const override { return 1; }
    int32_t DistributorID() const override { return 0; }
    int32_t ManagerID() const override { return 0; }
    int32_t SortIndex() const override { return 0; }
    int Summary() const override { return 0; }
    int ExecSummary() const override { return 0; }
    int KPXOnly() const override { return 0; }
    bool SortOption(int) const override { return false; }
    QWidget* OwnerWindow() override { return nullptr; }
    basic::Date PeriodStart() const override { return basic::DateSerial(2009, 1, 1); }
    basic::Date PeriodEnd() const override { return basic::DateSerial(2009, 12, 31); }
    basic::Date ReportYear() const override { return PeriodEnd(); }
    basic::Variant BatchID() const override { return basic::Variant::Null(); }
    basic::Variant TamberBatchID() const override { return basic::Variant::Null(); }
    std::string TemplateFolder() const override { return LEDGRA_TEMPLATES_BUILT; }
};

void fill(const benchsupport::BenchDatabase::Exec& exec) {
    // One retailer, its 2,000 stores in ten states, each related to one distributor, and a
    // sale per store, month and product.
    exec("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc) VALUES (1, 'Acme Lumber')");
    exec("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName) VALUES (11, 'Ajax Wholesale')");
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(kStores) +
         ") INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, "
         "RetailerStoreNo, RetailerStoreState, Attributes) SELECT 100 + i, 1, 'Store ' || printf('%05d', i), "
         "'#' || i, 'S' || (i % 10), 4 FROM n");
    exec("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) "
         "SELECT 11, RetailerRegionID FROM RetailerRegion WHERE RetailerRegionParentID = 1");
    exec("WITH RECURSIVE m(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM m WHERE k < 12), "
         "p(t) AS (SELECT 1 UNION ALL SELECT t + 1 FROM p WHERE t < 5) "
         "INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, "
         "RetailerRegionSalesAmt, Attributes, RetailerRegionID, DistributorRegionID) "
         "SELECT dr.DistroRetailID, p.t, printf('2009-%02d-15 00:00:00.000', m.k), 100 + m.k * p.t, 0, "
         "dr.RetailerRegionID, 11 FROM DistributorRetailerRegion AS dr, m, p");
}

benchsupport::BenchDatabase& fixture() {
    // The report finds its templates through the setting, set before anything runs.
    static const bool templates = setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1) == 0;
    (void)templates;
    static benchsupport::BenchDatabase db("sales", fill);
    return db;
}

// The whole run as the Reports window starts it: query, fill and save.
void BM_RetailSalesDetailPage(benchmark::State& state) {
    fixture();
    Criteria criteria;
    for (auto _ : state) {
        Report_RetailSales report;
        const std::string path = report.CreateReport(1, 0, basic::Variant(criteria.PeriodStart()),
                                                     basic::Variant(criteria.PeriodEnd()), criteria.TemplateFolder(),
                                                     criteria);
        if (path.empty()) state.SkipWithError("nothing was saved");
        benchmark::DoNotOptimize(path);
    }
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * kRows, benchmark::Counter::kIsRate);
    state.counters["cells/s"] =
        benchmark::Counter(double(state.iterations()) * kRows * kCellsPerRow, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RetailSalesDetailPage)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
