// What the feed imports do with a row, both feeds: the audit sheet reconciles with the lines
// stored (total rows and blank rows are no lines, a row that fails stores nothing and says so),
// a failing row names its row, column and value, texts longer than their column and amounts
// with a comma out of place fail their row, a ship-to list's store number that is no number is
// listed, and a user who may not change data imports nothing.
#include <functional>
#include <map>

#include "TamberFixture.h"
#include "areas/distroretail/clsDistroRetailImport.h"
#include "areas/feeds/SalesImportAudit.h"
#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/clsKPXProductImport.h"
#include "areas/feeds/kpx/clsKPXSalesImport.h"
#include "areas/feeds/kpx/clsKPXShipToImport.h"
#include "areas/feeds/tamber/clsTamberProductImport.h"
#include "areas/feeds/tamber/clsTamberShipToImport.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"

using namespace feedtest;
using basic::Variant;

namespace importrows {

Variant day(int d) { return Variant(basic::DateSerial(2009, 3, d)); }

// KPX: date, warehouse, customer, ship-to number, name, city, state, column 8, product,
// description, amount.
std::vector<Variant> kpxSale(Variant date, const char* customer, Variant product, Variant amount,
                             Variant name = Variant("Acme Lumber")) {
    return {date, Variant("W1"), Variant(customer), Variant(500.0), name, Variant("Boston"), Variant("MA"), Variant(),
            product, Variant("2X10 JOIST"), amount};
}

// Tamber: warehouse, ship-to number, column 3, customer, column 5, city, state, product,
// description, three amounts.
std::vector<Variant> tamberSale(Variant shipTo, const char* customer, Variant a, Variant b = Variant(0.0),
                                Variant c = Variant(0.0), Variant product = Variant(1001.0)) {
    return {Variant("W1"), shipTo, Variant(), Variant(customer), Variant(), Variant("Boston"), Variant("MA"), product,
            Variant("4X8 OSB"), a, b, c};
}

// The audit sheet's lines below its heading: customer (as written, on the first line of each),
// status, records, total.
std::vector<std::vector<std::string>> auditOf(const std::string& path, const std::string& sheetName) {
    auto book = workbook::Workbook::open(path);
    auto sheet = book->findWorksheet(sheetName);
    std::vector<std::vector<std::string>> lines;
    if (!sheet) return lines;
    for (int32_t r = 2; !feeds::CellText(sheet->Cells(r, 2)).empty() || !feeds::CellText(sheet->Cells(r, 3)).empty(); ++r)
        lines.push_back({feeds::CellText(sheet->Cells(r, 1)), feeds::CellText(sheet->Cells(r, 2)),
                         feeds::CellText(sheet->Cells(r, 3)), feeds::CellText(sheet->Cells(r, 4))});
    book->Close(false);
    return lines;
}

basic::Currency auditTotal(const std::vector<std::vector<std::string>>& audit) {
    basic::Currency total;
    for (const auto& line : audit) total = total + basic::CCur(Variant(line[3]));
    return total;
}

std::string statusOf(const std::string& path, int32_t row, int32_t column) {
    auto book = workbook::Workbook::open(path);
    const std::string text = feeds::CellText(book->Sheets(1)->Cells(row, column));
    book->Close(false);
    return text;
}

}  // namespace importrows

using namespace importrows;

class FeedImportRowsTest : public TamberTest {
protected:
    void importKPX(clsKPXSalesImport& importer, const std::string& path) {
        script().answerOpenFile(path);
        importer.Import(nullptr, nullptr);
    }
    void importTamber(clsTamberSalesImport& importer, const std::string& path) {
        script().answerOpenFile(path);
        importer.Import(window, nullptr);
    }
    basic::Currency stored(const char* table) const {
        return scalar(std::string("SELECT ISNULL(SUM(SalesAmt), 0) FROM ") + table).toCurrency();
    }
    std::string criticalOf(const KPXExceptions& list, int row) const {
        for (const auto& e : list)
            if (e->RowID() == row && e->ExceptionType() == feeds::kCritical) return e->Message();
        return "";
    }
    std::string criticalOf(const TamberExceptions& list, int row) const {
        for (const auto& e : list)
            if (e->RowID() == row && e->ExceptionType() == feeds::kCritical) return e->Message();
        return "";
    }
    StandInReviewWindow window;
};

// A total row as the last used row, blank rows between the lines, a row that fails part-way and
// an error value: the audit's total is the stored lines' total, and every row says what
// happened to it.
TEST_F(FeedImportRowsTest, KPXAuditReconcilesWithTheStoredLines) {
    const Variant na = formula::makeError(formula::ErrorCode::NA);
    const std::string path = workbookOf(
        {{Variant("KPX sales")},
         kpxSale(day(3), "ACME", Variant(1001.0), Variant(100.0)),                  // 2
         {},                                                                         // 3: blank
         kpxSale(day(4), "ACME", Variant(1001.0), Variant("12,50")),                // 4: a decimal comma
         kpxSale(day(5), "ACME", Variant(1001.0), na),                              // 5: an error value
         kpxSale(day(6), "BOLT", Variant(1001.0), Variant("1,250.00")),             // 6
         kpxSale(day(7), "BOLT", Variant("x7"), Variant(9.0)),                      // 7: fails at its product
         {Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(),
          Variant("REPORT TOTAL"), Variant(1371.5)}},                                // 8: the total, last
        "Audit.xlsx");
    clsKPXSalesImport importer;
    importKPX(importer, path);
    ASSERT_TRUE(importer.BatchDetails()) << importer.FailureMessage();
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales"), 2);
    EXPECT_EQ(stored("KPXSales"), basic::Currency::fromInt(1350));
    const auto audit = auditOf(path, "Import Results");
    EXPECT_EQ(auditTotal(audit), stored("KPXSales"));
    const std::vector<std::vector<std::string>> expected = {
        {"ACME", "Import Successful", "1", "100"},
        {"", "Not Imported", "2", "0"},
        {"BOLT", "Import Successful", "1", "1250"},
        {"", "Not Imported", "1", "0"},
    };
    EXPECT_EQ(audit, expected);
    const std::map<int, std::string> statuses = {{2, "Import Successful "}, {3, ""}, {4, "Not Imported"},
                                                 {5, "Not Imported"}, {6, "Import Successful "}, {7, "Not Imported"},
                                                 {8, ""}};
    for (const auto& [row, status] : statuses) EXPECT_EQ(statusOf(path, row, 12), status) << "row " << row;
}

TEST_F(FeedImportRowsTest, TamberAuditReconcilesWithTheStoredLines) {
    const Variant na = formula::makeError(formula::ErrorCode::NA);
    const std::string path = workbookOf(
        {{Variant("Tamber Ply sales")},
         {Variant("Divid"), Variant("Customer"), Variant("Shipto")},
         tamberSale(Variant(500.0), "Acme Lumber", Variant(100.0), Variant(0.0), Variant(-20.0)),   // 3
         {},                                                                                        // 4: blank
         tamberSale(Variant(500.0), "Acme Lumber", Variant(5.0), Variant("abc"), Variant(6.0)),     // 5: fails part-way
         tamberSale(Variant(500.0), "Acme Lumber", Variant(7.0), na),                               // 6: an error value
         tamberSale(Variant(500.0), "Acme Lumber", Variant("1,000"), Variant("2,5")),               // 7: a decimal comma
         tamberSale(Variant(500.0), "Acme Lumber", Variant(30.0)),                                  // 8
         {Variant(), Variant(), Variant(), Variant("Total"), Variant("Total"), Variant("Total"), Variant("Total"),
          Variant(), Variant("Total"), Variant(128.0)}},                                            // 9: the total, last
        "Audit.xlsx");
    clsTamberSalesImport importer;
    importTamber(importer, path);
    ASSERT_EQ(importer.Outcome(), feeds::TamberImportOutcome::Completed) << importer.FailureMessage();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales"), 3);
    EXPECT_EQ(stored("TamberSales"), basic::Currency::fromInt(110));
    const auto audit = auditOf(path, "TamberPly Import Results");
    EXPECT_EQ(auditTotal(audit), stored("TamberSales"));
    const std::vector<std::vector<std::string>> expected = {
        {"Acme Lumber", "TamberPly Import Successful", "3", "110"},
        {"", "Not Imported", "3", "0"},
    };
    EXPECT_EQ(audit, expected);
    const std::map<int, std::string> statuses = {{3, "TamberPly Import Successful "}, {4, ""}, {5, "Not Imported"},
                                                 {6, "Not Imported"}, {7, "Not Imported"},
                                                 {8, "TamberPly Import Successful "}, {9, ""}};
    for (const auto& [row, status] : statuses) EXPECT_EQ(statusOf(path, row, 14), status) << "row " << row;
}

// A failing row's message is the usual one followed by the row, the column and the value.
TEST_F(FeedImportRowsTest, AFailingRowNamesItsRowColumnAndValue) {
    const std::string kpx = workbookOf({{Variant("KPX sales")}, kpxSale(day(3), "ACME", Variant("12x"), Variant(5.0))},
                                       "Kpx.xlsx");
    clsKPXSalesImport kpxImport;
    importKPX(kpxImport, kpx);
    const std::string kpxMessage = criticalOf(kpxImport.Exceptions(), 2);
    EXPECT_EQ(kpxMessage.rfind("Critical: Type mismatch", 0), 0u) << kpxMessage;
    EXPECT_NE(kpxMessage.find("[clsKPXSalesImport_ImportRow]:13 Row 2, column 9: \"12x\""), std::string::npos)
        << kpxMessage;

    const std::string tamber = workbookOf({{Variant("Tamber")}, {Variant("Divid")},
                                           tamberSale(Variant(500.0), "Acme Lumber", Variant(1.0), Variant("ten"))},
                                          "Tamber.xlsx");
    clsTamberSalesImport tamberImport;
    importTamber(tamberImport, tamber);
    const std::string tamberMessage = criticalOf(tamberImport.Exceptions(), 3);
    EXPECT_NE(tamberMessage.find(":13 Row 3, column 11: \"ten\""), std::string::npos) << tamberMessage;
}

// A cell longer than its column is its row's exception naming the field, never a text cut short;
// an amount with its commas in place reads as one.
TEST_F(FeedImportRowsTest, TextsLongerThanTheirColumnFailTheirRow) {
    const std::string huge(32767, 'x');
    const std::string kpx = workbookOf({{Variant("KPX sales")},
                                        kpxSale(day(3), "ACME", Variant(1001.0), Variant(1.0), Variant(huge)),
                                        kpxSale(day(4), std::string(60, 'c').c_str(), Variant(1001.0), Variant(2.0)),
                                        kpxSale(day(5), "ACME", Variant(1001.0), Variant("1,250.00"))},
                                       "Long.xlsx");
    clsKPXSalesImport kpxImport;
    importKPX(kpxImport, kpx);
    ASSERT_TRUE(kpxImport.BatchDetails()) << kpxImport.FailureMessage();
    EXPECT_NE(criticalOf(kpxImport.Exceptions(), 2).find("ShipToName holds 32767 characters; it takes at most 100."),
              std::string::npos)
        << criticalOf(kpxImport.Exceptions(), 2);
    EXPECT_NE(criticalOf(kpxImport.Exceptions(), 3).find("Customer holds 60 characters; it takes at most 50."),
              std::string::npos);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales"), 1);
    EXPECT_EQ(stored("KPXSales"), basic::Currency::fromInt(1250));

    const std::string tamber = workbookOf({{Variant("Tamber")}, {Variant("Divid")},
                                           tamberSale(Variant(500.0), std::string(60, 'c').c_str(), Variant(1.0)),
                                           tamberSale(Variant(500.0), "Acme Lumber", Variant(2.0))},
                                          "Long.xlsx");
    clsTamberSalesImport tamberImport;
    importTamber(tamberImport, tamber);
    ASSERT_EQ(tamberImport.Outcome(), feeds::TamberImportOutcome::Completed) << tamberImport.FailureMessage();
    EXPECT_NE(criticalOf(tamberImport.Exceptions(), 3).find("Customer holds 60 characters; it takes at most 50."),
              std::string::npos)
        << criticalOf(tamberImport.Exceptions(), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales"), 1);
}

// Thousands separators: in their place they read, out of it the text is no number.
TEST_F(FeedImportRowsTest, ThousandsSeparators) {
    struct Case { const char* text; bool number; };
    const Case cases[] = {{"1,250.00", true}, {"1,234,567", true}, {"-1,250", true}, {"$1,250", true},
                          {"12,50", false},   {"1,2,3", false},     {"1234,567", false}, {",123", false},
                          {"1,250.0,0", false}, {"12", true}};
    for (const auto& c : cases) {
        bool raised = false;
        try {
            feeds::CheckThousandsSeparators(Variant(c.text));
        } catch (const basic::Error&) { raised = true; }
        EXPECT_EQ(!raised, c.number) << c.text;
    }
}

// A Tamber ship-to number that is no whole number keeps the row's lines, without a ship-to, and
// says so for that row only.
TEST_F(FeedImportRowsTest, TamberDecimalShipToNumberKeepsTheRowsLines) {
    const std::string path = workbookOf({{Variant("Tamber")}, {Variant("Divid")},
                                         tamberSale(Variant(500.5), "Acme Lumber", Variant(4.0), Variant(6.0)),
                                         tamberSale(Variant(500.0), "Acme Lumber", Variant(1.0))},
                                        "Decimal.xlsx");
    clsTamberSalesImport importer;
    importTamber(importer, path);
    ASSERT_EQ(importer.Outcome(), feeds::TamberImportOutcome::Completed) << importer.FailureMessage();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales WHERE TamberShipToID = -1"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales WHERE TamberShipToID = 1"), 1);
    EXPECT_NE(criticalOf(importer.Exceptions(), 3).find("\"500.5\" is not a whole number"), std::string::npos)
        << criticalOf(importer.Exceptions(), 3);
    EXPECT_EQ(criticalOf(importer.Exceptions(), 4), "");
}

// A list row whose store number is no number: stored without it and matched by location, and
// listed with the value; a name longer than its column fails its row.
TEST_F(FeedImportRowsTest, ShipToListStoreNumberThatIsNoNumberIsListed) {
    const std::string path = workbookOf({{Variant("list")}, {Variant("heading")},
                                         {Variant("Acme Lumber"), Variant(900.0), Variant("BR"), Variant("12a"),
                                          Variant("Nashua"), Variant("NH")},
                                         {Variant(std::string(32767, 'n')), Variant(901.0), Variant("BR"), Variant(3.0),
                                          Variant("Toronto"), Variant("CAD")}},
                                        "List.xlsx");
    clsKPXShipToImport importer;
    script().answerOpenFile(path);
    importer.Import(nullptr, nullptr);
    EXPECT_EQ(text("SELECT ISNULL(StoreNo, -1) FROM KPXShipTo WHERE ShipToID = 900"), "-1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXShipTo WHERE ShipToID = 901"), 0);
    bool listed = false, named = false;
    for (const auto& e : importer.Exceptions()) {
        if (e->RowID() == 3 && e->Message().find("\"12a\"") != std::string::npos) listed = true;
        if (e->RowID() == 4 && e->Message().find("RetailerName holds 32767 characters") != std::string::npos) named = true;
    }
    EXPECT_TRUE(listed);
    EXPECT_TRUE(named);
}

// Every import that writes checks the user's rights itself: a read-only user and an auditor are
// asked nothing and nothing is stored.
TEST_F(FeedImportRowsTest, UsersWhoMayNotChangeDataImportNothing) {
    const std::string sales = workbookOf({{Variant("KPX sales")}, kpxSale(day(3), "ACME", Variant(1001.0), Variant(1.0))},
                                         "Sales.xlsx");
    const std::string tamberSales = workbookOf(
        {{Variant("Tamber")}, {Variant("Divid")}, tamberSale(Variant(500.0), "Acme Lumber", Variant(1.0))}, "Tamber.xlsx");
    const std::string list = workbookOf({{Variant("list")}, {Variant("heading")},
                                         {Variant("Acme Lumber"), Variant(900.0), Variant("BR"), Variant(3.0),
                                          Variant("Boston"), Variant("MA")}},
                                        "List.xlsx");
    const std::string products = workbookOf({{Variant(7001.0), Variant("New Joist")}}, "Products.xlsx");
    struct Import { const char* name; std::function<void(bool allowed)> run; };
    const std::vector<Import> imports = {
        {"KPX sales", [&](bool ok) { if (ok) script().answerOpenFile(sales); clsKPXSalesImport().Import(nullptr, nullptr); }},
        {"Tamber sales", [&](bool ok) { if (ok) script().answerOpenFile(tamberSales); clsTamberSalesImport().Import(window, nullptr); }},
        {"KPX ship-tos", [&](bool ok) { if (ok) script().answerOpenFile(list); clsKPXShipToImport().Import(nullptr, nullptr); }},
        {"Tamber ship-tos", [&](bool ok) { if (ok) script().answerOpenFile(list); clsTamberShipToImport().Import(nullptr, nullptr); }},
        {"KPX products", [&](bool ok) { if (ok) script().answerOpenFile(products); clsKPXProductImport().Import(nullptr); }},
        {"Tamber products", [&](bool ok) { if (ok) script().answerOpenFile(products); clsTamberProductImport().Import(nullptr); }},
    };
    auto everything = [&] {
        return count("SELECT COUNT(*) FROM KPXSales") + count("SELECT COUNT(*) FROM TamberSales") +
               count("SELECT COUNT(*) FROM KPXShipTo WHERE ShipToID = 900") +
               count("SELECT COUNT(*) FROM TamberShipTo WHERE ShipToID = 900") +
               count("SELECT COUNT(*) FROM KPXProduct WHERE MajorMinorID = 7001") +
               count("SELECT COUNT(*) FROM TamberProduct WHERE MajorMinorID = 7001") +
               count("SELECT COUNT(*) FROM KPXBatch") + count("SELECT COUNT(*) FROM TamberBatch") +
               count("SELECT COUNT(*) FROM RetailerSalesBatches");
    };
    const long before = everything();
    for (int32_t mask : {testsupport::kReadOnly, testsupport::kAuditor}) {
        signIn(mask);
        for (const auto& import : imports) {
            script().clear();
            import.run(false);
            EXPECT_TRUE(script().asked().empty()) << import.name << " asked user " << mask;
            EXPECT_EQ(everything(), before) << import.name << " stored for user " << mask;
        }
        clsDistroRetailImport worksheet;
        EXPECT_EQ(worksheet.LoadSpreadsheet(), 0);
        ASSERT_EQ(worksheet.ErrorCount(), 1);
        EXPECT_EQ(worksheet.ErrorMessages().front(), "You may not change data: nothing was imported.");
        EXPECT_EQ(everything(), before);
    }
    // The same calls of a user who may change data store.
    signIn(testsupport::kDataEntry);
    for (const auto& import : imports) {
        script().clear();
        import.run(true);
    }
    EXPECT_GT(everything(), before);
}
