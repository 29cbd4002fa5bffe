// The sales worksheet round trip: the workbook the export writes, read back by the engine and
// by LibreOffice; the import of filled sheets as sales rows of the workbook's batch with its
// validation report; the import's edge cases, an .xls worksheet, and the mends around it.
#include <QPushButton>
#include <sqlite3.h>
#include <filesystem>
#include <fstream>

#include "DistroRetailFixture.h"
#include "areas/distroretail/clsDistroRetailExport.h"
#include "areas/distroretail/clsDistroRetailImport.h"
#include "areas/distroretail/fDistroRetail.h"
#include "data/SQLExec.h"
#include "data/clsDB.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TreeView.h"
#include "platform/workbook/Workbook.h"
#include "support/ChildProcess.h"
#include "support/Soffice.h"
#include "support/TestFolder.h"
#include "ui/fMsgDisplay.h"

namespace fs = std::filesystem;
using basic::Variant;
using workbook::Workbook;

namespace distroretailtest {
namespace {

std::string named(workbook::Worksheet& sheet, const char* name) { return sheet.Range(name).Text(); }

ImportScript answering(std::vector<int> sheetAnswers) {
    ImportScript script;
    script.sheetAnswers = std::move(sheetAnswers);
    return script;
}

// LibreOffice converts the file into `outdir` with the filter; returns what it printed.
std::string convert(const std::string& soffice, const fs::path& file, const std::string& filter, const fs::path& outdir) {
    fs::create_directories(outdir);
    const fs::path log = outdir / "soffice.log";
    const std::string cmd = testsupport::SofficeLimits() + "'" + soffice + "' -env:UserInstallation=file://" +
                            (outdir / "profile").string() + " --headless --convert-to '" + filter + "' --outdir '" +
                            outdir.string() + "' '" + file.string() + "' >'" + log.string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << testsupport::ReadFileText(log);
    return testsupport::ReadFileText(log);
}

class SalesWorksheetTest : public DistroRetailTest {
protected:
    // Ajax gets 100 of Orlin-Joist (F) and 50 of Plomax-Lam (G) at Boston, Bolt 30 of
    // Orlin-Joist at Portland.
    std::vector<Amount> someAmounts() const {
        return {{"Ajax Wholesale", 4, 6, "100"}, {"Ajax Wholesale", 4, 7, "50"}, {"Bolt Distribution", 6, 6, "30"}};
    }
    std::string exportedAndFilled(const std::string& name) {
        const std::string path = exportWorksheet(name);
        fill(path, someAmounts());
        return path;
    }
    std::string purchaseDate(const std::string& path) {
        return named(*Workbook::open(path)->Worksheets(std::string_view("Master")), "PurchaseDate");
    }
};

TEST_F(SalesWorksheetTest, ExportWritesAMasterAndASheetPerDistributorThatLibreOfficeComputes) {
    const std::string path = exportedAndFilled("Acme.xlsx");
    ASSERT_EQ(path, (folder() / "Acme.xlsx").string());
    auto book = Workbook::open(path);
    std::vector<std::string> names;
    for (const auto& sheet : book->WorksheetList()) names.push_back(sheet->Name());
    // KPX, which serves Acme's store Boston, has a feed of its own: no sheet.
    EXPECT_EQ(names, (std::vector<std::string>{"Master", "Ajax Wholesale", "Bolt Distribution"}));

    auto master = book->Worksheets(std::string_view("Master"));
    const std::string version = named(*master, "VersionID");
    const std::string serial = version.substr(version.find(':') + 1);
    EXPECT_EQ(serial.size(), 16u) << version;
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerSalesBatches WHERE TotalRows = 0 AND BatchSerialNumber = '" + serial + "'"), 1);
    struct Expected { const char* sheet; const char* title; const char* distributor; };
    for (const auto& e : {Expected{"Master", "Acme Lumber - Master", ""},
                          Expected{"Ajax Wholesale", "Acme Lumber - Ajax Wholesale", "11"},
                          Expected{"Bolt Distribution", "Acme Lumber - Bolt Distribution", "16"}}) {
        SCOPED_TRACE(e.sheet);
        auto sheet = book->Worksheets(std::string_view(e.sheet));
        // Each sheet finds the names on its own cells.
        EXPECT_EQ(sheet->Range("Title").Worksheet()->Name(), e.sheet);
        EXPECT_EQ(named(*sheet, "Title"), e.title);
        EXPECT_EQ(named(*sheet, "DistributorRegionID"), e.distributor);
        EXPECT_EQ(named(*sheet, "TotalStoreRows"), "10");
        EXPECT_EQ(named(*sheet, "VersionID"), version);
        EXPECT_EQ(named(*sheet, "PrevImportFlag"), "");
        EXPECT_TRUE(sheet->Rows(1).Hidden());
        EXPECT_TRUE(sheet->Columns(1).Hidden());
        // The retailer's tree in pre-order, stores with state and number as text.
        std::vector<std::string> keys;
        for (int row = 5; row <= 11; ++row) keys.push_back(sheet->Cells(row, 1).Text() + " " + sheet->Cells(row, 2).Text());
        EXPECT_EQ(keys, (std::vector<std::string>{"1 Acme Lumber", "2 Acme East", "4 Boston", "5 Nashua", "3 Acme West",
                                                   "6 Portland", " "}));
        EXPECT_EQ(sheet->Cells(7, 2).IndentLevel(), 2);
        EXPECT_EQ(sheet->Cells(7, 4).Value(), Variant("12"));
        EXPECT_EQ(sheet->Cells(1, 6).Text(), "1");
        EXPECT_EQ(sheet->Cells(4, 6).Text(), "Orlin-Joist Sales");
        EXPECT_EQ(sheet->Cells(4, 15).Text(), "Total");
        EXPECT_EQ(sheet->Cells(7, 15).Formula(), "=sum(F7:N7)");
    }
    // The master adds up the distributor sheets; its totals add up its row.
    EXPECT_EQ(master->Cells(7, 6).Formula(), "='Ajax Wholesale'!F7 + 'Bolt Distribution'!F7");
    for (const auto& a : someAmounts())
        book->Worksheets(std::string_view(a.sheet))->Cells(rowOf(path, a.regionID), a.column).setValue(Variant(a.typed));
    EXPECT_EQ(master->Cells(7, 6).Value(), Variant(100.0));
    EXPECT_EQ(master->Cells(10, 6).Value(), Variant(30.0));
    EXPECT_EQ(master->Cells(7, 15).Value(), Variant(150.0));
    EXPECT_EQ(master->Cells(7, 6).Text(), "100.00");

    LEDGRA_SOFFICE_OR_SKIP(soffice);
    const fs::path out = folder() / "lo";
    convert(soffice, path, "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,true", out);
    const std::string csv = testsupport::ReadFileText(out / "Acme.csv");
    // The master as LibreOffice computes it: Boston's row and Portland's.
    EXPECT_NE(csv.find("4,\"Boston\",\"MA\",\"12\","), std::string::npos) << csv;
    EXPECT_NE(csv.find("\"Orlin-Joist Sales\""), std::string::npos) << csv;
}

TEST_F(SalesWorksheetTest, DistributorsOfOneSheetNameGetNamesOfTheirOwn) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(clsDistroRetailExport::DistributorSheetName("Ajax: East", {"Master"}), "Ajax  East");
    EXPECT_EQ(clsDistroRetailExport::DistributorSheetName("Ajax", Names{"Master", "AJAX"}), "Ajax (2)");
    EXPECT_EQ(clsDistroRetailExport::DistributorSheetName("Ajax", Names{"Ajax", "Ajax (2)"}), "Ajax (3)");
    EXPECT_EQ(clsDistroRetailExport::DistributorSheetName(std::string(40, 'a'), Names{std::string(31, 'a')}),
              std::string(27, 'a') + " (2)");
    EXPECT_EQ(clsDistroRetailExport::DistributorSheetName("", Names{}), "NoName");

    // A second Ajax Wholesale serving Acme: both get sheets, and each sheet's sales go to its own.
    addDistributor(17, 0, "Ajax Wholesale", "Dayton", "OH");
    relate(17, 3);
    const std::string path = exportWorksheet("Twins.xlsx");
    fill(path, {{"Ajax Wholesale", 4, 6, "10"}, {"Ajax Wholesale (2)", 6, 6, "20"}});
    clsDistroRetailImport import;
    ImportScript answers = answering({6, 6, 6});
    script().answerMsgBox(forms::vbNo);
    ASSERT_GT(importDirectly(import, path, answers), 0);
    EXPECT_FALSE(import.HasErrors()) << import.ErrorMessages()[0];
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales s JOIN DistributorRetailerRegion d ON d.DistroRetailID = "
                    "s.DistroRetailID WHERE d.DistributorRegionID = 17 AND d.RetailerRegionID = 6 AND s.RetailerRegionSalesAmt = 20"),
              1);
    EXPECT_EQ(salesRows("RetailerRegionSalesAmt = 10"), 1);
}

// Through the window: the export from a distributor node, the import of the filled workbook
// with its report, posted; a second workbook with the same amounts warns of duplicates.
TEST_F(SalesWorksheetTest, WindowExportsAndImportsAndASecondWorkbookWarnsOfDuplicates) {
    auto& window = openWindow();
    clickNode(window.tvDistroRetail, "D16.R1");
    script().answerMsgBox(forms::vbYes).answerSaveFile((folder() / "Acme").string()).answerMsgBox(forms::vbNo);
    window.mnuToolsExport_Click();
    EXPECT_EQ(script().asked()[0].prompt,
              "Create an Excel Input file for Retailer Acme Lumber\r\nand Distributors: \r\nAjax Wholesale\r\nBolt Distribution");
    EXPECT_EQ(script().last().prompt, "Workbook Created.  5 rows processed.\r\n\r\nDo you want to open this workbook now?");
    const std::string path = (folder() / "Acme.xlsx").string();
    ASSERT_TRUE(fs::exists(path));
    fill(path, someAmounts());

    ImportScript answers = answering({6, 6});
    answers.screenshot = "fSystemGeneral_salesImport";
    scriptImports(answers);
    script().clear();
    script().answerOpenFile(path).answerMsgBox(forms::vbNo).answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    window.mnuToolsImport_Click();
    ASSERT_EQ(script().asked().size(), 4u);
    EXPECT_EQ(script().asked()[2].prompt, "Post all imported transactions?");
    EXPECT_EQ(script().last().prompt, "Done.  3 rows processed.");
    EXPECT_EQ(answers.sheetsOffered,
              (std::vector<std::string>{"Import data from sheet 'Ajax Wholesale'?", "Import data from sheet 'Bolt Distribution'?"}));
    const std::string date = purchaseDate(path);
    const int batch = int(scalar("SELECT MAX(ID) FROM RetailerSalesBatches").toLong());
    EXPECT_EQ(salesRows("RetailerSalesBatchID = " + std::to_string(batch)), 3);
    EXPECT_EQ(salesRows("ProductTypeID = 2 AND RetailerRegionSalesAmt = 50"), 1);
    EXPECT_EQ(basic::Format(scalar("SELECT MIN(RetailerRegionSalesDate) FROM RetailerRegionSales"), "mm/dd/yyyy"), date);
    // The workbook's sums less the month's in the database: 0 for every distributor.
    ASSERT_TRUE(answers.reportShown);
    EXPECT_EQ(answers.report[0], (std::vector<std::string>{"", "", "", "Orlin-Joist Sales", "Plomax-Lam", "Plomax-Rim",
                                                            "OSB Rim", "Brelvane", "(No Product)", "EWP Private Label",
                                                            "Plomax-Lam (Wide Width)", "Glu Lam Beams", "Total"}));
    int subtotals = 0;
    for (const auto& row : answers.report) {
        if (row[0] != "S") continue;
        ++subtotals;
        for (size_t c = 3; c < row.size(); ++c) EXPECT_EQ(basic::CDbl(Variant(row[c])), 0.0) << row[1] << " column " << c;
    }
    EXPECT_EQ(subtotals, 2);
    auto marked = Workbook::open(path);
    for (const char* sheet : {"Master", "Ajax Wholesale", "Bolt Distribution"})
        EXPECT_EQ(named(*marked->Worksheets(std::string_view(sheet)), "PrevImportText"), "(File Imported)") << sheet;

    // A second worksheet of the same month with the same amounts.
    const std::string second = exportedAndFilled("Again.xlsx");
    script().clear();
    answers = answering({6, 6});
    script().answerOpenFile(second).answerMsgBox(forms::vbNo).answerMsgBox(forms::vbOK).answerMsgBox(forms::vbYes)
        .answerMsgBox(forms::vbOK);
    window.mnuToolsImport_Click();
    EXPECT_EQ(script().asked()[2].prompt, "Import process has idendified potential duplicate transactions.");
    EXPECT_EQ(salesRows(), 6);
}

// The import's edge cases, each on a freshly exported and filled workbook, through the class.
TEST_F(SalesWorksheetTest, ImportEdgeCases) {
    struct Case {
        const char* name;
        std::function<void(Workbook&)> change;
        std::vector<int> msgAnswers;       // the message boxes, in order
        std::vector<int> sheetAnswers;
        long rows;                          // sales rows stored
        const char* firstMessage;           // "" for none
        bool batch;                         // a batch came back
    };
    auto master = [](Workbook& b) { return b.Worksheets(std::string_view("Master")); };
    auto ajax = [](Workbook& b) { return b.Worksheets(std::string_view("Ajax Wholesale")); };
    const Case cases[] = {
        {"all sheets", [](Workbook&) {}, {forms::vbNo}, {6, 6}, 3, "", true},
        {"empty version, a new serial", [&](Workbook& b) { master(b)->Range("VersionID").setValue(Variant()); },
         {forms::vbYes, forms::vbNo}, {6, 6}, 3, "Can't find Version information in Import spreadsheet", true},
        {"unreadable version", [&](Workbook& b) { master(b)->Range("VersionID").setValue(Variant("'abc:123")); },
         {forms::vbYes, forms::vbNo}, {6, 6}, 3, "Can't read Version information in Import spreadsheet", true},
        {"unknown serial, Yes", [&](Workbook& b) { master(b)->Range("VersionID").setValue(Variant("'1.0.0:nosuchserial")); },
         {forms::vbYes, forms::vbNo}, {6, 6}, 3, "", true},
        {"unknown serial, No", [&](Workbook& b) { master(b)->Range("VersionID").setValue(Variant("'1.0.0:nosuchserial")); },
         {forms::vbNo, forms::vbOK}, {}, 0, "", false},
        {"No To All", [](Workbook&) {}, {forms::vbNo}, {-1}, 0, "", true},
        {"an empty Total ends the sheet", [&](Workbook& b) { ajax(b)->Cells(6, 15).setValue(Variant()); },
         {forms::vbNo}, {6, 6}, 1, "", true},
        {"a zero total", [&](Workbook& b) { ajax(b)->Cells(7, 7).setValue(Variant(-100.0)); }, {forms::vbNo}, {6, 6}, 1, "", true},
        {"a key that is no number", [&](Workbook& b) { ajax(b)->Cells(7, 1).setValue(Variant("'four")); },
         {forms::vbNo}, {6, 6}, 1, "ReadLine: Couldn't interpret data for row 7 -- skipping this row.", true},
        {"a purchase date that is no date", [&](Workbook& b) { master(b)->Range("PurchaseDate").setValue(Variant("'someday")); },
         {forms::vbNo}, {6, 6}, 0, "ReadLine: Couldn't interpret data for row 7 -- skipping this row.", true},
        {"a text amount", [&](Workbook& b) { ajax(b)->Cells(7, 8).setValue(Variant("'lots")); }, {forms::vbNo}, {6, 6}, 3, "", true},
        // Boston's row fails at its Plomax-Lam and stores none of its amounts.
        {"a product key that is no number", [&](Workbook& b) { master(b)->Cells(1, 7).setValue(Variant("'x")); },
         {forms::vbNo}, {6, 6}, 1, "ReadLine: Couldn't interpret data for row 7 -- skipping this row.", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM RetailerRegionSales");
        script().clear();
        const std::string path = exportedAndFilled("case" + std::to_string(++n) + ".xlsx");
        {
            auto book = Workbook::open(path);
            c.change(*book);
            book->Save();
        }
        for (int answer : c.msgAnswers) script().answerMsgBox(answer);
        // A row read whole stores its relation with its amounts; a row that fails stores neither.
        const std::string boltPortland = "DistributorRetailerRegion WHERE DistributorRegionID = 16 AND RetailerRegionID = 6";
        run("DELETE FROM " + boltPortland);
        clsDistroRetailImport import;
        ImportScript answers = answering(c.sheetAnswers);
        const int batch = importDirectly(import, path, answers);
        EXPECT_EQ(batch > 0, c.batch);
        EXPECT_EQ(salesRows(), c.rows);
        EXPECT_EQ(import.RecordCount(), c.rows);
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + boltPortland), c.sheetAnswers.size() > 1 && c.rows > 0 ? 1 : 0);
        if (*c.firstMessage) {
            ASSERT_TRUE(import.HasErrors());
            EXPECT_EQ(import.ErrorMessages()[0].rfind(c.firstMessage, 0), 0u) << import.ErrorMessages()[0];
        } else {
            EXPECT_FALSE(import.HasErrors()) << import.ErrorMessages()[0];
        }
        auto after = Workbook::open(path);
        // A run that got a batch marks the master, whatever the user chose for the sheets.
        EXPECT_EQ(named(*master(*after), "PrevImportFlag").empty(), !c.batch);
        if (c.batch) {
            const std::string version = named(*master(*after), "VersionID");
            EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerSalesBatches WHERE ID = " + std::to_string(batch) +
                            " AND BatchSerialNumber = '" + version.substr(version.find(':') + 1) + "'"),
                      1);
            EXPECT_FALSE(import.HasImportDuplicates());
        }
    }
}

// A batch the database gave no identity is none: the import stops before writing a row.
TEST_F(SalesWorksheetTest, ABatchWithoutAnIdentityCancelsTheImport) {
    const std::string path = exportedAndFilled("Acme.xlsx");
    {
        auto book = Workbook::open(path);
        book->Worksheets(std::string_view("Master"))->Range("VersionID").setValue(Variant("'1.0.0:nosuchserial"));
        book->Save();
    }
    // The insert is dropped, so no row is affected and the gateway answers -1. A trigger is
    // no statement of the program's own dialect: it goes to the file directly.
    const std::string connection = gDB().DBExec()->ConnectString();
    ASSERT_EQ(connection.rfind("sqlite:", 0), 0u) << connection;
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(connection.substr(7).c_str(), &file), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(file, "CREATE TRIGGER NoBatch BEFORE INSERT ON RetailerSalesBatches BEGIN SELECT RAISE(IGNORE); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(file);
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    clsDistroRetailImport import;
    ImportScript answers = answering({6, 6});
    EXPECT_EQ(importDirectly(import, path, answers), 0);
    EXPECT_EQ(script().asked().back().prompt, "Cannot find or obtain a serial number.  Import cancelled.");
    EXPECT_TRUE(answers.sheetsOffered.empty());
    EXPECT_EQ(salesRows(), 0);
    EXPECT_EQ(named(*Workbook::open(path)->Worksheets(std::string_view("Master")), "VersionID"), "1.0.0:nosuchserial");
}

// A product heading the month's summary has no column for (the product was renamed since the
// export) reads as nothing in the database instead of failing the report, and the import.
TEST_F(SalesWorksheetTest, AProductTheSummaryLacksReadsAsNothing) {
    const std::string path = exportedAndFilled("Acme.xlsx");
    run("UPDATE Product SET ProductDesc = 'Plomax-Lam 2' WHERE ProductTypeID = 2");
    clsDistroRetailImport import;
    ImportScript answers = answering({6, 6});
    script().answerMsgBox(forms::vbNo);
    importDirectly(import, path, answers);
    EXPECT_FALSE(import.HasErrors()) << import.ErrorMessages()[0];
    ASSERT_TRUE(answers.reportShown);
    // Ajax's Plomax-Lam: 50 in the workbook, none under that heading in the database.
    bool seen = false;
    for (const auto& row : answers.report)
        if (row[0] == "S" && (row[1] + row[2]).find("11") != std::string::npos) {
            seen = true;
            EXPECT_EQ(basic::CDbl(Variant(row[3])), 0.0);    // Orlin-Joist Sales
            EXPECT_EQ(basic::CDbl(Variant(row[4])), 50.0);   // Plomax-Lam
        }
    EXPECT_TRUE(seen);
}

// A posted run's rows survive the rollback of a later run of the same workbook, and a rollback
// takes its marks off the sheets again.
TEST_F(SalesWorksheetTest, RollbackKeepsEarlierRunsAndClearsItsMarks) {
    auto& window = openWindow();
    const std::string path = exportedAndFilled("Acme.xlsx");
    ImportScript answers = answering({6, 7});
    scriptImports(answers);
    script().answerOpenFile(path).answerMsgBox(forms::vbNo).answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    window.mnuToolsImport_Click();
    EXPECT_EQ(salesRows(), 2);

    // Again: the file says it was imported; Bolt's sheet is new, Ajax's is offered again.
    script().clear();
    answers = answering({6});
    script()
        .answerOpenFile(path)
        .answerMsgBox(forms::vbYes)     // Confirm Import
        .answerMsgBox(forms::vbNo)      // Confirm Duplication: Ajax not again
        .answerMsgBox(forms::vbNo)      // the report: imported only
        .answerMsgBox(forms::vbNo)      // do not post
        .answerMsgBox(forms::vbOK);
    window.mnuToolsImport_Click();
    EXPECT_EQ(answers.sheetsOffered, std::vector<std::string>{"Import data from sheet 'Bolt Distribution'?"});
    EXPECT_EQ(script().last().prompt, "1 rows have been rolled back.");
    EXPECT_EQ(salesRows(), 2);
    auto book = Workbook::open(path);
    EXPECT_EQ(named(*book->Worksheets(std::string_view("Bolt Distribution")), "PrevImportFlag"), "");
    EXPECT_EQ(named(*book->Worksheets(std::string_view("Ajax Wholesale")), "PrevImportText"), "(File Imported)");
    EXPECT_EQ(named(*book->Worksheets(std::string_view("Master")), "PrevImportText"), "(File Imported)");
}

TEST_F(SalesWorksheetTest, AFileThatIsNoWorksheetIsSaidAndTheProgramRunsOn) {
    auto& window = openWindow();
    for (const auto& [name, content] : {std::pair{"notes.xlsx", std::string("just text")}, std::pair{"other.xlsx", std::string()}}) {
        SCOPED_TRACE(name);
        const fs::path file = folder() / name;
        if (content.empty()) {
            auto book = Workbook::create();
            book->SaveAs(file.string());
        } else {
            std::ofstream(file) << content;
        }
        script().clear();
        script().answerOpenFile(file.string());
        std::string shown;
        whenModal([&](QWidget* modal) {
            auto* list = modal->findChild<controls::ListBox*>("lstMsgs");
            if (list && list->ListCount() > 0) shown = list->List(0);
            modal->findChild<QPushButton*>("OKButton")->click();
        });
        window.mnuToolsImport_Click();
        EXPECT_EQ(shown.rfind("Critical Error in clsDistroRetailImport.ExcelFile: [", 0), 0u) << shown;
        EXPECT_TRUE(window.isVisible());
    }
}

// A worksheet saved again by LibreOffice reads as the engine wrote it: names, totals, amounts.
TEST_F(SalesWorksheetTest, AWorksheetSavedByLibreOfficeImportsTheSame) {
    LEDGRA_SOFFICE_FOR_INPUT_OR_SKIP(soffice);
    const std::string exported = exportedAndFilled("Acme.xlsx");
    convert(soffice, exported, "xlsx:Calc MS Excel 2007 XML", folder() / "lo");
    const fs::path saved = folder() / "lo" / "Acme.xlsx";
    ASSERT_TRUE(fs::exists(saved));
    clsDistroRetailImport import;
    ImportScript answers = answering({6, 6});
    script().answerMsgBox(forms::vbNo);
    EXPECT_GT(importDirectly(import, saved.string(), answers), 0);
    EXPECT_FALSE(import.HasErrors()) << import.ErrorMessages()[0];
    EXPECT_EQ(salesRows(), 3);
    EXPECT_EQ(salesRows("RetailerRegionSalesAmt = 30 AND ProductTypeID = 1"), 1);
    EXPECT_EQ(named(*Workbook::open(saved.string())->Worksheets(std::string_view("Ajax Wholesale")), "PrevImportText"),
              "(File Imported)");
}

// A worksheet saved as .xls by LibreOffice: its names are given back, its marks and serial go
// to the .xlsx beside it (or "(2)" when the exported .xlsx lies there), the .xls is untouched.
TEST_F(SalesWorksheetTest, AnXlsWorksheetIsImportedAndItsMarksGoToAnXlsxBesideIt) {
    LEDGRA_SOFFICE_FOR_INPUT_OR_SKIP(soffice);
    auto& window = openWindow();
    const std::string exported = exportedAndFilled("Acme.xlsx");
    struct Case { const char* folder; bool exportedBeside; const char* written; };
    for (const auto& c : {Case{"alone", false, "Acme.xlsx"}, Case{"beside", true, "Acme (2).xlsx"}}) {
        SCOPED_TRACE(c.folder);
        const fs::path dir = folder() / c.folder;
        convert(soffice, exported, "xls", dir);
        const fs::path xls = dir / "Acme.xls";
        ASSERT_TRUE(fs::exists(xls));
        if (c.exportedBeside) fs::copy_file(exported, dir / "Acme.xlsx");
        const std::string before = testsupport::ReadFileText(xls);
        run("DELETE FROM RetailerRegionSales");
        ImportScript answers = answering({6, 6});
        scriptImports(answers);
        script().clear();
        script().answerOpenFile(xls.string()).answerMsgBox(forms::vbNo).answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
        window.mnuToolsImport_Click();
        EXPECT_EQ(salesRows(), 3);
        const fs::path written = dir / c.written;
        EXPECT_EQ(script().last().prompt, "Done.  3 rows processed.\r\n\r\nThe import marks were saved in " + written.string() +
                                              ": use that file from now on.");
        EXPECT_EQ(testsupport::ReadFileText(xls), before);
        auto book = Workbook::open(written.string());
        EXPECT_EQ(named(*book->Worksheets(std::string_view("Master")), "PrevImportText"), "(File Imported)");
        EXPECT_EQ(named(*book->Worksheets(std::string_view("Bolt Distribution")), "PrevImportText"), "(File Imported)");
        EXPECT_EQ(named(*book->Worksheets(std::string_view("Master")), "VersionID"),
                  named(*Workbook::open(exported)->Worksheets(std::string_view("Master")), "VersionID"));
    }
}

// The import reads every sheet it is given before it stores: a process killed at the second
// sheet's question has stored none of the first sheet's rows, and the workbook imported again
// stores each of its rows once.
TEST_F(SalesWorksheetTest, KilledAtTheSecondSheetsQuestionStoresNothing) {
    const std::string path = exportedAndFilled("Killed.xlsx");
    run("INSERT INTO UserPermissions (ID, Name, Permission) VALUES (990, 'Feed runs', " + std::to_string(kAdministrator) +
        ")");
    run("INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('FEEDRUN', 'Feed run', 990)");
    testsupport::ChildProcess child({LEDGRA_FEED_IMPORT_RUN, "distroretail", cs, path});
    ASSERT_TRUE(child.WaitUntilStopped());   // ready
    child.Continue();
    ASSERT_TRUE(child.WaitUntilStopped());   // asked about the second sheet
    child.Kill();
    EXPECT_EQ(salesRows(), 0);

    clsDistroRetailImport import;
    ImportScript answers = answering({6, 6});
    script().answerMsgBox(forms::vbNo);
    ASSERT_GT(importDirectly(import, path, answers), 0);
    EXPECT_FALSE(import.HasErrors()) << import.ErrorMessages()[0];
    EXPECT_EQ(salesRows(), 3);
}

}  // namespace
}  // namespace distroretailtest
