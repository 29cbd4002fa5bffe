// Every workbook the engine writes must open in another spreadsheet program. Where
// LibreOffice is installed this converts the files to CSV with it (a file it cannot
// read gives no CSV); elsewhere the test says it was skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/workbook/Workbook.h"
#include "support/Soffice.h"
#include "WorkbookTestSupport.h"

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

}  // namespace

TEST(WorkbookLibreOffice, OpensEveryFileTheEngineWrote) {
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    fs::path dir = wbtest::scratch() / "libreoffice";
    fs::remove_all(dir);
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "csv");
    std::vector<fs::path> files;
    files.push_back(writeEverything(dir / "in"));
    // The template as built, and a write-back into a file LibreOffice wrote.
    fs::copy_file(std::string(LEDGRA_TEMPLATES_BUILT) + "/PaymentVariance.xltx", dir / "in" / "PaymentVariance.xltx");
    files.push_back(dir / "in" / "PaymentVariance.xltx");
    {
        fs::copy_file(wbtest::fixture("libreoffice-sales.xlsx"), dir / "in" / "write-back.xlsx");
        auto wb = Workbook::open((dir / "in" / "write-back.xlsx").string());
        wb->Worksheets(1)->Cells(2, 5).setValue("Import Successful");
        wb->AddWorksheet(nullptr, "Import Results")->Range("A1").setValue("Customer Name");
        wb->Save();
        files.push_back(dir / "in" / "write-back.xlsx");
    }
    // Whatever the other tests of this run have written so far.
    for (const auto& e : fs::directory_iterator(wbtest::scratch())) {
        auto ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".xlsx" || ext == ".xltx")) {
            fs::path target = dir / "in" / ("other-" + e.path().filename().string());
            fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing);
            files.push_back(target);
        }
    }
    std::string cmd = "cd '" + (dir / "in").string() + "' && timeout 300 '" + soffice + "' -env:UserInstallation=file://" +
                      (dir / "profile").string() + " --headless --convert-to csv --outdir '" + (dir / "csv").string() + "'";
    for (const auto& f : files) cmd += " '" + f.filename().string() + "'";
    cmd += " >'" + (dir / "soffice.log").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << testsupport::ReadFileText(dir / "soffice.log");
    for (const auto& f : files) {
        fs::path csv = dir / "csv" / (f.stem().string() + ".csv");
        EXPECT_TRUE(fs::exists(csv)) << f.filename() << " did not open in LibreOffice:\n" << testsupport::ReadFileText(dir / "soffice.log");
    }
    std::string everything = testsupport::ReadFileText(dir / "csv" / "everything.csv");
    EXPECT_NE(everything.find("ST-000042"), std::string::npos) << everything;
    EXPECT_NE(everything.find("15"), std::string::npos) << everything;   // SUM(B1:B5)
    EXPECT_NE(everything.find("big"), std::string::npos) << everything;
    std::cout << "LibreOffice opened " << files.size() << " written files\n";
}
