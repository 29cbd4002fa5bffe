// The import batch detail workbook: the report procedure's rows, the lines, SUM results read
// back as computed values, the batch cells and the print area for one line and for several,
// LibreOffice as judge of the file, the Tamber procedure, and a cancelled save.
#include <cstdlib>
#include <filesystem>

#include "FeedWindowFixture.h"
#include "areas/reporting/fReports.h"
#include "data/SQLExec.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/forms/Dialogs.h"
#include "platform/workbook/Workbook.h"
#include "reports/Report_KPXBatch.h"
#include "support/Soffice.h"

using namespace feedtest;
using basic::Variant;
namespace fs = std::filesystem;

namespace {

// Batch 1 gets a date, a file name and totals (4 rows, 1234.5) that do not depend on the lines the
// tests add, so the report's batch totals can be told apart from the sums of its lines.
class KPXBatchReportTest : public FeedWindowTest {
protected:
    void SetUp() override {
        FeedWindowTest::SetUp();
        // The last argument 1 replaces any LEDGRA_TEMPLATES_DIR already set, so the report uses
        // the built templates.
        setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
        run("UPDATE KPXBatch SET CreatedDate = '2009-03-31', TotalRows = 4, TotalSales = 1234.5, "
            "Filename = 'C:\\feeds\\march.xls' WHERE BatchID = 1");
    }
    // The save dialog's answer is queued before CreateReport asks, so the file lands at
    // folder()/<name><batch>.xlsx, e.g. batch1.xlsx; kpx false selects the Tamber tables. It
    // returns whatever path CreateReport returns, "" when nothing was written.
    std::string report(int batch, bool kpx = true, const std::string& name = "batch") {
        const std::string path = (folder() / (name + std::to_string(batch) + ".xlsx")).string();
        script().answerSaveFile(path);
        return Report_KPXBatch().CreateReport(batch, workbook::TemplatesFolder(), nullptr, kpx);
    }
    // An empty cell reads as "" rather than as the Variant's string form.
    static std::string cell(workbook::Worksheet& sheet, const char* address) {
        const Variant v = sheet.Range(address).Value();
        return v.isEmpty() ? std::string() : v.toString();
    }
};

TEST_F(KPXBatchReportTest, ProcedureRowsPerCustomer) {
    addLine(1, "A", "B", "MA", 1, 1001, 1000.0, "BOLT");
    addLine(1, "A", "B", "MA", 1, 1001, 200.0, "ACME");
    addLine(1, "A", "B", "MA", 1, 1001, 30.0, "ACME");
    addLine(1, "A", "B", "MA", 1, 1001, 4.5, "");
    // Neither flag removes a line: BOLT still shows 1 line and 1000, and ACME counts 200 + 30 =
    // 230 over 2 lines.
    run("UPDATE KPXSales SET Deleted = 1 WHERE Customer = 'BOLT'");
    run("UPDATE KPXSales SET Imported = 1 WHERE SalesAmt = 30");
    // A line of batch 2 must not show in batch 1's rows.
    addLine(2, "A", "B", "MA", 1, 1001, 99.0, "OTHER BATCH");
    auto rs = gateway->DBExec()->ExecSimpleSQL("EXEC KPXBatchReport 1", false);
    std::vector<std::string> rows;
    for (; !rs->EOF_(); rs->MoveNext())
        rows.push_back((*rs)("LineDesc").toString() + "/" + (*rs)("RecTotal").toString() + "/" +
                       (*rs)("AmtTotal").toString() + "/" + (*rs)("BatchID").toString() + "/" +
                       (*rs)("TotalRows").toString());
    // The rows come one per customer, with an empty customer shown as "(no customer)" and listed
    // first. TotalRows is the 4 stored on the batch row.
    EXPECT_EQ(rows, (std::vector<std::string>{"(no customer)/1/4.5/1/4", "ACME/2/230/1/4", "BOLT/1/1000/1/4"}));
    // Both an unknown batch and batch 3, which has no lines, give an empty result.
    EXPECT_TRUE(gateway->DBExec()->ExecSimpleSQL("EXEC KPXBatchReport 42", false)->EOF_());
    EXPECT_TRUE(gateway->DBExec()->ExecSimpleSQL("EXEC KPXBatchReport 3", false)->EOF_());   // no lines
}

// One line and several: lines from row 8, the sums in row 9 + N, the batch totals below, the
// print area down to row 10 + N.
TEST_F(KPXBatchReportTest, LayoutForOneAndForSeveralLines) {
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    struct Case { int lines; };
    for (const Case c : {Case{1}, Case{3}}) {
        SCOPED_TRACE(c.lines);
        run("DELETE FROM KPXSales");
        // "=1+1" as a customer checks that a name starting with "=" is written as text: A8 reads
        // back the same string, and so does LibreOffice's export.
        const char* customers[] = {"=1+1", "ACME", "BOLT"};
        // Amounts are 100.25, 200.5 and 300.75, so with 3 lines the amount sum is 601.5 and the
        // count sum is 3.
        for (int i = 0; i < c.lines; ++i) addLine(1, "A", "B", "MA", 1, 1001, 100.25 * (i + 1), customers[i]);
        const std::string path = report(1, true, "lines" + std::to_string(c.lines) + "-");
        ASSERT_FALSE(path.empty());
        auto book = workbook::Workbook::open(path);
        auto sheet = book->Worksheets("Batch Detail");
        const int n = c.lines;
        EXPECT_EQ(cell(*sheet, "A8"), "=1+1");   // a customer's name stays text
        EXPECT_EQ(sheet->Range("B8").Value().toDouble(), 1.0);
        EXPECT_EQ(sheet->Range("C8").Value().toDouble(), 100.25);
        // For n = 3 the lines take rows 8 to 10, the sums sit in row 12 over B8:B11, the batch
        // totals in row 13, and the print area ends at $C$13; for n = 1 these become rows 10, 11
        // and B8:B9.
        const std::string sums = std::to_string(9 + n), totals = std::to_string(10 + n);
        EXPECT_EQ(sheet->Range(("B" + sums).c_str()).Formula(), "=SUM(B8:B" + std::to_string(8 + n) + ")");
        EXPECT_EQ(sheet->Range(("B" + sums).c_str()).Value().toDouble(), n);
        double amount = 0;
        for (int i = 0; i < n; ++i) amount += 100.25 * (i + 1);
        EXPECT_DOUBLE_EQ(sheet->Range(("C" + sums).c_str()).Value().toDouble(), amount);
        EXPECT_EQ(cell(*sheet, ("A" + sums).c_str()), "Total of lines");
        EXPECT_EQ(cell(*sheet, ("A" + totals).c_str()), "Batch totals");
        EXPECT_EQ(sheet->Range(("B" + totals).c_str()).Value().toDouble(), 4.0);
        EXPECT_EQ(sheet->Range(("C" + totals).c_str()).Value().toDouble(), 1234.5);
        EXPECT_EQ(sheet->Range("B3").Value().toDouble(), 1.0);
        EXPECT_EQ(cell(*sheet, "B5"), "C:\\feeds\\march.xls");
        EXPECT_EQ(sheet->Range("B4").Text(), "03/31/2009");
        EXPECT_EQ(sheet->PageSetup().PrintArea(), "$A$1:$C$" + totals);
        const auto seen = sheetAsSeenBySoffice(path, "Batch Detail");
        // seen is 0-based: seen[7] is sheet row 8 and seen[8 + n] is row 9 + n.
        ASSERT_GE(seen.size(), static_cast<size_t>(9 + n));
        EXPECT_EQ(seen[8 + n][0], "Total of lines");
        EXPECT_EQ(seen[7][0], "=1+1");
    }
}

TEST_F(KPXBatchReportTest, TamberProcedureAndNoLines) {
    // Batch 8 exists only in the Tamber tables, so A8 reading "TAM" shows that kpx false reads
    // TamberBatch and TamberSales.
    run("INSERT INTO TamberBatch (BatchID, CreatedDate, Filename, TotalRows, TotalSales) VALUES (8, '2009-04-01', 't.xls', 1, 5)");
    run("INSERT INTO TamberSales (BatchID, ActivityDate, Customer, SalesAmt) VALUES (8, '2009-04-01', 'TAM', 5)");
    const std::string path = report(8, false);
    ASSERT_FALSE(path.empty());
    auto book = workbook::Workbook::open(path);
    EXPECT_EQ(cell(*book->Worksheets("Batch Detail"), "A8"), "TAM");

    // A batch without lines: a message, no file.
    script().answerMsgBox(forms::vbOK);
    // Only a message box answer is queued here; the batch without lines ends at the message with
    // "" as the result.
    EXPECT_EQ(Report_KPXBatch().CreateReport(3, workbook::TemplatesFolder(), nullptr), "");
    EXPECT_EQ(script().last().prompt, "This batch has no lines to report.");
    EXPECT_EQ(script().last().title, "Batch Detail");
}

TEST_F(KPXBatchReportTest, CancelledSaveWritesNothing) {
    addLine(1, "A", "B", "MA", 1, 1001, 1.0);
    // An empty answer from the save dialog stands for Cancel, which gives the "Report cancelled."
    // message and no file.
    script().answerSaveFile("");
    script().answerMsgBox(forms::vbOK);
    EXPECT_EQ(Report_KPXBatch().CreateReport(1, workbook::TemplatesFolder(), nullptr), "");
    EXPECT_EQ(script().last().prompt, "Report cancelled.");
    EXPECT_FALSE(fs::exists(folder() / "batch1.xlsx"));

    // A save given up at the retry prompt names no file either.
    const std::string unwritable = (folder() / "no-such-folder" / "batch.xlsx").string();
    // A path inside a folder that does not exist makes the save fail; Cancel at the retry prompt
    // then ends with "" and the system's error text in the prompt.
    script().answerSaveFile(unwritable);
    script().answerMsgBox(forms::vbCancel);
    EXPECT_EQ(Report_KPXBatch().CreateReport(1, workbook::TemplatesFolder(), nullptr), "");
    EXPECT_EQ(script().last().prompt, "Cannot save file.  It may be is use by another program.\r\n\r\n"
                                      "Cannot save the workbook \"" + unwritable + "\": No such file or directory.");
    EXPECT_FALSE(fs::exists(unwritable));
}

}  // namespace

namespace {

// "KPX Batch Detail" from the Reports window: the chosen batch's workbook is saved and offered.
TEST_F(KPXBatchReportTest, FromTheReportsWindow) {
    addLine(1, "A", "B", "MA", 1, 1001, 100.25, "ACME");
    addLine(1, "A", "B", "MA", 1, 1001, 50.0, "BOLT");
    RegisterAreas();
    auto& w = forms::Default<fReports>();
    // The test expects this option to be enabled before it chooses it.
    ASSERT_TRUE(w.Option1[23]->isEnabled());
    w.Option2[1]->setChecked(true);
    w.Option1[23]->setChecked(true);
    w.ZEVCboBatch->setValue(Variant(int32_t{1}));
    const std::string path = (folder() / "from-window.xlsx").string();
    script().answerSaveFile(path);
    // A No is queued for the message box that follows the save; the last box shown must be titled
    // Success.
    script().answerMsgBox(forms::vbNo);
    w.cmdNext_Click();
    EXPECT_EQ(script().last().title, "Success");
    ASSERT_TRUE(fs::exists(path));
    auto book = workbook::Workbook::open(path);
    auto sheet = book->Worksheets("Batch Detail");
    EXPECT_EQ(sheet->Range("A8").Value().toString(), "ACME");
    EXPECT_EQ(sheet->Range("A9").Value().toString(), "BOLT");
    // Two lines put the sums in row 9 + 2 = 11, and 100.25 + 50 gives 150.25.
    EXPECT_DOUBLE_EQ(sheet->Range("C11").Value().toDouble(), 150.25);
}

}  // namespace
