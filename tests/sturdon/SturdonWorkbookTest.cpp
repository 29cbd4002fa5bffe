// The Sturdon invoice and statement workbooks over the fixture, for one region and for all,
// read back cell by cell from the saved files; each file also opens in LibreOffice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SturdonFixture.h"
#include "data/RecordingRunner.h"
#include "platform/basic/Error.h"
#include "platform/forms/Dialogs.h"
#include "platform/workbook/Workbook.h"
#include "reports/sturdon/Report_Sturdon.h"
#include "support/Soffice.h"
#include "support/TestFolder.h"

using basic::Variant;
using sturdontest::SturdonTest;
namespace fs = std::filesystem;

namespace {
// Reads a cell as text through basic::CStr, so numbers compare in their text form, such as "0.05"
// or "400", and an empty cell reads as "".
std::string cell(workbook::Worksheet& ws, int r, int c) { return basic::CStr(ws.Cells(r, c).Value()); }
// Columns from through to, both inclusive: row(ws, 10, 3, 8) gives six strings for columns 3 to 8.
std::vector<std::string> row(workbook::Worksheet& ws, int r, int from, int to) {
    std::vector<std::string> out;
    for (int c = from; c <= to; ++c) out.push_back(cell(ws, r, c));
    return out;
}
}  // namespace

class SturdonWorkbookTest : public SturdonTest {
protected:
    // Every test starts from the fixture's plans and invoices plus this address for region 21,
    // type 'B', which the invoice shows in rows 6 and 7.
    void SetUp() override {
        SturdonTest::SetUp();
        fillPlans();
        fillInvoices();
        run("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, Address, City, State, Zip) VALUES "
            "(21, 'B', '1 Harbor Way', 'Bayside', 'ME', '04001')");
    }
    // Used both as the save dialog's scripted answer and as the expected result path.
    std::string out(const std::string& name) const { return (folder() / name).string(); }
    // Each workbook is kept in opened, so the worksheet handed back stays open for the rest of the
    // test; both invoice and statement files are read through the sheet named "Sturdon Invoice".
    std::shared_ptr<workbook::Worksheet> reopen(const std::string& path) {
        opened.push_back(workbook::Workbook::open(path));
        return opened.back()->Worksheets("Sturdon Invoice");
    }
    // Converts the file to CSV with headless soffice, using a user profile inside dir; success
    // means exit status 0 and a CSV named after the file's stem in dir/csv.
    static void opensInLibreOffice(const std::string& soffice, const std::string& path, const fs::path& dir) {
        const fs::path csv = dir / "csv";
        fs::create_directories(dir / "profile");
        const std::string command = testsupport::SofficeLimits() + "'" + soffice + "' -env:UserInstallation=file://" +
                                    (dir / "profile").string() + " --headless --norestore --convert-to csv --outdir '" +
                                    csv.string() + "' '" + path + "' > '" + (dir / "soffice.log").string() + "' 2>&1";
        // All soffice output goes to soffice.log, which is printed only when the command fails.
        EXPECT_EQ(std::system(command.c_str()), 0) << testsupport::ReadFileText(dir / "soffice.log");
        EXPECT_TRUE(fs::exists(csv / (fs::path(path).stem().string() + ".csv"))) << path;
    }
    std::vector<std::shared_ptr<workbook::Workbook>> opened;
};

TEST_F(SturdonWorkbookTest, AnInvoiceListsItsOwnLinesOnly) {
    // A second header of the region in the period, with a line of its own.
    run("INSERT INTO SturdonInvoiceLines (SturdonPlanID, InvoiceHeaderID, ActualSavings, Amount, UnitsBuilt) VALUES "
        "(2, 8, 0, 500, 2), (3, 8, 0, 0, 1)");
    // Header 7 gets a Bravo line of one unit at 250; header 8 gets one of 500 and one of amount 0.
    run("INSERT INTO SturdonInvoiceLines (SturdonPlanID, InvoiceHeaderID, ActualSavings, Amount, UnitsBuilt) VALUES "
        "(2, 7, 0, 250, 1)");
    // A base name without extension: each header's file becomes "Inv <region> <number>.xlsx", and
    // CreateInvoice returns the last one written.
    script().answerSaveFile(out("Inv"));
    const std::string last =
        Report_Sturdon().CreateInvoice(21, "01/01/2005", "03/31/2005", LEDGRA_TEMPLATES_BUILT, nullptr);
    // One workbook per header, each named with its region and number.
    const std::string first = out("Inv Harbor Homes 7.xlsx");
    EXPECT_EQ(last, out("Inv Harbor Homes 8.xlsx"));
    ASSERT_TRUE(fs::exists(first));
    auto ws = reopen(first);
    EXPECT_EQ(cell(*ws, 2, 8), "ST-000007");
    EXPECT_EQ(basic::Format(ws->Cells(3, 8).Value(), "mm/dd/yyyy"), "01/15/2005");
    EXPECT_EQ(cell(*ws, 5, 3), "Harbor Homes");
    EXPECT_EQ(cell(*ws, 6, 3), "1 Harbor Way");
    EXPECT_EQ(cell(*ws, 7, 3), "Bayside,ME  04001");
    EXPECT_EQ(row(*ws, 10, 3, 8), (std::vector<std::string>{"Alpha", "1000", "0.05", "3000", "3", "150"}));
    EXPECT_EQ(row(*ws, 11, 3, 8), (std::vector<std::string>{"Bravo", "0", "250", "0", "1", "250"}));
    // Invoice 7 has two lines, so row 12 stays empty.
    EXPECT_EQ(cell(*ws, 12, 3), "");
    // The footer moved down two rows and sums every line.
    EXPECT_EQ(cell(*ws, 14, 7), "Total Due:");
    EXPECT_EQ(ws->Cells(14, 8).Formula(), "=SUM(H10:H13)");
    // The formula total is 150 + 250 = 400; the range H10:H13 also covers the blank rows above the
    // footer.
    EXPECT_EQ(cell(*ws, 14, 8), "400");
    EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$H$15");
    // Invoice 8: its own line only; the line of amount 0 is left out.
    auto second = reopen(last);
    EXPECT_EQ(cell(*second, 2, 8), "ST-000008");
    // Header 8 shows only its 500 line with 2 units; the plan 3 line of amount 0 does not appear.
    EXPECT_EQ(row(*second, 10, 3, 8), (std::vector<std::string>{"Bravo", "0", "250", "0", "2", "500"}));
    EXPECT_EQ(cell(*second, 11, 3), "");
    // With one line the footer sits one row higher than invoice 7's, at row 13.
    EXPECT_EQ(cell(*second, 13, 8), "500");
}

TEST_F(SturdonWorkbookTest, AStatementListsEveryPaymentByDate) {
    // Five payment dates (two payments on one date) against 13 statement rows would fit; make
    // the statement short: only plan Alpha left, 5 rows; payments on 6 dates.
    run("UPDATE SturdonPlans SET Status = 'D' WHERE ID IN (2, 3)");
    // The two payments on 2005-03-01 (10 and 5) show as one row of 15, and the 999 payment after
    // the 03/31/2005 end is left out. The seven dates shown, with 02/01 coming from the fixture,
    // need two rows beyond the five.
    run("INSERT INTO SturdonPayments (InvoiceHeaderID, PaymentDate, RegionID, RegionTypeCode, Amount) VALUES "
        "(7, '2005-03-01', 21, 'B', 10), (7, '2005-03-01', 21, 'B', 5), (7, '2004-12-01', 21, 'B', 20), "
        "(7, '2005-01-10', 21, 'B', 30), (7, '2005-01-20', 21, 'B', 40), (7, '2005-02-10', 21, 'B', 50), "
        "(7, '2005-02-20', 21, 'B', 60), (7, '2005-06-01', 21, 'B', 999)");
    script().answerSaveFile(out("Statement.xlsx"));
    const std::string path =
        Report_Sturdon().CreateStatement(21, "12/01/2004", "03/31/2005", LEDGRA_TEMPLATES_BUILT, nullptr);
    ASSERT_EQ(path, out("Statement.xlsx"));
    auto ws = reopen(path);
    // The quarter the period ends in.
    EXPECT_EQ(cell(*ws, 2, 3), "First Quarter 2005 Statement");
    EXPECT_EQ(cell(*ws, 5, 3), "Harbor Homes");
    // Columns 3 to 9; index 5 is the date in column 8.
    const std::vector<std::vector<std::string>> expected = {
        {"Alpha", "2", "1000", "2000", "", "12/01/2004", "20"},
        {"Elevations", "0", "0", "0", "", "01/10/2005", "30"},
        {"Options", "0", "0", "0", "", "01/20/2005", "40"},
        {"Additional Charges", "1", "", "100", "", "02/01/2005", "300"},
        {"Invoiced", "3", "", "150", "3000", "02/10/2005", "50"},
        {"", "", "", "", "", "02/20/2005", "60"},
        {"", "", "", "", "", "03/01/2005", "15"},
    };
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        auto got = row(*ws, 10 + i, 3, 9);
        // A non-empty date cell is reformatted from its raw value, so the comparison does not
        // depend on how a date converts to text.
        if (!got[5].empty()) got[5] = basic::Format(ws->Cells(10 + i, 8).Value(), "mm/dd/yyyy");
        EXPECT_EQ(got, expected[i]) << "row " << 10 + i;
    }
    EXPECT_EQ(ws->Cells(11, 3).HorizontalAlignment(), workbook::xl::Right);
    // Inserted rows take the formats of the line row above them.
    EXPECT_EQ(ws->Cells(16, 9).NumberFormat(), "$#,##0.00");
    EXPECT_EQ(ws->Cells(16, 8).NumberFormat(), "mm/dd/yyyy");
    // The footer's payments total after the inserted blocks.
    EXPECT_EQ(cell(*ws, 19, 8), "Payments:");
    // 20 + 30 + 40 + 300 + 50 + 60 + 15 = 515, the seven listed amounts.
    EXPECT_EQ(cell(*ws, 19, 9), "515");
}

TEST_F(SturdonWorkbookTest, AllRegionsGiveOneFileEachUnderTheirOwnNames) {
    // Plan 9 gives region 24 something to report, and the updates date region 21's plans inside
    // the period.
    run("INSERT INTO SturdonPlans (ID, Name, RegionID, RegionTypeCode, BaseCount, BaseAmount, Status, DateCreated, "
        "LastModified) VALUES (9, 'Summit One', 24, 'B', 1, 10, 'A', '2005-02-01', '2005-02-01')");
    run("UPDATE SturdonPlans SET DateCreated = '2005-01-05', LastModified = '2005-01-05' WHERE RegionID = 21");
    // The slash in the region name becomes a space in the file name, matching the "Baker/Sons"
    // rule case below.
    run("UPDATE BuilderRegion SET BuilderRegionName = 'Summit/Builders' WHERE BuilderRegionID = 24");
    // The dot belongs to the folder name, so the suffix goes after "Quarter" rather than at "dir".
    // The folder is made before the run.
    script().answerSaveFile(out("dir.v2/Quarter"));
    fs::create_directories(folder() / "dir.v2");
    const std::string last =
        Report_Sturdon().CreateStatement(0, "01/01/2005", "03/31/2005", LEDGRA_TEMPLATES_BUILT, nullptr);
    EXPECT_EQ(last, out("dir.v2/Quarter Summit Builders.xlsx"));
    EXPECT_TRUE(fs::exists(out("dir.v2/Quarter Harbor Homes 21.xlsx")));
    EXPECT_EQ(cell(*reopen(last), 10, 3), "Summit One");

    LEDGRA_SOFFICE_OR_SKIP(soffice);
    // Separate folders keep each conversion's profile, CSV and log apart.
    opensInLibreOffice(soffice, out("dir.v2/Quarter Harbor Homes 21.xlsx"), folder() / "lo1");
    opensInLibreOffice(soffice, last, folder() / "lo2");
}

TEST_F(SturdonWorkbookTest, NothingToWriteSavesNothing) {
    script().answerMsgBox(forms::vbOK);
    // Region 24 has no invoice in the period, so a message is shown and no path is returned.
    EXPECT_EQ(Report_Sturdon().CreateInvoice(24, "01/01/2005", "03/31/2005", LEDGRA_TEMPLATES_BUILT, nullptr), "");
    EXPECT_EQ(script().last().prompt, "There is no invoice to write for this period.");
    script().answerMsgBox(forms::vbOK);
    EXPECT_EQ(Report_Sturdon().CreateStatement(0, "01/01/1999", "03/31/1999", LEDGRA_TEMPLATES_BUILT, nullptr), "");
    // A cancelled save dialog.
    script().answerSaveFile("").answerMsgBox(forms::vbOK);
    EXPECT_EQ(Report_Sturdon().CreateInvoice(21, "01/01/2005", "03/31/2005", LEDGRA_TEMPLATES_BUILT, nullptr), "");
    EXPECT_EQ(script().last().prompt, "Report cancelled.");
}

TEST_F(SturdonWorkbookTest, AFailureInARunSavesNothing) {
    run("UPDATE SturdonPlans SET DateCreated = '2005-01-05', LastModified = '2005-01-05'");
    // sent is set to fail the EXEC SturdonStatement command the statement runs.
    datatest::RecordingRunner sent;
    sent.failWhen("EXEC SturdonStatement");
    script().answerMsgBox(forms::vbOK);
    // For all regions, the failure is reported in a message box, the result is "", and no save
    // dialog is ever shown.
    EXPECT_EQ(Report_Sturdon().CreateStatement(0, "01/01/2005", "03/31/2005", LEDGRA_TEMPLATES_BUILT, nullptr), "");
    EXPECT_EQ(script().last().prompt.rfind("Report will not be generated.  An unexpected error occured: \n", 0), 0u)
        << script().last().prompt;
    for (const auto& asked : script().asked()) EXPECT_NE(asked.kind, testsupport::DialogKind::SaveFile);
    // One region: the failure reaches the caller with the report's tag, and nothing is saved.
    try {
        Report_Sturdon().CreateStatement(21, "01/01/2005", "03/31/2005", LEDGRA_TEMPLATES_BUILT, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const basic::Error& e) {
        // The source begins with the outer method's tag followed by the inner one's.
        EXPECT_EQ(e.source().rfind("[Report_Sturdon.CreateStatement][Report_Sturdon.GenerateStatement]", 0), 0u)
            << e.source();
    }
}

TEST(SturdonWorkbookRules, NamesNumbersAndQuarters) {
    using namespace reports::sturdon;
    // The suffix goes before the last extension, ".xls" is kept, and a name without one gets
    // ".xlsx". Dots in folders are ignored, a slash becomes a space, and an empty suffix changes
    // nothing.
    const struct { const char* base; const char* suffix; const char* file; } names[] = {
        {"C:\\Out\\Inv", "Acme Homes 12", "C:\\Out\\Inv Acme Homes 12.xlsx"},
        {"C:\\Out\\Inv.xls", "Baker/Sons", "C:\\Out\\Inv Baker Sons.xls"},
        {"/home/a.b/Inv", "Acme", "/home/a.b/Inv Acme.xlsx"},
        {"/home/a.b/Inv.final.xlsx", "Acme", "/home/a.b/Inv.final Acme.xlsx"},
        {"/out/Inv.xlsx", "", "/out/Inv.xlsx"},
    };
    for (const auto& n : names) EXPECT_EQ(SuffixedFileName(n.base, n.suffix), n.file) << n.base;
    EXPECT_EQ(InvoiceNumber(7), "ST-000007");
    // Numbers are padded to six digits after "ST-"; longer numbers are not cut.
    EXPECT_EQ(InvoiceNumber(1234567), "ST-1234567");
    const struct { const char* start; const char* end; const char* name; } quarters[] = {
        {"01/01/2005", "03/31/2005", "First Quarter"}, {"12/01/2004", "03/31/2005", "First Quarter"},
        {"04/01/2005", "04/30/2005", "Second Quarter"}, {"07/01/2005", "09/30/2005", "Third Quarter"},
        {"10/01/2005", "12/31/2005", "Fourth Quarter"}};
    for (const auto& q : quarters) EXPECT_EQ(QuarterName(q.start, q.end), q.name) << q.start << q.end;
}
