#pragma once
// Fixture of the payments tests: the area test base's customers, three mills, a retailer
// region (store 4 Boston) and a builder region (22 North) with a few payments, adjustments and
// mill rows, two retail rebate types, and the allowance tables' users (one with an apostrophe).
#include <memory>
#include <string>

#include "support/AreaTest.h"

class cfrmAllowancePaymentEdit;
class cfrmBuilderPaymentEdit;
class cfrmDistroRetailPaymentEdit;
class fPaymentEdit;

namespace paymenttest {

using testsupport::kAdministrator;
using testsupport::kAuditor;
using testsupport::kDataEntry;
using testsupport::kReadOnly;

class PaymentsTest : public testsupport::AreaTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Payments of retailer 4: 1 (31 Mar 2009, 100.00, mills 60 + 39.995 ... see .cpp) and 2.
    void fillPayments() const;

    // The controllers opened on the fixture without the modal show; the window is shown.
    std::shared_ptr<cfrmDistroRetailPaymentEdit> openRetailer(int regionID = 4);
    std::shared_ptr<cfrmBuilderPaymentEdit> openBuilder(int regionID = 22);
    std::shared_ptr<cfrmAllowancePaymentEdit> openAllowances();

    // The user of the allowance tables (the network login).
    static void loginAs(const std::string& login);
};

}  // namespace paymenttest
