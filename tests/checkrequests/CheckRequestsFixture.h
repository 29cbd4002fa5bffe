#pragma once
// Fixture of the check-request tests: the area test base's customers, two mills with business
// units, ledger codes, retailer payments 1 and 2 (store 4) and builder payment 1 (region 22)
// without requests yet, vendors 1 Acme Payee (EFT, CAN, payee 456), 2 Bolt Payee (Check, USD,
// payee 789) and 3 Gone Payee (inactive), and the person "PAT" signed in with the chosen
// check-request rights.
#include <memory>
#include <set>
#include <string>

#include "support/AreaTest.h"

class cfrmCheckRequest;
class fCheckRequest;

namespace checkrequesttest {

using testsupport::kAdministrator;
using testsupport::kAuditor;
using testsupport::kDataEntry;
using testsupport::kReadOnly;

class CheckRequestsTest : public testsupport::AreaTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The network login "PAT" holds these check-request rights ("Approve", "SendForPayment").
    void grant(const std::set<std::string>& rights) const;
    // Signs in with the mask and the rights, then opens the window (shown, modeless).
    std::shared_ptr<cfrmCheckRequest> open(int32_t mask = kAdministrator, const std::set<std::string>& rights = {});

    // A request made ready to send: vendor, pay method, approved both ways, ledger codes on
    // its lines.
    void makeReady(int requestID, int vendorID = 1) const;
    // The requests' flags as "1,0,…" in the order of `columns`.
    std::string flags(int requestID, const std::string& columns) const;
    // The grid row holding the request, -1 when it is not listed.
    static long rowOf(fCheckRequest& w, int requestID);

    std::shared_ptr<cfrmCheckRequest> controller;
};

}  // namespace checkrequesttest
