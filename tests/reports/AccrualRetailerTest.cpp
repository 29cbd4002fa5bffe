// The retailer accrual report on the fixture, run without the Reports window through a
// stand-in for its criteria, against the real templates; the saved workbooks are read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "AccrualFixture.h"
#include "data/RecordingRunner.h"
#include "platform/basic/Strings.h"
#include "platform/workbook/formula/LibreOffice.h"
#include "reports/Report_Simple.h"
#include "reports/accruals/AccrualRules.h"
#include "reports/accruals/AccrualRuns.h"
#include "reports/accruals/clsReportAccrualRetailer.h"
#include "support/Soffice.h"

using basic::Variant;
using reporttest::cellText;
namespace fs = std::filesystem;

namespace {

class AccrualRetailer : public accrualtest::AccrualTest {
protected:
    std::string runReport(accrualtest::Criteria& c, const std::string& answer) {
        script().answerSaveFile(out(answer));
        return reports::RunAccrualRetailer(c);
    }
    // Work tables left in the database.
    long workTables() {
        const bool server = cs.rfind("postgres:", 0) == 0;
        ado::Connection c;
        c.Open(cs);
        const auto outcome = c.session().executeNative(
            server ? "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() AND "
                     "LOWER(table_name) LIKE 'wt\\_%' ESCAPE '\\'"
                   : "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'wt\\_%' ESCAPE '\\'");
        c.Close();
        return long(basic::CDbl(outcome.results.at(0).rows[0][0]));
    }
    static std::string formula(workbook::Worksheet& ws, int r, int c) { return ws.Cells(r, c).Formula(); }
    static double number(workbook::Worksheet& ws, int r, int c) { return basic::CDbl(ws.Cells(r, c).Value()); }
};

TEST_F(AccrualRetailer, DetailBlocksAreNumberedOnePerPageForNoneOneAndThreeCustomers) {
    struct Case {
        int region, manager;
        std::vector<std::string> names;
    };
    const Case cases[] = {{9999, 0, {}}, {101, 0, {"Acme Lumber"}}, {0, 31, {"Acme Lumber", "Cedar Yard", "Dover Depot"}}};
    for (const auto& c : cases) {
        accrualtest::Criteria criteria;
        criteria.region = c.region;
        criteria.manager = c.manager;
        const std::string path = runReport(criteria, "detail" + std::to_string(c.names.size()) + ".xls");
        ASSERT_EQ(path, out("detail" + std::to_string(c.names.size()) + ".xlsx"));
        auto ws = reopen(path);
        EXPECT_EQ(ws->Name(), "Retailer");
        EXPECT_EQ(ws->PageSetup().CenterHeader(), "From 1/1/2009 to 12/31/2009");
        std::vector<int32_t> breaks;
        for (size_t i = 1; i < c.names.size(); ++i) breaks.push_back(int32_t(4 + 13 * i));
        EXPECT_EQ(ws->HPageBreaks(), breaks) << c.names.size();
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(cellText(*ws, 4 + 13 * int(i), 1), c.names[i]);
            EXPECT_EQ(number(*ws, 16 + 13 * int(i), 1), double(i + 1));
        }
        // Nothing follows the last block; no customer leaves the template's block and no print area.
        const int after = 4 + 13 * int(c.names.size());
        EXPECT_EQ(cellText(*ws, c.names.empty() ? 4 : after, 1), "");
        EXPECT_EQ(cellText(*ws, after + 1, 3), c.names.empty() ? "Q1" : "");
        EXPECT_EQ(ws->PageSetup().PrintArea(), c.names.empty() ? "" : "$A$1:$I$" + std::to_string(after - 1));
        EXPECT_EQ(workTables(), 0);
    }
}

TEST_F(AccrualRetailer, ADetailBlockShowsPaymentsSalesMillsAndPlanLines) {
    accrualtest::Criteria criteria;
    criteria.region = 101;
    auto ws = reopen(runReport(criteria, "acme.xlsx"));
    EXPECT_EQ(cellText(*ws, 4, 1), "Acme Lumber");
    EXPECT_EQ(cellText(*ws, 6, 1), "Ann Field");
    EXPECT_EQ(cellText(*ws, 7, 1), "Rita Sales");
    EXPECT_EQ(cellText(*ws, 8, 1), "Acme plan");
    EXPECT_EQ(ws->Cells(4, 7).Text(), "12/31/2010");
    // Quarters across: payments (the credit stays out), sales, the year before's total.
    const double payments[] = {300, 100, 50, 0}, sales[] = {1000, 500, 0, 200};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(number(*ws, 6, 3 + k), payments[k]) << k;
        EXPECT_EQ(number(*ws, 7, 3 + k), sales[k]) << k;
    }
    EXPECT_EQ(number(*ws, 6, 7), 450);
    EXPECT_EQ(number(*ws, 8, 3), 800);
    // Mills: Alder paid 280 with 20 of adjustments (each counted once), birch 120, of 450; the
    // mill that is none is left out, and the shares sum above the first mill.
    EXPECT_EQ(cellText(*ws, 6, 8), "Alder Mill");
    EXPECT_EQ(formula(*ws, 6, 9), "=0.6667/H5");
    EXPECT_EQ(cellText(*ws, 7, 8), "birch Mill");
    EXPECT_EQ(formula(*ws, 7, 9), "=0.2667/H5");
    EXPECT_EQ(cellText(*ws, 8, 8), "");
    EXPECT_NEAR(number(*ws, 5, 8), 0.9334, 1e-9);
    EXPECT_NEAR(number(*ws, 6, 9), 0.6667 / 0.9334, 1e-9);
    // One line per plan line; totals that match the template's formula stay black.
    EXPECT_EQ(reporttest::rowTexts(*ws, 12, 9), (std::vector<std::string>{"", "1000", "0.05", "", "", "", "", "", "50"}));
    EXPECT_EQ(number(*ws, 13, 6), 200);
    EXPECT_EQ(number(*ws, 14, 7), 400);
    EXPECT_EQ(ws->Cells(14, 8).Text(), "25.0%");
    EXPECT_EQ(ws->Cells(12, 9).Font().Color(), 0);
    // The group III line's total is its amount; the template's formula multiplies nothing there.
    EXPECT_EQ(number(*ws, 13, 9), 200);
    EXPECT_EQ(cellText(*ws, 15, 2), "");
}

TEST_F(AccrualRetailer, MorePlanLinesAndMillsThanABlockPreparesGetRowsOfTheirOwn) {
    for (int i = 0; i < 3; ++i)
        run("INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (1, 2, " +
            std::to_string(10 * (i + 1)) + ", 1)");
    for (int m = 0; m < 5; ++m) {
        run("INSERT INTO Mill (MillID, MillName) VALUES (" + std::to_string(60 + m) + ", 'Mill " + std::to_string(m) + "')");
        run("INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (1, " + std::to_string(60 + m) + ", 0)");
    }
    accrualtest::Criteria criteria;
    criteria.manager = 31;
    auto ws = reopen(runReport(criteria, "crowded.xlsx"));
    // Seven mills (two inserted rows), six plan lines (two more): the next block starts four rows later.
    EXPECT_EQ(cellText(*ws, 7, 8), "birch Mill");
    EXPECT_EQ(cellText(*ws, 12, 8), "Mill 4");
    EXPECT_EQ(cellText(*ws, 13, 2), "Group I");
    EXPECT_EQ(number(*ws, 19, 4), 30);
    // The inserted line took the total's formula, against which its total was checked.
    EXPECT_EQ(number(*ws, 19, 9), 30);
    EXPECT_NE(ws->Cells(19, 9).Font().Color(), 255);
    EXPECT_EQ(number(*ws, 20, 1), 1);
    EXPECT_EQ(cellText(*ws, 21, 1), "Cedar Yard");
    EXPECT_EQ((std::vector<int32_t>{21, 34}), ws->HPageBreaks());
    EXPECT_EQ(number(*ws, 33, 1), 2);

    // In the summary Acme's seven mills take a row more, and so do the US subtotal's.
    criteria.manager = 0;
    criteria.summary = 1;
    auto summary = reopen(runReport(criteria, "crowded-summary.xlsx"));
    EXPECT_EQ(cellText(*summary, 53, 4), "Mill 4");
    EXPECT_EQ(cellText(*summary, 55, 1), "Dover Depot");
    EXPECT_EQ(cellText(*summary, 71, 1), "Subtotal US");
    EXPECT_EQ(cellText(*summary, 86, 4), "Mill 4");
    EXPECT_EQ(formula(*summary, 86, 5), "=SUM(BT40:BT87)/K79");
    EXPECT_EQ(number(*summary, 86, 5), 0);
    EXPECT_EQ(cellText(*summary, 88, 1), "Bolt Supply");
    EXPECT_EQ(summary->HPageBreaks(), (std::vector<int32_t>{88}));
}

TEST_F(AccrualRetailer, SharesComeFromTheCorrectedTotalAndNoPaymentsMeanNoDivision) {
    // A template whose payments total is a constant that disagrees with its quarters.
    auto book = workbook::Workbook::fromTemplate(std::string(LEDGRA_TEMPLATES_BUILT) + "/AccrualRetailerDetail.xltx");
    book->Worksheets("Retailer")->Cells(6, 7).setValue(Variant(900));
    book->SaveAsTemplate((dir / "AccrualRetailerDetail.xltx").string());
    accrualtest::Criteria criteria;
    criteria.manager = 31;
    criteria.templates = dir.string();
    auto ws = reopen(runReport(criteria, "corrected.xlsx"));
    EXPECT_EQ(number(*ws, 6, 7), 450);
    EXPECT_EQ(ws->Cells(6, 7).Font().Color(), 255);
    EXPECT_EQ(formula(*ws, 6, 9), "=0.6667/H5");
    // Dover's plan mill was paid nothing: its share is 0, not a division by an empty cell.
    EXPECT_EQ(cellText(*ws, 30, 1), "Dover Depot");
    EXPECT_EQ(cellText(*ws, 32, 8), "Alder Mill");
    EXPECT_EQ(formula(*ws, 32, 9), "0");
    EXPECT_EQ(ws->Cells(32, 9).Value(), Variant(0.0));
    EXPECT_EQ(cellText(*ws, 31, 8), "");
}

// ---- the summary ----

TEST_F(AccrualRetailer, SummaryBlocksSubtotalsAndMillsByCountryAndDirectStatus) {
    accrualtest::Criteria criteria;
    criteria.summary = 1;
    const std::string path = runReport(criteria, "summary");
    ASSERT_EQ(path, out("summary.xlsx"));
    auto ws = reopen(path);
    EXPECT_EQ(ws->Name(), "Retail Summary");
    // Cedar (CA), its subtotal, Acme and Dover (US), theirs, Bolt (US direct) on a new page, its subtotal.
    const std::pair<int, std::string> names[] = {{6, "Cedar Yard"},      {22, "Subtotal CA"}, {38, "Acme Lumber"},
                                                 {54, "Dover Depot"},     {70, "Subtotal US"}, {86, "Bolt Supply"},
                                                 {102, "Subtotal US (Direct)"}};
    for (const auto& [row, name] : names) EXPECT_EQ(cellText(*ws, row, 1), name) << row;
    EXPECT_EQ(ws->HPageBreaks(), (std::vector<int32_t>{86}));
    EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$K$116");
    // Acme's group line and quarters: payments, adjustments and credits by sign, sales both years.
    EXPECT_EQ(number(*ws, 38, 4), 1000);
    EXPECT_EQ(ws->Cells(38, 5).Text(), "5.0%");
    EXPECT_EQ(number(*ws, 38, 7), 200);
    EXPECT_EQ(number(*ws, 38, 8), 100);
    EXPECT_EQ(number(*ws, 38, 10), 350);
    const double pay[] = {300, 100, 50, 0}, plus[] = {0, 30, 0, 0}, rest[] = {-20, 0, 0, -40}, sold[] = {1000, 500, 0, 200},
                 before[] = {800, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(number(*ws, 42 + k, 11), pay[k]) << k;
        EXPECT_EQ(number(*ws, 42 + k, 9), plus[k]) << k;
        EXPECT_EQ(number(*ws, 42 + k, 10), rest[k]) << k;
        EXPECT_EQ(number(*ws, 42 + k, 8), sold[k]) << k;
        EXPECT_EQ(number(*ws, 42 + k, 6), before[k]) << k;
    }
    EXPECT_EQ(number(*ws, 46, 11), 450);
    EXPECT_EQ(number(*ws, 39, 2), 800);
    EXPECT_EQ(ws->Cells(40, 3).Text(), "Expires 12/31/2010");
    // Mills with their plan percent; the working columns of mill 1 (Alder) and 2 (birch).
    EXPECT_EQ(cellText(*ws, 47, 4), "Alder Mill");
    EXPECT_EQ(ws->Cells(47, 6).Text(), "60.0%");
    EXPECT_EQ(formula(*ws, 47, 66), "=E47*K46");
    EXPECT_EQ(formula(*ws, 47, 66 + 6), "=F47*K38");
    EXPECT_EQ(formula(*ws, 48, 67), "=E48*K46");

    // The US subtotal sums Acme's and Dover's rows through the working columns.
    EXPECT_EQ(formula(*ws, 70, 4), "=SUM(N38:N68)");
    EXPECT_EQ(number(*ws, 70, 10), 500);
    EXPECT_EQ(number(*ws, 71, 2), 800);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(number(*ws, 74 + k, 11), pay[k]) << k;
    EXPECT_EQ(number(*ws, 78, 11), 450);
    EXPECT_EQ(number(*ws, 74, 8), 1000);
    // Its mill lines: every mill met so far, with its share of the payments and of the accruals.
    EXPECT_EQ(cellText(*ws, 79, 4), "Alder Mill");
    EXPECT_EQ(cellText(*ws, 80, 4), "birch Mill");
    EXPECT_EQ(formula(*ws, 79, 5), "=SUM(BN40:BN85)/K78");
    EXPECT_NEAR(number(*ws, 79, 5), 0.6667 / 0.9334, 1e-4);
    EXPECT_NEAR(number(*ws, 79, 6), (350 * 0.6 + 150) / 500, 1e-9);
    // The CA subtotal: no payments and no accruals leave its mill shares empty.
    EXPECT_EQ(formula(*ws, 22 + 9, 4), "=SUM(BF15:BF20)");
    EXPECT_EQ(cellText(*ws, 22 + 9, 5), "");
    EXPECT_EQ(workTables(), 0);
}

TEST_F(AccrualRetailer, AFullPageBreaksAboveTheNextBlockAndTheSubtotal) {
    // Six more US customers of one label beside Acme and Dover.
    for (int i = 0; i < 6; ++i) {
        const std::string id = std::to_string(110 + i);
        addRetailer(110 + i, 0, "Extra " + id);
        run("INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (" + id +
            ", 'x', " + id + ", 'R', '2009')");
    }
    accrualtest::Criteria criteria;
    criteria.summary = 1;
    criteria.manager = 0;
    criteria.region = 0;
    run("DELETE FROM AccrualHeaders WHERE ID IN (2, 3)");
    // Eight US customers: breaks above the 4th and 7th blocks; two blocks on the last page, so
    // none above the subtotal. With a ninth, the subtotal starts a page too.
    auto ws = reopen(runReport(criteria, "pages.xlsx"));
    EXPECT_EQ(ws->HPageBreaks(), (std::vector<int32_t>{6 + 16 * 3, 6 + 16 * 6}));
    EXPECT_EQ(cellText(*ws, 6 + 16 * 8, 1), "Subtotal US");
    addRetailer(120, 0, "Extra 120");
    run("INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (120, 'x', 120, 'R', '2009')");
    auto full = reopen(runReport(criteria, "fullpage.xlsx"));
    EXPECT_EQ(full->HPageBreaks(), (std::vector<int32_t>{6 + 16 * 3, 6 + 16 * 6, 6 + 16 * 9}));
    EXPECT_EQ(cellText(*full, 6 + 16 * 9, 1), "Subtotal US");
}

TEST_F(AccrualRetailer, SortedByFtmEachGroupGoesToAWorkbookOfItsOwn) {
    accrualtest::Criteria criteria;
    criteria.summary = 1;
    criteria.sort = 1;
    datatest::RecordingRunner sent;
    const std::string path = runReport(criteria, "accruals");
    // One dialog; the last group's file comes back.
    EXPECT_EQ(path, out("accruals Cal Hill.xlsx"));
    ASSERT_TRUE(fs::exists(out("accruals Ann Field.xlsx")));
    auto ann = reopen(out("accruals Ann Field.xlsx"));
    const std::pair<int, std::string> annRows[] = {
        {6, "Cedar Yard"}, {22, "Subtotal CA"}, {38, "Acme Lumber"}, {54, "Dover Depot"}, {70, "Subtotal US"}, {86, ""}};
    for (const auto& [row, name] : annRows) EXPECT_EQ(cellText(*ann, row, 1), name) << row;
    // The second workbook starts again at the first block with the label it carries on.
    auto cal = reopen(path);
    EXPECT_EQ(cellText(*cal, 6, 1), "Bolt Supply");
    EXPECT_EQ(cellText(*cal, 22, 1), "Subtotal US (Direct)");
    // Its mill subtotal lists the mills met in the first workbook too.
    EXPECT_EQ(cellText(*cal, 31, 4), "Alder Mill");
    size_t dialogs = 0;
    for (const auto& asked : script().asked()) dialogs += asked.title == "Save Report";
    EXPECT_EQ(dialogs, 1u);
    EXPECT_EQ(workTables(), 0);
}

TEST_F(AccrualRetailer, ACancelledSaveWritesNothingAndStillDropsTheWorkTable) {
    accrualtest::Criteria criteria;
    script().answerSaveFile("").answerMsgBox(forms::vbOK);
    EXPECT_EQ(reports::RunAccrualRetailer(criteria), "");
    EXPECT_EQ(script().last().prompt, "Report cancelled.");
    EXPECT_EQ(script().last().title, "Cancelled Operation");
    EXPECT_EQ(workTables(), 0);
    // A failing run drops its table and closes its workbook as well.
    criteria.templates = (dir / "missing").string();
    EXPECT_ANY_THROW(reports::RunAccrualRetailer(criteria));
    EXPECT_EQ(workTables(), 0);
}

// ---- the executive summary ----

TEST_F(AccrualRetailer, TheExecutiveSummaryTotalsTheSectionAfterTheFirst) {
    accrualtest::Criteria criteria;
    criteria.exec = 1;
    criteria.summary = 1;
    const std::string path = runReport(criteria, "exec.xlsx");
    auto ws = reopen(path);
    EXPECT_EQ(cellText(*ws, 1, 1), "Retailer Accrual Executive Summary");
    EXPECT_EQ(reporttest::rowTexts(*ws, 4, 4), (std::vector<std::string>{"Acme Lumber", "Ann Field", "Rita Sales", "N"}));
    EXPECT_EQ(cellText(*ws, 6, 1), "Dover Depot");
    // The first section's totals are the template's own row.
    EXPECT_EQ(cellText(*ws, 8, 1), "Total");
    EXPECT_EQ(formula(*ws, 8, 8), "=SUM(H4:H7)");
    EXPECT_EQ(number(*ws, 8, 8), 500);
    EXPECT_EQ(cellText(*ws, 11, 1), "Bolt Supply");
    EXPECT_EQ(formula(*ws, 13, 8), "=SUM(H11:H12)");
    EXPECT_EQ(number(*ws, 13, 8), 200);
    EXPECT_EQ(formula(*ws, 13, 7), "=IF(E13=0,0,+F13/E13-1)");
    EXPECT_EQ(cellText(*ws, 13, 1), "Total");
    EXPECT_TRUE(ws->Cells(13, 2).Font().Bold());
    EXPECT_EQ(workTables(), 0);
}

TEST_F(AccrualRetailer, ThreeSectionsFollowTheTotalsRulesOfTheSectionBefore) {
    native("CREATE TABLE three (RetailerName TEXT, FTM TEXT, RSM TEXT, Direct TEXT, PriorYearSales REAL, Sales REAL, "
           "Accrual REAL, Payments REAL)");
    for (const char* values : {"'a', '', '', 'A', 10, 20, 1, 2", "'b', '', '', 'B', 30, 40, 3, 4", "'c', '', '', 'B', 5, 5, 5, 5",
                               "'d', '', '', 'C', 50, 25, 7, 8"})
        native(std::string("INSERT INTO three VALUES (") + values + ")");
    clsReportAccrualRetailer report;
    Report_Simple engine;
    engine.setParentObject(&report);
    engine.setReportChangeIndicator("Direct");
    script().answerSaveFile(out("three.xlsx"));
    auto ws = reopen(engine.CreateReport("R", "RetailerExecAccrualSummary.xlt", "", Variant("1/1/2009"),
                                         Variant("12/31/2009"), LEDGRA_TEMPLATES_BUILT, nullptr, "SELECT * FROM three"));
    // Section B's totals follow the template's row; section C's follow section B's.
    EXPECT_EQ(cellText(*ws, 9, 1), "b");
    EXPECT_EQ(formula(*ws, 12, 5), "=SUM(E9:E11)");
    EXPECT_EQ(number(*ws, 12, 5), 35);
    EXPECT_EQ(cellText(*ws, 15, 1), "d");
    EXPECT_EQ(formula(*ws, 17, 5), "=SUM(E15:E16)");
    EXPECT_EQ(formula(*ws, 17, 7), "=IF(E17=0,0,+F17/E17-1)");
    EXPECT_NEAR(number(*ws, 17, 7), -0.5, 1e-12);
    EXPECT_EQ(cellText(*ws, 17, 1), "Total");
}

// ---- the rules ----

TEST(AccrualRules, GroupFileNames) {
    struct Case {
        std::string kept, group;
        bool perGroup;
        std::string saved;
    };
    const Case cases[] = {
        {"/r/Accruals.xls", "SMITH", true, "/r/Accruals SMITH.xls"},
        {"/r/Accruals", "SMITH", true, "/r/Accruals SMITH.xls"},
        {"/r/Accruals.xls", "", true, "/r/Accruals.xls"},
        {"/r/Accruals", "", false, "/r/Accruals"},
        {"/r/Accruals.xls", "SMITH", false, "/r/Accruals.xls"},
        // A folder with a dot is left alone; only the file name's extension takes the group.
        {"/my.reports/Accruals.xls", "SMITH", true, "/my.reports/Accruals SMITH.xls"},
        {"/my.reports/Accruals", "SMITH", true, "/my.reports/Accruals SMITH.xls"},
        {"C:\\My.Reports\\Accruals.xls", "JONES", true, "C:\\My.Reports\\Accruals JONES.xls"},
        // A manager's name is no path: its separators cannot lead out of the chosen folder.
        {"/r/Accruals.xls", "../../etc/Smith", true, "/r/Accruals ..-..-etc-Smith.xls"},
        {"/r/Accruals.xls", "Smith\\Jones: East", true, "/r/Accruals Smith-Jones- East.xls"},
        {"/r/Accruals.xls", " / ", true, "/r/Accruals -.xls"},
    };
    for (const auto& c : cases) EXPECT_EQ(accruals::GroupFileName(c.kept, c.group, c.perGroup), c.saved) << c.kept;
}

TEST(AccrualRules, TheMillMergeComparesNamesAsTheDatabaseOrdersThem) {
    using accruals::MillStep;
    struct Case {
        bool planEnd, paidEnd;
        std::string plan, paid;
        MillStep step;
    };
    const Case cases[] = {
        {true, false, "", "Alder", MillStep::PaidOnly},     {false, true, "Alder", "", MillStep::PlanOnly},
        {false, false, "Alder", "birch", MillStep::PlanOnly}, {false, false, "birch", "Alder", MillStep::PaidOnly},
        {false, false, "BIRCH", "birch", MillStep::Both},     {false, false, "Birch", "alder", MillStep::PaidOnly},
        // Upper-cased, "_" sorts after the letters; trailing blanks do not count.
        {false, false, "Mill_B", "MillB", MillStep::PaidOnly}, {false, false, "millb", "Mill_B", MillStep::PlanOnly},
        {false, false, "Alder ", "ALDER", MillStep::Both},
    };
    for (const auto& c : cases) EXPECT_EQ(accruals::NextMillStep(c.planEnd, c.paidEnd, c.plan, c.paid), c.step) << c.plan << "/" << c.paid;
}

TEST(AccrualRules, LabelsSortsAndOffsets) {
    EXPECT_EQ(accruals::SubgroupLabel(Variant("US"), Variant("Y")), "US (Direct)");
    EXPECT_EQ(accruals::SubgroupLabel(Variant("US"), Variant("y")), "US");
    EXPECT_EQ(accruals::SubgroupLabel(Variant::Null(), Variant("Y")), " (Direct)");
    const int32_t offsets[] = {10, 22, 23, 21, 30, 38, 46, 54, 54, 54};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(accruals::SubtotalAuxOffset(k), offsets[k]) << k;
    struct Sort {
        int option, orderBy;
        std::string group;
    };
    for (const Sort& s : {Sort{0, 2, ""}, Sort{1, 4, "FTM"}, Sort{2, 3, "RSM"}, Sort{3, 1, ""}}) {
        accrualtest::Criteria c;
        c.sort = s.option;
        EXPECT_EQ(accruals::SummarySort(c).orderBy, s.orderBy) << s.option;
        EXPECT_EQ(accruals::SummarySort(c).groupColumn, s.group) << s.option;
    }
}

TEST(AccrualRules, CheckedValuesAndAccumulatedAmounts) {
    auto book = workbook::Workbook::create();
    auto ws = book->Worksheets(1);
    clsReportAccrualRetailer report;
    report.setTargetSheet(ws);
    struct Checked {
        Variant previous, value;
        bool red;
        std::string shown;
    };
    const Checked checked[] = {
        {Variant(50.0), Variant(50.0), false, "50"},       {Variant(), Variant(0.0), false, ""},
        {Variant(50.0), Variant(50.00004), false, "50"},     {Variant(49.0), Variant(50.0), true, "50"},
        {Variant("text"), Variant(50.0), true, "50"},      {Variant(), Variant(1234.6), true, "1,235"},
        {Variant(1.0), Variant::Null(), true, ""},
    };
    int row = 1;
    for (const auto& c : checked) {
        ws->Cells(row, 1).setValue(c.previous);
        report.SetCheckedValue(row, 1, c.value, "#,###", 6);
        EXPECT_EQ(ws->Cells(row, 1).Font().Color() == 255, c.red) << row;
        EXPECT_EQ(ws->Cells(row, 1).Text(), c.shown) << row;
        ++row;
    }
    // Positive amounts add up in the given column; zero and negative ones in the next.
    struct Accumulated {
        Variant start, amount;
        int column;
        double result;
    };
    const Accumulated accumulated[] = {
        {Variant(), Variant(30.0), 1, 30}, {Variant(10.0), Variant(30.0), 1, 40}, {Variant(), Variant(0.0), 2, 0},
        {Variant(-5.0), Variant(-40.0), 2, -45}, {Variant("x"), Variant(-1.0), 2, -1}, {Variant(), Variant::Null(), 2, 0},
    };
    for (const auto& a : accumulated) {
        ws->Cells(row, a.column).setValue(a.start);
        report.AccumulateValue(row, 1, a.amount, "#,###", 6);
        EXPECT_EQ(ws->Cells(row, a.column).Value(), Variant(a.result)) << row;
        EXPECT_TRUE(ws->Cells(row, 3 - a.column).Value().isEmpty()) << row;
        ++row;
    }
}

TEST(AccrualRules, SectionTotalsRules) {
    struct Case {
        std::string rule;
        bool formula;
        std::string text;
    };
    const Case cases[] = {
        {"", false, ""},
        {"Total", false, "Total"},
        {"  Total ", false, "Total"},
        {"=SUM(E4:E5)", true, "=SUM(E9:E11)"},
        {"=sum(E4:E5)", true, "=SUM(E9:E11)"},
        {"=E6-F6", true, "=IF(E12=0,0,+F12/E12-1)"},
        {"=IF(E6=0,0,F6/E6-1)", true, "=IF(E12=0,0,+F12/E12-1)"},
    };
    for (const auto& c : cases) {
        const auto cell = accruals::SectionTotalsCell(c.rule, "G9", "G11", "E12", "F12");
        EXPECT_EQ(cell.formula, c.formula) << c.rule;
        EXPECT_EQ(cell.text, basic::Replace(c.text, "E9:E11", "G9:G11")) << c.rule;
    }
}

// ---- LibreOffice as judge ----

TEST_F(AccrualRetailer, LibreOfficeComputesWhatTheEngineComputesOnASavedSummary) {
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    accrualtest::Criteria criteria;
    criteria.summary = 1;
    auto book = workbook::Workbook::open(runReport(criteria, "judged.xlsx"));
    // The expiration dates are no computed values, and LibreOffice writes them as text.
    auto ws = book->Worksheets("Retail Summary");
    for (int32_t r = 1; r <= ws->UsedRange().LastRow(); ++r)
        if (std::holds_alternative<basic::Date>(ws->Cells(r, 3).Value().storage())) ws->Cells(r, 3).ClearContents();
    fs::create_directories(dir / "judge");
    EXPECT_GT(formula_test::compareWithLibreOffice(*book, soffice, dir / "judge"), 100);
}

}  // namespace
