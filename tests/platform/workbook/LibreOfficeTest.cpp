// Every workbook the engine writes must open in another spreadsheet program. Where
// LibreOffice is installed this converts the files to CSV with it (a file it cannot
// read gives no CSV); elsewhere the test says it was skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/workbook/Workbook.h"
#include "support/Soffice.h"
#include "WorkbookTestSupport.h"
#include "tests/platform/workbook/formula/LibreOffice.h"

using namespace workbook;
using basic::Variant;
namespace fs = std::filesystem;

namespace {

// One workbook that uses every feature the engine writes.
std::string writeEverything(const fs::path& dir) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->setName("Master");
    ws->Range("A1").setValue("ST-000042");
    ws->Range("A2").setValue(basic::DateSerial(2004, 3, 15));
    ws->Range("A3").setValue(basic::Currency::fromDouble(1.25));
    ws->Range("A4").setValue(true);
    ws->Range("A5").setValue(Variant("12.5%"));
    ws->Range("B1:B5").setValue(3.0);
    ws->Range("C1").setFormula("=SUM(B1:B5)");
    ws->Range("C2").setFormula("=IF(C1>10,\"big\",\"small\")");
    ws->Range("C3").setFormula("=1/0");
    ws->Range("D1:F3").Font().setBold(true);
    ws->Range("D1:F3").Interior().setColor(0x99FFFF);
    ws->Range("D1:F3").Borders().setLineStyle(xl::Continuous);
    ws->Range("D4:F4").Borders(xl::EdgeBottom).setColor(255);
    ws->Range("D1:F1").Merge();
    ws->Range("A6").setIndentLevel(2);
    ws->Range("A7").setValue("Line one\nline two <&>");
    ws->Columns(2).setColumnWidth(20);
    ws->Rows(3).setRowHeight(28);
    ws->Rows(8).setHidden(true);
    ws->Columns(7).setHidden(true);
    wb->AddName("Customer_Area", "=Master!$A$10:$F$11");
    ws->AddName("Title", "=$A$1");
    auto ps = ws->PageSetup();
    ps.setCenterHeader("From 01/01/2005 to 03/31/2005");
    ps.setRightFooter("Page &P of &N");
    ps.setOrientation(xl::Landscape);
    ps.setZoom(0);
    ps.setFitToPagesWide(1);
    ps.setFitToPagesTall(0);
    ps.setPrintArea("A1:F20");
    ws->Rows(12).setPageBreak(xl::PageBreakManual);
    ws->Range("A10:F11").Insert(xl::Down);
    ws->Range("A1:F3").Copy(ws->Range("A30"));
    auto copy = ws->Copy(ws);
    copy->setName("Jan 2005");
    copy->Protect();
    wb->AddWorksheet(nullptr, "Import Results")->Range("A1").setFormula("='Jan 2005'!C1*2");
    std::string path = (dir / "everything.xlsx").string();
    wb->SaveAs(path);
    return path;
}

// A new workbook from the shipped template, filled in as the report engine fills it.
std::string writeFromTemplate(const fs::path& dir) {
    Application app;
    app.setDisplayAlerts(false);
    auto wb = app.Workbooks().Add(std::string(LEDGRA_TEMPLATES_BUILT) + "/PaymentVariance.xlt");
    auto ws = wb->ActiveSheet();
    ws->Range("Report_Name").setValue("Builder Payment Variance");
    int row = ws->Range("Customer_Area").Row();
    ws->Cells(row, 1).setValue(Variant("100"));
    ws->Cells(row, 2).setValue(Variant("Customer 0"));
    ws->Cells(row, 4).setValue(basic::Currency::fromDouble(1234.5));
    std::string path = (dir / "from-template.xlsx").string();
    wb->SaveAs(path);
    return path;
}

// Cell (row, column) of a CSV LibreOffice wrote, counted from 1 ("<none>" past its end).
std::string csvCell(const std::vector<std::vector<std::string>>& rows, size_t row, size_t column) {
    if (row > rows.size() || column > rows[row - 1].size()) return "<none>";
    return rows[row - 1][column - 1];
}

}  // namespace

TEST(WorkbookLibreOffice, OpensEveryFileTheEngineWrote) {
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    // Only files this test wrote itself, in a folder of its own.
    fs::path dir = fs::absolute(testsupport::FreshTestFolder("libreoffice"));
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "csv");
    std::vector<fs::path> files;
    files.push_back(writeEverything(dir / "in"));
    // The template as built, a workbook made from it, and a write-back into a file LibreOffice wrote.
    fs::copy_file(std::string(LEDGRA_TEMPLATES_BUILT) + "/PaymentVariance.xltx", dir / "in" / "PaymentVariance.xltx");
    files.push_back(dir / "in" / "PaymentVariance.xltx");
    files.push_back(writeFromTemplate(dir / "in"));
    {
        fs::copy_file(wbtest::fixture("libreoffice-sales.xlsx"), dir / "in" / "write-back.xlsx");
        auto wb = Workbook::open((dir / "in" / "write-back.xlsx").string());
        wb->Worksheets(1)->Cells(2, 5).setValue("Import Successful");
        wb->AddWorksheet(nullptr, "Import Results")->Range("A1").setValue("Customer Name");
        wb->Save();
        files.push_back(dir / "in" / "write-back.xlsx");
    }
    {
        // An old binary workbook written back: the results go to an .xlsx beside it.
        fs::copy_file(wbtest::fixture("xls-feed.xls"), dir / "in" / "from-xls.xls");
        auto wb = Workbook::open((dir / "in" / "from-xls.xls").string());
        wb->Worksheets(1)->Cells(2, 7).setValue("Import Successful");
        wb->AddWorksheet(nullptr, "Import Results")->Range("A1").setValue("Customer Name");
        files.push_back(wb->Save());
        fs::remove(dir / "in" / "from-xls.xls");  // LibreOffice would write from-xls.csv for it too
    }
    std::string cmd = "cd '" + (dir / "in").string() + "' && " + testsupport::SofficeLimits() + "'" + soffice +
                      "' -env:UserInstallation=file://" +
                      (dir / "profile").string() + " --headless --convert-to "
                      // comma, double quotes, UTF-8, US English, every cell written as it is shown
                      "'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,true' --outdir '" + (dir / "csv").string() + "'";
    for (const auto& f : files) cmd += " '" + f.filename().string() + "'";
    cmd += " >'" + (dir / "soffice.log").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << testsupport::ReadFileText(dir / "soffice.log");
    for (const auto& f : files) {
        fs::path csv = dir / "csv" / (f.stem().string() + ".csv");
        EXPECT_TRUE(fs::exists(csv)) << f.filename() << " did not open in LibreOffice:\n" << testsupport::ReadFileText(dir / "soffice.log");
    }
    // What LibreOffice shows in chosen cells of each first sheet, with the formats the engine wrote.
    struct Cell { const char* file; size_t row, column; const char* shown; };
    const Cell cells[] = {
        {"everything", 1, 1, "ST-000042"}, {"everything", 2, 1, "3/15/2004"}, {"everything", 3, 1, "$1.25 "},
        {"everything", 4, 1, "TRUE"}, {"everything", 5, 1, "12.50%"},
        {"everything", 1, 3, "15"},                          // SUM(B1:B5)
        {"everything", 2, 3, "big"}, {"everything", 3, 3, "#DIV/0!"},
        {"everything", 30, 3, "9"}, {"everything", 31, 3, "small"},   // the copied block's formulas follow it
        {"from-template", 1, 1, "Builder Payment Variance"}, {"from-template", 4, 4, "$1,234.50"},
        {"from-template", 6, 4, "$1,234.50"},                // the template's total formula
        {"write-back", 2, 5, "Import Successful"},
        {"from-xls", 2, 7, "Import Successful"}, {"from-xls", 2, 2, "Acme Lumber & Sons – Zürich"},
        {"from-xls", 2, 3, "1,234.50"}, {"from-xls", 4, 3, "1,214.25"}, {"from-xls", 4, 5, "#DIV/0!"},
    };
    for (const Cell& c : cells) {
        auto rows = formula_test::readCsv(dir / "csv" / (std::string(c.file) + ".csv"));
        EXPECT_EQ(csvCell(rows, c.row, c.column), c.shown) << c.file << " row " << c.row << ", column " << c.column;
    }
}
