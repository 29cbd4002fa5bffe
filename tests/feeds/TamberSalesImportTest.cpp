// The Tamber sales workbook import end to end: the walk (blank, "Total" and heading rows, the
// twelfth blank row), the lines and their statuses, exceptions and batch totals, the "TamberPly
// Import Results" audit read back (and by LibreOffice), the Month End Date, refusals, the
// all-or-nothing run with its outcome, and .xls workbooks.
#include <unistd.h>

#include <filesystem>
#include <map>

#include "TamberFixture.h"
#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/tamber/clsTamberSalesImportAudit.h"
#include "data/RecordingRunner.h"
#include "data/clsDB.h"
#include "data/clsTamberShipTo.h"
#include "platform/forms/Screen.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"
#include "support/Soffice.h"

using namespace feedtest;
using basic::Variant;
using feeds::TamberImportOutcome;
namespace fs = std::filesystem;

namespace {

Variant n(double value) { return Variant(value); }

// One sales row: warehouse, ship-to number, column 3, customer, column 5, city, state, product
// code, description, three amounts.
std::vector<Variant> tamberSale(Variant shipTo, const char* customer, const char* city, const char* state, Variant product,
                          Variant a, Variant b = Variant(0.0), Variant c = Variant(0.0)) {
    return {Variant("W1"), shipTo, Variant(), Variant(customer), Variant(), Variant(city), Variant(state), product,
            Variant("4X8 OSB"), a, b, c};
}

std::vector<Variant> blankRow() { return {}; }

const char* const kOk = "TamberPly Import Successful ";
const char* const kNoShipTo = "TamberPly Import Successful Couldn't Match Ship-to; Couldn't Match Product";
const char* const kNoProduct = "TamberPly Import Successful Couldn't Match Product";

}  // namespace

class TamberSalesImportTest : public TamberTest {
protected:
    // Sheet rows 1 to 35: the rules of the walk (comments give the sheet row).
    Rows walkRows() {
        Rows rows = {
            {Variant("Tamber Ply sales, March")},                                                          // 1
            {Variant("Divid"), Variant("Customer"), Variant("Shipto"), Variant("Name")},                   // 2
            tamberSale(n(500), "Acme Lumber", "Boston", "MA", n(1001), n(100), n(0), n(-25)),                    // 3
            tamberSale(n(999), "Nobody Else", "Nowhere", "ZZ", n(5555), n(10)),                                  // 4
            tamberSale(n(600), "Bolt Supply", "Toronto", "CAD", n(5555), n(7)),                                  // 5
            {Variant(), Variant(), Variant(), Variant("Total"), Variant(" Total "), Variant("Total"), Variant("Total"),
             Variant(), Variant("Total"), n(117)},                                                         // 6: totals
            {Variant("Divid"), Variant("Customer"), Variant("Shipto"), Variant("Name"), Variant("x"), Variant("City"),
             Variant("St"), Variant("MM"), Variant("Desc"), Variant("Amt")},                               // 7: heading
            tamberSale(n(500), "Acme Lumber", "Boston", "MA", n(1002), n(0)),                                     // 8: all zero
            tamberSale(n(500), "Acme Lumber", "Boston", "MA", n(1001), n(5), Variant("abc"), n(6)),              // 9: text amount
        };
        for (int i = 0; i < 11; ++i) rows.push_back(blankRow());                                           // 10-20
        rows.push_back(tamberSale(n(600), "Bolt Supply", "Toronto", "CAD", n(1001), n(3)));                      // 21
        for (int i = 0; i < 12; ++i) rows.push_back(blankRow());                                           // 22-33
        rows.push_back(tamberSale(n(500), "Acme Lumber", "Boston", "MA", n(1001), n(1000)));                     // 34: not read
        return rows;
    }
    void import(clsTamberSalesImport& importer, const std::string& path) {
        script().answerOpenFile(path);
        importer.Import(window, nullptr);
    }
    StandInReviewWindow window;
};

TEST_F(TamberSalesImportTest, WalkLinesStatusesExceptionsAndAudit) {
    const std::string path = workbookOf(walkRows(), "March.xlsx");
    clsTamberSalesImport importer;
    import(importer, path);
    ASSERT_EQ(importer.Outcome(), TamberImportOutcome::Completed) << importer.FailureMessage();
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().asked()[0].title, "Select Import XLS");
    EXPECT_EQ(script().asked()[0].filters.front().patterns, "*.xlsx;*.xls");   // .xls and .xlsx alike
    EXPECT_EQ(window.pointers, (std::vector<int>{forms::vbHourglass, forms::vbArrow}));

    // Row 3 stores 100 and -25 (not the 0); 4, 5 and 21 one line each; 9, whose second amount
    // is no number, none.
    auto batch = importer.BatchDetails();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->TotalRows(), 5);
    EXPECT_EQ(batch->TotalSales(), basic::Currency::fromInt(95));
    const std::string b = std::to_string(batch->BatchID());
    EXPECT_EQ(count("SELECT TotalRows FROM TamberBatch WHERE BatchID = " + b), 5);
    EXPECT_EQ(text("SELECT Filename FROM TamberBatch WHERE BatchID = " + b), path);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales WHERE Imported = 0 AND Deleted = 0 AND BatchID = " + b), 5);
    ASSERT_EQ(importer.TamberSalesCollection().Count(), 5);
    auto first = importer.TamberSalesCollection().Item(1);
    EXPECT_EQ(first->TamberShipToID(), 1);
    const std::string where = " FROM TamberSales WHERE TamberSalesID = " + std::to_string(first->TamberSalesID());
    EXPECT_EQ(scalar("SELECT ActivityDate" + where).toDate(), basic::DateSerial(2009, 3, 31));
    EXPECT_EQ(text("SELECT Warehouse" + where), "W1");
    EXPECT_EQ(text("SELECT Customer" + where), "Acme Lumber");
    EXPECT_EQ(text("SELECT ImportShipToID" + where), "500");
    EXPECT_EQ(text("SELECT ShipToCity" + where), "Boston");
    EXPECT_EQ(text("SELECT ProductDesc" + where), "4X8 OSB");
    EXPECT_EQ(count("SELECT MajorMinorID" + where), 1001);
    EXPECT_EQ(importer.TamberSalesCollection().Item(2)->SalesAmt(), basic::Currency::fromInt(-25));
    EXPECT_EQ(importer.TamberSalesCollection().Item(3)->TamberShipToID(), -1);
    EXPECT_EQ(importer.TamberSalesCollection().Item(3)->TamberProductDesc(), "4X8 OSB");

    // Three ship-to misses for row 4 (one per amount column), three product misses for row 5,
    // and the text amount of row 9.
    std::vector<std::string> seen;
    for (const auto& e : importer.Exceptions()) seen.push_back(std::to_string(e->RowID()) + " " + e->ExceptionTypeString());
    EXPECT_EQ(seen, (std::vector<std::string>{"4 Shipto Match", "4 Shipto Match", "4 Shipto Match", "5 Product Match",
                                              "5 Product Match", "5 Product Match", "9 Critical"}));
    EXPECT_EQ(importer.Exceptions()[0]->Message(), "Couldn't match ShipTo");
    EXPECT_EQ(importer.Exceptions()[3]->Message(), "Couldn't match Product");
    EXPECT_EQ(importer.Exceptions()[6]->Message().rfind("Critical: ", 0), 0u);
    EXPECT_NE(importer.Exceptions()[6]->Message().find("[clsTamberSalesImport_ImportRow]:13 Row 9, column 11: \"abc\""),
              std::string::npos)
        << importer.Exceptions()[6]->Message();
    auto miss = std::dynamic_pointer_cast<clsTamberExceptionMatchShipto>(importer.Exceptions()[0]);
    ASSERT_TRUE(miss);
    EXPECT_EQ(miss->TamberSales(), importer.TamberSalesCollection().Item(3));   // the stored line itself
    EXPECT_EQ(feeds::TamberExceptionLines(importer.Exceptions()),
              (std::vector<std::string>{"Row 4, Shipto Match: Couldn't match ShipTo",
                                        "Row 5, Product Match: Couldn't match Product",
                                        "Row 9, Critical: " + importer.Exceptions()[6]->Message()}));

    // The saved file: statuses in column 14 of the rows read (the row that stored nothing says
    // so), and the audit of what they stored.
    EXPECT_EQ(importer.SavedPath(), path);
    auto saved = workbook::Workbook::open(path);
    auto sheet = saved->Sheets(1);
    const std::map<int, std::string> statuses = {{3, kOk}, {4, kNoShipTo}, {5, kNoProduct}, {9, "Not Imported"}, {21, kOk}};
    for (int r = 1; r <= 35; ++r) {
        const auto it = statuses.find(r);
        EXPECT_EQ(feeds::CellText(sheet->Cells(r, 14)), it == statuses.end() ? "" : it->second) << "row " << r;
    }
    auto results = saved->findWorksheet("TamberPly Import Results");
    ASSERT_TRUE(results);
    EXPECT_EQ(saved->Sheets(saved->SheetsCount())->Name(), "TamberPly Import Results");
    // Row 9 stored nothing, and its amounts are not counted.
    const std::vector<std::vector<std::string>> audit = {
        {"Customer Name", "Status", "# of Records", "Total Sales ($)"},
        {"Acme Lumber", "TamberPly Import Successful", "2", "75"},
        {"", "Not Imported", "1", "0"},
        {"Nobody Else", "TamberPly Import Successful Couldn't Match Ship-to; Couldn't Match Product", "1", "10"},
        {"Bolt Supply", "TamberPly Import Successful Couldn't Match Product", "1", "7"},
        {"", "TamberPly Import Successful", "1", "3"},
    };
    for (size_t r = 0; r < audit.size(); ++r)
        for (size_t c = 0; c < 4; ++c)
            EXPECT_EQ(feeds::CellText(results->Cells(int32_t(r) + 1, int32_t(c) + 1)), audit[r][c]) << r << "," << c;
    EXPECT_EQ(results->UsedRange().LastRow(), 6);
}

// Positions count from the used range's first row: a sheet whose row 1 is empty reads from row 4.
TEST_F(TamberSalesImportTest, PositionsFollowTheUsedRange) {
    const std::string path =
        workbookOf({{Variant("title")}, {Variant("headings")}, tamberSale(n(500), "Acme Lumber", "Boston", "MA", n(1001), n(4))},
                   "Offset.xlsx", 2);
    clsTamberSalesImport importer;
    import(importer, path);
    ASSERT_EQ(importer.TamberSalesCollection().Count(), 1);
    EXPECT_EQ(feeds::CellText(workbook::Workbook::open(path)->Sheets(1)->Cells(4, 14)), kOk);
}

TEST_F(TamberSalesImportTest, MonthEndDateCancelAndRefusals) {
    // A Month End Date that is no date: nothing is asked or opened.
    window.monthEndDate = "March";
    clsTamberSalesImport undated;
    script().answerMsgBox(forms::vbOK);
    undated.Import(window, nullptr);
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().asked()[0].prompt, "Please enter a valid Month End Date.");
    EXPECT_EQ(script().asked()[0].title, "Import Sales");
    EXPECT_EQ(undated.Outcome(), TamberImportOutcome::Cancelled);
    EXPECT_TRUE(window.pointers.empty());
    window.monthEndDate = "3/31/2009";

    clsTamberSalesImport cancelled;
    script().clear();
    script().answerOpenFile("");
    script().answerMsgBox(forms::vbOK);
    cancelled.Import(window, nullptr);
    EXPECT_EQ(script().asked().back().prompt, "Import cancelled.");
    EXPECT_EQ(script().asked().back().title, "Cancelled Operation");
    EXPECT_EQ(cancelled.Outcome(), TamberImportOutcome::Cancelled);
    EXPECT_FALSE(cancelled.HasExceptions());
    EXPECT_FALSE(cancelled.BatchDetails());

    // Imported before: the results sheet is there.
    const std::string path = workbookOf({{}, {}, tamberSale(n(500), "Acme Lumber", "Boston", "MA", n(1001), n(1))}, "Once.xlsx");
    {
        auto book = workbook::Workbook::open(path);
        book->AddWorksheet(nullptr, "TamberPly Import Results");
        book->Save();
    }
    const std::string before = Bytes(path);
    clsTamberSalesImport again;
    script().clear();
    script().answerOpenFile(path);
    script().answerMsgBox(forms::vbOK);
    again.Import(window, nullptr);
    EXPECT_EQ(script().asked().back().prompt,
              "This Workbook has already been imported.  To avoid creating duplicate sales records, it cannot be imported again.");
    EXPECT_EQ(script().asked().back().title, "Can't re-import Tamber Spreadsheets");
    EXPECT_EQ(again.Outcome(), TamberImportOutcome::Refused);
    EXPECT_EQ(Bytes(path), before);

    // Read-only: No ends the run, Yes asks for another file.
    const std::string locked = workbookOf({{}, {}, tamberSale(n(500), "Acme Lumber", "Boston", "MA", n(1001), n(1))}, "Locked.xlsx");
    fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (::access(locked.c_str(), W_OK) != 0) {   // a superuser may write anyway
        clsTamberSalesImport readOnly;
        script().clear();
        script().answerOpenFile(locked);
        script().answerMsgBox(forms::vbYes);
        script().answerOpenFile("");
        script().answerMsgBox(forms::vbOK);
        readOnly.Import(window, nullptr);
        ASSERT_EQ(script().asked().size(), 4u);
        EXPECT_EQ(script().asked()[1].prompt, "The selected file is designated as Read Only.  Try another?");
        EXPECT_EQ(readOnly.Outcome(), TamberImportOutcome::Cancelled);
    }
    EXPECT_EQ(tamberBatches(), 0);
    EXPECT_EQ(tamberLines(), 0);
}

// A failure in the audit, the save or the commit leaves no batch, no line and the workbook as
// it was, and says so; the same file then imports.
TEST_F(TamberSalesImportTest, AFailedRunKeepsNothingAndSaysSo) {
    const std::string path = workbookOf(walkRows(), "Failing.xlsx");
    const std::string before = Bytes(path);
    auto fail = [] { basic::Raise(basic::err::UserBase + 1, "test", "The step failed."); };
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        clsTamberSalesImport importer;
        if (step == 0) importer.setBeforeAudit(fail);
        if (step == 1) importer.setBeforeSave(fail);
        if (step == 2) importer.setBeforeCommit(fail);
        import(importer, path);
        EXPECT_EQ(importer.Outcome(), TamberImportOutcome::Failed);
        EXPECT_NE(importer.FailureMessage().find("The step failed."), std::string::npos) << importer.FailureMessage();
        ASSERT_EQ(importer.Exceptions().size(), 2u);   // row 9's own exception stays beside it
        EXPECT_EQ(importer.Exceptions().back()->RowID(), -1);
        EXPECT_FALSE(importer.BatchDetails());
        EXPECT_EQ(importer.TamberSalesCollection().Count(), 0);
        EXPECT_EQ(tamberBatches(), 0);
        EXPECT_EQ(tamberLines(), 0);
        EXPECT_EQ(Bytes(path), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator{}), 1);
    }
    // A line's insert refused by the database fails the run the same way.
    {
        datatest::RecordingRunner sent;
        sent.failWhen("exec TamberSalesAddRow '31-Mar-2009','W1','Bolt Supply'");
        clsTamberSalesImport importer;
        import(importer, path);
        EXPECT_EQ(importer.Outcome(), TamberImportOutcome::Failed);
        EXPECT_NE(importer.FailureMessage().find("[clsTamberSalesImport_CreateSalesLines]"), std::string::npos)
            << importer.FailureMessage();
    }
    EXPECT_EQ(tamberLines(), 0);
    clsTamberSalesImport importer;
    import(importer, path);
    EXPECT_EQ(importer.Outcome(), TamberImportOutcome::Completed);
    EXPECT_EQ(tamberLines(), 5);
    EXPECT_EQ(feeds::TamberImportCompletedText(6), "Tamber Ply Sales Import Completed.\n\n6 sales lines stored.");
}

// An amount cell holding an error value (#DIV/0!) fails its own row only, as a text does: the row
// stores none of its lines, the audit counts only what was stored, and the run completes.
TEST_F(TamberSalesImportTest, AnErrorValueInAnAmountFailsOnlyItsRow) {
    const Variant div0 = formula::makeError(formula::ErrorCode::Div0);
    const std::string path =
        workbookOf({{Variant("Tamber Ply sales")},
                    {Variant("Divid")},
                    tamberSale(n(500), "Acme Lumber", "Boston", "MA", n(1001), n(5), div0, n(6)),   // 3
                    tamberSale(n(500), "Acme Lumber", "Boston", "MA", n(1001), n(7))},              // 4
                   "ErrorValue.xlsx");
    clsTamberSalesImport importer;
    import(importer, path);
    ASSERT_EQ(importer.Outcome(), TamberImportOutcome::Completed) << importer.FailureMessage();
    EXPECT_EQ(importer.TamberSalesCollection().Count(), 1);   // row 4's 7
    EXPECT_EQ(tamberLines(), 1);
    ASSERT_EQ(importer.Exceptions().size(), 1u);
    EXPECT_EQ(importer.Exceptions()[0]->RowID(), 3);
    EXPECT_EQ(importer.Exceptions()[0]->ExceptionType(), feeds::kCritical);
    auto saved = workbook::Workbook::open(path);
    auto results = saved->findWorksheet("TamberPly Import Results");
    ASSERT_TRUE(results);
    EXPECT_EQ(feeds::CellText(results->Cells(2, 2)), "Not Imported");   // row 3
    EXPECT_EQ(feeds::CellText(results->Cells(2, 3)), "1");
    EXPECT_EQ(feeds::CellText(results->Cells(2, 4)), "0");
    EXPECT_EQ(feeds::CellText(results->Cells(3, 3)), "1");   // row 4's 7
    EXPECT_EQ(feeds::CellText(results->Cells(3, 4)), "7");
}

// An .xls: the results go to the new .xlsx the save writes ("<name> (2).xlsx" beside an unmarked
// "<name>.xlsx", which stays as it was); the .xls is unchanged and is refused afterwards.
TEST_F(TamberSalesImportTest, XlsWorkbooksGetAMarkedTwin) {
    LEDGRA_SOFFICE_FOR_INPUT_OR_SKIP(soffice);
    const std::string xls = asXls(workbookOf(walkRows(), "Old.xlsx"));
    ASSERT_FALSE(xls.empty());
    const fs::path dir = fs::path(xls).parent_path();
    const std::string unmarked = workbookOf({{Variant("someone else's")}}, "Old.xlsx");
    const std::string xlsBefore = Bytes(xls), unmarkedBefore = Bytes(unmarked);

    clsTamberSalesImport importer;
    import(importer, xls);
    ASSERT_EQ(importer.Outcome(), TamberImportOutcome::Completed) << importer.FailureMessage();
    EXPECT_EQ(importer.TamberSalesCollection().Count(), 5);
    EXPECT_EQ(importer.SavedPath(), (dir / "Old (2).xlsx").string());
    EXPECT_EQ(Bytes(xls), xlsBefore);
    EXPECT_EQ(Bytes(unmarked), unmarkedBefore);
    auto saved = workbook::Workbook::open(importer.SavedPath());
    EXPECT_EQ(feeds::CellText(saved->Sheets(1)->Cells(3, 14)), kOk);
    EXPECT_TRUE(saved->findWorksheet("TamberPly Import Results"));

    clsTamberSalesImport again;
    script().answerOpenFile(xls);
    script().answerMsgBox(forms::vbOK);
    again.Import(window, nullptr);
    EXPECT_EQ(again.Outcome(), TamberImportOutcome::Refused);
    EXPECT_EQ(tamberLines(), 5);
}

TEST_F(TamberSalesImportTest, LibreOfficeReadsTheMarkedWorkbook) {
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    const std::string path = workbookOf(walkRows(), "ForOffice.xlsx");
    clsTamberSalesImport importer;
    import(importer, path);
    ASSERT_EQ(importer.Outcome(), TamberImportOutcome::Completed) << importer.FailureMessage();
    auto results = sheetAsSeenBySoffice(path, "TamberPly Import Results");
    ASSERT_GE(results.size(), 5u);
    EXPECT_EQ(results[0], (std::vector<std::string>{"Customer Name", "Status", "# of Records", "Total Sales ($)"}));
    ASSERT_EQ(results[1].size(), 4u);
    EXPECT_EQ(results[1][0], "Acme Lumber");
    EXPECT_EQ(results[1][1], "TamberPly Import Successful");
    EXPECT_EQ(results[1][2], "2");
    EXPECT_NE(results[1][3].find("75"), std::string::npos) << results[1][3];   // a currency, as the office shows it
    auto first = sheetAsSeenBySoffice(path, "Sheet1");
    ASSERT_GE(first.size(), 5u);
    ASSERT_GE(first[3].size(), 14u);
    EXPECT_EQ(first[2][13], kOk);
    EXPECT_EQ(first[3][13], kNoShipTo);
}

// The status of each match combination.
TEST(TamberSalesImportStatus, EachMatchCombination) {
    struct Case { bool shipTo, product; const char* status; };
    const Case cases[] = {
        {true, true, "TamberPly Import Successful "},
        {false, true, "TamberPly Import Successful Couldn't Match Ship-to; "},
        {true, false, "TamberPly Import Successful Couldn't Match Product"},
        {false, false, "TamberPly Import Successful Couldn't Match Ship-to; Couldn't Match Product"},
    };
    for (const auto& c : cases) EXPECT_EQ(feeds::TamberSalesImportStatus(c.shipTo, c.product), c.status);
}

// The six kinds: their numbers and names, one row and message behind the interface and the
// class, and the record of the four kinds that hold one.
TEST(TamberExceptionKinds, NumbersNamesAndSharedFields) {
    const std::vector<std::shared_ptr<ITamberException>> kinds = {
        std::make_shared<clsTamberExceptionCritical>(),    std::make_shared<clsTamberExceptionValidate>(),
        std::make_shared<clsTamberExceptionMatchRoot>(),   std::make_shared<clsTamberExceptionMatchStore>(),
        std::make_shared<clsTamberExceptionMatchShipto>(), std::make_shared<clsTamberExceptionMatchProduct>()};
    const char* names[] = {"Critical", "Validation", "Root Match", "Store Match", "Shipto Match", "Product Match"};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(kinds[i]->ExceptionType(), i);
        EXPECT_EQ(kinds[i]->ExceptionTypeString(), names[i]);
        EXPECT_EQ(kinds[i]->RowID(), 0);
        EXPECT_EQ(kinds[i]->Message(), "");
    }
    auto root = std::static_pointer_cast<clsTamberExceptionMatchRoot>(kinds[2]);
    EXPECT_FALSE(root->TamberShipTo());
    kinds[2]->setMessage("via the interface");
    EXPECT_EQ(root->LocalMessage(), "via the interface");
    root->setLocalRowID(12);
    EXPECT_EQ(kinds[2]->RowID(), 12);
    EXPECT_EQ(kinds[2]->ExceptionType(), 2);   // whatever was set
    auto shipTo = std::make_shared<clsTamberShipTo>();
    root->setTamberShipTo(shipTo);
    EXPECT_EQ(root->TamberShipTo(), shipTo);
    auto line = std::make_shared<clsTamberSales>();
    auto product = std::static_pointer_cast<clsTamberExceptionMatchProduct>(kinds[5]);
    product->setTamberSales(line);
    EXPECT_EQ(product->TamberSales(), line);
}

// The audit's groups: customers and statuses by trimmed text without regard to case, in the
// order first met, each with its lines and total.
TEST(TamberAudit, Grouping) {
    clsTamberSalesImportAudit audit;
    audit.AddRecord("Acme", basic::Currency::fromInt(10), "A");
    audit.AddRecord(" ACME ", basic::Currency::fromInt(5), "a ");
    audit.AddRecord("Acme", basic::Currency::fromInt(1), "");
    ASSERT_EQ(audit.Customers().size(), 1u);
    const auto& records = audit.Customers()[0]->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->status(), "A");
    EXPECT_EQ(records[0]->RecordTotal(), 2);
    EXPECT_EQ(records[0]->SalesTotal(), basic::Currency::fromInt(15));
    EXPECT_EQ(records[1]->status(), "");
}
