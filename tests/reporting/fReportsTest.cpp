// The Reports window offscreen: what shows for each group and report, the criteria checks
// of a run, the runs of the two reports it makes itself, and its pictures.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "reports/ReportEngineSupport.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/basic/Date.h"
#include "platform/os/Desktop.h"
#include "app/Areas.h"
#include "shell/fMain.h"
#include "areas/reporting/fReports.h"
#include "reports/ReportRuns.h"
#include "support/Screenshot.h"

using basic::Variant;
using reporttest::cellText;

// Runs the Reports window against the engine's test database with a fixed clock, the built
// templates, a small set of customers, managers and import batches, and a file opener that records
// paths instead of opening them.
class ReportsWindowTest : public reporttest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The clock is pinned to 15 Feb 2009 10:30, which fixes the defaults: the year picker
        // shows 2009 and the period runs from 1 Jan 2009 to 28 Feb 2009.
        basic::Date::setClock([] { return basic::Date::fromParts(2009, 2, 15, 10, 30, 0); });
        setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
        // Builder 26 carries an Attributes value and is left out of the builder list. Retailer 2
        // has parent 1 and is left out of the retailer list. Batch 7, with data source 'ROV', is
        // absent from the KPX batch list.
        for (const char* sql : {
                 "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, BuilderRegionState) VALUES (21, 'Harbor Homes', 'GA')",
                 "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, BuilderRegionState) VALUES (24, 'Summit Builders', 'CO')",
                 "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, Attributes) VALUES (26, 'Gone Homes', 4096)",
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc) VALUES (1, 'Acme Lumber')",
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc) VALUES (2, 1, 'Acme East')",
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc) VALUES (7, 'Bolt Supply')",
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc) VALUES (8, 'Cedar Yard')",
                 "INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName, DistributorRegionLocation, "
                 "DistributorRegionState) VALUES (11, 'Ajax Wholesale', 'Macon', 'GA')",
                 "INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName) VALUES (16, 'Bolt Distribution')",
                 "INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (11, 2)",
                 "INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (16, 7)",
                 "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (1, 'Fay Lund', 'F', 'Y')",
                 "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (2, 'Rex Moss', 'R', 'Y')",
                 "INSERT INTO KPXBatch (BatchID, CreatedDate, Filename, DataSource) VALUES (5, '2008-03-31 14:05:00', 'kpx-march.xls', NULL)",
                 "INSERT INTO KPXBatch (BatchID, CreatedDate, Filename, DataSource) VALUES (7, '2008-03-09 10:00:00', 'rovell.xls', 'ROV')",
                 "INSERT INTO TamberBatch (BatchID, CreatedDate, Filename) VALUES (3, '2007-12-01 00:00:00', 'tamber.xls')",
             })
            run(sql);
        RegisterAreas();
        // Any report the user agrees to open lands in launched, so tests can check which file, if
        // any, was offered.
        os::setFileOpener([this](const std::string& path) {
            launched.push_back(path);
            return true;
        });
    }
    // Undoes SetUp's global changes so the clock, the opener and the templates variable do not
    // carry into later tests.
    void TearDown() override {
        UnregisterAreas();
        os::setFileOpener(nullptr);
        unsetenv("LEDGRA_TEMPLATES_DIR");
        basic::Date::setClock(nullptr);
        EngineTest::TearDown();
    }
    fReports& open() {
        // Returns the window's default instance, so calls within one test share whatever state it
        // was left in.
        auto& w = forms::Default<fReports>();
        w.Show();
        return w;
    }
    // The entries of a code combo, "ID text" each.
    static std::vector<std::string> entries(const controls::ZEVComboBox& combo) {
        std::vector<std::string> out;
        // Each entry is the key followed by the item text; for example, key 21 and text "Harbor
        // Homes, GA" give "21 Harbor Homes, GA".
        for (int i = 0; i < combo.ListCount(); ++i) out.push_back(basic::CStr(combo.Key(i)) + " " + combo.ItemText(i));
        return out;
    }
    // isHidden tests the widget's own hidden flag, so a control counts as shown even while its
    // parent frame is hidden.
    static bool shown(const QWidget* w) { return !w->isHidden(); }
    std::vector<std::string> launched;
};

// On load the builder group is chosen with no report selected, so only the year frame shows and no
// list has a choice.
TEST_F(ReportsWindowTest, AfterLoadingTheBuilderListShowsWithTheYearAlone) {
    auto& w = open();
    EXPECT_EQ(w.caption(), "Reporting");
    EXPECT_TRUE(gReportsFormOpen);
    EXPECT_TRUE(shown(w.fraBuilderRpt));
    EXPECT_FALSE(shown(w.fraRetailerRpt));
    EXPECT_EQ(w.SelectedReportIndex(), -1);
    EXPECT_EQ(w.RegionTypeCode(), "B");
    EXPECT_TRUE(shown(w.fraYear));
    EXPECT_FALSE(shown(w.fraDateRange));
    EXPECT_FALSE(shown(w.fraOptions));
    for (auto* combo : {w.ZEVCboManager, w.ZEVCboDistro, w.ZEVCboRegion, w.ZEVCboBatch, w.ZEVCboBatchTamber}) {
        EXPECT_FALSE(shown(combo)) << combo->objectName().toStdString();
        EXPECT_EQ(combo->ListIndex(), -1) << combo->objectName().toStdString();
    }
    EXPECT_EQ(w.dtYear->date(), basic::DateSerial(2009, 1, 1));
    EXPECT_EQ(w.dtYear->Text(), "2009");
    EXPECT_EQ(w.dtRangeStart->date(), basic::DateSerial(2009, 1, 1));
    EXPECT_EQ(w.dtRangeEnd->date(), basic::DateSerial(2009, 2, 28));
    // Builder entries join the name and the state; builder 26 is not listed.
    EXPECT_EQ(entries(*w.ZEVCboRegion), (std::vector<std::string>{"21 Harbor Homes, GA", "24 Summit Builders, CO"}));
    // A distributor shows its location and state when it has them. Bolt Distribution, with
    // neither, shows its name alone.
    EXPECT_EQ(entries(*w.ZEVCboDistro), (std::vector<std::string>{"11 Ajax Wholesale - Macon, GA", "16 Bolt Distribution", "4 KPX"}));
    EXPECT_EQ(entries(*w.ZEVCboManager), (std::vector<std::string>{"1 Fay Lund", "2 Rex Moss"}));
    // The KPX batch list holds batch 5 and a manual entry keyed 0; the Rovell batch 7 is not in
    // it.
    EXPECT_EQ(entries(*w.ZEVCboBatch), (std::vector<std::string>{"5 Mar 31 2008  2:05PM kpx-march.xls", "0 Jan  1 1900 12:00AM Manual entries"}));
    EXPECT_EQ(w.ZEVCboBatchTamber->ListCount(), 1);
    // Every report of the window runs.
    for (int i : {0, 1, 6, 7, 18, 19, 21, 22, 23, 24, 25, 27, 28}) EXPECT_TRUE(w.Option1[i]->isEnabled()) << i;
    EXPECT_TRUE(w.Option2[2]->isEnabled());
    EXPECT_TRUE(w.Option2[3]->isEnabled());
    // Every caption and date shows whole, shown now or later ("Tamber Batch:", 12/31/2009).
    testsupport::ExpectCaptionsFit(&w, testsupport::Captions::All);
    for (auto* picker : {w.dtRangeStart, w.dtRangeEnd, w.dtYear})
        EXPECT_GE(picker->width(), picker->sizeHint().width()) << picker->objectName().toStdString();
    testsupport::SaveScreenshot(&w, "fReports");

    // Unloading clears the global open flag that loading set.
    w.Unload();
    EXPECT_FALSE(gReportsFormOpen);
}

TEST_F(ReportsWindowTest, RetailerSalesShowsItsOptionsAndTheDistributorList) {
    auto& w = open();
    w.Option2[1]->setChecked(true);
    // Option2[1] is the retailer group. Its list holds top-level retailers only, so Acme East (2)
    // is missing.
    EXPECT_EQ(w.RegionTypeCode(), "R");
    EXPECT_EQ(entries(*w.ZEVCboRegion), (std::vector<std::string>{"1 Acme Lumber", "7 Bolt Supply", "8 Cedar Yard"}));
    w.Option1[18]->setChecked(true);   // set from code: the report is not built yet
    EXPECT_TRUE(shown(w.fraOptions));
    EXPECT_TRUE(shown(w.fraDateRange));
    EXPECT_FALSE(shown(w.fraYear));
    EXPECT_TRUE(shown(w.chkKPXOnly));
    // KPX Only stays disabled until Summary is ticked.
    EXPECT_FALSE(w.chkKPXOnly->isEnabled());
    EXPECT_TRUE(shown(w.chkExecSummary));
    EXPECT_EQ(w.optSorts[1]->text().toStdString(), "Sort by State");
    // Only the first two sort options show for this report.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(shown(w.optSorts[s]), s <= 1) << s;
    EXPECT_TRUE(shown(w.ZEVCboRegion));
    EXPECT_TRUE(shown(w.ZEVCboDistro));
    EXPECT_TRUE(shown(w.Label1[1]));
    EXPECT_FALSE(shown(w.ZEVCboManager));
    w.chkSummary->setValue(1);
    EXPECT_TRUE(w.chkKPXOnly->isEnabled());
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fReports_RetailerSales");
}

TEST_F(ReportsWindowTest, TheMillGroupShowsPaymentsAndTheYearOrThePeriod) {
    auto& w = open();
    // The mill group hides both report lists and relabels Summary as Payments.
    w.Option2[2]->setChecked(true);
    EXPECT_FALSE(shown(w.fraBuilderRpt));
    EXPECT_FALSE(shown(w.fraRetailerRpt));
    EXPECT_TRUE(shown(w.fraOptions));
    EXPECT_EQ(w.chkSummary->text().toStdString(), "Payments");
    EXPECT_FALSE(shown(w.chkExecSummary));
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(shown(w.optSorts[s])) << s;
    EXPECT_TRUE(shown(w.fraDateRange));
    // Ticking Payments swaps the period for the year; unticking swaps them back.
    w.chkSummary->setValue(1);
    EXPECT_TRUE(shown(w.fraYear));
    EXPECT_FALSE(shown(w.fraDateRange));
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fReports_MillGroup");
    w.chkSummary->setValue(0);
    EXPECT_FALSE(shown(w.fraYear));
    EXPECT_TRUE(shown(w.fraDateRange));
}

TEST_F(ReportsWindowTest, TheAccrualReportsRunFromTheWindowAsDetailSummaryExecutiveAndMillReports) {
    // Seeds one 2009 accrual plan for Bolt Supply (7) allocated to Alder Mill, and a January
    // payment of 40 allocated to the same mill.
    for (const char* sql : {
             "INSERT INTO Mill (MillID, MillName) VALUES (51, 'Alder Mill')",
             "INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (1, 'Plan', 7, 'R', '2009')",
             "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (1, 1, 1000, 0.1)",
             "INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (1, 51, 1)",
             "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentAmt, "
             "PeriodStartDate, PeriodEndDate) VALUES (1, 7, 40, '01-Jan-2009', '31-Jan-2009')",
             "INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateAmt) VALUES (1, 51, 40)",
         })
        run(sql);
    auto& w = open();
    // Selects the retailer group's Accrual Rebates report, Option1[24].
    click(w.Option2[1]);
    click(w.Option1[24]);
    // Detail, summary and executive summary, each saved and offered for opening.
    struct Case { int summary, exec; std::string file, firstCell; };
    const Case cases[] = {{0, 0, "detail", "Retailer Accrual Statement"}, {1, 0, "summary", "Retailer Accrual Summary"},
                          {0, 1, "exec", "Retailer Accrual Executive Summary"}};
    for (const auto& c : cases) {
        w.chkSummary->setValue(c.summary);
        w.chkExecSummary->setValue(c.exec);
        // The save answer has no extension, and the report is saved with ".xlsx" added. No
        // declines opening, so nothing is launched until the payments run.
        script().answerSaveFile(out(c.file)).answerMsgBox(forms::vbNo);
        click(w.cmdNext);
        EXPECT_EQ(script().last().prompt, "Report Generated.  Do you want to open this report now?") << c.file;
        EXPECT_EQ(cellText(*reopen(out(c.file + ".xlsx")), 1, 1), c.firstCell);
    }
    EXPECT_EQ(cellText(*reopen(out("detail.xlsx")), 4, 1), "Bolt Supply");
    // The mill group over the period, and with "Payments" over the year picker's year.
    click(w.Option2[2]);
    // With Payments unticked, the mill group reports over the period.
    w.chkSummary->setValue(0);
    script().answerSaveFile(out("mills")).answerMsgBox(forms::vbNo);
    click(w.cmdNext);
    EXPECT_EQ(reporttest::rowTexts(*reopen(out("mills.xlsx")), 4, 2), (std::vector<std::string>{"Alder Mill", "100"}));
    w.chkSummary->setValue(1);
    // With Payments ticked, the year picker's 2009 gives the header "YTD 2009". The Yes answer is
    // the only one in this test that hands a file to the opener.
    script().answerSaveFile(out("payments")).answerMsgBox(forms::vbYes);
    click(w.cmdNext);
    auto payments = reopen(out("payments.xlsx"));
    EXPECT_EQ(payments->PageSetup().CenterHeader(), "YTD 2009");
    EXPECT_EQ(reporttest::rowTexts(*payments, 5, 2), (std::vector<std::string>{"Alder Mill", "40"}));
    EXPECT_EQ(launched, std::vector<std::string>{out("payments.xlsx")});
}

namespace {
// A later report's run, as its issue will add it: it notes what it read back from the window.
struct NotedRun {
    int runs = 0;
    // These stay -1 until the first run, and each run overwrites all three.
    int32_t region = -1, distributor = -1, sortIndex = -1;
    // Returns a report run that counts its calls and keeps the criteria it read back. It captures
    // this, so the NotedRun must outlive every use of the registration. Its empty result means no
    // file was made, so the window asks nothing afterwards.
    reports::ReportRun run() {
        return [this](IReportCriteria& w) {
            ++runs;
            region = w.RegionID();
            distributor = w.DistributorID();
            sortIndex = w.SortIndex();
            return std::string();
        };
    }
};
}  // namespace

TEST_F(ReportsWindowTest, TheMainPanelsReportsButtonOpensOneReportingWindow) {
    RegisterAreas();
    auto& panel = forms::Default<fMain>();
    panel.Show();
    EXPECT_TRUE(panel.cmdReports->isEnabled());
    EXPECT_EQ(panel.cmdReports->toolTip().toStdString(), "Generate Reports for Excel");
    click(panel.cmdReports);
    // Find returns the loaded Reports window, which the panel opens modeless.
    fReports* first = forms::Find<fReports>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->caption(), "Reporting");
    // A second click reuses the loaded window instead of opening another.
    click(panel.cmdReports);
    EXPECT_EQ(forms::Find<fReports>(), first);
    fMain::ClearAreas();
}

TEST_F(ReportsWindowTest, IncentiveFormsTakeNextYearAtEveryChoice) {
    auto& w = open();
    // Option1[7] is a builder incentive form. Choosing it sets the year to the clock's year plus
    // one: 2009 + 1 = 2010.
    w.Option1[7]->setChecked(true);
    EXPECT_EQ(w.dtYear->date(), basic::DateSerial(2010, 1, 1));
    EXPECT_TRUE(shown(w.fraYear));
    EXPECT_TRUE(shown(w.ZEVCboManager));
    EXPECT_TRUE(shown(w.ZEVCboRegion));
    EXPECT_FALSE(shown(w.fraOptions));
    w.dtYear->setValue(basic::DateSerial(2005, 1, 1));
    // Another report keeps the user's 2005, but coming back to the incentive form resets the year
    // to 2010.
    w.Option1[1]->setChecked(true);
    EXPECT_EQ(w.dtYear->date(), basic::DateSerial(2005, 1, 1));
    w.Option1[7]->setChecked(true);
    EXPECT_EQ(w.dtYear->date(), basic::DateSerial(2010, 1, 1));
    // The retailer forms too, over a year the user picked.
    w.Option2[1]->setChecked(true);
    w.dtYear->setValue(basic::DateSerial(2005, 1, 1));
    // Option1[25], the retailer incentive form, resets the year the same way.
    w.Option1[25]->setChecked(true);
    EXPECT_EQ(w.dtYear->date(), basic::DateSerial(2010, 1, 1));
}

TEST_F(ReportsWindowTest, TheSalesRuleNeedsACustomerUnlessASummaryOverAllCustomersIsAsked) {
    auto& w = open();
    NotedRun sales;
    // Reports 18 and 19 are replaced by the noting run, so the test checks only whether the rule
    // lets a run through.
    reports::RegisterReportRun(18, sales.run());
    reports::RegisterReportRun(19, sales.run());
    w.Option2[1]->setChecked(true);
    w.Option1[18]->setChecked(true);
    struct Case { int report; int summary, exec; int distributor, customer; bool refused; };
    // Traced cases for report 18: Summary with no customer runs; Summary with distributor 11 is
    // refused; neither Summary nor a customer is refused; Executive Summary with distributor 11
    // runs; customer 7 runs. Report 19 runs with Summary and is refused without it.
    const Case cases[] = {
        {18, 1, 0, 0, 0, false}, {18, 1, 0, 11, 0, true}, {18, 0, 0, 0, 0, true},
        {18, 0, 1, 11, 0, false}, {18, 0, 0, 0, 7, false}, {19, 1, 0, 0, 0, false},
        {19, 0, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.report) + " summary " + std::to_string(c.summary) + " exec " +
                     std::to_string(c.exec) + " distributor " + std::to_string(c.distributor) + " customer " +
                     std::to_string(c.customer));
        w.Option1[c.report]->setChecked(true);
        w.chkExecSummary->setValue(c.exec);
        w.chkSummary->setValue(c.summary);
        // The distributor list is set only for report 18, the one that shows it.
        if (c.report == 18) w.ZEVCboDistro->setValue(c.distributor ? Variant(c.distributor) : Variant::Null());
        w.ZEVCboRegion->setValue(c.customer ? Variant(c.customer) : Variant::Null());
        const int before = sales.runs;
        script().clear();
        // Only a refused run shows the message, so its OK is queued only then.
        if (c.refused) script().answerMsgBox(forms::vbOK);
        w.cmdNext_Click();
        EXPECT_EQ(sales.runs, before + (c.refused ? 0 : 1));
        if (c.refused) {
            EXPECT_EQ(script().last().prompt, "Please select a valid region.");
            EXPECT_EQ(script().last().style, forms::vbOKOnly);
            EXPECT_EQ(script().last().title, forms::AppTitle());
        } else {
            EXPECT_TRUE(script().asked().empty());   // nothing saved: no question
        }
    }
    // A distributor chosen under "Retailer Sales" still stops the KPX summary, its list hidden;
    // a run with the list hidden clears it, so the report reads 0.
    w.Option1[18]->setChecked(true);
    w.ZEVCboDistro->setValue(11);
    w.Option1[19]->setChecked(true);
    EXPECT_FALSE(shown(w.ZEVCboDistro));
    w.chkSummary->setValue(1);
    w.ZEVCboRegion->setValue(Variant::Null());
    // The distributor chosen while the list showed still refuses the summary once the list is
    // hidden.
    script().answerMsgBox(forms::vbOK);
    w.cmdNext_Click();
    EXPECT_EQ(script().last().prompt, "Please select a valid region.");
    w.ZEVCboRegion->setValue(1);
    // With customer 1 the run goes through and reads distributor 0. The window's own DistributorID
    // is 0 afterwards, so the run cleared the hidden choice.
    w.cmdNext_Click();
    EXPECT_EQ(sales.region, 1);
    EXPECT_EQ(sales.distributor, 0);
    EXPECT_EQ(w.DistributorID(), 0);
    // Report 19 shows no sort option, yet the run still reads index 0.
    EXPECT_EQ(sales.sortIndex, 0);
}

TEST_F(ReportsWindowTest, BatchReportsNeedABatchAndRefillTheListByFeed) {
    auto& w = open();
    NotedRun batch;
    // These are the three batch reports: 23 for KPX, 28 for Rovell and 27 for Tamber.
    for (int i : {23, 27, 28}) reports::RegisterReportRun(i, batch.run());
    w.Option2[1]->setChecked(true);
    struct Case { int report; const char* message; const char* firstEntry; };
    const Case cases[] = {{23, "Please select a KPX Import Batch.", "5 Mar 31 2008  2:05PM kpx-march.xls"},
                          {28, "Please select a Rovell Import Batch.", "7 Mar  9 2008 10:00AM rovell.xls"},
                          {23, "Please select a KPX Import Batch.", "5 Mar 31 2008  2:05PM kpx-march.xls"},
                          {27, "Please select a Tamber Import Batch.", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        // A choice is made before switching, so the check below proves the switch refills the
        // list. The Tamber report uses its own list instead.
        if (c.report != 27) w.ZEVCboBatch->setListIndex(0);
        w.Option1[c.report]->setChecked(true);
        auto* list = c.report == 27 ? w.ZEVCboBatchTamber : w.ZEVCboBatch;
        EXPECT_TRUE(shown(list));
        EXPECT_EQ(shown(w.ZEVCboBatch), c.report != 27);
        EXPECT_FALSE(shown(w.fraDateRange) || shown(w.fraYear));
        if (c.firstEntry) {
            // The first entry shows which feed filled the shared list: batch 5 for KPX, batch 7
            // for Rovell.
            EXPECT_EQ(entries(*w.ZEVCboBatch).front(), c.firstEntry);
        }
        EXPECT_EQ(list->ListIndex(), -1);   // refilled: the choice is gone
        script().answerMsgBox(forms::vbOK);
        // Without a batch the run is refused with the feed's own message. After the first entry is
        // picked, it runs once.
        w.cmdNext_Click();
        EXPECT_EQ(script().last().prompt, c.message);
        list->setListIndex(0);
        const int before = batch.runs;
        w.cmdNext_Click();
        EXPECT_EQ(batch.runs, before + 1);
    }
}

TEST_F(ReportsWindowTest, WhatShowsForEachGroupAndReport) {
    auto& w = open();
    // The reduction group: the period alone, although its criteria carry the options bit.
    w.Option2[3]->setChecked(true);
    // Option2[3], the reduction group, shows the period alone and no list.
    EXPECT_TRUE(shown(w.fraDateRange));
    EXPECT_FALSE(shown(w.fraYear));
    EXPECT_FALSE(shown(w.fraOptions));
    for (auto* combo : {w.ZEVCboManager, w.ZEVCboDistro, w.ZEVCboRegion, w.ZEVCboBatch, w.ZEVCboBatchTamber})
        EXPECT_FALSE(shown(combo));

    // From "Retailer Sales" to the mill group: its KPX Only box stays, enabled while
    // Payments is ticked, with the first two sort options.
    w.Option2[1]->setChecked(true);
    w.Option1[18]->setChecked(true);
    // Choosing the mill group after Retailer Sales keeps KPX Only shown, enabled only while
    // Payments is ticked.
    w.Option2[2]->setChecked(true);
    EXPECT_TRUE(shown(w.chkKPXOnly));
    EXPECT_EQ(w.chkSummary->text().toStdString(), "Payments");
    w.chkSummary->setValue(1);
    EXPECT_TRUE(w.chkKPXOnly->isEnabled());
    w.chkSummary->setValue(0);
    EXPECT_FALSE(w.chkKPXOnly->isEnabled());
    for (int s = 0; s < 4; ++s) EXPECT_EQ(shown(w.optSorts[s]), s <= 1) << s;

    // "Retailer Sales" chosen in the hidden retailer list: the builder "Accrual Rebates"
    // shows KPX Only and the first two sort options, the second as "Sort by FTM".
    w.Option2[0]->setChecked(true);
    // Report 18 stays chosen in the hidden retailer list. The builder Accrual Rebates (6) takes
    // its sort options and KPX Only from that choice, with the second sort relabelled.
    w.Option1[6]->setChecked(true);
    EXPECT_EQ(w.chkSummary->text().toStdString(), "Summary");
    EXPECT_TRUE(shown(w.chkKPXOnly));
    EXPECT_TRUE(shown(w.chkExecSummary));
    EXPECT_TRUE(shown(w.ZEVCboManager));
    for (int s = 0; s < 4; ++s) EXPECT_EQ(shown(w.optSorts[s]), s <= 1) << s;
    EXPECT_EQ(w.optSorts[1]->text().toStdString(), "Sort by FTM");

    // "Retailer Sales Summary - KPX" chosen there instead: neither Executive Summary nor a sort.
    w.Option2[1]->setChecked(true);
    w.chkExecSummary->setValue(1);
    // With report 19 chosen, ExecSummary() reads 0 although the box was ticked just before.
    w.Option1[19]->setChecked(true);
    EXPECT_EQ(w.ExecSummary(), 0);
    // The builder group then shows neither Executive Summary nor a sort.
    w.Option2[0]->setChecked(true);
    EXPECT_FALSE(shown(w.chkExecSummary));
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(shown(w.optSorts[s])) << s;

    // The builder and retailer "Accrual Rebates" with no sales report chosen: four sort
    // options, disabled while Executive Summary is ticked.
    w.Option2[1]->setChecked(true);
    // The retailer Accrual Rebates (24) replaces report 19, so no sales report is chosen.
    w.Option1[24]->setChecked(true);
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(shown(w.optSorts[s]) && w.optSorts[s]->isEnabled()) << s;
    w.optSorts[3]->setChecked(true);
    EXPECT_EQ(w.SelectedSortIndex(), 3);
    // Ticking Executive Summary disables every sort and the customer list, and the selected sort
    // index reads -1.
    w.chkExecSummary->setValue(1);
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(w.optSorts[s]->isEnabled()) << s;
    EXPECT_EQ(w.SelectedSortIndex(), -1);
    EXPECT_FALSE(w.ZEVCboRegion->isEnabled());

    // "Retailer Sales" with Executive Summary ticked hides both its sorts.
    w.Option1[18]->setChecked(true);
    // Report 18 with Executive Summary ticked hides the sorts. Unticking shows them again and
    // selects the first, because the earlier choice of 3 is no longer shown.
    EXPECT_FALSE(shown(w.optSorts[0]));
    EXPECT_EQ(w.SelectedSortIndex(), -1);
    w.chkExecSummary->setValue(0);
    EXPECT_TRUE(shown(w.optSorts[0]));
    EXPECT_EQ(w.SelectedSortIndex(), 0);   // the hidden choice gave way to the first shown
}

TEST_F(ReportsWindowTest, KPXOnlyFollowsSummary) {
    auto& w = open();
    w.Option2[1]->setChecked(true);
    // Report 21 is chosen first so that it leaves KPX Only ticked.
    w.Option1[21]->setChecked(true);
    w.chkKPXOnly->setValue(1);   // as the KPX product run leaves it
    w.chkSummary->setValue(0);
    // Switching to report 18 with Summary already unticked keeps the box's 1 while disabling it.
    // Only a later change of Summary makes the value follow, so the final untick gives 0.
    w.Option1[18]->setChecked(true);
    EXPECT_TRUE(shown(w.chkKPXOnly));
    EXPECT_FALSE(w.chkKPXOnly->isEnabled());
    EXPECT_EQ(w.KPXOnly(), 1);
    w.chkSummary->setValue(1);
    EXPECT_TRUE(w.chkKPXOnly->isEnabled());
    EXPECT_EQ(w.KPXOnly(), 1);
    w.chkSummary->setValue(0);
    EXPECT_EQ(w.KPXOnly(), 0);
}

TEST_F(ReportsWindowTest, CustomerListsKeepOrLoseTheirChoice) {
    auto& w = open();
    // The builder list is refilled without its choice whenever the report or group changes.
    w.Option1[1]->setChecked(true);
    // In the builder list, a choice of 21 made under report 0 is lost once report 1 is chosen, so
    // RegionID reads 0.
    w.Option1[0]->setChecked(true);
    w.ZEVCboRegion->setValue(21);
    EXPECT_EQ(w.RegionID(), 21);
    w.Option1[1]->setChecked(true);
    EXPECT_EQ(w.RegionID(), 0);

    // The retailer list keeps it; a distributor narrows it to its top-level retailers.
    w.Option2[1]->setChecked(true);
    w.Option1[18]->setChecked(true);
    w.ZEVCboRegion->setValue(7);
    // In the retailer list, the choice of 7 survives a round trip through report 22.
    w.Option1[22]->setChecked(true);
    w.Option1[18]->setChecked(true);
    EXPECT_EQ(w.RegionID(), 7);
    // Distributor 16 relates only to Bolt Supply, so the list narrows to it and the choice of 7
    // stays.
    w.ZEVCboDistro->setValue(16);
    EXPECT_EQ(entries(*w.ZEVCboRegion), (std::vector<std::string>{"7 Bolt Supply"}));
    EXPECT_EQ(w.RegionID(), 7);
    // Distributor 11 relates to Acme East (2), whose top-level retailer is Acme Lumber (1).
    // Retailer 7 is not in the new list, so its choice is dropped.
    w.ZEVCboDistro->setValue(11);
    EXPECT_EQ(entries(*w.ZEVCboRegion), (std::vector<std::string>{"1 Acme Lumber"}));
    EXPECT_EQ(w.RegionID(), 0);
    // Emptying the distributor's text and leaving the box: every top-level retailer again.
    w.ZEVCboDistro->setText("");
    bool cancel = false;
    // Validating an emptied text clears the distributor, so all three top-level retailers return.
    w.ZEVCboDistro_Validate(cancel);
    EXPECT_EQ(w.DistributorID(), 0);
    EXPECT_TRUE(w.ZEVCboDistro->Value().isNull());
    EXPECT_EQ(w.ZEVCboRegion->ListCount(), 3);

    // Executive Summary ticked under the builder "Accrual Rebates", then "Builder Sales
    // Detail": the list shows without a choice but stays disabled, so the run stops.
    w.Option2[0]->setChecked(true);
    // Reports 0 and 21 note their calls, so a refused run shows as no call.
    NotedRun detail;
    reports::RegisterReportRun(0, detail.run());
    reports::RegisterReportRun(21, detail.run());
    w.Option1[6]->setChecked(true);
    w.chkExecSummary->setValue(1);
    // Builder Sales Detail (0), chosen after Executive Summary under the builder accrual report,
    // shows the list empty and disabled, and the run is refused.
    w.Option1[0]->setChecked(true);
    EXPECT_TRUE(shown(w.ZEVCboRegion));
    EXPECT_FALSE(w.ZEVCboRegion->isEnabled());
    script().answerMsgBox(forms::vbOK);
    w.cmdNext_Click();
    EXPECT_EQ(script().last().prompt, "Please select a valid region.");
    EXPECT_EQ(detail.runs, 0);
    // On the retailer side the choice is kept and counts although the list is disabled.
    w.Option2[1]->setChecked(true);
    w.chkExecSummary->setValue(0);
    w.Option1[24]->setChecked(true);
    // On the retailer side, 8 is chosen before Executive Summary disables the list, and report 21
    // then runs with region 8.
    w.ZEVCboRegion->setValue(8);
    w.chkExecSummary->setValue(1);
    w.Option1[21]->setChecked(true);
    EXPECT_FALSE(w.ZEVCboRegion->isEnabled());
    w.cmdNext_Click();
    EXPECT_EQ(detail.runs, 1);
    EXPECT_EQ(detail.region, 8);
}

TEST_F(ReportsWindowTest, TheWindowRunsItsOwnReportsAndOffersToOpenThem) {
    // Adds a January payment for Bolt Supply and a February one for Harbor Homes, both inside the
    // default period.
    run("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate, RetailerRegionPaymentAmt) "
        "VALUES (7, '20-Jan-2009', 75)");
    run("INSERT INTO BuilderRegionPayment (BuilderRegionID, BuilderRegionPaymentDate, BuilderRegionPaymentAmt) "
        "VALUES (21, '05-Feb-2009', 120)");
    auto& w = open();
    // Nothing chosen in a list: nothing runs.
    script().answerMsgBox(forms::vbOK);
    // With no report selected, the window refuses to run and asks for a report.
    w.cmdNext_Click();
    EXPECT_EQ(script().last().prompt, "Please select a report. ");

    // Option1[1] is a builder report the window builds itself, and its header shows the default
    // period.
    click(w.Option1[1]);
    EXPECT_TRUE(shown(w.fraDateRange));
    script().answerSaveFile(out("builder")).answerMsgBox(forms::vbYes);
    click(w.cmdNext);
    EXPECT_EQ(script().last().prompt, "Report Generated.  Do you want to open this report now?");
    EXPECT_EQ(script().last().title, "Success");
    // The success question is a Yes/No information box titled Success. Yes hands the saved path to
    // the opener.
    EXPECT_EQ(script().last().style, forms::vbYesNo | forms::vbInformation);
    EXPECT_EQ(launched, std::vector<std::string>{out("builder.xlsx")});
    auto ws = reopen(out("builder.xlsx"));
    EXPECT_EQ(cellText(*ws, 1, 1), "Builder Payment Variance");
    EXPECT_EQ(cellText(*ws, 4, 2), "Harbor Homes, GA");
    EXPECT_EQ(ws->PageSetup().CenterHeader(), "From 01/01/2009 to 02/28/2009");
    // The pointer is back to normal after the run.
    EXPECT_EQ(w.mousePointer(), forms::vbDefault);

    // Cancelling the save asks nothing more.
    click(w.Option2[1]);
    click(w.Option1[22]);
    // An empty save path cancels the run: one message appears, and the opener is not called again.
    script().answerSaveFile("").answerMsgBox(forms::vbOK);
    click(w.cmdNext);
    EXPECT_EQ(script().last().prompt, "Report cancelled.");
    EXPECT_EQ(launched.size(), 1u);

    // The reduction export: a CSV of the period's payments; No opens nothing.
    click(w.Option2[3]);
    // Moving the start to 15 Jan still covers both payments, so both customers appear in the CSV.
    w.dtRangeStart->setValue(basic::DateSerial(2009, 1, 15));
    script().answerSaveFile(out("reduction")).answerMsgBox(forms::vbNo);
    click(w.cmdNext);
    // The question before the last one carries the title of the reduction file's save step.
    EXPECT_EQ(script().asked()[script().asked().size() - 2].title, "Create Reduction Header File");
    const std::string csv = testsupport::ReadFileText(out("reduction.csv"));
    EXPECT_NE(csv.find("\"R\",7,\"Bolt Supply\""), std::string::npos) << csv;
    EXPECT_NE(csv.find("\"B\",21,\"Harbor Homes, GA\""), std::string::npos) << csv;
    EXPECT_EQ(launched.size(), 1u);
}

TEST_F(ReportsWindowTest, AFailedRunIsReportedAndTheWindowKeepsItsCriteria) {
    // The window catches a run that raises an error. Error 91 shows a fixed text, while the
    // user-range error shows its own description; both appear with their numbers in a critical OK
    // box.
    struct Case { int32_t number; const char* description; const char* shown; };
    const Case cases[] = {{basic::err::ObjectVariableNotSet, "Object variable not set",
                           "Run-time error '91':\n\nInvalid report selection."},
                          {basic::err::UserBase + 7, "The template is damaged",
                           "Run-time error '0x80040007':\n\nThe template is damaged"}};
    auto& w = open();
    click(w.Option1[1]);
    w.dtRangeStart->setValue(basic::DateSerial(2008, 3, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // c is captured by reference and run 1 is re-registered on each pass, so each run raises
        // that case's error.
        reports::RegisterReportRun(1, [&c](IReportCriteria&) -> std::string {
            basic::Raise(c.number, "[Report_Simple_CreateReport]", c.description);
        });
        script().answerMsgBox(forms::vbOK);
        w.cmdNext_Click();
        EXPECT_EQ(script().last().prompt, c.shown);
        EXPECT_EQ(script().last().style, forms::vbOKOnly | forms::vbCritical);
        // The title is not the fatal error one, because the window reports the error and stays
        // open.
        EXPECT_NE(script().last().title, "Fatal Error!");
        // The window is still there as the user left it, with the normal pointer.
        EXPECT_EQ(forms::Find<fReports>(), &w);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.SelectedReportIndex(), 1);
        // The period the user set survives the failed run.
        EXPECT_EQ(w.dtRangeStart->date(), basic::DateSerial(2008, 3, 1));
        EXPECT_EQ(w.mousePointer(), forms::vbDefault);
    }
}

TEST_F(ReportsWindowTest, TheSalesReportsRunFromTheirOptions) {
    // Adds a January builder actual for Harbor Homes and a relation from KPX (4) to Acme East (2).
    run("INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate) VALUES (21, 1, 40, '10-Jan-2009')");
    run("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (4, 2)");
    // Adds a sale of 30 on each relation to Acme East, 11 to 2 and 4 to 2, taking DistroRetailID
    // from the relation row.
    for (const char* relation : {"DistributorRegionID = 11 AND RetailerRegionID = 2", "DistributorRegionID = 4"})
        run(std::string("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, "
                        "RetailerRegionSalesAmt, RetailerRegionID, DistributorRegionID) SELECT DistroRetailID, 1, "
                        "'12-Jan-2009', 30, RetailerRegionID, DistributorRegionID FROM DistributorRetailerRegion WHERE ") +
            relation);
    auto& w = open();
    // Saves the current option's report under file, declines opening it and reopens the workbook.
    auto runOption = [&](int option, const std::string& file) {
        script().answerSaveFile(out(file)).answerMsgBox(forms::vbNo);
        click(w.cmdNext);
        EXPECT_EQ(script().last().prompt, "Report Generated.  Do you want to open this report now?") << option;
        return reopen(out(file + ".xlsx"));
    };
    // "Builder Sales Detail" for Harbor Homes.
    click(w.Option1[0]);
    w.ZEVCboRegion->setValue(21);
    auto builders = runOption(0, "builders");
    EXPECT_EQ(builders->Name(), "Builder Sales Detail");
    EXPECT_EQ(cellText(*builders, 5, 1), "Harbor Homes");

    // "Retailer Sales" for Acme Lumber: the detail page, both distributors.
    click(w.Option2[1]);
    click(w.Option1[18]);
    // Acme Lumber (1) takes in its division's sales from both distributors, 30 + 30 = 60.
    w.ZEVCboRegion->setValue(1);
    auto detail = runOption(18, "detail");
    EXPECT_EQ(cellText(*detail, 1, 1), "Retailer Sales Detail Report");
    EXPECT_DOUBLE_EQ(basic::CDbl(detail->Cells(11, 6).Value2()), 60);   // the grand total

    // "Retailer Sales Summary - KPX" ticks Summary and KPX Only: the KPX sales alone.
    click(w.Option1[19]);
    // Report 19 ticks Summary and KPX Only itself, as the checks after its run show.
    auto kpx = runOption(19, "kpx");
    EXPECT_EQ(cellText(*kpx, 1, 1), "Retailer Sales KPX Summary Report");
    EXPECT_EQ(w.chkSummary->Value(), 1);
    EXPECT_EQ(w.KPXOnly(), 1);

    // "Retail KPX Sales - By Product": Summary is still ticked from the option before and
    // hidden here; the customer blocks come all the same.
    click(w.Option1[21]);
    auto byProduct = runOption(21, "byproduct");
    EXPECT_EQ(cellText(*byProduct, 1, 1), "Retailer Sales KPX Detail Report");
    // After this run the window reads sort index 4, and the product rows are labelled KPX.
    EXPECT_EQ(w.SortIndex(), 4);
    EXPECT_EQ(cellText(*byProduct, 6, 4), "KPX");

    // "Retailer Sales" with Summary and no customer: the monthly sales workbook; with Executive
    // Summary too: the executive summary.
    click(w.Option1[18]);
    // With the customer and KPX Only cleared and Summary ticked, the run produces the monthly
    // workbook. Executive Summary then switches it to the executive one.
    w.ZEVCboRegion->setValue(Variant::Null());
    w.chkKPXOnly->setValue(0);
    w.chkSummary->setValue(1);
    auto monthly = runOption(18, "monthly");
    EXPECT_EQ(cellText(*monthly, 1, 1), "Retailer Sales By Month");
    EXPECT_EQ(cellText(*monthly, 7, 1), "Acme Lumber");
    w.chkExecSummary->setValue(1);
    auto executive = runOption(18, "executive");
    EXPECT_EQ(cellText(*executive, 1, 1), "Retailer Executive Sales Summary By Month");
    EXPECT_EQ(cellText(*executive, 8, 1), "Acme Lumber");
}
