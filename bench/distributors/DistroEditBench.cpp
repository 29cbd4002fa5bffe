// The distributor editor on the offscreen platform against large databases: filling its tree
// from 5,000 distributors, and the bulk import of a 2,000-row sheet in which half the rows are
// branches (rows per second).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "areas/distributors/clsDistributorImport.h"
#include "areas/distributors/fDistroEdit.h"
#include "bench/BulkImportRun.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Form.h"
#include "platform/workbook/Workbook.h"

namespace {

QApplication& app() { return benchsupport::OffscreenApplication(); }

std::string scratchFolder() {
    std::string dir = std::filesystem::temp_directory_path().string() + "/ledgra-distributors-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir;
}

// The program's gateway on a fresh database of `distributors` top-level distributors with one
// branch each.
std::shared_ptr<clsDB> installGateway(int distributors) {
    const std::string cs = databench::freshDatabase("distributors");
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    int id = 100;
    for (int d = 0; d < distributors; ++d) {
        const int top = ++id;
        s.executeNative("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName, Attributes) VALUES (?, ?, 0)",
                        {top, "Distributor " + std::to_string(d)});
        s.executeNative("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionParentID, DistributorRegionName, "
                        "DistributorRegionLocation, DistributorRegionState, Attributes) VALUES (?, ?, ?, 'Waco', 'TX', 0)",
                        {++id, top, "Distributor " + std::to_string(d)});
    }
    s.commit();
    c.Close();
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    return gateway;
}

void BM_DistroEditPopulateTree5k(benchmark::State& state) {
    app();
    installGateway(2500);   // 2,500 distributors and their 2,500 branches
    auto& editor = forms::Default<fDistroEdit>();
    for (auto _ : state) editor.PopulateTree();
    state.counters["nodes"] = editor.tvDistro->NodeCount();
    if (editor.tvDistro->NodeCount() != 5001) state.SkipWithError("the tree is not whole");   // with KPX
    forms::UnloadAllForms();
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_DistroEditPopulateTree5k)->Unit(benchmark::kMillisecond);

void BM_DistributorImport2000Rows(benchmark::State& state) {
    app();
    // 1,000 distributors, each followed by a branch naming its row.
    auto book = workbook::Workbook::create();
    auto sheet = book->Worksheets(1);
    sheet->setName("Distributors");
    for (int i = 0; i < 2000; ++i) {
        const int row = i + 3;
        const bool branch = i % 2 == 1;
        sheet->Cells(row, 1).setValue(basic::Variant("Imported Distributor " + std::to_string(i / 2)));
        if (branch) {
            sheet->Cells(row, 2).setValue(basic::Variant("City " + std::to_string(i)));
            sheet->Cells(row, 3).setValue(basic::Variant("TX"));
            sheet->Cells(row, 5).setValue(basic::Variant(static_cast<double>(row - 1)));
        }
    }
    benchsupport::TimeBulkImport<clsDistributorImport>(
        state, *book, scratchFolder() + "/bulk-add.xlsx",
        [] { installGateway(500); },   // a database of 1,000 distributors to compare against
        [](clsDistributorImport& import, forms::Form& caller) { return import.ImportDistributors(caller); });
}
BENCHMARK(BM_DistributorImport2000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
