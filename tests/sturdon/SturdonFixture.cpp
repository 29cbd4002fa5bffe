/*
 * Fills the Sturdon test database: SetUp prepares customers and the builder regions and signs in;
 * fillPlans and fillInvoices add rows on demand. Tests call fillPlans before fillInvoices, since
 * invoice lines refer to plan 1.
 */
#include "SturdonFixture.h"

namespace sturdontest {

void SturdonTest::SetUp() {
    // The base setup comes first, so the customer rows and region rows exist before they are
    // filled and updated.
    AreaTest::SetUp();
    fillCustomers();
    run("UPDATE BuilderRegion SET Attributes = 1 WHERE BuilderRegionID IN (21, 24)");
    // Tests start as administrator; a test that needs a read-only user signs in again after SetUp.
    signIn(kAdministrator);
}

void SturdonTest::fillPlans() const {
    run("INSERT INTO SturdonPlans (ID, Name, RegionID, RegionTypeCode, AgreementDate, BaseCount, BaseAmount, "
        "ExpectedSavings, ReimbursementType, ReimbursementFactor, Status) VALUES "
        "(1, 'Alpha', 21, 'B', '2004-06-01', 2, 1000, 1000, 'P', 0.05, 'A'), "
        "(2, 'Bravo', 21, 'B', '2004-06-01', 1, 2000, 0, 'D', 250, NULL), "
        "(3, 'Closed', 21, 'B', '2004-06-01', 1, 500, 0, 'D', 10, 'C')");
    run("INSERT INTO SturdonAdditionalCharges (ID, SturdonPlanID, Amount, Notes) VALUES (1, 1, 100, 'Survey')");
}

// Both invoice headers hold Amount 0, so invoice totals come only from their lines. Invoice 8 has
// the later date, which makes it the newest.
void SturdonTest::fillInvoices() const {
    run("INSERT INTO SturdonInvoiceHeaders (ID, StatementDate, RegionID, Amount, Notes, RegionTypeCode) VALUES "
        "(7, '2005-01-15', 21, 0, 'First', 'B'), (8, '2005-02-15', 21, 0, NULL, 'B')");
    run("INSERT INTO SturdonInvoiceLines (ID, SturdonPlanID, InvoiceHeaderID, ActualSavings, Amount, UnitsBuilt) VALUES "
        "(1, 1, 7, 1000, 150, 3)");
    run("INSERT INTO SturdonPayments (ID, InvoiceHeaderID, PaymentDate, RegionID, RegionTypeCode, CheckNumber, Amount) "
        "VALUES (1, 7, '2005-02-01', 21, 'B', '1001', 300)");
}

}  // namespace sturdontest
