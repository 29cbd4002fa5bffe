// Procedures of the retailer and builder region payments and their adjustments.
#include "database/procedures/All.h"
#include "database/procedures/PlainRows.h"
#include "database/procedures/Procedures.h"
#include "platform/basic/Strings.h"

namespace procedures {

namespace {
std::vector<Parameter> paymentValues() {
    return {{"@RetailerRegionPaymentDate", ado::adDate, 8}, {"@PeriodStartDate", ado::adDate, 8},
            {"@PeriodEndDate", ado::adDate, 8},          {"@RetailerRegionPaymentAmt", ado::adCurrency, 8},
            {"@RetailerRegionPaymentNote", ado::adVarChar, 255}, {"@RetailerRegionID", ado::adInteger, 4}};
}
std::vector<basic::Variant> paymentArguments(Call& call) {
    return {call["@RetailerRegionPaymentDate"], call["@PeriodStartDate"], call["@PeriodEndDate"],
            call["@RetailerRegionPaymentAmt"], call["@RetailerRegionPaymentNote"], call["@RetailerRegionID"]};
}
// A payment goes with its adjustments, mill payments (and theirs), detail and transaction
// lines, all or nothing; the call reports the payment rows deleted. While a check request
// names the payment nothing is deleted and 0 rows are reported: the request would point at
// nothing.
struct PaymentDelete {
    std::string table, key, regionTypeCode;
    std::vector<std::string> dependants;   // each with the payment's ID as its one value
};

void registerPaymentDelete(PaymentDelete d) {
    Register({d.table + "DeleteRow", {{"@" + d.key, ado::adInteger, 4}}, [d](Call& call) {
                  const basic::Variant id = call["@" + d.key];
                  call.setRowsAffected(0);
                  auto requests = call.execute("SELECT COUNT(*) FROM CheckRequests WHERE " + d.key + " = ?", {id});
                  if (!requests.results.empty() && !requests.results[0].rows.empty() &&
                      basic::CLng(requests.results[0].rows[0][0]) > 0)
                      return;
                  for (const auto& sql : d.dependants) call.execute(sql, {id});
                  // Transaction lines without a region kind are builder lines.
                  call.execute("DELETE FROM RebatePaymentTrans WHERE RegionPaymentID = ? AND ISNULL(RegionTypeCode, 'B') = ?",
                               {id, basic::Variant(d.regionTypeCode)});
                  auto deleted = call.execute("DELETE FROM " + d.table + " WHERE " + d.key + " = ?", {id});
                  call.setRowsAffected(deleted.rowsAffected < 0 ? 0 : deleted.rowsAffected);
              }});
}
// The three allowance work tables of a user key (the first 10 characters of the user name):
// payments, their details (HeaderID) and the details' mill allocations (DetailID).
void registerAllowanceTables() {
    Register({"InitAllowancePayments", {{"@UserName", ado::adVarChar, 255}}, [](Call& call) {
                  const std::string key = basic::Left(call["@UserName"].isNull() ? "" : call["@UserName"].toString(), 10);
                  const std::string id = "INTEGER PRIMARY KEY AUTOINCREMENT";
                  // Rows already there stay: the allowance window reads the tables again after
                  // every change it makes.
                  call.createWorkTableIfMissing(
                      {{"ID", id}, {"DistributorID", "INTEGER"}, {"RetailerID", "INTEGER"}, {"BuilderID", "INTEGER"},
                       {"PayToDistributorID", "INTEGER"}, {"PayToRetailerID", "INTEGER"}, {"PayToBuilderID", "INTEGER"},
                       {"PaymentDate", "DATETIME"}, {"PeriodStartDate", "DATETIME"}, {"PeriodEndDate", "DATETIME"},
                       {"Check_EFT_JournalEntry", "VARCHAR(10)"}, {"SpecialHandlingMessage", "VARCHAR(70)"},
                       {"AllocatedAllowance", "BIT"}, {"ManualPayment", "BIT"}, {"CustomerNote", "VARCHAR(255)"}},
                      "AllowPymts_" + key);
                  call.createWorkTableIfMissing({{"ID", id}, {"HeaderID", "INTEGER"}, {"RegionTypeCode", "VARCHAR(1)"},
                                                 {"ReductionTypeID", "INTEGER"}, {"Amount", "MONEY"},
                                                 {"Currency", "VARCHAR(3)"}, {"PaymentNote", "VARCHAR(90)"}},
                                                "AllowDtls_" + key);
                  call.createWorkTableIfMissing(
                      {{"ID", id}, {"DetailID", "INTEGER"}, {"MillID", "INTEGER"}, {"TaxType", "VARCHAR(20)"},
                       {"Amount", "MONEY"}, {"GLAccountBusinessUnit", "VARCHAR(20)"}, {"GLAccountNumber", "VARCHAR(20)"},
                       {"GLAccountProduct", "VARCHAR(20)"}, {"GLDepartment", "VARCHAR(20)"}, {"GLAffiliate", "VARCHAR(20)"}},
                      "AllowAlloc_" + key);
              }});
}
}  // namespace

void RegisterPayments() {
    registerAllowanceTables();
    Register({"RetailerRegionPaymentAddRow", paymentValues(), [](Call& call) {
                  call.execute("INSERT INTO RetailerRegionPayment (RetailerRegionPaymentDate, PeriodStartDate, PeriodEndDate, "
                               "RetailerRegionPaymentAmt, RetailerRegionPaymentNote, RetailerRegionID) VALUES (?, ?, ?, ?, ?, ?)",
                               paymentArguments(call));
              }});
    {
        auto parameters = paymentValues();
        parameters.insert(parameters.begin(), Parameter{"@RetailerRegionPaymentID", ado::adInteger, 4});
        Register({"RetailerRegionPaymentUpdateRow", parameters, [](Call& call) {
                      auto arguments = paymentArguments(call);
                      arguments.push_back(call["@RetailerRegionPaymentID"]);
                      call.execute("UPDATE RetailerRegionPayment SET RetailerRegionPaymentDate = ?, PeriodStartDate = ?, "
                                   "PeriodEndDate = ?, RetailerRegionPaymentAmt = ?, RetailerRegionPaymentNote = ?, "
                                   "RetailerRegionID = ? WHERE RetailerRegionPaymentID = ?",
                                   arguments);
                  }});
    }
    registerPaymentDelete({"RetailerRegionPayment", "RetailerRegionPaymentID", "R",
                           {"DELETE FROM RetailMillAllocAdjust WHERE RetailMillAllocPaymentID IN (SELECT "
                            "RetailMillAllocPaymentID FROM RetailMillAllocPayment WHERE RetailerRegionPaymentID = ?)",
                            "DELETE FROM RetailMillAllocPayment WHERE RetailerRegionPaymentID = ?",
                            "DELETE FROM RetailerRegionPaymentDetail WHERE RetailerRegionPaymentID = ?",
                            "DELETE FROM RetailerRegionPaymentAdjust WHERE RetailerRegionPaymentID = ?"}});
    RegisterPlainRows("RetailerRegionPaymentAdjust", "RetailerRegionPaymentAdjust", "RetailerRegionPaymentAdjID",
                      {{"AdjAmt", ado::adCurrency, 8},
                       {"RebateAmountTypeID", ado::adInteger, 4},
                       {"AdjNote", ado::adVarChar, 255},
                       {"AdjDate", ado::adDate, 8},
                       {"RetailerRegionPaymentID", ado::adInteger, 4},
                       {"RetailerRegionID", ado::adInteger, 4}});

    const std::vector<PlainColumn> builderPayment = {
        {"BuilderRegionID", ado::adInteger, 4},          {"BuilderRegionPaymentDate", ado::adDate, 8},
        {"PeriodStartDate", ado::adDate, 8},             {"PeriodEndDate", ado::adDate, 8},
        {"BuilderRegionPaymentAmt", ado::adCurrency, 8}, {"BuilderRegionPaymentGrossAmt", ado::adCurrency, 8},
        {"BuilderRegionPaymentNote", ado::adVarChar, 255}};
    RegisterPlainRows("BuilderRegionPayment", "BuilderRegionPayment", "BuilderRegionPaymentID", builderPayment, kPlainUpdate);
    {
        // The eighth value is always 0 and stands for nothing.
        std::vector<Parameter> parameters;
        for (const auto& c : builderPayment) parameters.push_back({"@" + c.name, c.type, c.size});
        parameters.push_back({"@Unused", ado::adInteger, 4, ado::adParamInput, basic::Variant(int32_t{0})});
        Register({"BuilderRegionPaymentAddRow", parameters, [](Call& call) {
                      call.execute("INSERT INTO BuilderRegionPayment (BuilderRegionID, BuilderRegionPaymentDate, "
                                   "PeriodStartDate, PeriodEndDate, BuilderRegionPaymentAmt, BuilderRegionPaymentGrossAmt, "
                                   "BuilderRegionPaymentNote) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                   {call["@BuilderRegionID"], call["@BuilderRegionPaymentDate"], call["@PeriodStartDate"],
                                    call["@PeriodEndDate"], call["@BuilderRegionPaymentAmt"],
                                    call["@BuilderRegionPaymentGrossAmt"], call["@BuilderRegionPaymentNote"]});
                  }});
    }
    registerPaymentDelete({"BuilderRegionPayment", "BuilderRegionPaymentID", "B",
                           {"DELETE FROM BuilderMillAllocAdjust WHERE BuilderMillAllocPaymentID IN (SELECT "
                            "BuilderMillAllocPaymentID FROM BuilderMillAllocPayment WHERE BuilderRegionPaymentID = ?)",
                            "DELETE FROM BuilderMillAllocPayment WHERE BuilderRegionPaymentID = ?",
                            "DELETE FROM BuilderRegionPaymentAdjust WHERE BuilderRegionPaymentID = ?",
                            "UPDATE BuilderActual SET BuilderRegionPaymentID = NULL WHERE BuilderRegionPaymentID = ?"}});
    RegisterPlainRows("BuilderRegionPaymentAdjust", "BuilderRegionPaymentAdjust", "BuilderRegionPaymentAdjID",
                      {{"AdjAmt", ado::adCurrency, 8},
                       {"RebateAmountTypeID", ado::adInteger, 4},
                       {"AdjNote", ado::adVarChar, 255},
                       {"AdjDate", ado::adDate, 8},
                       {"BuilderRegionPaymentID", ado::adInteger, 4},
                       {"BuilderID", ado::adInteger, 4}});
}

}  // namespace procedures
