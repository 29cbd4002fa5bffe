// Filling, binding, sorting, subtotalling and outlining grids of a few thousand rows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/OffscreenApplication.h"
#include "database/sqlite/Sqlite.h"
#include "platform/ado/Ado.h"
#include "platform/controls/grid/Grid.h"

namespace {

// Every benchmark calls this before making a grid, so the offscreen application exists before any
// widget.
QApplication& app() { return benchsupport::OffscreenApplication(); }

// Row 0 is kept as the top row and each added row starts with a tab, so column 0 stays empty; r =
// 40 gives Group 3, Name 40, 280, then 1.5, 2.25, x and y.
void fillRows(controls::Grid& g, long rows) {
    g.setCols(8);
    g.setRows(1);
    for (long r = 0; r < rows; ++r)
        g.AddItem("\tGroup " + std::to_string(r % 37) + "\tName " + std::to_string(r) + "\t" + std::to_string(r * 7 % 1000) +
                  "\t1.5\t2.25\tx\ty");
}

// Building, showing and filling a new grid are all timed in each iteration.
void BM_AddItem(benchmark::State& state) {
    app();
    for (auto _ : state) {
        controls::Grid g;
        g.resize(800, 600);
        g.show();
        fillRows(g, state.range(0));
        benchmark::DoNotOptimize(g.Rows());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddItem)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The grid is filled once; each iteration colours columns 1 to 7 of every row below row 0 with
// redraw off, and turns redraw back on only after the last row.
void BM_RowColoursWithRedrawOff(benchmark::State& state) {
    app();
    controls::Grid g;
    g.resize(800, 600);
    g.show();
    fillRows(g, state.range(0));
    for (auto _ : state) {
        g.setRedraw(false);
        // Odd rows get 0x00FFFF and even rows 0xFFFFFF.
        for (long r = 1; r < g.Rows(); ++r) g.setCellBackColor(r, 1, r, 7, r % 2 ? 0x00FFFF : 0xFFFFFF);
        g.setRedraw(true);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RowColoursWithRedrawOff)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SortAndSubtotal(benchmark::State& state) {
    app();
    for (auto _ : state) {
        // Building and filling are paused, so only the sort, the subtotals and the column sizing
        // are timed.
        state.PauseTiming();
        controls::Grid g;
        g.resize(800, 600);
        g.show();
        fillRows(g, state.range(0));
        state.ResumeTiming();
        // Rows 1 to the last row, columns 1 and 2, are selected so the sort orders by group, then
        // name.
        g.Select(1, 1, g.Rows() - 1, 2);
        g.setSort(controls::gsGenericAscending);
        // Columns 3, 4 and 5 are each summed under every change of the group in column 1.
        for (long c = 3; c < 6; ++c) g.Subtotal(controls::gstSum, 1, c, "", 0xEFF8, -1, true);
        g.AutoSize(0, g.Cols() - 1);
        benchmark::DoNotOptimize(g.Rows());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortAndSubtotal)->Arg(5000)->Unit(benchmark::kMillisecond);

// Collapsing a subtotalled grid to its totals and expanding it again, with the outline bar.
void BM_OutlineCollapseExpand(benchmark::State& state) {
    app();
    controls::Grid g;
    g.resize(800, 600);
    g.show();
    fillRows(g, state.range(0));
    // Same sort and subtotals as BM_SortAndSubtotal, done once before the loop, then the complete
    // outline bar is added.
    g.Select(1, 1, g.Rows() - 1, 2);
    g.setSort(controls::gsGenericAscending);
    for (long c = 3; c < 6; ++c) g.Subtotal(controls::gstSum, 1, c, "", 0xEFF8, -1, true);
    g.setOutlineBar(controls::gobComplete);
    for (auto _ : state) {
        // Each iteration collapses to level 1 and then expands with -1.
        g.Outline(1);
        g.Outline(-1);
        benchmark::DoNotOptimize(g.RowHidden(1));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OutlineCollapseExpand)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_BindRecordset(benchmark::State& state) {
    app();
    sqlite::registerProvider();
    // The file name carries the process ID, and any leftover database, -wal or -shm file of that
    // name is removed first.
    std::string path = (std::filesystem::temp_directory_path() / ("bench-grid-" + std::to_string(getpid()) + ".db")).string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    sqlite::createDatabase("sqlite:" + path);
    auto connection = std::make_shared<ado::Connection>();
    connection->Open("sqlite:" + path);
    std::string sql = "CREATE TABLE Sale (SaleID INTEGER PRIMARY KEY, Name VARCHAR(50), Amount MONEY, SaleDate DATETIME, Done BIT);";
    // One recursive statement makes range(0) rows; row 3 gets 'Customer 3', 3.75 and Done 1.
    sql += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(state.range(0)) +
           ") INSERT INTO Sale SELECT i, 'Customer ' || i, i * 1.25, '2009-01-01 00:00:00.000', i % 2 FROM n;";
    connection->session().executeNative(sql);
    controls::Grid g;
    g.resize(800, 600);
    g.show();
    // Each iteration opens a new client recordset and binds it to the same grid in place of the
    // one before.
    for (auto _ : state) {
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open("SELECT SaleID, Name, Amount, SaleDate, Done FROM Sale", connection, ado::adOpenDynamic, ado::adLockOptimistic);
        g.setDataSource(rs);
        benchmark::DoNotOptimize(g.Rows());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(path);
}
BENCHMARK(BM_BindRecordset)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
