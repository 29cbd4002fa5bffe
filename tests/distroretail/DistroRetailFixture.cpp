/*
 * Fixture helpers for the distributor-retailer tests, built on RetailerTest. SetUp points
 * LEDGRA_TEMPLATES_DIR at the built templates, and TearDown clears the static import hook and link
 * callback before handing back to RetailerTest. exportWorksheet writes a retailer's workbook by
 * answering the save dialog with a path in the test folder. rowOf and fill find a region by
 * scanning the Master sheet. scriptImports installs a hook that routes each import's sheet
 * questions and its report into an ImportScript, and importDirectly applies that hook and loads a
 * workbook.
 */
#include "DistroRetailFixture.h"

#include <cstdlib>

#include "areas/distroretail/clsDistroRetailImport.h"
#include "areas/distroretail/fDistroRetail.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "data/clsRetailerRegion.h"
#include "areas/distroretail/clsDistroRetailExport.h"
#include "platform/controls/grid/Grid.h"
#include "platform/workbook/Workbook.h"
#include "support/Screenshot.h"
#include "ui/fSystemGeneral.h"

namespace distroretailtest {

void DistroRetailTest::SetUp() {
    RetailerTest::SetUp();
    setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
}

void DistroRetailTest::TearDown() {
    // These hooks are static and capture the ImportScript by reference. Clearing them keeps a
    // later test from calling into a destroyed script.
    fDistroRetail::ImportHook() = {};
    fDistroRetail::Linked() = {};
    unsetenv("LEDGRA_TEMPLATES_DIR");
    RetailerTest::TearDown();
}

fDistroRetail& DistroRetailTest::openWindow() {
    auto& window = forms::Default<fDistroRetail>();
    window.Show();
    return window;
}

std::string DistroRetailTest::exportWorksheet(const std::string& name, int retailerID) {
    auto retailer = gateway->GetRetailerRegion(retailerID);
    auto distributors = gateway->GetDistroCollection(retailerID, true);
    const std::string path = (folder() / name).string();
    // The save dialog is answered before CreateSpreadsheet asks for a path. The path actually
    // written is returned.
    script().answerSaveFile(path);
    clsDistroRetailExport exporter;
    const std::string written = exporter.CreateSpreadsheet(retailer, distributors, LEDGRA_TEMPLATES_BUILT, nullptr);
    EXPECT_FALSE(exporter.HasErrors()) << (exporter.HasErrors() ? exporter.ErrorMessages()[0] : "");
    return written;
}

int DistroRetailTest::rowOf(const std::string& path, int regionID) {
    auto book = workbook::Workbook::open(path);
    auto master = book->Worksheets(std::string_view("Master"));
    // Rows 5 to 199 of column 1 are scanned for a numeric ID. The result is 0 when no row matches.
    for (int row = 5; row < 200; ++row)
        if (master->Cells(row, 1).Value().isNumber() && basic::CLng(master->Cells(row, 1).Value()) == regionID) return row;
    return 0;
}

void DistroRetailTest::fill(const std::string& path, const std::vector<Amount>& amounts) {
    auto book = workbook::Workbook::open(path);
    auto master = book->Worksheets(std::string_view("Master"));
    for (const auto& a : amounts) {
        int row = 0;
        for (int r = 5; r < 200 && row == 0; ++r)
            if (master->Cells(r, 1).Value().isNumber() && basic::CLng(master->Cells(r, 1).Value()) == a.regionID) row = r;
        // The ASSERT ends fill early, before Save, when a region has no row.
        ASSERT_NE(row, 0) << a.regionID;
        // The row found on Master is used on the amount's own sheet, so every sheet must share
        // Master's row layout.
        book->Worksheets(std::string_view(a.sheet))->Cells(row, a.column).setValue(basic::Variant(a.typed));
    }
    book->Save();
}

void DistroRetailTest::scriptImports(ImportScript& script) {
    fDistroRetail::ImportHook() = [&script](clsDistroRetailImport& import) {
        // A shared counter keeps the position the same across copies of the lambda. Once the
        // queued answers run out, every later question gets 7.
        auto answers = std::make_shared<size_t>(0);
        import.setSheetAsker([&script, answers](const std::string& prompt, const std::string&) {
            script.sheetsOffered.push_back(prompt);
            return *answers < script.sheetAnswers.size() ? script.sheetAnswers[(*answers)++] : 7;
        });
        import.setReportShower([&script](fSystemGeneral& report) {
            script.reportShown = true;
            if (!script.screenshot.empty()) {
                report.resize(900, 300);
                report.show();
                testsupport::ExpectCaptionsFit(&report);
                testsupport::SaveScreenshot(&report, script.screenshot);
            }
            // The script keeps only the most recently shown report.
            script.report.clear();
            for (long r = 0; r < report.Rows(); ++r) {
                // A subtotal row is marked "S" in front of its cells.
                std::vector<std::string> row{report.VSGrid->IsSubtotal(r) ? "S" : ""};
                for (long c = 0; c < report.Cols(); ++c) row.push_back(report.VSGrid->TextMatrix(r, c));
                script.report.push_back(row);
            }
        });
    };
}

int DistroRetailTest::importDirectly(clsDistroRetailImport& import, const std::string& path, ImportScript& script) {
    scriptImports(script);
    // The hook is applied directly to this import, with no fDistroRetail window involved.
    fDistroRetail::ImportHook()(import);
    import.setExcelFile(path);
    return import.LoadSpreadsheet();
}

long DistroRetailTest::salesRows(const std::string& where) const {
    return count("SELECT COUNT(*) FROM RetailerRegionSales WHERE " + where);
}

}  // namespace distroretailtest
