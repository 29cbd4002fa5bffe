// What the feed imports do with a row, both feeds: the audit sheet reconciles with the lines
// stored (total rows and blank rows are no lines, a row that fails stores nothing and says so),
// a failing row names its row, column and value, texts longer than their column, texts that are
// no UTF-8 and amounts with a comma out of place fail their row, a workbook the reader refuses
// stores nothing, a ship-to list's store number that is no number is listed, and a user who may
// not change data imports nothing.
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// The text as a Python bytes literal.
std::string pyBytes(const std::string& text) {
    std::string out = "b'";
    for (unsigned char c : text) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
    }
    return out + "'";
}

// Rewrites a part of a workbook the way another program could have written it (the engine never
// writes such bytes): each Python bytes expression `from` replaced by its `to`; with `claim`,
// the part's zip headers then claim that many bytes inflated.
void patchPart(const std::string& path, const std::string& part, const std::vector<std::pair<std::string, std::string>>& edits,
               long claim = -1) {
    const std::string script = path + ".patch.py";
    std::ofstream py(script);
    py << "import struct, sys, zipfile\n"
          "src, part = sys.argv[1], sys.argv[2]\n"
          "with zipfile.ZipFile(src) as z:\n"
          "    parts = {n: z.read(n) for n in z.namelist()}\n";
    for (const auto& [from, to] : edits)
        py << "assert " << from << " in parts[part]\n"
           << "parts[part] = parts[part].replace(" << from << ", " << to << ")\n";
    py << "with zipfile.ZipFile(src, 'w', zipfile.ZIP_DEFLATED) as z:\n"
          "    [z.writestr(n, d) for n, d in parts.items()]\n"
          "claim = "
       << claim
       << "\n"
          "if claim >= 0:\n"
          "    data = bytearray(open(src, 'rb').read())\n"
          "    name = part.encode()\n"
          "    at = data.find(name)\n"
          "    while at >= 0:\n"
          "        if data[at - 30:at - 26] == b'PK\\x03\\x04': data[at - 8:at - 4] = struct.pack('<I', claim)\n"
          "        if data[at - 46:at - 42] == b'PK\\x01\\x02': data[at - 22:at - 18] = struct.pack('<I', claim)\n"
          "        at = data.find(name, at + 1)\n"
          "    open(src, 'wb').write(data)\n";
    py.close();
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + path + "' '" + part + "'").c_str()), 0) << part;
    std::remove(script.c_str());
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

// A cell whose text is no UTF-8 (a surrogate by reference or as bytes, an overlong form) fails
// its row naming the row and column, as other unreadable cells do; the rows beside it are
// stored, and the workbook marked holds U+FFFD where such text stood.
TEST_F(FeedImportRowsTest, ATextThatIsNoUtf8FailsItsRowNamingRowAndColumn) {
    auto with = [](std::vector<Variant> row, int column, const char* text) {
        row[size_t(column) - 1] = Variant(text);
        return row;
    };
    const std::string kpx = workbookOf({{Variant("KPX sales")},
                                        kpxSale(day(3), "ACME", Variant(1001.0), Variant(1.0)),
                                        kpxSale(day(4), "ACME", Variant(1001.0), Variant(2.0), Variant("Name3")),
                                        with(kpxSale(day(5), "ACME", Variant(1001.0), Variant(3.0)), 6, "City4"),
                                        kpxSale(day(6), "Customer5", Variant(1001.0), Variant(4.0)),
                                        kpxSale(day(7), "ACME", Variant(1001.0), Variant(5.0))},
                                       "NotUtf8.xlsx");
    patchPart(kpx, "xl/sharedStrings.xml",
              {{"b'Name3'", "b'Bad&#xD800;Name'"},               // a surrogate, by reference
               {"b'City4'", pyBytes("B\xED\xA0\x80ston")},       // a surrogate's bytes
               {"b'Customer5'", pyBytes("AC\xC0\xAFME")}});      // an overlong "/"
    clsKPXSalesImport kpxImport;
    importKPX(kpxImport, kpx);
    ASSERT_TRUE(kpxImport.BatchDetails()) << kpxImport.FailureMessage();
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales"), 2);
    EXPECT_EQ(stored("KPXSales"), basic::Currency::fromInt(6));
    const std::string notUtf8 = " of the sheet Sheet1 cannot be read: it is not valid UTF-8.";
    const std::map<int, std::pair<std::string, std::string>> failed = {
        {3, {"The text in cell E3" + notUtf8, "Row 3, column 5: "}},
        {4, {"The text in cell F4" + notUtf8, "Row 4, column 6: "}},
        {5, {"The text in cell C5" + notUtf8, "Row 5, column 3: "}}};
    for (const auto& [row, says] : failed) {
        const std::string message = criticalOf(kpxImport.Exceptions(), row);
        EXPECT_EQ(message.rfind("Critical: " + says.first, 0), 0u) << message;
        EXPECT_NE(message.find(says.second), std::string::npos) << message;
        EXPECT_EQ(statusOf(kpx, row, 12), "Not Imported") << row;
    }
    // The marked workbook replaced the file, its texts UTF-8 throughout.
    EXPECT_EQ(kpxImport.SavedPath(), kpx);
    EXPECT_EQ(statusOf(kpx, 3, 5), "Bad\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDName");

    const std::string tamber = workbookOf({{Variant("Tamber")}, {Variant("Divid")},
                                           tamberSale(Variant(500.0), "Acme Lumber", Variant("Amount3")),
                                           tamberSale(Variant(500.0), "Acme Lumber", Variant(2.0))},
                                          "NotUtf8.xlsx");
    patchPart(tamber, "xl/sharedStrings.xml", {{"b'Amount3'", "b'1&#xDFFF;0'"}});
    clsTamberSalesImport tamberImport;
    importTamber(tamberImport, tamber);
    ASSERT_EQ(tamberImport.Outcome(), feeds::TamberImportOutcome::Completed) << tamberImport.FailureMessage();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales"), 1);
    const std::string message = criticalOf(tamberImport.Exceptions(), 3);
    EXPECT_NE(message.find("The text in cell J3" + notUtf8), std::string::npos) << message;
    EXPECT_NE(message.find("Row 3, column 10: "), std::string::npos) << message;
}

// A workbook the reader refuses (a text no cell can hold, a document type with its entities, a
// part inflating past its entry) is listed as the run's one Critical exception naming the part,
// by both sales imports, and nothing of it is stored or changed.
TEST_F(FeedImportRowsTest, AWorkbookTheReaderRefusesIsListedAndStoresNothing) {
    struct Case {
        const char* name;
        std::string part;
        std::vector<std::pair<std::string, std::string>> edits;
        long claim;
        std::string says;
    };
    const std::string sheet = "xl/worksheets/sheet1.xml", strings = "xl/sharedStrings.xml";
    const Case cases[] = {
        {"LongText.xlsx", strings, {{"b'Column8'", "b'x' * (2 << 20)"}}, -1,
         "The workbook's part xl/sharedStrings.xml cannot be read: it holds a text longer than any cell can hold."},
        {"Doctype.xlsx", sheet,
         {{"b'<worksheet'", "b'<!DOCTYPE worksheet [<!ENTITY lol9 \"lol\">]><worksheet'"},
          {"b'</sheetData>'", "b'<row r=\"9\"><c r=\"A9\" t=\"inlineStr\"><is><t>&lol9;</t></is></c></row></sheetData>'"}},
         -1, "The workbook's part xl/worksheets/sheet1.xml cannot be read: it declares a document type"},
        {"Bomb.xlsx", sheet, {{"b'</sheetData>'", "b'</sheetData>' + b' ' * (20 << 20)"}}, 4096,
         "is damaged: its part xl/worksheets/sheet1.xml inflates past the size its entry gives."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Variant> row = kpxSale(day(3), "ACME", Variant(1001.0), Variant(1.0));
        row[7] = Variant("Column8");
        const std::string path = workbookOf({{Variant("KPX sales")}, row}, c.name);
        patchPart(path, c.part, c.edits, c.claim);
        const std::string before = Bytes(path);
        clsKPXSalesImport kpxImport;
        importKPX(kpxImport, path);
        ASSERT_EQ(kpxImport.Exceptions().size(), 1u);
        EXPECT_EQ(kpxImport.Exceptions()[0]->RowID(), -1);
        EXPECT_NE(kpxImport.FailureMessage().find(c.says), std::string::npos) << kpxImport.FailureMessage();
        clsTamberSalesImport tamberImport;
        importTamber(tamberImport, path);
        EXPECT_EQ(tamberImport.Outcome(), feeds::TamberImportOutcome::Failed);
        EXPECT_NE(tamberImport.FailureMessage().find(c.says), std::string::npos) << tamberImport.FailureMessage();
        EXPECT_EQ(Bytes(path), before);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales") + count("SELECT COUNT(*) FROM TamberSales"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXBatch WHERE BatchID <> 0") + count("SELECT COUNT(*) FROM TamberBatch"), 0);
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
                          {"1,250.0,0", false}, {"12", true},       {"123,456.00", true}};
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
