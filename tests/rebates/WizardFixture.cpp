/*
 * Sets up a fixed day and a small rebate database for the retail rebate wizard tests, then offers
 * helpers that read back from it. SetUp pins today's date, signs in, registers the wizard and
 * makes its generator factory return the shared fake. It then inserts a retailer tree, the
 * distributor relations, sales, rates, rebate types, a program and two mills. The helpers hand
 * region 100 to step 1, run the stored procedure behind step 2's work table and read a store grid.
 * TearDown clears the clock before the base teardown, so no later test sees the pinned date.
 */
#include "WizardFixture.h"

#include "areas/rebates/fRetailRebateGen1.h"

#include "areas/rebates/RetailRebateWizard.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "data/clsRetailerRegion.h"
#include "platform/basic/Variant.h"
#include "platform/controls/grid/Grid.h"

using basic::Variant;

namespace rebatetest {

void WizardTest::SetUp() {
    AreaTest::SetUp();
    // Every date default the wizard computes now starts from 15 February 2024, which keeps the
    // period the windows open on repeatable.
    basic::Date::setClock([] { return basic::DateSerial(2024, 2, 15); });
    signIn(testsupport::kAdministrator);
    rebates::RegisterRetailRebateWizard();
    // The factory hands out the same fake each time, so one test can inspect everything the wizard
    // gave the generator across all its steps.
    rebates::Later().newGenerator = [this] { return fake; };

    addRetailer(100, 0, "Harbor Lumber");
    addRetailer(101, 100, "North");
    addRetailer(102, 101, "Dockside", 4 | rebates::kHubStore, "MA", "1");
    addRetailer(103, 101, "Quayside", 4 | rebates::kTenloStore, "NH", "2");
    addRetailer(104, 101, "Pier", 4 | rebates::kSupportingStore, "ME", "3");
    addDistributor(110, 0, "Tidewater Supply");
    // These relations must exist before the sales, because the sale lambda's INSERT ... SELECT
    // takes DistroRetailID from them; without a relation row it inserts nothing.
    for (int store : {102, 103, 104}) relate(110, store);
    const auto sale = [this](int store, const char* date, const char* amount) {
        run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, RetailerRegionSalesAmt, "
            "RetailerRegionID, DistributorRegionID) SELECT DistroRetailID, 1, '" + std::string(date) + "', " + amount + ", " +
            std::to_string(store) + ", 110 FROM DistributorRetailerRegion WHERE RetailerRegionID = " + std::to_string(store));
    };
    // Store 102 has a January sale of 1000 and a February sale of 234.56, and 103 has a January
    // sale of 50.10. Store 104's sale on 20 February is later than the pinned today.
    sale(102, "2024-01-15", "1000");
    sale(102, "2024-02-10", "234.56");
    sale(103, "2024-01-20", "50.10");
    sale(104, "2024-02-20", "50.30");
    run("INSERT INTO RetailerRegionRebateInfo (RetailerRegionID, RebatePercent, RebateTypeAdvanced) VALUES (100, 0.05, 0)");
    run("INSERT INTO RetailRebateType (RetailRebateTypeDesc, AccrualGroupingID, ReductionTypeID) VALUES ('Co-op', NULL, 1)");
    run("INSERT INTO RetailRebateType (RetailRebateTypeDesc, AccrualGroupingID, ReductionTypeID) VALUES ('Freight (East)', NULL, 1)");
    coop = typeID("Co-op");
    freight = typeID("Freight (East)");
    // Co-op sets only the Hub flag and Freight sets only [All], which matches the header's "hub
    // stores" and "all stores".
    run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, OtherRebatePercent, RebateActive, "
        "[All], Hub, Tenlo, Supporting) VALUES (100, " + std::to_string(coop) + ", 0.02, 1, 0, 1, 0, 0)");
    run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, OtherRebatePercent, RebateActive, "
        "[All], Hub, Tenlo, Supporting) VALUES (100, " + std::to_string(freight) + ", 0.01, 1, 1, 0, 0, 0)");
    run("INSERT INTO RebatePrograms (RebateProgramName, RebateProgramEffDate, RebateProgramTermDate, RebatePayoutType, "
        "RegionTypeCode) VALUES ('Harbor 2024', '2024-01-01', '2024-12-31', 'M', 'R')");
    // MAX gives the ID of the program just inserted, and it is kept as text to build the next two
    // statements.
    const std::string program = basic::CStr(scalar("SELECT MAX(RebateProgramID) FROM RebatePrograms"));
    run("INSERT INTO RebateTieredAmt (RebateProgramID, RebateBaseTypeID, RebateFactor) VALUES (" + program + ", " +
        std::to_string(coop) + ", 0.01)");
    // This row carries the program ID and the literal type 99 instead of a percentage.
    run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, RebateProgramID, RebateActive) "
        "VALUES (100, 99, " + program + ", 1)");
    run("INSERT INTO Mill (MillName, Inactive) VALUES ('Alder', 0), ('Birch', 0)");
    // count returns the single value the query selects, here a MillID rather than a number of
    // rows.
    alder = count("SELECT MillID FROM Mill WHERE MillName = 'Alder'");
    birch = count("SELECT MillID FROM Mill WHERE MillName = 'Birch'");
}

void WizardTest::TearDown() {
    // The clock must be reset before AreaTest::TearDown, so that it is back in place for whatever
    // the base class and later tests do.
    basic::Date::setClock(nullptr);
    AreaTest::TearDown();
}

std::shared_ptr<clsRetailerRegion> WizardTest::harbor() const { return gDB().GetRetailerRegion(100); }

int32_t WizardTest::typeID(const std::string& desc) const {
    return count("SELECT RetailRebateTypeID FROM RetailRebateType WHERE RetailRebateTypeDesc = '" + desc + "'");
}

void WizardTest::loadStep1() const {
    auto& step1 = forms::Default<fRetailRebateGen1>();
    step1.setRetailerRegion(harbor());
}

// The procedure's answer comes back through the @retval output parameter, which can hold up to
// 1000 characters. Each date parameter is sized to its string, so "01/01/2024" is sent as 10
// characters.
std::string WizardTest::fillWorkTable(int32_t region, const std::string& start, const std::string& end) {
    auto exec = gDB().DBExec();
    return exec->RunSPReturnString(
        "RetailerRebatePseudoPostEdit",
        {exec->BuildParamArrayElement("@retval", ado::adVarChar, 1000, Variant(std::string()), ado::adParamOutput),
         exec->BuildParamArrayElement("@RegionID", ado::adInteger, 4, Variant(region), ado::adParamInput),
         exec->BuildParamArrayElement("@StartDate", ado::adVarChar, static_cast<int16_t>(start.size()), Variant(start),
                                      ado::adParamInput),
         exec->BuildParamArrayElement("@EndDate", ado::adVarChar, static_cast<int16_t>(end.size()), Variant(end),
                                      ado::adParamInput)});
}

// Rows below FixedRows only; each entry joins column 3's text with the display text of the third
// column from the right, for example column 5 of an 8-column grid.
std::vector<std::string> WizardTest::payments(const controls::Grid& grid) {
    std::vector<std::string> out;
    for (long row = grid.FixedRows(); row < grid.Rows(); ++row)
        out.push_back(grid.TextMatrix(row, 3) + " " + grid.DisplayText(row, grid.Cols() - 3));
    return out;
}

}  // namespace rebatetest
