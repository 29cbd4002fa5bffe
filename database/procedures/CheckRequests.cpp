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
    const char* lines;    // the payment's own lines and adjustments, of `pay`
};

// Requests for the payments of one kind that have none yet: every flag 0, no vendor and no pay
// method, one amount line with the payment's amount in USD whose ledger codes the user fills.
// A payment of 0 without a line or an adjustment pays nothing (a calculation's header, say):
// it gets no request, until it has an amount or a line.
void addRequests(Call& call, const PaidPayments& p) {
    const std::string table = p.table, key = p.key, amount = p.amount;
    const basic::Variant before = call.value("SELECT MAX(CheckRequestsID) FROM CheckRequests");
    call.execute("INSERT INTO CheckRequests (" + key + ") SELECT pay." + key + " FROM " + table +
                 " AS pay WHERE NOT EXISTS (SELECT 1 FROM CheckRequests AS cr WHERE cr." + key + " = pay." + key +
                 ") AND (ISNULL(pay." + amount + ", 0) <> 0 OR " + p.lines + ") ORDER BY pay." + key);
    call.execute("INSERT INTO CheckRequestsDetail (CheckRequestsID, Amount, CurrencyTypeID) SELECT cr.CheckRequestsID, "
                 "pay." + amount + ", 'USD' FROM CheckRequests AS cr INNER JOIN " + table + " AS pay ON pay." + key +
                 " = cr." + key + " WHERE cr.CheckRequestsID > ? ORDER BY cr.CheckRequestsID",
                 {before.isNull() ? basic::Variant(int32_t{0}) : before});
}

}  // namespace

void RegisterCheckRequests() {
    // Runs at every opening of the check-request window, so a second run adds nothing.
    Register({"CheckRequestGetNewCalculatedPayments", {}, [](Call& call) {
                  addRequests(call, {"RetailerRegionPayment", "RetailerRegionPaymentID", "RetailerRegionPaymentAmt",
                                     "EXISTS (SELECT 1 FROM RetailerRegionPaymentDetail AS l WHERE l.RetailerRegionPaymentID "
                                     "= pay.RetailerRegionPaymentID) OR EXISTS (SELECT 1 FROM RetailerRegionPaymentAdjust "
                                     "AS a WHERE a.RetailerRegionPaymentID = pay.RetailerRegionPaymentID) OR EXISTS (SELECT "
                                     "1 FROM RebatePaymentTrans AS t WHERE t.RegionPaymentID = pay.RetailerRegionPaymentID "
                                     "AND t.RegionTypeCode = 'R')"});
                  // Transaction lines without a region kind are builder lines.
                  addRequests(call, {"BuilderRegionPayment", "BuilderRegionPaymentID", "BuilderRegionPaymentAmt",
                                     "EXISTS (SELECT 1 FROM RebatePaymentTrans AS t WHERE t.RegionPaymentID = "
                                     "pay.BuilderRegionPaymentID AND ISNULL(t.RegionTypeCode, 'B') = 'B') OR EXISTS (SELECT 1 "
                                     "FROM BuilderRegionPaymentAdjust AS a WHERE a.BuilderRegionPaymentID = "
                                     "pay.BuilderRegionPaymentID)"});
              }});
}

}  // namespace procedures
