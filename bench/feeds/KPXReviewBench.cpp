// The feed review window and the batch detail report at scale, on the offscreen platform: the
// review window filled with 50,000 pending lines (the query, the binding and the colouring of
// every row), and the batch detail workbook of a batch of 100,000 lines in 2,000 customers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "areas/feeds/kpx/fKPXSalesEntry.h"
#include "bench/BulkImportRun.h"
#include "bench/feeds/FeedBenchData.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/controls/grid/Grid.h"
#include "platform/workbook/Workbook.h"
#include "reports/Report_KPXBatch.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"

namespace fs = std::filesystem;

namespace {

// A fresh database with `lines` pending lines of batch 1 over `customers` customers (every third
// line without a store), signed in as an administrator.
void installLines(int lines, int customers) {
    const std::string cs = databench::freshDatabase("feedreview");
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    // All inserts run in one transaction, committed below, so the database sees the whole batch at
    // once.
    s.begin();
    for (const std::string& sql : feedbench::administratorRows()) s.executeNative(sql);
    s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (1, 'Harbor', 0)");
    // Ship-to 1 maps to region 1; ship-to 2 has a NULL RetailerRegionID, so lines pointing at it
    // have no store.
    s.executeNative("INSERT INTO KPXShipTo (KPXShipToID, RetailerName, ShipToID, RetailerRegionID, DataSource, Deleted) "
                    "VALUES (1, 'Harbor', 500, 1, 'KPX', 0), (2, 'Nobody', 501, NULL, 'KPX', 0)");
    s.executeNative("INSERT INTO KPXProduct (MajorMinorID, KPXProductDesc, ProductTypeID) VALUES (1001, 'Joist', 1)");
    // TotalRows is bound to `lines`, so the batch header agrees with the number of KPXSales rows
    // inserted.
    s.executeNative("INSERT INTO KPXBatch (BatchID, Filename, TotalRows, TotalSales, DataSource) VALUES (1, 'big.xlsx', ?, 0, 'KPX')",
                    {lines});
    // Example with 50,000 lines and 300 customers: i = 7 gives customer "CUSTOMER 7", amount 17.25
    // and ship-to 1, while i = 0, 3, …, 49,998 (16,667 lines) get ship-to 2.
    for (int i = 0; i < lines; ++i)
        s.executeNative("INSERT INTO KPXSales (BatchID, ActivityDate, Warehouse, Customer, SalesAmt, KPXShipToID, MajorMinorID, "
                        "ShipToName, ShipToCity, ShipToState) VALUES (1, '2009-03-03', 'W1', ?, ?, ?, 1001, 'Harbor', "
                        "'Boston', 'MA')",
                        {"CUSTOMER " + std::to_string(i % customers), 10.25 + i % 100, i % 3 == 0 ? 2 : 1});
    s.commit();
    c.Close();
    // The gateway is installed only after the fill connection is closed.
    feedbench::signInAdministrator(cs);
}

void BM_ReviewWindowFill50k(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    // The database is built once, outside the timed loop, so only the grid fill is measured.
    installLines(50000, 300);
    auto answers = std::make_shared<benchsupport::FileAnswers>();
    auto previous = forms::SetDialogProvider(answers);
    // The same window is refilled on each iteration.
    auto& window = forms::Default<fKPXSalesEntry>();
    for (auto _ : state) window.PopulateGrid();
    // Grid rows minus the fixed heading rows: 50,000 when every pending line is shown.
    state.counters["lines"] = static_cast<double>(window.grdSales->Rows() - window.grdSales->FixedRows());
    window.Unload();
    forms::SetDialogProvider(previous);
}
BENCHMARK(BM_ReviewWindowFill50k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Saves every report under one scratch name.
class SaveAnswers : public benchsupport::FileAnswers {
public:
    std::string savePath;
    // The dialog ignores the request and returns whatever `savePath` holds, which is set before
    // the provider is installed.
    std::string saveFile(const forms::FileDialogRequest&) override { return savePath; }
};

void BM_BatchDetailReport100k(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    // The last argument 1 overwrites any existing value.
    setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
    installLines(100000, 2000);
    auto answers = std::make_shared<SaveAnswers>();
    const fs::path dir = fs::temp_directory_path() / ("ledgra-batch-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    answers->savePath = (dir / "batch.xlsx").string();
    auto previous = forms::SetDialogProvider(answers);
    for (auto _ : state) {
        state.PauseTiming();
        // Deleting the previous workbook outside the timing makes each run write a new file.
        fs::remove(answers->savePath);
        state.ResumeTiming();
        // An empty path from CreateReport counts as a failed run.
        if (Report_KPXBatch().CreateReport(1, workbook::TemplatesFolder(), nullptr).empty())
            state.SkipWithError("no workbook written");
    }
    forms::SetDialogProvider(previous);
    // Removes the scratch folder with its workbook once the provider is restored.
    fs::remove_all(dir);
}
BENCHMARK(BM_BatchDetailReport100k)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
