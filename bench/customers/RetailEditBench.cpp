// The retailer editor on the offscreen platform against large databases: filling its tree from
// 10,000 regions, a node click with its region load on 26,000 regions, and the bulk import of
// 5,000 rows (rows per second).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BulkImportRun.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "areas/customers/clsRetailerImport.h"
#include "areas/customers/fRetailEdit.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/workbook/Workbook.h"

namespace {

// All benchmarks share one offscreen application.
QApplication& app() { return benchsupport::OffscreenApplication(); }

// The folder name carries the process ID; each call creates the folder if it is missing.
std::string scratchFolder() {
    std::string dir = std::filesystem::temp_directory_path().string() + "/ledgra-customers-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir;
}

// The program's gateway on a fresh database of `retailers` retailers, each with 9 divisions of
// `stores` stores, so 1 + 9 + 9 × stores regions a retailer; a manager and a distributor on
// every store.
std::shared_ptr<clsDB> installGateway(int retailers, int stores) {
    const std::string cs = databench::freshDatabase("retailers");
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    // The field manager Ann (ID 2) reports to Rita through RSM_ID 1; every store below names
    // manager 2.
    s.executeNative("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (1, 'Rita', 'R', 'Y')");
    s.executeNative("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, RSM_ID, Active) "
                    "VALUES (2, 'Ann', 'F', 1, 'Y')");
    // The one distributor to which every store is linked.
    s.executeNative("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName) VALUES (1, 'Ajax')");
    // IDs are handed out depth first: a retailer, then each division followed by its stores. With
    // 10 stores, a retailer takes 100 IDs, so retailer r holds 100r + 1 to 100r + 100.
    int id = 0;
    for (int r = 0; r < retailers; ++r) {
        const int top = ++id;
        s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (?, ?, 0)",
                        {top, "Retailer " + std::to_string(r)});
        for (int d = 0; d < 9; ++d) {
            const int division = ++id;
            s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, "
                            "Attributes) VALUES (?, ?, ?, 0)", {division, top, "Division " + std::to_string(d)});
            for (int k = 0; k < stores; ++k) {
                const int store = ++id;
                // A store has Attributes 4, its own ID as its store number and its division as
                // DivisionID.
                s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, "
                                "Attributes, RetailerStoreState, RetailerStoreNo, ManagerID, DivisionID) "
                                "VALUES (?, ?, 'Store', 4, 'MA', ?, 2, ?)",
                                {store, division, std::to_string(store), division});
                s.executeNative("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (1, ?)",
                                {store});
            }
        }
    }
    s.commit();
    c.Close();
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    return gateway;
}

void BM_RetailEditPopulateTree10k(benchmark::State& state) {
    app();
    // 100 retailers of 100 regions each make 10,000 nodes.
    installGateway(100, 10);   // 100 × (1 + 9 + 90) regions
    auto& editor = forms::Default<fRetailEdit>();
    // Refills the same editor's tree each iteration; the node count is read once, after the last
    // fill.
    for (auto _ : state) editor.PopulateTree();
    state.counters["nodes"] = editor.tvRetailers->NodeCount();
    forms::UnloadAllForms();
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_RetailEditPopulateTree10k)->Unit(benchmark::kMillisecond);

void BM_RetailEditNodeClick26k(benchmark::State& state) {
    app();
    // 260 retailers of 100 regions each make 26,000 regions.
    installGateway(260, 10);   // 260 × 100 regions
    auto& editor = forms::Default<fRetailEdit>();
    // By the numbering above, 13000 = 129 × 100 + 100, the last ID of the retailer numbered 129,
    // which is a store.
    controls::Node* store = editor.tvRetailers->node("TVP13000");
    // Every iteration clicks the same node, so each pass reloads the same region.
    for (auto _ : state) editor.tree_NodeClick(store);
    // The checked text is "Store", the description every store row was given.
    if (editor.CurrentRegion() == nullptr || editor.txtRetailer[0]->Text() != "Store")
        state.SkipWithError("the store was not shown");
    state.counters["regions"] = 26000;
    forms::UnloadAllForms();
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_RetailEditNodeClick26k)->Unit(benchmark::kMillisecond);

void BM_RetailerImport5000Rows(benchmark::State& state) {
    app();
    // 500 retailers of 9 stores each, the stores naming their retailer's row.
    auto book = workbook::Workbook::create();
    auto sheet = book->Worksheets(1);
    sheet->setName("Retailers");
    // Every tenth row is a retailer (i % 10 == 0) and the nine after it are its stores; data
    // starts on sheet row 3.
    for (int i = 0; i < 5000; ++i) {
        const int row = i + 3;
        const bool retailer = i % 10 == 0;
        sheet->Cells(row, 1).setValue(basic::Variant((retailer ? "Imported Retailer " : "Imported Store ") + std::to_string(i)));
        if (!retailer) {
            sheet->Cells(row, 2).setValue(basic::Variant(std::to_string(i)));
            sheet->Cells(row, 3).setValue(basic::Variant("TX"));
            // Column 5 holds the row of the store's retailer: for i = 13 the row is 16, and 16 − 3
            // = 13 is the row of i = 10.
            sheet->Cells(row, 5).setValue(basic::Variant(static_cast<double>(row - i % 10)));
        }
    }
    // The setup step seeds 10 retailers of 100 regions, 1,000 regions for the import to compare
    // against.
    benchsupport::TimeBulkImport<clsRetailerImport>(
        state, *book, scratchFolder() + "/bulk-add.xlsx",
        [] { installGateway(10, 10); },   // a database of 1,000 regions to compare against
        [](clsRetailerImport& import, forms::Form& caller) { return import.ImportRetailers(caller); });
}
// Each run imports all 5,000 rows, so the count is held at 3.
BENCHMARK(BM_RetailerImport5000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
