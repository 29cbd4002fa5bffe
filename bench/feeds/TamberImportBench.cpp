// The Tamber sales import at scale, on the offscreen platform with every dialog answered: a
// generated workbook of 50,000 sales rows (one amount each), and one of 8 beside it (its fixed
// cost), against 5,000 ship-tos and 500 product codes. It reports the time of the whole import, lines per second and the time split
// into reading, ship-to searches, writes, the audit and the save (with the commit), then the
// time the processing (UpdateTamberSalesData) takes to book those lines; and the 8-row workbook
// imported through the review window's Import command (real and CPU time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "areas/feeds/tamber/clsTamberSalesImport.h"
#include "areas/feeds/tamber/fTamberSalesEntry.h"
#include "bench/BulkImportRun.h"
#include "bench/feeds/FeedBenchData.h"
#include "bench/feeds/WindowImportRun.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "data/clsDB.h"
#include "platform/controls/Controls.h"
#include "platform/workbook/Workbook.h"

namespace fs = std::filesystem;

namespace {

constexpr int kShipTos = 5000, kProducts = 500, kSalesRows = 50000, kSmallSalesRows = 8;

std::string scratchFolder() { return feedbench::scratchFolder("tamber"); }
using feedbench::city;
using feedbench::retailerName;

// A fresh database with a retailer tree (100 roots, 10 stores each), the ship-tos mapped to its
// stores, the product codes and the Tamber distributor, installed as the program's gateway.
std::string installGateway() {
    const std::string cs = databench::freshDatabase("tamber");
    std::vector<std::string> sql = feedbench::retailerTreeRows();
    for (const std::string& row : feedbench::administratorRows()) sql.push_back(row);
    sql.push_back("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (900, 'Tamber Ply', 0)");
    sql.push_back("INSERT INTO FeedDistributors (DataSource, DistributorRegionID) VALUES ('TAMBER', 900)");
    for (int i = 0; i < kShipTos; ++i)
        sql.push_back("INSERT INTO TamberShipTo (RetailerName, ShipToID, StoreNo, StoreLocation, State, RetailerRegionID, "
                      "Deleted) VALUES ('" + retailerName(i) + "', " + std::to_string(10000 + i) + ", " +
                      std::to_string(i % 10 + 1) + ", '" + city(i) + "', 'TX', " +
                      std::to_string(feedbench::storeOf(i)) + ", 0)");
    for (int p = 0; p < kProducts; ++p)
        sql.push_back("INSERT INTO TamberProduct (MajorMinorID, TamberProductDesc, ProductTypeID) VALUES (" +
                      std::to_string(20000 + p) + ", 'Product " + std::to_string(p) + "', 1)");
    databench::fill(cs, sql);
    feedbench::signInAdministrator(cs);
    return cs;
}

// Two heading rows, then `rows` sales rows each with one amount; one row in ten names no ship-to
// and one in twenty an unknown code.
std::string prepareWorkbook(int rows) {
    auto book = workbook::Workbook::create();
    auto sheet = book->Worksheets(1);
    sheet->Cells(1, 1).setValue(basic::Variant("Tamber Ply sales"));
    const char* headings[] = {"Divid", "Customer", "Shipto", "Name", "Addr", "City", "St", "MajorMinor", "Desc",
                              "Amt 1", "Amt 2", "Amt 3"};
    for (int c = 0; c < 12; ++c) sheet->Cells(2, c + 1).setValue(basic::Variant(headings[c]));
    for (int i = 0; i < rows; ++i) {
        const int row = i + 3, shipTo = (i * 7) % kShipTos;
        sheet->Cells(row, 1).setValue(basic::Variant("W" + std::to_string(i % 9)));
        sheet->Cells(row, 2).setValue(basic::Variant(double(i % 10 == 0 ? 90000 + i : 10000 + shipTo)));
        sheet->Cells(row, 4).setValue(basic::Variant(retailerName(shipTo)));
        sheet->Cells(row, 6).setValue(basic::Variant(city(shipTo)));
        sheet->Cells(row, 7).setValue(basic::Variant("TX"));
        sheet->Cells(row, 8).setValue(basic::Variant(double(i % 20 == 0 ? 99999 : 20000 + i % kProducts)));
        sheet->Cells(row, 9).setValue(basic::Variant("PRODUCT " + std::to_string(i % kProducts)));
        sheet->Cells(row, 10 + i % 3).setValue(basic::Variant(double(i % 1000) + 0.25));
    }
    const std::string dir = scratchFolder() + "/prepared" + std::to_string(rows);
    fs::create_directories(dir);
    book->SaveAs(dir + "/tamber.xlsx");
    return dir + "/tamber.xlsx";
}

class BenchReviewWindow : public ITamberSalesImportCaller {
public:
    std::string MonthEndDateText() const override { return "3/31/2009"; }
    forms::Form* DialogOwner() const override { return nullptr; }
    int MousePointer() const override { return 0; }
    void setMousePointer(int) override {}
};

void timeTamberImport(benchmark::State& state, const std::string& prepared) {
    benchsupport::OffscreenApplication();
    auto answers = std::make_shared<benchsupport::FileAnswers>();
    auto previous = forms::SetDialogProvider(answers);
    feeds::TamberImportTimes total;
    std::chrono::nanoseconds importing{}, processing{};
    long lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        installGateway();
        answers->path = scratchFolder() + "/run.xlsx";
        fs::copy_file(prepared, answers->path, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        clsTamberSalesImport importer;
        BenchReviewWindow window;
        importer.Import(window, nullptr);
        const auto imported = std::chrono::steady_clock::now();
        gDB().UpdateTamberSalesData();
        const auto done = std::chrono::steady_clock::now();
        state.PauseTiming();
        importing += imported - start;
        processing += done - imported;
        if (importer.Outcome() != feeds::TamberImportOutcome::Completed)
            state.SkipWithError(importer.FailureMessage().c_str());
        lines = importer.TamberSalesCollection().Count();
        const auto& t = importer.Times();
        total.opening += t.opening, total.reading += t.reading, total.shipToSearch += t.shipToSearch,
            total.storing += t.storing, total.audit += t.audit, total.save += t.save;
        SetProgramGateway(nullptr);
        state.ResumeTiming();
    }
    forms::SetDialogProvider(previous);
    const double runs = double(state.iterations());
    auto seconds = [&](std::chrono::nanoseconds d) { return std::chrono::duration<double>(d).count() / runs; };
    const double importSeconds = seconds(importing);
    state.counters["lines"] = double(lines);
    state.counters["import_s"] = importSeconds;
    state.counters["lines/s"] = importSeconds > 0 ? double(lines) / importSeconds : 0;
    auto share = [&](std::chrono::nanoseconds d) { return importSeconds > 0 ? seconds(d) / importSeconds : 0; };
    state.counters["reading_share"] = share(total.reading + total.opening);
    state.counters["shipto_share"] = share(total.shipToSearch);
    state.counters["writes_share"] = share(total.storing);
    state.counters["audit_share"] = share(total.audit);
    state.counters["save_share"] = share(total.save);
    state.counters["process_s"] = seconds(processing);
}

// A small workbook beside the large one: what is left is the import's fixed cost.
void BM_TamberSalesImport8(benchmark::State& state) {
    static const std::string prepared = prepareWorkbook(kSmallSalesRows);
    timeTamberImport(state, prepared);
}
BENCHMARK(BM_TamberSalesImport8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The small workbook imported as the user does it: the review window's Import command, from the
// menu to the closing message (the exceptions' Messages window closed as soon as it opens).
void BM_TamberWindowImport8(benchmark::State& state) {
    static const std::string prepared = prepareWorkbook(kSmallSalesRows);
    feedbench::TimeWindowImport<fTamberSalesEntry>(state, prepared, scratchFolder(), [] { return installGateway(); },
                                                   [](fTamberSalesEntry& window) {
                                                       window.txtActivityDate->setText("3/31/2009");
                                                   });
}
BENCHMARK(BM_TamberWindowImport8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();

void BM_TamberSalesImport50k(benchmark::State& state) {
    static const std::string prepared = prepareWorkbook(kSalesRows);
    timeTamberImport(state, prepared);
}
BENCHMARK(BM_TamberSalesImport50k)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
