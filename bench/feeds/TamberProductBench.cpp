// The Tamber product window at scale, on the offscreen platform: its load (the tabs with their
// frames and lists, every list and the grid of unmapped codes read, the window painted) over
// 5,000 product codes and 30 product types, a third of the codes unmapped.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "areas/feeds/tamber/fTamberProduct.h"
#include "bench/BulkImportRun.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TabStrip.h"
#include "platform/controls/grid/Grid.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"

namespace {

constexpr int kCodes = 5000;
constexpr int kProductTypes = 30;

// A fresh database with `kProductTypes` product types and `kCodes` Tamber codes (every third one
// unmapped, the others spread over the types), signed in as an administrator.
void installProducts() {
    const std::string cs = databench::freshDatabase("tamberproducts");
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    s.executeNative("INSERT INTO UserPermissions (ID, Name, Permission) VALUES (901, 'Admin', 1288490189)");
    s.executeNative("INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('BENCH', 'Bench', 901)");
    for (int type = 10; type <= kProductTypes; ++type)
        s.executeNative("INSERT INTO Product (ProductTypeID, ProductDesc, PrintVisible) VALUES (?, ?, 1)",
                        {type, "Product type " + std::to_string(type)});
    for (int i = 0; i < kCodes; ++i) {
        const basic::Variant type = i % 3 == 0 ? basic::Variant::Null() : basic::Variant(1 + i % kProductTypes);
        s.executeNative("INSERT INTO TamberProduct (MajorMinorID, TamberProductDesc, ProductTypeID) VALUES (?, ?, ?)",
                        {100000 + i, "Tamber product " + std::to_string(i), type});
    }
    s.commit();
    c.Close();
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    SetAppSetting(std::make_unique<clsAppSetting>());
    gAppSetting().Permissions()->setDBExec(gateway->DBExec());
    gAppSetting().Permissions()->setLoginID("BENCH");
}

void BM_TamberProductWindowLoad(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    installProducts();
    auto answers = std::make_shared<benchsupport::FileAnswers>();
    auto previous = forms::SetDialogProvider(answers);
    long unmapped = 0, mapped = 0, tabs = 0;
    for (auto _ : state) {
        auto& window = forms::Default<fTamberProduct>();
        window.Show();
        window.grab();   // painted
        state.PauseTiming();
        unmapped = window.grdTamberProduct->Rows() - window.grdTamberProduct->FixedRows();
        tabs = window.tsProduct->TabCount();
        mapped = 0;
        for (auto* list : window.lst) mapped += list->ListCount();
        window.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["tabs"] = static_cast<double>(tabs);
    state.counters["mapped"] = static_cast<double>(mapped);
    state.counters["unmapped"] = static_cast<double>(unmapped);
    forms::SetDialogProvider(previous);
}
BENCHMARK(BM_TamberProductWindowLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
