// The Kestrin summary workbook, read back cell by cell: no accounts, three accounts (one with a
// Null number), entries outside the range left out, the totals and print area, the file an
// .xlsx whatever ending the name was typed with, and a cancelled save.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "BuilderFixture.h"
#include "areas/builders/clsReportKestrinSummary.h"
#include "platform/workbook/Workbook.h"
#include "support/Soffice.h"
#include "support/TestFolder.h"

using namespace buildertest;

// Adds helpers that seed point entries, run the 2026 report through a scripted save dialog and
// read a cell as its formula or its text.
class KestrinReportTest : public BuilderTest {
protected:
    // The date goes in quoted and the points as a number.
    void entry(int account, const char* date, int points) {
        run("INSERT INTO BuilderKestrin (KestrinAccountID, BuilderKestrinDate, BuilderKestrinPoints) VALUES (" +
            std::to_string(account) + ", '" + date + "', " + std::to_string(points) + ")");
    }
    // Runs the report for 2026 and answers the save dialog with `typed`; the path it reports.
    std::string runReport(clsReportKestrinSummary& report, const std::string& typed) {
        // The typed name is queued before CreateReport asks for it; an empty string cancels.
        script().answerSaveFile(typed);
        // The range is 1/1/2026 to 12/31/2026 for every report in these tests.
        return report.CreateReport("1/1/2026", "12/31/2026", LEDGRA_TEMPLATES_BUILT, nullptr);
    }
    static std::string cell(workbook::Worksheet& sheet, const char* address) {
        auto range = sheet.Range(address);
        // Formula cells come back as their source, such as "=sum(C5:C5)", not their value.
        return range.HasFormula() ? range.Formula() : range.Text();
    }
};

// With no accounts, the header is row 4, row 5 stays empty, and the totals in row 6 sum only
// C5:C5.
TEST_F(KestrinReportTest, NoAccountsGiveTheTotalsInRowSix) {
    clsReportKestrinSummary report;
    const std::string typed = (testsupport::FreshTestFolder("kestrin-report") / "empty.xls").string();
    const std::string path = runReport(report, typed);
    EXPECT_FALSE(report.HasErrors()) << (report.HasErrors() ? report.ErrorMessages()[0] : "");
    // Typed "empty.xls" comes back as "empty.xlsx": an x is appended, giving an .xlsx file.
    ASSERT_EQ(path, typed + "x");   // an .xlsx, as reported
    EXPECT_EQ(script().asked().front().title, "Save Report");
    EXPECT_EQ(script().asked().front().filters.front().patterns, "*.xlsx");
    workbook::Application application;
    auto book = application.Workbooks().Open(path);
    auto sheet = book->Worksheets("Report");
    EXPECT_EQ(cell(*sheet, "A2"), "01/01/2026 to 12/31/2026");
    EXPECT_EQ(cell(*sheet, "A4"), "Account Name");
    EXPECT_EQ(cell(*sheet, "A5"), "");
    EXPECT_EQ(cell(*sheet, "A6"), "TOTALS");
    EXPECT_EQ(cell(*sheet, "C6"), "=sum(C5:C5)");
    EXPECT_EQ(cell(*sheet, "D6"), "=sum(D5:D5)");
    EXPECT_EQ(sheet->PageSetup().PrintArea(), "$A$1:$D$6");
}

TEST_F(KestrinReportTest, ThreeAccountsOneWithoutANumber) {
    run("INSERT INTO KestrinAccount (KestrinAccountID, KestrinAccountNo, KestrinAccountName) VALUES (1, 5001, 'Alpha Club')");
    run("INSERT INTO KestrinAccount (KestrinAccountID, KestrinAccountNo, KestrinAccountName) VALUES (2, NULL, 'Beta Club')");
    run("INSERT INTO KestrinAccount (KestrinAccountID, KestrinAccountNo, KestrinAccountName) VALUES (3, 5003, 'Gamma Club')");
    entry(1, "2026-02-01", 1000);
    entry(1, "2026-03-01", 500);
    entry(2, "2026-04-01", 250);
    entry(3, "2026-12-31", 40);
    // Dated before the range, so Gamma Club totals 40, not 10039.
    entry(3, "2025-12-31", 9999);   // before the range
    clsReportKestrinSummary report;
    const std::string path = runReport(report, (testsupport::FreshTestFolder("kestrin-report") / "three").string());
    ASSERT_FALSE(report.HasErrors()) << report.ErrorMessages()[0];
    workbook::Application application;
    auto book = application.Workbooks().Open(path);
    auto sheet = book->Worksheets("Report");
    struct Row { int row; const char* name; const char* number; double points; };
    const Row rows[] = {{5, "Alpha Club", "5001", 1500}, {6, "Beta Club", "", 250}, {7, "Gamma Club", "5003", 40}};
    std::map<std::string, Row> byName;
    // Rows 5 to 7 are matched by account name, so the order of the accounts is not pinned.
    for (int r = 5; r <= 7; ++r) {
        const std::string name = cell(*sheet, ("A" + std::to_string(r)).c_str());
        for (const Row& expected : rows)
            if (name == expected.name) byName.emplace(name, Row{r, expected.name, expected.number, expected.points});
    }
    ASSERT_EQ(byName.size(), 3u);
    for (const auto& [name, row] : byName) {
        SCOPED_TRACE(name);
        const std::string r = std::to_string(row.row);
        EXPECT_EQ(cell(*sheet, ("B" + r).c_str()), row.number);
        // Alpha Club's two entries add up to 1000 + 500 = 1500.
        EXPECT_EQ(basic::CDbl(sheet->Range("C" + r).Value()), row.points);
        EXPECT_EQ(sheet->Range("C" + r).NumberFormat(), "$#,##0.00");
        // Column D divides the points by 0.1, for example 1500 / 0.1 = 15000.
        EXPECT_EQ(cell(*sheet, ("D" + r).c_str()), "=C" + r + "/0.1");
    }
    EXPECT_EQ(sheet->Range("C5").Text().empty(), false);
    EXPECT_EQ(cell(*sheet, "A8"), "");
    EXPECT_EQ(cell(*sheet, "A9"), "TOTALS");
    // The totals range runs to C8, the blank row after the last account.
    EXPECT_EQ(cell(*sheet, "C9"), "=sum(C5:C8)");
    EXPECT_EQ(cell(*sheet, "D9"), "=sum(D5:D8)");
    // 1500 + 250 + 40 = 1790, and 1790 / 0.1 = 17900 in D9.
    EXPECT_EQ(basic::CDbl(sheet->Range("C9").Value()), 1790);
    EXPECT_EQ(basic::CDbl(sheet->Range("D9").Value()), 17900);
    EXPECT_EQ(sheet->PageSetup().PrintArea(), "$A$1:$D$9");
    // Closed without saving, so the file on disk stays as the report wrote it.
    book->Close(false);

    // LibreOffice reads the file as written and computes the same totals.
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    const auto dir = testsupport::FreshTestFolder("kestrin-report-soffice");
    // LibreOffice runs headless with its own profile folder and writes three.csv, named after the
    // file, into dir.
    const std::string command = testsupport::SofficeLimits() + soffice + " -env:UserInstallation=file://" +
                                (dir / "profile").string() + " --headless --norestore --convert-to csv --outdir " +
                                dir.string() + " " + path + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream csv(dir / "three.csv");
    std::stringstream all;
    all << csv.rdbuf();
    std::vector<std::string> lines;
    for (std::string line; std::getline(all, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 9u) << all.str();
    // Line index 3 is sheet row 4, the header row.
    EXPECT_EQ(lines[3], "Account Name,Account #,Total Points,Points / 0.1");
    EXPECT_EQ(lines[4], "Alpha Club,5001,1500,15000");
    // Line index 8 is sheet row 9, the totals, with Account # left empty.
    EXPECT_EQ(lines[8], "TOTALS,,1790,17900");
}

TEST_F(KestrinReportTest, ACancelledSaveWritesNothing) {
    clsReportKestrinSummary report;
    // An empty save name cancels; OK dismisses the cancel message.
    script().answerSaveFile("").answerMsgBox(forms::vbOK);
    // A cancelled report returns an empty path and records no error.
    EXPECT_EQ(report.CreateReport("1/1/2026", "12/31/2026", LEDGRA_TEMPLATES_BUILT, nullptr), "");
    EXPECT_EQ(script().last().prompt, "Report cancelled.");
    EXPECT_EQ(script().last().title, "Cancelled Operation");
    EXPECT_FALSE(report.HasErrors());
}
