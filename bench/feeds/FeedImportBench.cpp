// The KPX imports at scale, on the offscreen platform with every dialog answered: a generated
// 50,000-line sales workbook, and an 8-line one beside it (what is left is the fixed cost),
// against 5,000 ship-tos and 1,000 products (lines per second for
// the whole import, the time split into opening, reading, ship-to search, storing, audit and
// save; the same workbook as an .xls beside it, made by LibreOffice when it is installed), the
// 8-line workbooks imported through the review window's Import command as the user does it
// (real and CPU time), and a 5,000-row ship-to list. Under load, compare CPU time: the CPU
// column is the importing thread's, child_cpu_s that of the process reading an .xls.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "areas/feeds/kpx/clsKPXSalesImport.h"
#include "areas/feeds/kpx/clsKPXShipToImport.h"
#include "areas/feeds/kpx/fKPXSalesEntry.h"
#include "bench/BulkImportRun.h"
#include "bench/feeds/FeedBenchData.h"
#include "bench/feeds/WindowImportRun.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "data/clsDB.h"
#include "platform/workbook/Workbook.h"

namespace fs = std::filesystem;

namespace {

constexpr int kShipTos = 5000, kProducts = 1000, kSalesLines = 50000, kSmallSalesLines = 8, kListRows = 5000;

std::string scratchFolder() { return feedbench::scratchFolder("feeds"); }
using feedbench::city;
using feedbench::retailerName;

// A fresh database with the ship-tos, products and a retailer tree (100 roots, 10 stores each),
// installed as the program's gateway with an administrator signed in (a user who may not change
// data imports nothing).
std::string installGateway() {
    const std::string cs = databench::freshDatabase("feeds");
    std::vector<std::string> sql = feedbench::retailerTreeRows();
    for (const std::string& row : feedbench::administratorRows()) sql.push_back(row);
    for (int i = 0; i < kShipTos; ++i)
        sql.push_back("INSERT INTO KPXShipTo (RetailerName, ShipToID, StoreNo, StoreLocation, State, RetailerRegionID, "
                      "DataSource, Deleted) VALUES ('" + retailerName(i) + "', " + std::to_string(10000 + i) + ", " +
                      std::to_string(i % 10 + 1) + ", '" + city(i) + "', 'TX', " + std::to_string(feedbench::storeOf(i)) +
                      ", 'KPX', 0)");
    for (int p = 0; p < kProducts; ++p)
        sql.push_back("INSERT INTO KPXProduct (MajorMinorID, KPXProductDesc, ProductTypeID) VALUES (" +
                      std::to_string(20000 + p) + ", 'Product " + std::to_string(p) + "', 1)");
    databench::fill(cs, sql);
    feedbench::signInAdministrator(cs);
    return cs;
}

// The sales workbook: a heading row, then one line a row; one line in ten names no ship-to and
// one in twenty an unknown product.
std::shared_ptr<workbook::Workbook> salesWorkbook(int salesLines) {
    auto book = workbook::Workbook::create();
    auto sheet = book->Worksheets(1);
    const char* headings[] = {"Date", "Whse", "Customer", "ShipTo", "ShipTo Name", "City", "State", "Zip",
                              "Major/Minor", "Description", "Sales"};
    for (int c = 0; c < 11; ++c) sheet->Cells(1, c + 1).setValue(basic::Variant(headings[c]));
    for (int i = 0; i < salesLines; ++i) {
        const int row = i + 2, shipTo = (i * 7) % kShipTos;
        sheet->Cells(row, 1).setValue(basic::Variant(basic::DateSerial(2009, 1 + i % 12, 1 + i % 28)));
        sheet->Cells(row, 2).setValue(basic::Variant("W" + std::to_string(i % 9)));
        sheet->Cells(row, 3).setValue(basic::Variant("CUSTOMER " + std::to_string(i % 300)));
        sheet->Cells(row, 4).setValue(basic::Variant(double(i % 10 == 0 ? 90000 + i : 10000 + shipTo)));
        sheet->Cells(row, 5).setValue(basic::Variant(retailerName(shipTo)));
        sheet->Cells(row, 6).setValue(basic::Variant(city(shipTo)));
        sheet->Cells(row, 7).setValue(basic::Variant("TX"));
        sheet->Cells(row, 9).setValue(basic::Variant(double(i % 20 == 0 ? 99999 : 20000 + i % kProducts)));
        sheet->Cells(row, 10).setValue(basic::Variant("PRODUCT " + std::to_string(i % kProducts)));
        sheet->Cells(row, 11).setValue(basic::Variant(double(i % 1000) + 0.25));
    }
    return book;
}

// The prepared workbooks of `salesLines` lines: the .xlsx, and its .xls twin when LibreOffice
// made one.
struct Prepared {
    std::string xlsx, xls;
};

Prepared prepare(int salesLines) {
    Prepared p;
        const std::string dir = scratchFolder() + "/prepared" + std::to_string(salesLines);
    fs::create_directories(dir);
    p.xlsx = dir + "/sales.xlsx";
    salesWorkbook(salesLines)->SaveAs(p.xlsx);
    const std::string command = "soffice -env:UserInstallation=file://" + dir + "/profile --headless --norestore "
                                "--convert-to 'xls:MS Excel 97' --outdir '" + dir + "' '" + p.xlsx + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0 && fs::exists(dir + "/sales.xls")) p.xls = dir + "/sales.xls";
    return p;
}

const Prepared& preparedSales() {
    static const Prepared prepared = prepare(kSalesLines);
    return prepared;
}

// A small workbook: what a distributor sends for a short week. Its import is all fixed cost.
const Prepared& preparedSmallSales() {
    static const Prepared prepared = prepare(kSmallSalesLines);
    return prepared;
}

// The processor time of the child processes ended so far (an .xls is read by FreeXL in one).
double childrenCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void timeSalesImport(benchmark::State& state, const std::string& prepared) {
    benchsupport::OffscreenApplication();
    if (prepared.empty()) {
        state.SkipWithError("LibreOffice is not installed: no .xls was made");
        return;
    }
    auto answers = std::make_shared<benchsupport::FileAnswers>();
    auto previous = forms::SetDialogProvider(answers);
    feeds::SalesImportTimes total;
    double childCpu = 0;
    long lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        installGateway();
        const std::string copy = scratchFolder() + "/run" + fs::path(prepared).extension().string();
        for (const auto& p : fs::directory_iterator(scratchFolder()))
            if (p.is_regular_file()) fs::remove(p.path());
        fs::copy_file(prepared, copy, fs::copy_options::overwrite_existing);
        answers->path = copy;
        const double childrenBefore = childrenCpuSeconds();
        state.ResumeTiming();
        clsKPXSalesImport importer;
        importer.Import(nullptr, nullptr);
        state.PauseTiming();
        childCpu += childrenCpuSeconds() - childrenBefore;
        lines = importer.KPXSalesCollection().Count();
        if (!importer.BatchDetails())
            state.SkipWithError(importer.HasExceptions() ? importer.Exceptions().back()->Message().c_str()
                                                         : "nothing was imported");
        const auto& t = importer.Times();
        total.opening += t.opening, total.reading += t.reading, total.shipToSearch += t.shipToSearch, total.storing += t.storing;
        total.audit += t.audit, total.save += t.save;
        SetProgramGateway(nullptr);
        state.ResumeTiming();
    }
    forms::SetDialogProvider(previous);
    const double runs = double(state.iterations());
    auto seconds = [&](std::chrono::nanoseconds d) { return std::chrono::duration<double>(d).count() / runs; };
    state.counters["lines"] = double(lines);
    state.counters["lines/s"] = benchmark::Counter(double(lines) * runs, benchmark::Counter::kIsRate);
    state.counters["opening_s"] = seconds(total.opening);
    state.counters["reading_s"] = seconds(total.reading);
    state.counters["shipto_s"] = seconds(total.shipToSearch);
    state.counters["storing_s"] = seconds(total.storing);
    state.counters["audit_s"] = seconds(total.audit);
    state.counters["save_s"] = seconds(total.save);
    // Beside the CPU column (this thread's): the reading process's.
    state.counters["child_cpu_s"] = childCpu / runs;
}

void BM_SalesImport8Xlsx(benchmark::State& state) { timeSalesImport(state, preparedSmallSales().xlsx); }
BENCHMARK(BM_SalesImport8Xlsx)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_SalesImport8Xls(benchmark::State& state) { timeSalesImport(state, preparedSmallSales().xls); }
BENCHMARK(BM_SalesImport8Xls)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same small workbooks imported as the user does it: the review window's Import command,
// from the menu to the closing message (the exceptions window closed as soon as it opens) and
// the refilled grid.
void timeWindowImport(benchmark::State& state, const std::string& prepared) {
    if (prepared.empty()) {
        state.SkipWithError("LibreOffice is not installed: no .xls was made");
        return;
    }
    feedbench::TimeWindowImport<fKPXSalesEntry>(state, prepared, scratchFolder(), [] { return installGateway(); },
                                                [](fKPXSalesEntry&) {});
}

void BM_WindowImport8Xlsx(benchmark::State& state) { timeWindowImport(state, preparedSmallSales().xlsx); }
BENCHMARK(BM_WindowImport8Xlsx)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();

void BM_WindowImport8Xls(benchmark::State& state) { timeWindowImport(state, preparedSmallSales().xls); }
BENCHMARK(BM_WindowImport8Xls)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();

void BM_SalesImport50kXlsx(benchmark::State& state) { timeSalesImport(state, preparedSales().xlsx); }
BENCHMARK(BM_SalesImport50kXlsx)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_SalesImport50kXls(benchmark::State& state) { timeSalesImport(state, preparedSales().xls); }
BENCHMARK(BM_SalesImport50kXls)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ShipToImport5k(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    auto book = workbook::Workbook::create();
    auto sheet = book->Worksheets(1);
    sheet->Cells(1, 1).setValue(basic::Variant("Ship-to list"));
    for (int i = 0; i < kListRows; ++i) {
        const int row = i + 3;
        // Half are new, half stored already (with a store: "Already in DB").
        const int id = i % 2 ? 10000 + i : 60000 + i;
        sheet->Cells(row, 1).setValue(basic::Variant(retailerName(i)));
        sheet->Cells(row, 2).setValue(basic::Variant(double(id)));
        sheet->Cells(row, 4).setValue(basic::Variant(double(i % 10 + 1)));
        sheet->Cells(row, 5).setValue(basic::Variant(city(i % 10 + 1)));
        sheet->Cells(row, 6).setValue(basic::Variant("TX"));
    }
    const std::string prepared = scratchFolder() + "/list-prepared.xlsx";
    book->SaveAs(prepared);
    auto answers = std::make_shared<benchsupport::FileAnswers>();
    auto previous = forms::SetDialogProvider(answers);
    long kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        installGateway();
        answers->path = scratchFolder() + "/list.xlsx";
        fs::copy_file(prepared, answers->path, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        clsKPXShipToImport importer;
        importer.Import(nullptr, nullptr);
        state.PauseTiming();
        kept = importer.KPXShipToCollection().Count();
        for (const auto& e : importer.Exceptions())
            if (e->ExceptionType() == feeds::kCritical) state.SkipWithError(e->Message().c_str());
        SetProgramGateway(nullptr);
        state.ResumeTiming();
    }
    forms::SetDialogProvider(previous);
    state.counters["rows"] = kListRows;
    state.counters["written"] = double(kept);
    state.counters["rows/s"] = benchmark::Counter(double(kListRows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShipToImport5k)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
