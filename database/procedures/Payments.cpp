// Procedures of the retailer and builder region payments and their adjustments.
#include "database/procedures/All.h"
#include "database/procedures/PlainRows.h"
#include "database/procedures/Procedures.h"
#include "platform/basic/Strings.h"

#include <map>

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
// lines, all or nothing; the call reports the payment rows deleted. While a live check request
// names the payment (one not cancelled on which something was done: printed, approved,
// approved for payment, sent back, for manual processing or submitted) nothing is deleted and
// 0 rows are reported. A request that is cancelled, or untouched since the check-request
// window made it, keeps nothing: it goes with the payment, with its amount and offset lines,
// so no request points at nothing.
struct PaymentDelete {
    std::string table, key, regionTypeCode;
    std::vector<std::string> dependants;   // each with the payment's ID as its one value
};

const char* const kLiveCheckRequest =
    "ISNULL(StatusCancelled, 0) = 0 AND (ISNULL(StatusPrinted, 0) <> 0 OR ISNULL(StatusApproved, 0) <> 0 OR "
    "ISNULL(StatusApprovedForPayment, 0) <> 0 OR ISNULL(StatusBackToProcessing, 0) <> 0 OR "
    "ISNULL(StatusProcessCheckManually, 0) <> 0 OR ISNULL(SubmittedToAccountingForPayment, 0) <> 0)";

void registerPaymentDelete(PaymentDelete d) {
    Register({d.table + "DeleteRow", {{"@" + d.key, ado::adInteger, 4}}, [d](Call& call) {
                  const basic::Variant id = call["@" + d.key];
                  call.setRowsAffected(0);
                  if (call.value("SELECT COUNT(*) FROM CheckRequests WHERE " + d.key + " = ? AND " + kLiveCheckRequest, {id})
                          .toLong() > 0)
                      return;
                  const std::string requests = "SELECT CheckRequestsID FROM CheckRequests WHERE " + d.key + " = ?";
                  call.execute("DELETE FROM CheckRequestsDetail WHERE CheckRequestsID IN (" + requests + ")", {id});
                  call.execute("DELETE FROM CheckRequestsJournalEntryDetail WHERE CheckRequestsID IN (" + requests + ")", {id});
                  call.execute("DELETE FROM CheckRequests WHERE " + d.key + " = ?", {id});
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
std::string allowanceUserName(Call& call) {
    return call["@UserName"].isNull() ? std::string() : call["@UserName"].toString();
}
std::string allowanceUserKey(Call& call) { return basic::Left(allowanceUserName(call), 10); }

// A work table's name as a statement writes it: bracketed, a "]" doubled, since a user name may
// hold an apostrophe, a dot or a blank.
std::string bracketed(const std::string& name) {
    std::string quoted = "[";
    for (char c : name) {
        quoted += c;
        if (c == ']') quoted += ']';
    }
    return quoted + "]";
}

// One allowance tree's tables: payments, their details and the details' allocations, each
// with its key and (below the payments) the column naming its parent.
struct AllowanceTree {
    std::string payments, paymentKey, details, detailKey, detailParent, allocs, allocKey, allocParent;
};

const char* const kAllowancePaymentColumns =
    "DistributorID, RetailerID, BuilderID, PayToDistributorID, PayToRetailerID, PayToBuilderID, PaymentDate, "
    "PeriodStartDate, PeriodEndDate, Check_EFT_JournalEntry, SpecialHandlingMessage, AllocatedAllowance, "
    "ManualPayment, CustomerNote";
constexpr int kAllowancePaymentColumnCount = 14;
const char* const kAllowanceDetailColumns = "RegionTypeCode, ReductionTypeID, Amount, Currency, PaymentNote";
constexpr int kAllowanceDetailColumnCount = 5;
const char* const kAllowanceDetailColumnsD = "d.RegionTypeCode, d.ReductionTypeID, d.Amount, d.Currency, d.PaymentNote";
const char* const kAllowanceAllocColumns =
    "MillID, TaxType, Amount, GLAccountBusinessUnit, GLAccountNumber, GLAccountProduct, GLDepartment, GLAffiliate";
const char* const kAllowanceAllocColumnsA = "a.MillID, a.TaxType, a.Amount, a.GLAccountBusinessUnit, a.GLAccountNumber, "
                                            "a.GLAccountProduct, a.GLDepartment, a.GLAffiliate";

const AllowanceTree& postedAllowances() {
    static const AllowanceTree tree{"AllowancePostedPayment", "AllowancePostedPaymentID", "AllowancePostedDetail",
                                    "AllowancePostedDetailID", "AllowancePostedPaymentID", "AllowancePostedAlloc",
                                    "AllowancePostedAllocID", "AllowancePostedDetailID"};
    return tree;
}

// Makes the user's three work tables when they are missing (rows already there stay: the
// allowance window reads the tables again after every change it makes) and names them.
AllowanceTree allowanceWorkTables(Call& call) {
    const std::string key = allowanceUserKey(call);
    const std::string id = "INTEGER PRIMARY KEY AUTOINCREMENT";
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
    return {bracketed("AllowPymts_" + key), "ID", bracketed("AllowDtls_" + key), "ID", "HeaderID",
            bracketed("AllowAlloc_" + key), "ID", "DetailID"};
}

std::string placeholders(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += i ? ", ?" : "?";
    return s;
}

// Copies the payments `where` picks (with their details and allocations) from one tree into
// another, row by row: the target's keys are its own (a work table has no column to note where
// a row came from). Returns the source keys of the payments copied.
std::vector<basic::Variant> copyAllowances(Call& call, const AllowanceTree& from, const AllowanceTree& to,
                                           const std::string& where, const std::vector<basic::Variant>& whereValues) {
    auto payments = call.execute("SELECT " + from.paymentKey + ", " + kAllowancePaymentColumns + " FROM " +
                                     from.payments + " AS p " + where + " ORDER BY " + from.paymentKey,
                                 whereValues);
    std::vector<basic::Variant> copied;
    if (payments.results.empty() || payments.results[0].rows.empty()) return copied;
    auto details = call.execute("SELECT d." + from.detailParent + ", d." + from.detailKey + ", " +
                                    kAllowanceDetailColumnsD +
                                    " FROM " + from.details + " AS d INNER JOIN " + from.payments + " AS p ON p." +
                                    from.paymentKey + " = d." + from.detailParent + " " + where + " ORDER BY d." +
                                    from.detailKey,
                                whereValues);
    std::multimap<int64_t, std::vector<basic::Variant>> detailsOf;
    if (!details.results.empty())
        for (const auto& row : details.results[0].rows) detailsOf.emplace(basic::CLng(row[0]), row);

    const std::string insertPayment = "INSERT INTO " + to.payments + " (" + kAllowancePaymentColumns + ") VALUES (" +
                                      placeholders(kAllowancePaymentColumnCount) + ")";
    const std::string insertDetail = "INSERT INTO " + to.details + " (" + to.detailParent + ", " +
                                     kAllowanceDetailColumns + ") VALUES (" +
                                     placeholders(kAllowanceDetailColumnCount + 1) + ")";
    const std::string copyAllocs = "INSERT INTO " + to.allocs + " (" + to.allocParent + ", " + kAllowanceAllocColumns +
                                   ") SELECT ?, " + kAllowanceAllocColumns + " FROM " + from.allocs + " WHERE " +
                                   from.allocParent + " = ? ORDER BY " + from.allocKey;
    for (const auto& row : payments.results[0].rows.values()) {
        call.execute(insertPayment, std::vector<basic::Variant>(row.begin() + 1, row.end()));
        const basic::Variant paymentID = call.value("SELECT @@IDENTITY");
        copied.push_back(row[0]);
        auto range = detailsOf.equal_range(basic::CLng(row[0]));
        for (auto it = range.first; it != range.second; ++it) {
            const auto& detail = it->second;
            std::vector<basic::Variant> detailValues{paymentID};
            detailValues.insert(detailValues.end(), detail.begin() + 2, detail.end());
            call.execute(insertDetail, detailValues);
            const basic::Variant detailID = call.value("SELECT @@IDENTITY");
            call.execute(copyAllocs, {detailID, detail[1]});
        }
    }
    return copied;
}

// Deletes the payments `where` picks from a tree, with their details and allocations; returns
// the payments deleted.
long deleteAllowances(Call& call, const AllowanceTree& tree, const std::string& where,
                      const std::vector<basic::Variant>& values) {
    const std::string payments = "SELECT " + tree.paymentKey + " FROM " + tree.payments + " " + where;
    const std::string details =
        "SELECT " + tree.detailKey + " FROM " + tree.details + " WHERE " + tree.detailParent + " IN (" + payments + ")";
    call.execute("DELETE FROM " + tree.allocs + " WHERE " + tree.allocParent + " IN (" + details + ")", values);
    call.execute("DELETE FROM " + tree.details + " WHERE " + tree.detailParent + " IN (" + payments + ")", values);
    auto deleted = call.execute("DELETE FROM " + tree.payments + " " + where, values);
    return deleted.rowsAffected < 0 ? 0 : deleted.rowsAffected;
}

// The details of the user's work tables whose allocations do not add up to their amount,
// exactly: payment, detail, amount, allocated. Summed in currency, not in the database's
// floating point.
ado::ResultSet unbalancedAllowanceDetails(Call& call, const AllowanceTree& work) {
    auto amounts = call.execute("SELECT d.HeaderID, d.ID, d.Amount FROM " + work.details + " AS d ORDER BY d.HeaderID, d.ID");
    auto allocs = call.execute("SELECT DetailID, Amount FROM " + work.allocs);
    std::map<int64_t, basic::Currency> allocated;
    if (!allocs.results.empty())
        for (const auto& row : allocs.results[0].rows)
            allocated[basic::CLng(row[0])] += row[1].isNull() ? basic::Currency() : basic::CCur(row[1]);
    ado::ResultSet out;
    for (const auto& [name, type] : {std::pair{"HeaderID", ado::adInteger}, std::pair{"DetailID", ado::adInteger},
                                     std::pair{"Amount", ado::adCurrency}, std::pair{"Allocated", ado::adCurrency}}) {
        ado::ColumnInfo column;
        column.name = name;
        column.type = type;
        out.columns.push_back(column);
    }
    out.rows.setWidth(out.columns.size());
    if (amounts.results.empty()) return out;
    for (const auto& row : amounts.results[0].rows) {
        const basic::Currency amount = row[2].isNull() ? basic::Currency() : basic::CCur(row[2]);
        const basic::Currency sum = allocated[basic::CLng(row[1])];
        if (amount != sum) out.rows.push_back({row[0], row[1], basic::Variant(amount), basic::Variant(sum)});
    }
    return out;
}

void registerAllowanceTables() {
    Register({"InitAllowancePayments", {{"@UserName", ado::adVarChar, 255}},
              [](Call& call) { allowanceWorkTables(call); }});
    // The details whose allocations do not add up, as PostAllowancePayments would refuse them.
    Register({"GetAllowanceUnbalancedDetails", {{"@UserName", ado::adVarChar, 255}}, [](Call& call) {
                  call.returnRows(unbalancedAllowanceDetails(call, allowanceWorkTables(call)));
              }});
    // Posts every allowance of the user's work tables, all or nothing: the posted payments the
    // user re-opened go first (the work tables hold them as they now stand, or not at all when
    // the user deleted them), then the work rows are copied and the work tables emptied, so a
    // second posting adds nothing. Refused while a detail's allocations do not add up.
    Register({"PostAllowancePayments", {{"@UserName", ado::adVarChar, 255}}, [](Call& call) {
                  const AllowanceTree work = allowanceWorkTables(call);
                  auto unbalanced = unbalancedAllowanceDetails(call, work);
                  if (!unbalanced.rows.empty()) {
                      std::string list;
                      for (const auto& row : unbalanced.rows)
                          list += (list.empty() ? "" : ", ") + std::string("payment ") + row[0].toString() +
                                  " detail " + row[1].toString();
                      basic::Raise(ado::provider::IntegrityViolation, ado::ProviderSource,
                                   "The allowances were not posted: the allocations of " + list +
                                       " do not add up to the detail's amount.");
                  }
                  const std::string key = allowanceUserKey(call);
                  deleteAllowances(call, postedAllowances(), "WHERE ReopenedBy = ?", {basic::Variant(key)});
                  // Set by set: each posted row notes the work row it came from until the
                  // rows below it have found their parent, then forgets it.
                  auto copied = call.execute(std::string("INSERT INTO AllowancePostedPayment (") +
                                                 kAllowancePaymentColumns + ", PostedBy, SourceID) SELECT " +
                                                 kAllowancePaymentColumns + ", ?, ID FROM " + work.payments,
                                             {basic::Variant(allowanceUserName(call))});
                  call.execute(std::string("INSERT INTO AllowancePostedDetail (AllowancePostedPaymentID, ") +
                               kAllowanceDetailColumns + ", SourceID) SELECT p.AllowancePostedPaymentID, " +
                               kAllowanceDetailColumnsD + ", d.ID FROM " + work.details +
                               " AS d INNER JOIN AllowancePostedPayment AS p ON p.SourceID = d.HeaderID");
                  call.execute(std::string("INSERT INTO AllowancePostedAlloc (AllowancePostedDetailID, ") +
                               kAllowanceAllocColumns + ") SELECT pd.AllowancePostedDetailID, " +
                               kAllowanceAllocColumnsA + " FROM " + work.allocs +
                               " AS a INNER JOIN AllowancePostedDetail AS pd ON pd.SourceID = a.DetailID");
                  call.execute("UPDATE AllowancePostedDetail SET SourceID = NULL WHERE SourceID IS NOT NULL");
                  call.execute("UPDATE AllowancePostedPayment SET SourceID = NULL WHERE SourceID IS NOT NULL");
                  call.execute("DELETE FROM " + work.allocs);
                  call.execute("DELETE FROM " + work.details);
                  call.execute("DELETE FROM " + work.payments);
                  call.setRowsAffected(copied.rowsAffected < 0 ? 0 : copied.rowsAffected);
              }});
    // Copies the posted allowances whose period lies within the dates into the user's work
    // tables and marks them re-opened by the user's key. A payment another key re-opened stays
    // with that key. Marks of the key whose copies are gone from empty work tables (deleted and
    // never posted) are given up first, so those payments can be re-opened again.
    Register({"InitAllowancePostedPayments",
              {{"@UserName", ado::adVarChar, 255}, {"@BeginDate", ado::adDate, 8}, {"@EndDate", ado::adDate, 8}},
              [](Call& call) {
                  const AllowanceTree work = allowanceWorkTables(call);
                  const basic::Variant key(allowanceUserKey(call));
                  if (call.value("SELECT COUNT(*) FROM " + work.payments).toLong() == 0)
                      call.execute("UPDATE AllowancePostedPayment SET ReopenedBy = NULL WHERE ReopenedBy = ?", {key});
                  const std::string where =
                      "WHERE p.ReopenedBy IS NULL AND p.PeriodStartDate >= ? AND p.PeriodEndDate <= ?";
                  auto copied = copyAllowances(call, postedAllowances(), work, where,
                                               {call["@BeginDate"], call["@EndDate"]});
                  for (const auto& id : copied)
                      call.execute("UPDATE AllowancePostedPayment SET ReopenedBy = ? WHERE AllowancePostedPaymentID = ?",
                                   {key, id});
                  call.setRowsAffected(static_cast<long>(copied.size()));
              }});
    // Deletes of one work row with what hangs from it; each reports the rows of its own table.
    const auto deleteCall = [](const char* name, auto where) {
        Register({name, {{"@UserName", ado::adVarChar, 255}, {"@ID", ado::adInteger, 4}}, [where](Call& call) {
                      call.setRowsAffected(where(call, allowanceWorkTables(call), call["@ID"]));
                  }});
    };
    deleteCall("AllowancePaymentDeleteRow", [](Call& call, const AllowanceTree& work, const basic::Variant& id) {
        return deleteAllowances(call, work, "WHERE ID = ?", {id});
    });
    deleteCall("AllowanceDetailDeleteRow", [](Call& call, const AllowanceTree& work, const basic::Variant& id) {
        call.execute("DELETE FROM " + work.allocs + " WHERE DetailID = ?", {id});
        auto deleted = call.execute("DELETE FROM " + work.details + " WHERE ID = ?", {id});
        return deleted.rowsAffected < 0 ? 0L : deleted.rowsAffected;
    });
    deleteCall("AllowanceAllocDeleteRow", [](Call& call, const AllowanceTree& work, const basic::Variant& id) {
        auto deleted = call.execute("DELETE FROM " + work.allocs + " WHERE ID = ?", {id});
        return deleted.rowsAffected < 0 ? 0L : deleted.rowsAffected;
    });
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
