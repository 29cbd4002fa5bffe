// The customer trees on the offscreen platform against a 10,000-region database (100 top-level
// regions, 9 below each, 10 below each of those): the builder editor's tree filler, the
// retailer chooser's fill, and a store-number Find Next that walks every node.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/OffscreenApplication.h"
#include "data/clsDB.h"
#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "platform/ado/Ado.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "ui/BuilderTree.h"
#include "ui/fChooseRetailer.h"
#include "ui/fRetailFind.h"

namespace {

// Every benchmark calls this first so the widgets it builds have an application to live in.
QApplication& app() { return benchsupport::OffscreenApplication(); }

// A gateway on a fresh database holding 10,000 builders and 10,000 retailers.
std::shared_ptr<clsDB> treeGateway() {
    // The comma expression makes the static run database::Install once per process; later calls
    // skip it.
    static bool installed = (database::Install(), true);
    (void)installed;
    // Naming the folder after the process ID keeps concurrent bench processes from sharing
    // database files.
    std::string dir = std::filesystem::temp_directory_path().string() + "/ledgra-ui-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    static int counter = 0;
    // Each call gets its own file (tree-0.db, tree-1.db …), so every benchmark starts from a
    // freshly built database.
    std::string path = dir + "/tree-" + std::to_string(counter++) + ".db";
    // The database file and SQLite's write-ahead companions are removed first, so no earlier run's
    // data leaks into createDatabase.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    const std::string cs = "sqlite:" + path;
    sqlite::createDatabase(cs);

    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    // All the inserts share one transaction, which is committed before the connection closes.
    s.begin();
    // The counter is shared by all three levels, and each top region uses 100 IDs (1 + 9 + 90).
    // Top r = 0 is 1, its first division is 2, and that division's stores are 3 to 12. The last
    // leaf, r = 99, d = 8, k = 9, is 10000.
    int id = 0;
    for (int r = 0; r < 100; ++r) {
        const int top = ++id;
        s.executeNative("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, Attributes) VALUES (?, ?, 0)",
                        {top, "Builder " + std::to_string(r)});
        s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (?, ?, 0)",
                        {top, "Retailer " + std::to_string(r)});
        for (int d = 0; d < 9; ++d) {
            const int middle = ++id;
            s.executeNative("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionParentID, BuilderRegionName, "
                            "Attributes) VALUES (?, ?, ?, 0)", {middle, top, "Region " + std::to_string(d)});
            s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, "
                            "Attributes) VALUES (?, ?, ?, 0)", {middle, top, "Division " + std::to_string(d)});
            for (int k = 0; k < 10; ++k) {
                const int leaf = ++id;
                s.executeNative("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionParentID, BuilderRegionName, "
                                "Attributes) VALUES (?, ?, ?, 0)", {leaf, middle, "Subdivision " + std::to_string(k)});
                // Only leaves get attribute 4, state MA and a store number, which is their ID as
                // text.
                s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, "
                                "Attributes, RetailerStoreState, RetailerStoreNo) VALUES (?, ?, 'Store', 4, 'MA', ?)",
                                {leaf, middle, std::to_string(leaf)});
            }
        }
    }
    s.commit();
    c.Close();
    auto gateway = std::make_shared<clsDB>();
    // The gateway opens its own connection on the same file after the setup connection is closed.
    gateway->setConnection(cs);
    return gateway;
}

void BM_BuilderPopulateTree10k(benchmark::State& state) {
    app();
    SetProgramGateway(treeGateway());
    controls::TreeView tree;
    for (auto _ : state) {
        // The tree is cleared each pass so every fill starts from empty; the node count is read
        // after the last pass.
        tree.Clear();
        BuilderTree::BuilderPopulateTree(tree, "Closed", "Open", 0x10000);
    }
    state.counters["nodes"] = tree.NodeCount();
    // The global gateway is reset so the next benchmark installs its own.
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_BuilderPopulateTree10k)->Unit(benchmark::kMillisecond);

void BM_ChooseRetailerLoadData10k(benchmark::State& state) {
    app();
    SetProgramGateway(treeGateway());
    fChooseRetailer& dlg = forms::Default<fChooseRetailer>();
    for (auto _ : state) dlg.LoadData(5000, "");
    state.counters["nodes"] = dlg.tvRetailers->NodeCount();
    dlg.Unload();
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_ChooseRetailerLoadData10k)->Unit(benchmark::kMillisecond);

// The retailer editor as the Find window sees it: a window holding the tree.
class Editor : public forms::Form, public IRetailFind {
public:
    Editor() {
        // The tree is a child of the form and sits in its layout, so it is shown with the window.
        tree = new controls::TreeView(this);
        (new QVBoxLayout(this))->addWidget(tree);
    }
    void SelectRetailer(controls::Node* node) override { tree->setSelectedItem(node); }
    controls::TreeView* tree;
};

void BM_FindStoreNumberAcross10k(benchmark::State& state) {
    app();
    SetProgramGateway(treeGateway());
    auto* editor = new Editor();
    editor->Load();
    // The tree the editor shows, keyed "TVP" and the ID as the chooser keys it.
    fChooseRetailer& source = forms::Default<fChooseRetailer>();
    source.LoadData(0, "");
    // Nodes are copied in nodeAt order. AddChild finds the parent by key, so each parent must
    // already have been copied before its children.
    for (int i = 1; i <= source.tvRetailers->NodeCount(); ++i) {
        controls::Node* n = source.tvRetailers->nodeAt(i);
        if (n->Parent()) editor->tree->AddChild(n->Parent()->Key(), n->Key(), n->Text());
        else editor->tree->AddRoot(n->Key(), n->Text());
    }
    fRetailFind& find = forms::Default<fRetailFind>();
    find.setRetailTreeView(editor->tree);
    find.Show();
    find.optStoreNo->setValue(true);
    // The last store added: every node is tested before it.
    const std::string last = std::to_string(10000);
    find.txtFind->setText(last);
    for (auto _ : state) {
        // Clearing the selection each pass means the check after the loop sees only what the last
        // Find selected.
        editor->tree->setSelectedItem(nullptr);
        find.cmdFind_Click();
    }
    // The search succeeded only if the selected node's key is "TVP10000", the leaf with the
    // highest ID.
    if (!editor->tree->SelectedItem() || editor->tree->SelectedItem()->Key() != "TVP" + last)
        state.SkipWithError("the store was not found");
    state.counters["nodes"] = editor->tree->NodeCount();
    // This closes the chooser, the Find window and the editor before the gateway is dropped.
    forms::UnloadAllForms();
    SetProgramGateway(nullptr);
}
BENCHMARK(BM_FindStoreNumberAcross10k)->Unit(benchmark::kMillisecond);

}  // namespace
