/*
 * Test fixture for the payment edit forms. SetUp seeds mills and retail rebate types on top of the
 * base area setup and customers, then sets a test login name and signs in as administrator.
 * TearDown clears that login override. fillPayments optionally adds retailer and builder payments
 * with details, adjustments and mill allocations. The open helpers build a form, load it and show
 * its window, handing shared ownership to the test.
 */
#include "PaymentsFixture.h"

#include "areas/payments/cfrmAllowancePaymentEdit.h"
#include "areas/payments/cfrmBuilderPaymentEdit.h"
#include "areas/payments/cfrmDistroRetailPaymentEdit.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/os/System.h"

namespace paymenttest {

void PaymentsTest::SetUp() {
    AreaTest::SetUp();
    fillCustomers();
    run("INSERT INTO Mill (MillID, MillName, BusinessUnit) VALUES (1, 'North Mill', 'BU-N'), (2, 'South Mill', 'BU-S'), "
        "(3, 'East Mill', 'BU-E')");
    run("INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc, ReductionTypeID) VALUES "
        "(1, 'Volume', 1), (2, 'Growth', 1)");
    // This only updates builder base types 1 and 2 if they already exist; it inserts no rows.
    run("UPDATE BuilderRebateBaseType SET ReductionTypeID = 1 WHERE BuilderRebateBaseTypeID IN (1, 2)");
    // The login override stays active for every test in this fixture until TearDown resets it,
    // unless a test calls loginAs again.
    loginAs("O'Brien, Pat");
    signIn(kAdministrator);
}

void PaymentsTest::TearDown() {
    AreaTest::TearDown();
    // The override is cleared after the base teardown so the test login name does not carry over
    // to later tests in the same process.
    os::setLoginNameForTests(std::nullopt);
}

void PaymentsTest::loginAs(const std::string& login) { os::setLoginNameForTests(login); }

void PaymentsTest::fillPayments() const {
    // Retailer 4: payment 1 balanced (100 - 5 against 60 + 35), payment 2 a cent short
    // (200 against 150 + 49.99), payment 3 of 2005 without mills.
    run("INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
        "RetailerRegionPaymentAmt, PeriodStartDate, PeriodEndDate, RetailerRegionPaymentNote) VALUES "
        "(1, 4, '2009-03-31', 100, '2009-01-01', '2009-03-31', 'Q1'), "
        "(2, 4, '2009-06-30', 200, '2009-04-01', '2009-06-30', 'Q2'), "
        "(3, 4, '2005-06-30', 50, '2005-04-01', '2005-06-30', 'Old')");
    // Only payments 1 and 2 get detail rows. Each detail base amount equals its payment amount:
    // 100 and 200.
    run("INSERT INTO RetailerRegionPaymentDetail (RetailerRegionPaymentID, RetailerRegionID, RetailRebateTypeID, "
        "RebateBaseValue, RetailerRegionBaseAmt) VALUES (1, 4, 1, 1, 100), (2, 4, 1, 1, 200)");
    run("INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentAdjID, RetailerRegionPaymentID, RetailerRegionID, "
        "AdjDate, AdjAmt, AdjNote, RebateAmountTypeID) VALUES (1, 1, 4, '2009-04-15', -5, 'Short', 1)");
    run("INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateDate, "
        "RebateAmt, RebateAmountTypeID, RegionID) VALUES (1, 1, 1, '2009-04-01', 60, 1, 4), (2, 1, 2, '2009-04-01', 35, 1, 4), "
        "(3, 2, 1, '2009-07-01', 150, 1, 4)");
    // The 49.99 adjustment hangs off mill allocation 3, not the payment. This leaves payment 2 at
    // 150 + 49.99 = 199.99 against 200.
    run("INSERT INTO RetailMillAllocAdjust (RetailMillAllocAdjID, RetailMillAllocPaymentID, AdjDate, AdjAmt, AdjNote) "
        "VALUES (1, 3, '2009-07-02', 49.99, 'Late')");
    // Builder 22: gross 1,000 less 50 plus 25 is 975, stored net; one mill of 975.
    run("INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentDate, "
        "BuilderRegionPaymentAmt, BuilderRegionPaymentGrossAmt, PeriodStartDate, PeriodEndDate, BuilderRegionPaymentNote) "
        "VALUES (1, 22, '2009-03-31', 975, 1000, '2009-01-01', '2009-03-31', 'Q1')");
    // Region type code 'B' ties this row to builder region 22. Its subtotal of 1000 matches the
    // gross amount, while the payment row stores the net 975.
    run("INSERT INTO RebatePaymentTrans (RegionPaymentID, RegionID, RegionTypeCode, RebateBaseTypeID, RebateBaseValue, "
        "PaymentSubtotal, RebatePaymentAmt, Notes) VALUES (1, 22, 'B', 1, 1, 1000, 1000, '0')");
    run("INSERT INTO BuilderRegionPaymentAdjust (BuilderRegionPaymentAdjID, BuilderRegionPaymentID, AdjDate, AdjAmt, "
        "AdjNote, RebateAmountTypeID, BuilderID) VALUES (1, 1, '2009-04-15', -50, 'Short', 1, 22), "
        "(2, 1, '2009-04-20', 25, 'Back', 1, 22)");
    // The single mill allocation of 975 equals 1000 − 50 + 25, so the builder payment balances.
    run("INSERT INTO BuilderMillAllocPayment (BuilderMillAllocPaymentID, BuilderRegionPaymentID, MillID, RebateDate, "
        "RebateAmt, RebateAmountTypeID, BuilderID) VALUES (1, 1, 1, '2009-04-01', 975, 1, 22)");
}

std::shared_ptr<cfrmDistroRetailPaymentEdit> PaymentsTest::openRetailer(int regionID) {
    auto c = std::make_shared<cfrmDistroRetailPaymentEdit>();
    // The region is fetched through the gateway. With fillPayments seeded, region 4 is the
    // retailer that has payments.
    c->LoadRegion(gateway->GetRetailerRegion(regionID));
    c->Window()->Show();
    return c;
}

std::shared_ptr<cfrmBuilderPaymentEdit> PaymentsTest::openBuilder(int regionID) {
    auto c = std::make_shared<cfrmBuilderPaymentEdit>();
    c->LoadRegion(gateway->GetBuilderRegion(regionID));
    c->Window()->Show();
    return c;
}

std::shared_ptr<cfrmAllowancePaymentEdit> PaymentsTest::openAllowances() {
    auto c = std::make_shared<cfrmAllowancePaymentEdit>();
    // The allowance form needs no region, so it is set up with Prepare instead of LoadRegion.
    c->Prepare();
    c->Window()->Show();
    return c;
}

}  // namespace paymenttest
