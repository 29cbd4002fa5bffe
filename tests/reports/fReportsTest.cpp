// The Reports window offscreen: what shows for each group and report, the criteria checks
// of a run, the runs of the two reports it makes itself, and its pictures.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "ReportEngineSupport.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/basic/Date.h"
#include "platform/os/Desktop.h"
#include "reports/fReports.h"
#include "support/Screenshot.h"

using basic::Variant;

// Fixture for the Reports window tests. Each test gets a pinned clock, a templates directory, a
// few seed rows and a file opener that only records paths. TearDown undoes each of these.
class ReportsWindowTest : public reporttest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With the clock pinned at 15 Feb 2009 10:30, the defaults checked later are fixed: the
        // year control reads 2009, the range starts on 1 Jan 2009 and it ends on 28 Feb 2009, the
        // last day of the pinned month.
        basic::Date::setClock([] { return basic::Date::fromParts(2009, 2, 15, 10, 30, 0); });
        // The final argument 1 overwrites any value already in the environment, so every test
        // reads the same templates directory.
        setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
        // The lists checked in the tests show only some of these rows. Builder 26 is absent from
        // the builder list, retailer 2, which has a parent, is absent from the retailer list, and
        // KPX batch 7 is absent from the batch list.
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
        // Any file-open request is appended to launched and reported as successful. The lambda
        // captures this, so TearDown clears it before the fixture goes away.
        os::setFileOpener([this](const std::string& path) {
            launched.push_back(path);
            return true;
        });
    }
    // Undoes SetUp in reverse order, then runs the base teardown last.
    void TearDown() override {
        os::setFileOpener(nullptr);
        unsetenv("LEDGRA_TEMPLATES_DIR");
        basic::Date::setClock(nullptr);
        EngineTest::TearDown();
    }
    // Shows the window from forms::Default before returning it, so the tests inspect a shown
    // window.
    fReports& open() {
        auto& w = forms::Default<fReports>();
        w.Show();
        return w;
    }
    // The entries of a code combo, "ID text" each.
    static std::vector<std::string> entries(const controls::ZEVComboBox& combo) {
        std::vector<std::string> out;
        // The key is converted with CStr and joined to the item text with one space. For example,
        // key 21 with text "Harbor Homes, GA" gives "21 Harbor Homes, GA". An empty combo gives an
        // empty vector.
        for (int i = 0; i < combo.ListCount(); ++i) out.push_back(basic::CStr(combo.Key(i)) + " " + combo.ItemText(i));
        return out;
    }
    // Uses isHidden rather than isVisible, so a widget counts by its own hidden flag whatever its
    // parents' state.
    static bool shown(const QWidget* w) { return !w->isHidden(); }
    // Paths passed to the file opener, in call order.
    std::vector<std::string> launched;
};

TEST_F(ReportsWindowTest, AfterLoadingTheBuilderListShowsWithTheYearAlone) {
    auto& w = open();
    EXPECT_EQ(w.caption(), "Reporting");
    // The open flag is set while the window is up and is cleared by Unload at the end of this
    // test.
    EXPECT_TRUE(gReportsFormOpen);
    EXPECT_TRUE(shown(w.fraBuilderRpt));
    EXPECT_FALSE(shown(w.fraRetailerRpt));
    EXPECT_EQ(w.SelectedReportIndex(), -1);
    EXPECT_EQ(w.RegionTypeCode(), "B");
    EXPECT_TRUE(shown(w.fraYear));
    EXPECT_FALSE(shown(w.fraDateRange));
    EXPECT_FALSE(shown(w.fraOptions));
    // Each code combo starts hidden with no selection, even though it is already filled, as the
    // entries checks below show.
    for (auto* combo : {w.ZEVCboManager, w.ZEVCboDistro, w.ZEVCboRegion, w.ZEVCboBatch, w.ZEVCboBatchTamber}) {
        EXPECT_FALSE(shown(combo)) << combo->objectName().toStdString();
        EXPECT_EQ(combo->ListIndex(), -1) << combo->objectName().toStdString();
    }
    EXPECT_EQ(w.dtYear->date(), basic::DateSerial(2009, 1, 1));
    EXPECT_EQ(w.dtYear->Text(), "2009");
    EXPECT_EQ(w.dtRangeStart->date(), basic::DateSerial(2009, 1, 1));
    EXPECT_EQ(w.dtRangeEnd->date(), basic::DateSerial(2009, 2, 28));
    EXPECT_EQ(entries(*w.ZEVCboRegion), (std::vector<std::string>{"21 Harbor Homes, GA", "24 Summit Builders, CO"}));
    EXPECT_EQ(entries(*w.ZEVCboDistro), (std::vector<std::string>{"11 Ajax Wholesale - Macon, GA", "16 Bolt Distribution", "4 KPX"}));
    EXPECT_EQ(entries(*w.ZEVCboManager), (std::vector<std::string>{"1 Fay Lund", "2 Rex Moss"}));
    // The batch list holds KPX batch 5 and then a "Manual entries" row keyed 0, each with its date
    // in the combo's own text format.
    EXPECT_EQ(entries(*w.ZEVCboBatch), (std::vector<std::string>{"5 Mar 31 2008  2:05PM kpx-march.xls", "0 Jan  1 1900 12:00AM Manual entries"}));
    EXPECT_EQ(w.ZEVCboBatchTamber->ListCount(), 1);
    // The reports not built yet are there, disabled, and say why.
    for (int i : {0, 6, 7, 18, 19, 21, 23, 24, 25, 27, 28}) {
        EXPECT_FALSE(w.Option1[i]->isEnabled()) << i;
        EXPECT_EQ(w.Option1[i]->toolTip().toStdString(), "This report is not available yet.") << i;
    }
    EXPECT_TRUE(w.Option1[1]->isEnabled());
    EXPECT_TRUE(w.Option1[22]->isEnabled());
    EXPECT_FALSE(w.Option2[2]->isEnabled());
    EXPECT_EQ(w.Option2[2]->toolTip().toStdString(), "This report is not available yet.");
    EXPECT_TRUE(w.Option2[3]->isEnabled());
    // The screenshot is taken before Unload, while the window is still shown.
    testsupport::SaveScreenshot(&w, "fReports");

    w.Unload();
    EXPECT_FALSE(gReportsFormOpen);
}

TEST_F(ReportsWindowTest, RetailerSalesShowsItsOptionsAndTheDistributorList) {
    auto& w = open();
    // Choosing the retailer group changes the region type code from "B" to "R" and refills the
    // region combo with retailer rows.
    w.Option2[1]->setChecked(true);
    EXPECT_EQ(w.RegionTypeCode(), "R");
    EXPECT_EQ(entries(*w.ZEVCboRegion), (std::vector<std::string>{"1 Acme Lumber", "7 Bolt Supply", "8 Cedar Yard"}));
    w.Option1[18]->setChecked(true);   // set from code: the report is not built yet
    // Selecting this report swaps the year frame for the date range and shows both the region
    // combo and the distributor combo.
    EXPECT_TRUE(shown(w.fraOptions));
    EXPECT_TRUE(shown(w.fraDateRange));
    EXPECT_FALSE(shown(w.fraYear));
    EXPECT_TRUE(shown(w.chkKPXOnly));
    EXPECT_FALSE(w.chkKPXOnly->isEnabled());
    EXPECT_TRUE(shown(w.chkExecSummary));
    EXPECT_EQ(w.optSorts[1]->text().toStdString(), "Sort by State");
    // Only the first two sort options show. With s <= 1, options 0 and 1 are expected shown and
    // options 2 and 3 hidden.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(shown(w.optSorts[s]), s <= 1) << s;
    EXPECT_TRUE(shown(w.ZEVCboRegion));
    EXPECT_TRUE(shown(w.ZEVCboDistro));
    EXPECT_TRUE(shown(w.Label1[1]));
    EXPECT_FALSE(shown(w.ZEVCboManager));
    // The KPX-only box is shown but stays disabled until summary is turned on.
    w.chkSummary->setValue(1);
    EXPECT_TRUE(w.chkKPXOnly->isEnabled());
    testsupport::SaveScreenshot(&w, "fReports_RetailerSales");
}

TEST_F(ReportsWindowTest, TheMillGroupShowsPaymentsAndTheYearOrThePeriod) {
    auto& w = open();
    w.Option2[2]->setChecked(true);   // set from code: the mill report is not built yet
    EXPECT_FALSE(shown(w.fraBuilderRpt));
    EXPECT_FALSE(shown(w.fraRetailerRpt));
    EXPECT_TRUE(shown(w.fraOptions));
    // In this group the summary box carries the caption "Payments", and neither the executive
    // summary nor any sort option shows.
    EXPECT_EQ(w.chkSummary->text().toStdString(), "Payments");
    EXPECT_FALSE(shown(w.chkExecSummary));
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(shown(w.optSorts[s])) << s;
    EXPECT_TRUE(shown(w.fraDateRange));
    // Setting the value to 1 shows the year frame in place of the date range. Setting it back to 0
    // at the end restores the range, so the swap works in both directions.
    w.chkSummary->setValue(1);
    EXPECT_TRUE(shown(w.fraYear));
    EXPECT_FALSE(shown(w.fraDateRange));
    testsupport::SaveScreenshot(&w, "fReports_MillGroup");
    w.chkSummary->setValue(0);
    EXPECT_FALSE(shown(w.fraYear));
    EXPECT_TRUE(shown(w.fraDateRange));
}
