// The sales worksheet round trip on a fresh database: a retailer of 2,000 regions, 10 printed
// products and 5 distributors. The export of its workbook, and the import of the filled
// workbook (100,000 amounts) with its validation report, every question answered by script;
// the import's counter gives the sales rows stored per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "areas/distroretail/clsDistroRetailExport.h"
#include "areas/distroretail/clsDistroRetailImport.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/workbook/Workbook.h"

namespace {

// 1 + 19 + 19 × 104 + 4 stores right below the retailer = 2,000 regions.
constexpr int kDivisions = 19, kStoresPerDivision = 104, kStoresOfTheRetailer = 4;
// Five distributor sheets × 2,000 rows × 10 product columns make the 100,000 amounts the import
// reads.
constexpr int kDistributors = 5, kProducts = 10;

// The process ID in the folder name keeps concurrent runs apart; create_directories does not fail
// when the folder already exists.
std::string scratchFolder() {
    std::string dir = std::filesystem::temp_directory_path().string() + "/ledgra-distroretail-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir;
}

// Saves where it is told, replacing the last run's file; answers every other question No (the
// report shows the imported sheets only).
class Answers : public forms::DialogProvider {
public:
    std::string savePath;
    // Only the replace-file question is answered Yes, so saving over the previous run's file goes
    // ahead.
    int messageBox(const std::string& prompt, int, const std::string&, QWidget*) override {
        return prompt.find("Do you want to replace it?") != std::string::npos ? forms::vbYes : forms::vbNo;
    }
    // Every input box is reported as cancelled, with an empty answer.
    std::string inputBox(const std::string&, const std::string&, const std::string&, bool& cancelled) override {
        cancelled = true;
        return "";
    }
    std::string openFile(const forms::FileDialogRequest&) override { return ""; }
    // Returns whatever savePath the benchmark set before it triggered the save.
    std::string saveFile(const forms::FileDialogRequest&) override { return savePath; }
    std::string browseFolder(const std::string&, QWidget*) override { return ""; }
};

// The provider is installed process-wide; each benchmark clears it with nullptr when it finishes.
std::shared_ptr<Answers> installAnswers() {
    auto answers = std::make_shared<Answers>();
    forms::SetDialogProvider(answers);
    return answers;
}

std::shared_ptr<clsDB> installGateway() {
    const std::string cs = databench::freshDatabase("distroretail");
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    s.executeNative("INSERT INTO Product (ProductTypeID, ProductDesc, PrintVisible) VALUES (10, 'Tenth Product', 1)");
    s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (1, 'Retailer', 0)");
    // IDs run consecutively from the retailer at 1. Division d gets 2 + 105·d, followed by its 104
    // stores, so division 0 is 2 with stores 3..106. The four direct stores finish at 1 + 19 × 105
    // + 4 = 2,000.
    int id = 1;
    for (int d = 0; d < kDivisions; ++d) {
        const int division = ++id;
        s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes) "
                        "VALUES (?, 1, ?, 0)", {division, "Division " + std::to_string(d)});
        for (int k = 0; k < kStoresPerDivision; ++k) {
            const int store = ++id;
            // Each store's number is its own ID as text, and its DivisionID is the division it
            // hangs under.
            s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, "
                            "Attributes, RetailerStoreState, RetailerStoreNo, DivisionID) VALUES (?, ?, 'Store', 4, 'MA', ?, ?)",
                            {store, division, std::to_string(store), division});
        }
    }
    // These four stores hang directly from the retailer and have no DivisionID.
    for (int k = 0; k < kStoresOfTheRetailer; ++k) {
        const int store = ++id;
        s.executeNative("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, "
                        "Attributes, RetailerStoreState, RetailerStoreNo) VALUES (?, 1, 'Store', 4, 'TX', ?)",
                        {store, std::to_string(store)});
    }
    // Distributors take IDs 100..104, and each is linked to retailer 1.
    for (int d = 0; d < kDistributors; ++d) {
        s.executeNative("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName) VALUES (?, ?)",
                        {100 + d, "Distributor " + std::to_string(d)});
        s.executeNative("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (?, 1)", {100 + d});
    }
    // All the inserts run in one transaction, committed before the gateway opens its own
    // connection.
    s.commit();
    c.Close();
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    return gateway;
}

std::string exportOnce(clsDB& db, const std::string& path) {
    clsDistroRetailExport exporter;
    const std::string written = exporter.CreateSpreadsheet(db.GetRetailerRegion(1), db.GetDistroCollection(1, true),
                                                           LEDGRA_TEMPLATES_BUILT, nullptr);
    // Any exporter error aborts the benchmark with the first message.
    if (exporter.HasErrors()) throw std::runtime_error(exporter.ErrorMessages()[0]);
    (void)path;
    return written;
}

void BM_SalesWorksheetExport2000Regions(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    auto answers = installAnswers();
    auto db = installGateway();
    answers->savePath = scratchFolder() + "/export.xlsx";
    for (auto _ : state) exportOnce(*db, answers->savePath);
    state.counters["regions"] = 2000;
    SetProgramGateway(nullptr);
    forms::SetDialogProvider(nullptr);
}
BENCHMARK(BM_SalesWorksheetExport2000Regions)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SalesWorksheetImport100kAmounts(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    auto answers = installAnswers();
    auto db = installGateway();
    answers->savePath = scratchFolder() + "/filled.xlsx";
    // The filled workbook is exported once, outside the timed loop.
    const std::string filled = exportOnce(*db, answers->savePath);
    {
        // Every store row of every distributor sheet gets an amount for every product.
        auto book = workbook::Workbook::open(filled);
        for (const auto& sheet : book->WorksheetList()) {
            if (sheet->Name() == "Master") continue;
            // Rows 5..2004 and columns 6..15 receive 12.5, which is 20,000 cells on each sheet
            // other than Master.
            sheet->Range(sheet->Cells(5, 6), sheet->Cells(2004, 5 + kProducts)).setValue(basic::Variant(12.5));
        }
        book->Save();
    }
    int64_t rows = 0;
    for (auto _ : state) {
        // The copy is made with timing paused, so each run imports an untouched workbook and
        // overwrites the last run's copy.
        state.PauseTiming();
        const std::string copy = scratchFolder() + "/run.xlsx";
        std::filesystem::copy_file(filled, copy, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        clsDistroRetailImport import;
        import.setSheetAsker([](const std::string&, const std::string&) { return int(forms::vbYes); });
        import.setReportShower([](auto&) {});
        import.setExcelFile(copy);
        import.LoadSpreadsheet();
        if (import.HasErrors()) state.SkipWithError(import.ErrorMessages()[0].c_str());
        // Rows are summed over all iterations.
        rows += import.RecordCount();
    }
    // kIsRate divides the total by elapsed time to give rows per second, and the second counter
    // gives the average per iteration.
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.counters["rows"] = double(rows) / double(state.iterations());
    SetProgramGateway(nullptr);
    forms::SetDialogProvider(nullptr);
}
BENCHMARK(BM_SalesWorksheetImport100kAmounts)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
