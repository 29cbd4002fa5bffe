// Procedures of the check requests.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

namespace {

// A payment kind whose payments get a request of their own.
struct PaidPayments {
    const char* table;    // "RetailerRegionPayment"
    const char* key;      // "RetailerRegionPaymentID"
    const char* amount;   // "RetailerRegionPaymentAmt"
};

// Requests for the payments of one kind that have none yet: every flag 0, no vendor and no pay
// method, one amount line with the payment's amount in USD whose ledger codes the user fills.
void addRequests(Call& call, const PaidPayments& p) {
    const std::string table = p.table, key = p.key, amount = p.amount;
    const basic::Variant before = call.value("SELECT MAX(CheckRequestsID) FROM CheckRequests");
    call.execute("INSERT INTO CheckRequests (" + key + ") SELECT pay." + key + " FROM " + table +
                 " AS pay WHERE NOT EXISTS (SELECT 1 FROM CheckRequests AS cr WHERE cr." + key + " = pay." + key +
                 ") ORDER BY pay." + key);
    call.execute("INSERT INTO CheckRequestsDetail (CheckRequestsID, Amount, CurrencyTypeID) SELECT cr.CheckRequestsID, "
                 "pay." + amount + ", 'USD' FROM CheckRequests AS cr INNER JOIN " + table + " AS pay ON pay." + key +
                 " = cr." + key + " WHERE cr.CheckRequestsID > ? ORDER BY cr.CheckRequestsID",
                 {before.isNull() ? basic::Variant(int32_t{0}) : before});
}

}  // namespace

void RegisterCheckRequests() {
    // Runs at every opening of the check-request window, so a second run adds nothing.
    Register({"CheckRequestGetNewCalculatedPayments", {}, [](Call& call) {
                  addRequests(call, {"RetailerRegionPayment", "RetailerRegionPaymentID", "RetailerRegionPaymentAmt"});
                  addRequests(call, {"BuilderRegionPayment", "BuilderRegionPaymentID", "BuilderRegionPaymentAmt"});
              }});
}

}  // namespace procedures
