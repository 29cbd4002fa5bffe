/*
 * Builds the accruals test database on top of AreaTest. SetUp fills the customers, three mills and
 * two retail rebate types, then the accrual plans, and signs in as administrator. fillPlans adds
 * retail plans (region 4, code 'R') and builder plans (region 22, code 'B') for 2008 and 2009,
 * with details and allocations only for the 2009 headers 2 and 4. openEditor builds an accrual
 * edit form on the fixture's connection string cs and opens it for a region code, id and name.
 */
#include "AccrualsFixture.h"

#include "areas/accruals/cfrmAccrualEdit.h"
#include "data/clsDB.h"

namespace accrualtest {

void AccrualsTest::SetUp() {
    // The base SetUp runs first, so the database and the run helper are ready for the inserts
    // below.
    AreaTest::SetUp();
    fillCustomers();
    run("INSERT INTO Mill (MillID, MillName, BusinessUnit) VALUES (1, 'North Mill', 'BU-N'), (2, 'South Mill', 'BU-S'), "
        "(3, 'East Mill', 'BU-E')");
    run("INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc, ReductionTypeID) VALUES "
        "(1, 'Volume', 1), (2, 'Growth', 1)");
    fillPlans();
    // Signing in comes after the data is filled; per the rights table, an administrator has save,
    // popup and text rights.
    signIn(kAdministrator);
}

void AccrualsTest::fillPlans() const {
    // Only header 4 has non-zero EWP columns (300, 100, 200), and only header 4 has a NULL
    // estimate date.
    run("INSERT INTO AccrualHeaders (ID, Description, EstimateDate, RegionID, RegionTypeCode, Notes, TimePeriod, "
        "EWP_Average, EWP_Orlin_Pexa, EWP_LVL) VALUES "
        "(1, 'Old plan', '2008-01-15', 4, 'R', NULL, '2008', 0, 0, 0), "
        "(2, 'Current', '2009-02-01', 4, 'R', 'Retail notes', '2009', 0, 0, 0), "
        "(3, 'Builder old', '2008-03-01', 22, 'B', NULL, '2008', 0, 0, 0), "
        "(4, 'Builder current', NULL, 22, 'B', NULL, '2009', 300, 100, 200)");
    run("INSERT INTO AccrualDetails (ID, HeaderID, GroupingID, RebateBaseTypeID, TransactionAmount, TransactionFactor, "
        "TransactionType, Notes) VALUES (1, 2, 1, 1, 1000, 0.05, 0, 'Volume'), (2, 2, 2, 2, 2000, 0.0125, 0, 'Growth'), "
        "(3, 4, 5, NULL, 500, 0.1, 0, 'EWP')");
    // Header 2's shares add up to 1, while header 4's three 0.333 shares add up to 0.999.
    run("INSERT INTO AccrualAllocations (ID, HeaderID, MillID, PayPercent, AccrualPercent, Notes) VALUES "
        "(1, 2, 1, 0, 0.5, 'North'), (2, 2, 2, 0, 0.5, 'South'), "
        "(3, 4, 1, 0, 0.333, ''), (4, 4, 2, 0, 0.333, ''), (5, 4, 3, 0, 0.333, '')");
}

std::shared_ptr<cfrmAccrualEdit> AccrualsTest::openEditor(const std::string& code, int regionID, const std::string& name) {
    auto editor = std::make_shared<cfrmAccrualEdit>();
    editor->setConnectString(cs);
    editor->Form_OpenWith(code, regionID, name);
    return editor;
}

}  // namespace accrualtest
