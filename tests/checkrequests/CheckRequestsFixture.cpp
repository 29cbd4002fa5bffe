/*
 * Prepares each check-request test: SetUp adds mills, ledger codes, payments without requests and
 * vendors to the database, fixes the login name to PAT and points the template directory at the
 * built templates, and TearDown undoes these. A test calls open to sign in, replace PAT's rights
 * and show the window, keeping the controller in a field so TearDown can release it. makeReady,
 * flags and rowOf then shape or read the requests the window works on.
 */
#include "CheckRequestsFixture.h"

#include "areas/checkrequests/CheckRequestRules.h"
#include "areas/checkrequests/cfrmCheckRequest.h"
#include "platform/controls/grid/Grid.h"
#include "platform/basic/Date.h"
#include "platform/os/System.h"

#include <cstdlib>

namespace checkrequesttest {

void CheckRequestsTest::SetUp() {
    AreaTest::SetUp();
    setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
    fillCustomers();
    // The login matches the LoginID that grant writes, so the rights it inserts are the ones this
    // user holds.
    os::setLoginNameForTests("PAT");
    run("INSERT INTO Mill (MillID, MillName, BusinessUnit) VALUES (1, 'Albany', '12345'), (2, 'Corporate', 'CORP'), "
        "(3, 'No Unit', NULL)");
    run("INSERT INTO GLCodes (CodeKind, Code, Description) VALUES ('Account', '401000', 'Rebates payable'), "
        "('Account', '600100', 'Allowances'), ('Product', '12', 'Joists'), ('Product', '7', 'Beams'), "
        "('Affiliate', 'A1', 'Affiliate one')");
    run("INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
        "RetailerRegionPaymentAmt) VALUES (1, 4, '2026-03-31', 100), (2, 4, '2026-06-30', 250.5)");
    run("INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentDate, "
        "BuilderRegionPaymentAmt) VALUES (1, 22, '2026-03-31', 75)");
    run("INSERT INTO CheckRequestsVendors (CheckRequestVendorsID, VendorName, StreetAddressLine1, City, State, "
        "QRVPayeeID, QRVAddressID, DefaultCurrency, DefaultPaymentMethod, Active) VALUES "
        "(1, 'Acme Payee', '1 Main St', 'Boston', 'MA', '456', '1', 'CAN', 'EFT', 1), "
        "(2, 'Bolt Payee', '2 Elm St', 'Toronto', 'ON', '789', '1', 'USD', 'Check', 1), "
        "(3, 'Gone Payee', '3 Oak St', 'Waco', 'TX', '999', '1', 'USD', 'Check', 0)");
}

void CheckRequestsTest::TearDown() {
    // The controller is released and dropped before the base tear-down; the login, template
    // directory and any clock a test set are reset only after it.
    if (controller) controller->Release();
    controller.reset();
    AreaTest::TearDown();
    os::setLoginNameForTests(std::nullopt);
    unsetenv("LEDGRA_TEMPLATES_DIR");
    basic::Date::setClock(nullptr);
}

void CheckRequestsTest::grant(const std::set<std::string>& rights) const {
    // Every permission row is deleted first, so each call replaces PAT's rights rather than adding
    // to them, and an empty set leaves none.
    run("DELETE FROM SystemPermissions");
    for (const std::string& r : rights)
        run("INSERT INTO SystemPermissions (SubSystemName, LoginID, PermissionName) VALUES ('CheckRequest', 'PAT', '" +
            r + "')");
}

std::shared_ptr<cfrmCheckRequest> CheckRequestsTest::open(int32_t mask, const std::set<std::string>& rights) {
    signIn(mask);
    grant(rights);
    controller = std::make_shared<cfrmCheckRequest>();
    controller->Open();
    return controller;
}

// Both statements share the WHERE clause, so the request and every one of its detail lines get the
// values.
void CheckRequestsTest::makeReady(int id, int vendorID) const {
    const std::string where = " WHERE CheckRequestsID = " + std::to_string(id);
    run("UPDATE CheckRequests SET CheckRequestVendorsID = " + std::to_string(vendorID) +
        ", PayByEFTOrJEOrCheck = 'Check', StatusApproved = 1, StatusApprovedForPayment = 1" + where);
    run("UPDATE CheckRequestsDetail SET GLAccountBusinessUnit = '12345', GLAccountNumber = '401000', "
        "GLAccountProduct = '12'" + where);
}

// Splits columns at commas and reads each column of the request in turn, so for "A,B" with only A
// set the result is "1,0"; a nonzero count becomes "1".
std::string CheckRequestsTest::flags(int id, const std::string& columns) const {
    std::string out;
    size_t start = 0;
    while (start <= columns.size()) {
        const size_t comma = columns.find(',', start);
        const std::string column = columns.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!out.empty()) out += ",";
        // A set flag reads as True (-1) or 1 by the backend: "1" either way.
        out += count("SELECT " + column + " FROM CheckRequests WHERE CheckRequestsID = " + std::to_string(id)) != 0 ? "1"
                                                                                                                   : "0";
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Scans the rows below the fixed header rows and compares the request-ID column's text with the
// decimal form of the ID; the first match wins.
long CheckRequestsTest::rowOf(fCheckRequest& w, int id) {
    auto& g = *w.grdCheckRequests;
    for (long r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.TextMatrix(r, checkrequests::kRequestID) == std::to_string(id)) return r;
    return -1;
}

}  // namespace checkrequesttest
