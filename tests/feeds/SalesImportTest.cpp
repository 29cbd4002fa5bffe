// The sales workbook import end to end: which rows are data, what each stored line carries, the
// statuses, exceptions and batch totals, the "Import Results" sheet read back from the saved
// file (and by LibreOffice), refusals, the all-or-nothing run, .xls workbooks, and the
// processing of what was imported.
#include <unistd.h>

#include <filesystem>

#include "FeedsFixture.h"
#include "areas/feeds/SalesImportAudit.h"
#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/clsKPXSalesImport.h"
#include "areas/feeds/kpx/clsKPXSalesImportAudit.h"
#include "data/RecordingRunner.h"
#include "data/clsDB.h"
#include "database/sqlite/Sqlite.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"
#include "support/PostgresTest.h"
#include "support/ReadOnlyFiles.h"
#include "support/Soffice.h"

using namespace feedtest;
using basic::Variant;
namespace fs = std::filesystem;

namespace {

Variant day(int d) { return Variant(basic::DateSerial(2009, 3, d)); }

// One sales row: date, warehouse, customer, ship-to number, ship-to name, city, state, column 8,
// product, description, amount.
std::vector<Variant> sale(Variant date, const char* customer, Variant shipTo, const char* name, const char* city,
                          const char* state, Variant product, Variant amount) {
    return {date, Variant("W1"), Variant(customer), shipTo, Variant(name), Variant(city), Variant(state), Variant(),
            product, Variant("2X10 JOIST"), amount};
}

struct Status {
    int row;
    std::string kind;
    std::string message;
};

std::vector<Status> statusesOf(const clsKPXSalesImport& import) {
    std::vector<Status> out;
    for (const auto& e : import.Exceptions()) out.push_back({e->RowID(), e->ExceptionTypeString(), e->Message()});
    return out;
}

}  // namespace

class SalesImportTest : public FeedsTest {
protected:
    // Rows 1 to 12 of the workbook the row rules are told on (comments give the sheet row).
    Rows ruleRows() {
        return {
            {day(1), Variant("never read: row 1")},                                                    // 1
            {Variant(5.0), Variant(), Variant("a plain number does not start the data")},              // 2
            sale(day(3), "ACME", Variant(500.0), "Acme Lumber", "Boston", "MA", Variant(1001.0), Variant(100.25)),  // 3
            {},                                                                                        // 4: one blank row
            sale(day(5), "ACME", Variant(999.0), "Nobody Else", "Nowhere", "ZZ", Variant(5555.0), Variant(50.0)),   // 5
            {Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(),
             Variant(), Variant(), Variant("old status")},                                             // 6: only column 12
            sale(Variant("'03/07/2009"), "BOLT", Variant("'600"), "Bolt Supply", "Toronto", "CAD", Variant(5555.0),
                 Variant(30.0)),                                                                       // 7: a text date
            sale(Variant(), "ACME", Variant(500.0), "Acme Lumber", "Boston", "MA", Variant(1001.0), Variant(5.0)),  // 8
            sale(day(9), "BOLT", Variant(600.0), "Bolt Supply", "Toronto", "CAD", Variant("abc"), Variant(7.0)),    // 9
            {Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(),
             Variant(" report total "), Variant(192.25)},                                              // 10
            {},                                                                                        // 11
            sale(day(12), "ACME", Variant(500.0), "Acme Lumber", "Boston", "MA", Variant(1001.0), Variant(1.0)),    // 12
        };
    }
    void import(clsKPXSalesImport& importer, const std::string& path) {
        script().answerOpenFile(path);
        importer.Import(nullptr, nullptr);
    }
    long lines() const { return count("SELECT COUNT(*) FROM KPXSales"); }
    long batches() const { return count("SELECT COUNT(*) FROM KPXBatch"); }
};

TEST_F(SalesImportTest, RowRulesStatusesExceptionsAndTotals) {
    const std::string path = workbookOf(ruleRows(), "March.xlsx");
    clsKPXSalesImport importer;
    import(importer, path);
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().asked().front().title, "Select Import XLS");
    EXPECT_EQ(script().asked().front().filters.front().description, "Excel Spreadsheet");

    // Rows 3, 5, 7 and 8 (no date: kept with the empty date, listed) are stored; 9 (a product
    // that is no number) is an exception of its own row; reading ends at row 11.
    ASSERT_EQ(importer.KPXSalesCollection().Count(), 4);
    auto batch = importer.BatchDetails();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->TotalRows(), 4);
    EXPECT_EQ(batch->TotalSales(), basic::Currency::fromDouble(185.25));
    const std::string b = std::to_string(batch->BatchID());
    EXPECT_EQ(count("SELECT TotalRows FROM KPXBatch WHERE BatchID = " + b), 4);
    EXPECT_EQ(scalar("SELECT TotalSales FROM KPXBatch WHERE BatchID = " + b).toCurrency(), basic::Currency::fromDouble(185.25));
    EXPECT_EQ(text("SELECT Filename FROM KPXBatch WHERE BatchID = " + b), path);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales WHERE Imported = 0 AND Deleted = 0 AND BatchID = " + b), 4);
    EXPECT_EQ(importer.KPXSalesCollection().Item(4)->ActivityDate(), basic::Date());

    auto first = importer.KPXSalesCollection().Item(1);
    EXPECT_EQ(first->KPXShipToID(), 1);
    const std::string where = " FROM KPXSales WHERE KPXSalesID = " + std::to_string(first->KPXSalesID());
    EXPECT_EQ(text("SELECT Warehouse" + where), "W1");
    EXPECT_EQ(text("SELECT Customer" + where), "ACME");
    EXPECT_EQ(text("SELECT ImportShipToID" + where), "500");
    EXPECT_EQ(text("SELECT ShipToCity" + where), "Boston");
    EXPECT_EQ(count("SELECT MajorMinorID" + where), 1001);
    EXPECT_EQ(scalar("SELECT ActivityDate" + where).toDate(), basic::DateSerial(2009, 3, 3));
    EXPECT_EQ(importer.KPXSalesCollection().Item("k" + std::to_string(first->KPXSalesID())), first);   // keys any case
    EXPECT_EQ(importer.KPXSalesCollection().Item(2)->KPXShipToID(), -1);
    EXPECT_EQ(importer.KPXSalesCollection().Item(3)->ActivityDate(), basic::DateSerial(2009, 3, 7));

    const auto exceptions = statusesOf(importer);
    ASSERT_EQ(exceptions.size(), 4u);
    EXPECT_EQ(exceptions[0].row, 5);
    EXPECT_EQ(exceptions[0].kind, "Shipto Match");   // one exception a line: the ship-to's
    EXPECT_EQ(exceptions[0].message, "Couldn't match ShipTo");
    EXPECT_EQ(exceptions[1].row, 7);
    EXPECT_EQ(exceptions[1].kind, "Product Match");
    EXPECT_EQ(exceptions[1].message, "Couldn't match Product");
    EXPECT_EQ(exceptions[2].row, 8);
    EXPECT_EQ(exceptions[2].message, "Activity date missing.");
    EXPECT_EQ(exceptions[3].row, 9);
    EXPECT_EQ(exceptions[3].kind, "Critical");
    EXPECT_EQ(exceptions[3].message.rfind("Critical: ", 0), 0u) << exceptions[3].message;
    EXPECT_NE(exceptions[3].message.find("[clsKPXSalesImport_ImportRow]"), std::string::npos) << exceptions[3].message;
    // The match exceptions hold the very lines kept, stored with their IDs.
    auto shipToMiss = std::dynamic_pointer_cast<clsKPXExceptionMatchShipto>(importer.Exceptions()[0]);
    ASSERT_TRUE(shipToMiss);
    EXPECT_EQ(shipToMiss->kpxSales(), importer.KPXSalesCollection().Item(2));
    EXPECT_GT(shipToMiss->kpxSales()->KPXSalesID(), 0);
    EXPECT_EQ(shipToMiss->kpxSales()->KPXProductDesc(), "2X10 JOIST");

    // Read back from the saved file: the statuses and the audit of the data rows (blank rows and
    // the total row are no lines; the row that stored nothing says so).
    EXPECT_EQ(importer.SavedPath(), path);
    auto saved = workbook::Workbook::open(path);
    auto sheet = saved->Sheets(1);
    // Row 8 is stored without a date, which is no success: the processing leaves it pending.
    const std::vector<std::string> statuses = {
        "", "", "Import Successful ", "", "Import Successful Couldn't Match Ship-to; Couldn't Match Product",
        "old status", "Import Successful Couldn't Match Product", "Imported Without Activity Date", "Not Imported", "",
        "", ""};
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(feeds::CellText(sheet->Cells(r, 12)), statuses[r - 1]) << "row " << r;
    ASSERT_EQ(saved->SheetsCount(), 2);
    auto results = saved->Sheets(2);
    EXPECT_EQ(results->Name(), "Import Results");
    const std::vector<std::vector<std::string>> audit = {
        {"Customer Name", "Status", "# of Records", "Total Sales ($)"},
        {"ACME", "Import Successful", "1", "100.25"},
        {"", "Import Successful Couldn't Match Ship-to; Couldn't Match Product", "1", "50"},
        {"", "Imported Without Activity Date", "1", "5"},
        {"BOLT", "Import Successful Couldn't Match Product", "1", "30"},
        {"", "Not Imported", "1", "0"},
    };
    for (size_t r = 0; r < audit.size(); ++r)
        for (size_t c = 0; c < 4; ++c)
            EXPECT_EQ(feeds::CellText(results->Cells(int32_t(r) + 1, int32_t(c) + 1)), audit[r][c]) << r << "," << c;
    EXPECT_TRUE(feeds::CellText(results->Cells(7, 2)).empty());
}

TEST_F(SalesImportTest, LibreOfficeReadsTheMarkedWorkbook) {
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    const std::string path = workbookOf(ruleRows(), "ForOffice.xlsx");
    clsKPXSalesImport importer;
    import(importer, path);
    ASSERT_FALSE(importer.SavedPath().empty());
    auto results = sheetAsSeenBySoffice(importer.SavedPath(), "Import Results");
    ASSERT_GE(results.size(), 5u);
    EXPECT_EQ(results[0], (std::vector<std::string>{"Customer Name", "Status", "# of Records", "Total Sales ($)"}));
    EXPECT_EQ(results[1][0], "ACME");
    EXPECT_EQ(results[1][2], "1");
    EXPECT_EQ(results[3][1], "Imported Without Activity Date");
    EXPECT_EQ(results[4][1], "Import Successful Couldn't Match Product");
    auto first = sheetAsSeenBySoffice(importer.SavedPath(), "Sheet1");
    ASSERT_GE(first.size(), 3u);
    ASSERT_GE(first[2].size(), 12u);
    EXPECT_EQ(first[2][11], "Import Successful ");
}

// An amount cell holding an error value (#DIV/0!, #N/A) or a text that is no number fails its own
// row only: the audit counts the row, passes over its amount, and the run completes.
TEST_F(SalesImportTest, AnAmountThatIsNoNumberFailsOnlyItsRow) {
    const Variant div0 = formula::makeError(formula::ErrorCode::Div0), na = formula::makeError(formula::ErrorCode::NA);
    const std::string path = workbookOf(
        {{Variant("KPX sales")},
         sale(day(3), "ACME", Variant(500.0), "Acme Lumber", "Boston", "MA", Variant(1001.0), Variant(100.25)),   // 2
         sale(day(4), "ACME", Variant(500.0), "Acme Lumber", "Boston", "MA", Variant(1001.0), div0),              // 3
         sale(day(5), "ACME", Variant(500.0), "Acme Lumber", "Boston", "MA", Variant(1001.0), na),                // 4
         sale(day(6), "ACME", Variant(500.0), "Acme Lumber", "Boston", "MA", Variant(1001.0), Variant("ten")),    // 5
         sale(day(7), "ACME", Variant(500.0), "Acme Lumber", "Boston", "MA", Variant(1001.0), Variant(5.0))},     // 6
        "ErrorValues.xlsx");
    clsKPXSalesImport importer;
    import(importer, path);
    ASSERT_FALSE(importer.SavedPath().empty()) << (importer.HasExceptions() ? importer.Exceptions().back()->Message() : "");
    EXPECT_EQ(importer.KPXSalesCollection().Count(), 2);
    EXPECT_EQ(lines(), 2);
    const auto exceptions = statusesOf(importer);
    ASSERT_EQ(exceptions.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(exceptions[i].row, int(i) + 3);
        EXPECT_EQ(exceptions[i].kind, "Critical");
    }
    auto saved = workbook::Workbook::open(path);
    auto results = saved->findWorksheet("Import Results");
    ASSERT_TRUE(results);
    const std::vector<std::vector<std::string>> audit = {
        {"ACME", "Import Successful", "2", "105.25"},
        {"", "Not Imported", "3", "0"},
    };
    for (size_t r = 0; r < audit.size(); ++r)
        for (size_t c = 0; c < 4; ++c)
            EXPECT_EQ(feeds::CellText(results->Cells(int32_t(r) + 2, int32_t(c) + 1)), audit[r][c]) << r << "," << c;
}

// The audit counts an amount cell as the import converted it into the stored line, so the audit's
// totals and the batch's agree: a date-formatted amount and a Boolean are stored, a text that is
// no number and an error value are not.
TEST(SalesImportAuditAmount, CountsWhatTheImportStores) {
    const struct {
        Variant cell;
        std::optional<basic::Currency> amount;
    } cases[] = {
        {Variant(), basic::Currency()},
        {Variant(100.25), basic::Currency::fromInt(100) + basic::Currency::fromRaw(2500)},
        {Variant("12"), basic::Currency::fromInt(12)},
        {Variant(basic::Date(45000.0)), basic::Currency::fromInt(45000)},
        {Variant(true), basic::Currency::fromInt(-1)},
        {Variant("ten"), std::nullopt},
        {Variant(1e300), std::nullopt},
        {formula::makeError(formula::ErrorCode::NA), std::nullopt},
    };
    int i = 0;
    for (const auto& c : cases) EXPECT_EQ(feeds::AuditAmount(c.cell), c.amount) << "case " << i++;
}

// The audit groups customers and statuses without regard to case or surrounding blanks, in the
// order they first appear.
TEST_F(SalesImportTest, AuditGrouping) {
    clsKPXSalesImportAudit audit;
    audit.AddRecord("Acme Lumber", basic::Currency::fromDouble(100.25), "Import Successful");
    audit.AddRecord(" ACME LUMBER ", basic::Currency::fromInt(50), "import successful");
    audit.AddRecord("Bolt", basic::Currency::fromInt(1), "B");
    audit.AddRecord("Bolt", basic::Currency::fromInt(2), "A");
    audit.AddRecord("bolt", basic::Currency::fromInt(3), "b");
    ASSERT_EQ(audit.Customers().size(), 2u);
    const auto& acme = *audit.Customers()[0];
    EXPECT_EQ(acme.CustomerName(), "Acme Lumber");
    ASSERT_EQ(acme.Records().size(), 1u);
    EXPECT_EQ(acme.Records()[0]->status(), "Import Successful");
    EXPECT_EQ(acme.Records()[0]->RecordTotal(), 2);
    EXPECT_EQ(acme.Records()[0]->SalesTotal(), basic::Currency::fromDouble(150.25));
    const auto& bolt = *audit.Customers()[1];
    ASSERT_EQ(bolt.Records().size(), 2u);
    EXPECT_EQ(bolt.Records()[0]->status(), "B");
    EXPECT_EQ(bolt.Records()[0]->SalesTotal(), basic::Currency::fromInt(4));
    EXPECT_EQ(bolt.Records()[1]->status(), "A");

    auto book = workbook::Workbook::create();
    clsKPXSalesImportAuditReport writer;
    writer.WriteAuditReport(book->Worksheets(1), audit);
    writer.CloseWorksheet();
    auto sheet = book->Worksheets(1);
    EXPECT_EQ(feeds::CellText(sheet->Cells(2, 1)), "Acme Lumber");
    EXPECT_EQ(feeds::CellText(sheet->Cells(3, 1)), "Bolt");
    EXPECT_EQ(feeds::CellText(sheet->Cells(4, 1)), "");
    EXPECT_EQ(feeds::CellText(sheet->Cells(4, 2)), "A");
    EXPECT_EQ(sheet->UsedRange().LastRow(), 4);
    // A customer that reads like a formula or a number stays a text.
    clsKPXSalesImportAudit odd;
    odd.AddRecord("=1+1", basic::Currency(), "1,234");
    writer.WriteAuditReport(book->Worksheets(1), odd);
    EXPECT_EQ(sheet->Cells(2, 1).Value(), Variant("=1+1"));
    EXPECT_EQ(sheet->Cells(2, 2).Value(), Variant("1,234"));
}

// The six kinds of exception: their numbers and names, and one row and message behind the
// interface and the class.
TEST(KPXExceptionKinds, NumbersNamesAndSharedFields) {
    const std::vector<std::shared_ptr<IKPXException>> kinds = {
        std::make_shared<clsKPXExceptionCritical>(),   std::make_shared<clsKPXExceptionValidate>(),
        std::make_shared<clsKPXExceptionMatchRoot>(),  std::make_shared<clsKPXExceptionMatchStore>(),
        std::make_shared<clsKPXExceptionMatchShipto>(), std::make_shared<clsKPXExceptionMatchProduct>()};
    const char* names[] = {"Critical", "Validation", "Root Match", "Store Match", "Shipto Match", "Product Match"};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(kinds[i]->ExceptionType(), i);
        EXPECT_EQ(kinds[i]->ExceptionTypeString(), names[i]);
        EXPECT_EQ(kinds[i]->RowID(), 0);
        EXPECT_EQ(kinds[i]->Message(), "");
    }
    auto store = std::static_pointer_cast<clsKPXExceptionMatchStore>(kinds[3]);
    kinds[3]->setMessage("via the interface");
    EXPECT_EQ(store->LocalMessage(), "via the interface");
    store->setLocalRowID(12);
    EXPECT_EQ(kinds[3]->RowID(), 12);
    EXPECT_FALSE(store->kpxShipTo());
}

TEST_F(SalesImportTest, RefusalsLeaveNothingBehind) {
    // Cancelled.
    clsKPXSalesImport cancelled;
    script().answerOpenFile("");
    script().answerMsgBox(forms::vbOK);
    cancelled.Import(nullptr, nullptr);
    EXPECT_EQ(script().asked().back().prompt, "Import cancelled.");
    EXPECT_EQ(script().asked().back().title, "Cancelled Operation");
    EXPECT_FALSE(cancelled.HasExceptions());
    EXPECT_EQ(cancelled.Outcome(), feeds::SalesImportOutcome::Cancelled);

    // Already imported: the results sheet is there.
    const std::string path = workbookOf({sale(day(3), "ACME", Variant(500.0), "Acme Lumber", "Boston", "MA",
                                              Variant(1001.0), Variant(1.0))},
                                        "Once.xlsx", 2);
    {
        auto book = workbook::Workbook::open(path);
        book->AddWorksheet(nullptr, "IMPORT RESULTS");
        book->Save();
    }
    const std::string before = Bytes(path);
    clsKPXSalesImport again;
    script().clear();
    script().answerOpenFile(path);
    script().answerMsgBox(forms::vbOK);
    again.Import(nullptr, nullptr);
    EXPECT_EQ(script().asked().back().prompt,
              "This Workbook has already been imported.  To avoid creating duplicate sales records, it cannot be imported again.");
    EXPECT_EQ(script().asked().back().title, "Can't re-import KPX Spreadsheets");
    EXPECT_EQ(again.Outcome(), feeds::SalesImportOutcome::Refused);
    EXPECT_EQ(Bytes(path), before);

    // Read-only: the user may not write it; No ends the import.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    if (::access(path.c_str(), W_OK) != 0) {   // a superuser may write anyway
        clsKPXSalesImport readOnly;
        script().clear();
        script().answerOpenFile(path);
        script().answerMsgBox(forms::vbNo);
        readOnly.Import(nullptr, nullptr);
        EXPECT_EQ(script().asked().back().prompt, "The selected file is designated as Read Only.  Try another?");
    }
    EXPECT_EQ(batches(), 1);   // the seeded batch 0 only
    EXPECT_EQ(lines(), 0);

    // A sheet with no dated row fails at the end of the search: one Critical on row -1.
    const std::string undated = workbookOf({{Variant("Date")}, {Variant("no dates here")}}, "Undated.xlsx");
    clsKPXSalesImport none;
    script().clear();
    import(none, undated);
    ASSERT_EQ(none.Exceptions().size(), 1u);
    EXPECT_EQ(none.Exceptions()[0]->RowID(), -1);
    EXPECT_NE(none.Exceptions()[0]->Message().find("[clsKPXSalesImport_FindFirstRow]"), std::string::npos);
    EXPECT_FALSE(none.BatchDetails());
    EXPECT_EQ(none.Outcome(), feeds::SalesImportOutcome::Failed);
    EXPECT_EQ(batches(), 1);
}

// A database call that fails halfway, or a commit that fails, leaves no batch, no line and the
// workbook as it was; the same file then imports normally.
TEST_F(SalesImportTest, AFailedRunStoresNothingAndCanBeRepeated) {
    Rows rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(sale(day(1 + i % 28), "ACME", Variant(500.0), "Acme Lumber", "Boston", "MA", Variant(1001.0),
                            Variant(double(i + 1))));
    const std::string path = workbookOf(rows, "Halfway.xlsx", 2);
    const std::string before = Bytes(path);
    {
        datatest::RecordingRunner sent;
        int inserts = 0;
        (void)inserts;
        clsKPXSalesImport importer;
        // The sixteenth line's insert fails as the database would.
        sent.failWhen("exec KPXSalesAddRow '16-Mar-2009'");
        import(importer, path);
        ASSERT_EQ(importer.Exceptions().size(), 1u);
        EXPECT_EQ(importer.Exceptions()[0]->RowID(), -1);
        EXPECT_EQ(importer.Exceptions()[0]->Message().rfind("Critical: ", 0), 0u);
        EXPECT_EQ(importer.KPXSalesCollection().Count(), 0);
        EXPECT_FALSE(importer.BatchDetails());
    }
    EXPECT_EQ(batches(), 1);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(Bytes(path), before);
    {
        clsKPXSalesImport importer;
        importer.setBeforeCommit([] { basic::Raise(basic::err::UserBase + 1, "test", "The commit failed."); });
        import(importer, path);
        ASSERT_EQ(importer.Exceptions().size(), 1u);
        EXPECT_NE(importer.Exceptions()[0]->Message().find("The commit failed."), std::string::npos);
    }
    EXPECT_EQ(batches(), 1);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator{}), 1);

    clsKPXSalesImport importer;
    import(importer, path);
    EXPECT_FALSE(importer.HasExceptions());
    EXPECT_EQ(lines(), 30);
    EXPECT_EQ(importer.BatchDetails()->TotalSales(), basic::Currency::fromInt(465));
}

// An .xls: the results go to a new .xlsx beside it ("<name> (2).xlsx" when an unmarked
// "<name>.xlsx" is there, which stays as it was); the .xls is unchanged and is refused while a
// marked twin lies beside it.
TEST_F(SalesImportTest, XlsWorkbooksGetAMarkedTwin) {
    LEDGRA_SOFFICE_FOR_INPUT_OR_SKIP(soffice);
    const std::string xls = asXls(workbookOf(ruleRows(), "Old.xlsx"));
    ASSERT_FALSE(xls.empty());
    const fs::path dir = fs::path(xls).parent_path();
    const std::string unmarked = workbookOf({{Variant("someone else's")}}, "Old.xlsx");
    const std::string xlsBefore = Bytes(xls), unmarkedBefore = Bytes(unmarked);

    clsKPXSalesImport importer;
    import(importer, xls);
    ASSERT_EQ(importer.KPXSalesCollection().Count(), 4) << (importer.HasExceptions() ? importer.Exceptions().back()->Message() : "");
    EXPECT_EQ(importer.SavedPath(), (dir / "Old (2).xlsx").string());
    EXPECT_EQ(Bytes(xls), xlsBefore);
    EXPECT_EQ(Bytes(unmarked), unmarkedBefore);
    auto saved = workbook::Workbook::open(importer.SavedPath());
    EXPECT_EQ(feeds::CellText(saved->Sheets(1)->Cells(3, 12)), "Import Successful ");
    EXPECT_TRUE(saved->findWorksheet("Import Results"));
    const std::vector<std::vector<std::string>> seen = sheetAsSeenBySoffice(importer.SavedPath(), "Import Results");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0][0], "Customer Name");

    clsKPXSalesImport again;
    script().answerOpenFile(xls);
    script().answerMsgBox(forms::vbOK);
    again.Import(nullptr, nullptr);
    EXPECT_EQ(script().asked().back().title, "Can't re-import KPX Spreadsheets");
    EXPECT_EQ(lines(), 4);
}

// Processing books the matched line of the import as a sale of the KPX distributor (region 4)
// and leaves the unmatched lines and the matched one without a date (row 8) pending.
TEST_F(SalesImportTest, ProcessingBooksTheMatchedLines) {
    const std::string path = workbookOf(ruleRows(), "Process.xlsx");
    clsKPXSalesImport importer;
    import(importer, path);
    ASSERT_EQ(lines(), 4);
    gateway->UpdateKPXSalesData();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE DistributorRegionID = 4 AND RetailerRegionID = 4 "
                    "AND RetailerRegionSalesAmt = 100.25 AND ProductTypeID = 1"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales WHERE Imported = 0 AND Deleted = 0"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE RetailerRegionSalesAmt = 5"), 0);
}

// A workbook the engine could not write back soundly (here a name under a prefix nothing
// declares, which the engine reads but a reader that knows namespaces refuses) is never
// overwritten: the marked copy goes beside it, and a Critical exception says where.
TEST_F(SalesImportTest, AWorkbookThatWouldNotReadBackIsLeftAsItWas) {
    const std::string path = workbookOf(ruleRows(), "Foreign.xlsx");
    const fs::path dir = fs::path(path).parent_path();
    const std::string undeclared =
        "/usr/bin/python3 -c \"import sys, zipfile\n"
        "src = sys.argv[1]; parts = {}\n"
        "with zipfile.ZipFile(src) as z:\n"
        "    parts = {n: z.read(n) for n in z.namelist()}\n"
        "parts['xl/workbook.xml'] = parts['xl/workbook.xml'].replace(b'</workbook>', b'<u:note/></workbook>')\n"
        "with zipfile.ZipFile(src, 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    [z.writestr(n, d) for n, d in parts.items()]\n\" '" + path + "'";
    ASSERT_EQ(std::system(undeclared.c_str()), 0);
    const std::string before = Bytes(path);

    clsKPXSalesImport importer;
    import(importer, path);
    ASSERT_EQ(importer.KPXSalesCollection().Count(), 4);
    EXPECT_TRUE(Bytes(path) == before) << "the workbook was overwritten";
    const std::string beside = (dir / "Foreign (2).xlsx").string();
    EXPECT_EQ(importer.SavedPath(), beside);
    auto saved = workbook::Workbook::open(beside);
    EXPECT_EQ(feeds::CellText(saved->Sheets(1)->Cells(3, 12)), "Import Successful ");
    EXPECT_TRUE(saved->findWorksheet("Import Results"));
    ASSERT_TRUE(importer.HasExceptions());
    const std::string told = importer.Exceptions().back()->Message();
    EXPECT_NE(told.find("could not be written back into " + path + " soundly"), std::string::npos) << told;
    EXPECT_NE(told.find("the results were written to " + beside), std::string::npos) << told;
    EXPECT_EQ(lines(), 4);
}

// The file system the database is on was mounted read-only: the import's failure says that the
// database is read-only (before it asks for a workbook: it reads the products first).
TEST_F(SalesImportTest, ADatabaseOnAReadOnlyFileSystemIsSaidToBeReadOnly) {
    if (testsupport::OnPostgres()) GTEST_SKIP() << "a file system holds the embedded database only";
    const fs::path mounted = folder() / "mounted" / "ledgra.db";
    fs::create_directories(mounted.parent_path());
    testsupport::CopyDatabaseFile(sqlite::pathOf(cs), mounted);
    auto readOnly = testsupport::ReadOnlyFiles::FileSystem(mounted.parent_path());
    const std::string cause = "Cannot open the database \"" + mounted.string() +
                              "\": the database is read-only (its file, or the file system it is on, cannot be written).";
    // As the sign-in leaves it: the connection failed, the gateway keeps its setting.
    try {
        gateway->setConnection("sqlite:" + mounted.string());
        ADD_FAILURE() << "the connection was made";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.description(), cause);
    }
    clsKPXSalesImport importer;
    importer.Import(nullptr, nullptr);
    const std::string failure = importer.FailureMessage();
    EXPECT_EQ(failure.rfind("Critical: " + cause + ":", 0), 0u) << failure;
}
