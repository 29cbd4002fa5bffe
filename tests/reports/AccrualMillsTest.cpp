// The mill accrual report on the fixture: the allocation summary over a period and the
// payment summary over the year, read back from the saved workbooks.
#include <gtest/gtest.h>

#include "AccrualFixture.h"
#include "data/RecordingRunner.h"
#include "platform/basic/Strings.h"
#include "reports/accruals/AccrualRuns.h"
#include "reports/accruals/clsReportAccrualMills.h"

using basic::Variant;
using reporttest::cellText;
using Row = std::vector<std::string>;

namespace {

class AccrualMills : public accrualtest::AccrualTest {};

TEST_F(AccrualMills, TheAllocationSummaryListsTheMillsWithAnAccrual) {
    accrualtest::Criteria criteria;
    criteria.start = basic::DateSerial(2009, 2, 1);
    script().answerSaveFile(out("mills.xls"));
    datatest::RecordingRunner sent;
    const std::string path = reports::RunAccrualMills(criteria);
    EXPECT_EQ(path, out("mills.xlsx"));
    EXPECT_EQ(sent.statements()[0].parameter("@StartDate"), Variant("2/1/2009"));
    EXPECT_EQ(sent.statements()[0].parameter("@Summary"), Variant(0));
    auto ws = reopen(path);
    EXPECT_EQ(ws->Name(), "Mill Summary");
    EXPECT_EQ(ws->PageSetup().CenterHeader(), "From 2/1/2009 to 12/31/2009");
    EXPECT_TRUE(ws->ProtectContents());
    EXPECT_EQ(reporttest::rowTexts(*ws, 4, 3), (Row{"Alder Mill", "360", ""}));
    EXPECT_EQ(reporttest::rowTexts(*ws, 5, 3), (Row{"birch Mill", "140", "100"}));
    // The mill without any accrual is left out.
    EXPECT_EQ(cellText(*ws, 6, 1), "");
}

TEST_F(AccrualMills, ThePaymentSummaryTakesTheWholeYearByMonth) {
    accrualtest::Criteria criteria;
    criteria.summary = 1;
    criteria.year = basic::DateSerial(2009, 8, 20);
    // A second Alder payment in March adds into its cell; one of a mill named in another case
    // is listed once; a payment dated the year before is not there.
    run("INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentAmt, "
        "PeriodStartDate, PeriodEndDate) VALUES (9, 102, 10, '01-Mar-2009', '15-Mar-2009')");
    run("INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateAmt) VALUES (9, 51, 5)");
    run("INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentAmt, "
        "PeriodStartDate, PeriodEndDate) VALUES (10, 102, 10, '01-Mar-2008', '15-Mar-2008')");
    run("INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateAmt) VALUES (10, 52, 999)");
    script().answerSaveFile(out("payments.xlsx"));
    datatest::RecordingRunner sent;
    auto ws = reopen(reports::RunAccrualMills(criteria));
    const auto statements = sent.statements();
    ASSERT_GE(statements.size(), 2u);
    EXPECT_EQ(statements[0].parameter("@StartDate"), Variant("1/1/2009"));
    EXPECT_EQ(statements[0].parameter("@EndDate"), Variant("12/31/2009"));
    EXPECT_EQ(statements[1].parameter("@Summary"), Variant(2));
    EXPECT_EQ(ws->PageSetup().CenterHeader(), "YTD 2009");
    // Block 1 (retailers) from row 5: March in column D, June in G.
    EXPECT_EQ(cellText(*ws, 5, 1), "Alder Mill");
    EXPECT_EQ(cellText(*ws, 5, 4), "205");
    EXPECT_EQ(cellText(*ws, 5, 7), "100");
    EXPECT_EQ(cellText(*ws, 6, 1), "birch Mill");
    EXPECT_EQ(cellText(*ws, 6, 4), "120");
    EXPECT_EQ(cellText(*ws, 7, 1), "Cedar Mill");
    EXPECT_EQ(cellText(*ws, 8, 1), "");
    // Block 2 (builders) from row 41, block 3 the sorted list of every mill met from row 77.
    EXPECT_EQ(reporttest::rowTexts(*ws, 41, 4), (Row{"Alder Mill", "", "", "75"}));
    EXPECT_EQ(cellText(*ws, 42, 1), "");
    EXPECT_EQ(cellText(*ws, 77, 1), "Alder Mill");
    EXPECT_EQ(cellText(*ws, 78, 1), "birch Mill");
    EXPECT_EQ(cellText(*ws, 79, 1), "Cedar Mill");
    EXPECT_EQ(cellText(*ws, 80, 1), "");
    EXPECT_TRUE(ws->ProtectContents());
}

TEST(AccrualMillRules, PaymentBlocksStandOneMillAreaAndItsOffsetApart) {
    struct Case {
        int first, rows, areaRow, block, row;
    };
    for (const Case& c : {Case{5, 30, 5, 1, 5}, Case{5, 30, 5, 2, 41}, Case{5, 30, 5, 3, 77}, Case{3, 10, 2, 2, 16}})
        EXPECT_EQ(clsReportAccrualMills::PaymentBlockRow(c.first, c.rows, c.areaRow, c.block), c.row) << c.block;
}

TEST_F(AccrualMills, ACancelledSaveSaysSoAndWritesNothing) {
    accrualtest::Criteria criteria;
    script().answerSaveFile("").answerMsgBox(forms::vbOK);
    EXPECT_EQ(reports::RunAccrualMills(criteria), "");
    EXPECT_EQ(script().last().prompt, "Report cancelled.");
}

}  // namespace
