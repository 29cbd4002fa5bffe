// The Tamber review window at scale, on the offscreen platform: Refresh Grid over 50,000 pending
// lines to a painted window (the query, the binding, the colouring of every row, the status
// total, the paint).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "areas/feeds/tamber/fTamberSalesEntry.h"
#include "bench/BulkImportRun.h"
#include "bench/feeds/FeedBenchData.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/controls/grid/Grid.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"

namespace {

// A fresh database with `lines` pending lines of batch 1 over `customers` customers (every third
// line without a store, every seventh with an unmapped code), signed in as an administrator.
void installTamberLines(int lines, int customers) {
    const std::string cs = databench::freshDatabase("tamberreview");
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    for (const std::string& sql : feedbench::administratorRows()) s.executeNative(sql);
    s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (1, 'Harbor', 0)");
    s.executeNative("INSERT INTO TamberShipTo (TamberShipToID, RetailerName, ShipToID, StoreLocation, State, "
                    "RetailerRegionID, Deleted) VALUES (1, 'Harbor', 500, 'Boston', 'MA', 1, 0), "
                    "(2, 'Nobody', 501, 'Nowhere', 'ZZ', NULL, 0)");
    s.executeNative("INSERT INTO TamberProduct (MajorMinorID, TamberProductDesc, ProductTypeID) VALUES "
                    "(1001, 'Sheathing', 1), (1002, 'Rim Board', NULL)");
    s.executeNative("INSERT INTO TamberBatch (BatchID, Filename, TotalRows, TotalSales) VALUES (1, 'big.xlsx', ?, 0)", {lines});
    for (int i = 0; i < lines; ++i)
        s.executeNative("INSERT INTO TamberSales (BatchID, ActivityDate, Warehouse, Customer, SalesAmt, TamberShipToID, "
                        "MajorMinorID, ShipToName, ShipToCity, ShipToState, ImportShipToID) VALUES (1, '2009-03-31', 'W1', ?, "
                        "?, ?, ?, 'Harbor', 'Boston', 'MA', '500')",
                        {"CUSTOMER " + std::to_string(i % customers), 10.25 + i % 100, i % 3 == 0 ? 2 : 1,
                         i % 7 == 0 ? 1002 : 1001});
    s.commit();
    c.Close();
    feedbench::signInAdministrator(cs);
}

void BM_TamberReviewRefresh50k(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    installTamberLines(50000, 300);
    auto answers = std::make_shared<benchsupport::FileAnswers>();
    auto previous = forms::SetDialogProvider(answers);
    auto& window = forms::Default<fTamberSalesEntry>();
    window.Show();
    for (auto _ : state) {
        window.mnuEditRefreshGrid_Click();
        window.repaint();
    }
    state.counters["lines"] = static_cast<double>(window.grdSales->Rows() - window.grdSales->FixedRows());
    window.Unload();
    forms::SetDialogProvider(previous);
}
BENCHMARK(BM_TamberReviewRefresh50k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
