/*
 * Gives each sales report test a database on the engine fixture with the shared customers, three
 * distributor-retailer relations and a criteria object pointing at the built templates. SetUp
 * exports the templates folder to the environment and stores it in the criteria. It then loads the
 * customers and relates distributor 11 to regions 4 and 6 and distributor 16 to region 8. TearDown
 * removes the variable before the base teardown. Tests add rows with sale(), set criteria fields
 * directly, run a report, then read cells with number() and check workTablesLeft().
 */
#pragma once
// The sales reports' fixture: the shared customers, sales rows on their relations, a stand-in
// for the Reports window's criteria, and the workbooks a run saved, opened again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ReportEngineSupport.h"
#include "platform/basic/Date.h"
#include "platform/basic/Strings.h"
#include "reports/IReportCriteria.h"
#include "support/PostgresTest.h"

namespace salestest {

// What the Reports window hands a report: the boxes, the sort code and the period.
struct Criteria : IReportCriteria {
    // Public fields that tests set directly; the getters below return them unchanged.
    int32_t region = 0, distributor = 0, sort = 0, selectedSort = 0;
    int summary = 0, exec = 0, kpx = 0;
    // The default period is January 2009. ReportYear returns end, so moving end also moves the
    // year a report sees.
    basic::Date start = basic::DateSerial(2009, 1, 1), end = basic::DateSerial(2009, 1, 31);
    std::string templates;
    int32_t RegionID() const override { return region; }
    int32_t DistributorID() const override { return distributor; }
    // ManagerID is always 0, no sort option is ever set, there is no owner window and both batch
    // IDs are null.
    int32_t ManagerID() const override { return 0; }
    int32_t SortIndex() const override { return sort; }
    int Summary() const override { return summary; }
    int ExecSummary() const override { return exec; }
    int KPXOnly() const override { return kpx; }
    bool SortOption(int) const override { return false; }
    QWidget* OwnerWindow() override { return nullptr; }
    basic::Date PeriodStart() const override { return start; }
    basic::Date PeriodEnd() const override { return end; }
    basic::Date ReportYear() const override { return end; }
    basic::Variant BatchID() const override { return basic::Variant::Null(); }
    basic::Variant TamberBatchID() const override { return basic::Variant::Null(); }
    std::string TemplateFolder() const override { return templates; }
    // Reports may write the sort index, summary and KPX flag back through these setters, so a test
    // can read the value a report chose. SelectedSortIndex stays a separate field.
    void setSortIndex(int32_t index) override { sort = index; }
    void setSummary(int value) override { summary = value; }
    void setKPXOnly(int value) override { kpx = value; }
    int32_t SelectedSortIndex() const override { return selectedSort; }
};

class SalesTest : public reporttest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The third argument 1 overwrites any earlier value. The same folder goes into
        // criteria.templates, so a report that reads either source finds the same templates.
        setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
        criteria.templates = LEDGRA_TEMPLATES_BUILT;
        fillCustomers();
        // sale() inserts only for these distributor-region pairs. Any other pair selects no
        // relation row and adds nothing.
        relate(11, 4);
        relate(11, 6);
        relate(16, 8);
    }
    void TearDown() override {
        // Removed before the base teardown so the variable does not reach later tests.
        unsetenv("LEDGRA_TEMPLATES_DIR");
        EngineTest::TearDown();
    }
    // A sales row on the relation of distributor and retailer region.
    void sale(int distributor, int region, int product, const std::string& date, double amount, int attributes = 0) {
        // The row's IDs come from the DistributorRetailerRegion relation row. The date goes in as
        // quoted text exactly as given, and the amount is formatted with two decimals.
        run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, "
            "RetailerRegionSalesAmt, Attributes, RetailerRegionID, DistributorRegionID) SELECT DistroRetailID, " +
            std::to_string(product) + ", '" + date + "', " + basic::Format(basic::Variant(amount), "0.00") + ", " +
            std::to_string(attributes) + ", RetailerRegionID, DistributorRegionID FROM DistributorRetailerRegion "
            "WHERE DistributorRegionID = " + std::to_string(distributor) + " AND RetailerRegionID = " +
            std::to_string(region));
    }
    // Reads Value2 and converts it with CDbl.
    double number(workbook::Worksheet& ws, int r, int c) { return basic::CDbl(ws.Cells(r, c).Value2()); }
    // The work tables left in the database, on either server.
    long workTablesLeft() const {
        // Counts tables whose names start with "wt_". ESCAPE '!' makes the underscore literal, so
        // a name such as "wtx..." is not counted. On Postgres the name is lower-cased before
        // matching.
        return count(testsupport::OnPostgres()
                         ? "SELECT COUNT(*) FROM pg_tables WHERE lower(tablename) LIKE 'wt!_%' ESCAPE '!'"
                         : "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'wt!_%' ESCAPE '!'");
    }

    Criteria criteria;
};

}  // namespace salestest
