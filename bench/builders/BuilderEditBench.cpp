// The builder editor on the offscreen platform against large databases: opening it on a tree
// of 10,000 builders three levels deep (load, tree, lists), and the bulk import of a 10,000-row "Builders" sheet
// in which half the rows hang under the row above them (rows per second).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "areas/builders/clsBuilderImport.h"
#include "areas/builders/fBuilderEdit.h"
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
    std::string dir = std::filesystem::temp_directory_path().string() + "/ledgra-builders-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir;
}

// The program's gateway on a fresh database of `roots` top-level builders, each with 9 regions
// of 10 subdivisions: 100 builders a root.
std::shared_ptr<clsDB> installGateway(int roots) {
    const std::string cs = databench::freshDatabase("builders");
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    int id = 100;
    auto add = [&](int parent, const std::string& name) {
        ++id;
        if (parent == 0)
            s.executeNative("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, Attributes) VALUES (?, ?, 0)",
                            {id, name});
        else
            s.executeNative("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionParentID, BuilderRegionName, "
                            "Attributes) VALUES (?, ?, ?, 0)", {id, parent, name});
        return id;
    };
    for (int r = 0; r < roots; ++r) {
        const int top = add(0, "Builder " + std::to_string(r));
        for (int d = 0; d < 9; ++d) {
            const int middle = add(top, "Region " + std::to_string(d));
            for (int k = 0; k < 10; ++k) add(middle, "Subdivision " + std::to_string(k));
        }
    }
    s.commit();
    c.Close();
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    return gateway;
}

// Says what a window asks (a failure report among them) instead of asking anybody.
class Tell : public benchsupport::FileAnswers {
public:
    int messageBox(const std::string& prompt, int, const std::string& title, QWidget*) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), prompt.c_str());
        return forms::vbOK;
    }
};

void BM_BuilderEditOpen10k(benchmark::State& state) {
    app();
    installGateway(100);   // 10,000 builders
    auto previous = forms::SetDialogProvider(std::make_shared<Tell>());
    long nodes = 0;
    for (auto _ : state) {
        auto& editor = forms::Default<fBuilderEdit>();
        editor.Show();
        nodes = editor.tvBuilder->NodeCount();
        state.PauseTiming();
        forms::UnloadAllForms();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    if (nodes != 10000) state.SkipWithError("the tree is not whole");
    forms::SetDialogProvider(previous);
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_BuilderEditOpen10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BuilderImport10000Rows(benchmark::State& state) {
    app();
    // 5,000 builders, each followed by one hanging under it.
    auto book = workbook::Workbook::create();
    auto sheet = book->Worksheets(1);
    sheet->setName("Builders");
    for (int i = 0; i < 10000; ++i) {
        const int row = i + 3;
        sheet->Cells(row, 1).setValue(basic::Variant("Imported Builder " + std::to_string(i)));
        sheet->Cells(row, 5).setValue(basic::Variant("note " + std::to_string(i)));
        if (i % 2 == 1) sheet->Cells(row, 6).setValue(basic::Variant(static_cast<double>(row - 1)));
    }
    benchsupport::TimeBulkImport<clsBuilderImport>(
        state, *book, scratchFolder() + "/bulk-add.xlsx",
        [] { installGateway(10); },   // a database of 1,000 builders to compare against
        [](clsBuilderImport& import, forms::Form& caller) { return import.ImportBuilders(caller); });
}
BENCHMARK(BM_BuilderImport10000Rows)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
