// Procedures of the mill allocation: the definitions of how a retailer region's rebate is
// charged to the mills with their percent and criterion rows, what the windows read of a
// region's definitions, and each mill's share of a retailer or builder payment with its
// adjustments.
#include "database/procedures/All.h"
#include "database/procedures/PlainRows.h"
#include "database/procedures/Procedures.h"

namespace procedures {

namespace {
void registerDefinitions() {
    // Asks the plain helper for add and update rows only; RetailMillAllocDeleteRow below does the
    // delete by hand so the child rows can go first.
    RegisterPlainRows("RetailMillAlloc", "RetailMillAlloc", "RetailMillAllocID",
                      {{"RetailerRegionID", ado::adInteger, 4}, {"MillID", ado::adInteger, 4}}, kPlainAdd | kPlainUpdate);
    // The definition goes with its percent and criterion rows.
    Register({"RetailMillAllocDeleteRow", {{"@RetailMillAllocID", ado::adInteger, 4}}, [](Call& call) {
                  const basic::Variant id = call["@RetailMillAllocID"];
                  // Each child table is emptied of the definition's rows before the definition
                  // itself goes, so no percent or criterion row is left naming a RetailMillAllocID
                  // that no longer exists. The counts of these deletes are not reported.
                  for (const char* table : {"RetailMillAllocByPercent", "RetailMillAllocByProduct", "RetailMillAllocByState",
                                            "RetailMillAllocByRetailerRegion"})
                      call.execute(std::string("DELETE FROM ") + table + " WHERE RetailMillAllocID = ?", {id});
                  auto deleted = call.execute("DELETE FROM RetailMillAlloc WHERE RetailMillAllocID = ?", {id});
                  // Only definition rows are counted: deleting one definition that has three
                  // product rows reports 1. A negative count from execute is reported as 0.
                  call.setRowsAffected(deleted.rowsAffected < 0 ? 0 : deleted.rowsAffected);
              }});

    // The criterion and percent tables pass no flag argument, unlike the definition table, which
    // names its flags.
    RegisterPlainRows("RetailMillAllocByState", "RetailMillAllocByState", "RetailMillAllocByStateID",
                      {{"RetailStoreState", ado::adVarChar, 5}, {"RetailMillAllocID", ado::adInteger, 4}});
    RegisterPlainRows("RetailMillAllocByProduct", "RetailMillAllocByProduct", "RetailMillAllocByProductID",
                      {{"ProductTypeID", ado::adInteger, 4}, {"RetailMillAllocID", ado::adInteger, 4}});
    // The key column is RetailMillAllocByRetailerID as it stands. GetRetailMillAllocRetailers
    // below selects it first and orders by it.
    RegisterPlainRows("RetailMillAllocByRetailerRegion", "RetailMillAllocByRetailerRegion", "RetailMillAllocByRetailerID",
                      {{"RetailerRegionID", ado::adInteger, 4}, {"RetailMillAllocID", ado::adInteger, 4}});
    RegisterPlainRows("RetailMillAllocByPercent", "RetailMillAllocByPercent", "RetailMillAllocByPercentID",
                      {{"AllocPercent", ado::adDouble, 8}, {"RetailMillAllocID", ado::adInteger, 4}});

    // One definition's rows of each kind, in the order they were added.
    struct Loader { const char* procedure; const char* select; };
    // Each loader becomes one procedure that takes @RetailMillAllocID. Its statement selects the
    // row key first, the value second and the definition's ID third.
    for (const Loader& l : {
             Loader{"GetRetailMillAllocProducts", "SELECT RetailMillAllocByProductID, ProductTypeID, RetailMillAllocID "
                                                  "FROM RetailMillAllocByProduct WHERE RetailMillAllocID = ? "
                                                  "ORDER BY RetailMillAllocByProductID"},
             Loader{"GetRetailMillAllocStates", "SELECT RetailMillAllocByStateID, RetailStoreState, RetailMillAllocID "
                                                "FROM RetailMillAllocByState WHERE RetailMillAllocID = ? "
                                                "ORDER BY RetailMillAllocByStateID"},
             Loader{"GetRetailMillAllocRetailers", "SELECT RetailMillAllocByRetailerID, RetailerRegionID, RetailMillAllocID "
                                                   "FROM RetailMillAllocByRetailerRegion WHERE RetailMillAllocID = ? "
                                                   "ORDER BY RetailMillAllocByRetailerID"},
             Loader{"GetRetailMillAllocPercent", "SELECT RetailMillAllocByPercentID, AllocPercent, RetailMillAllocID "
                                                 "FROM RetailMillAllocByPercent WHERE RetailMillAllocID = ? "
                                                 "ORDER BY RetailMillAllocByPercentID"},
         }) {
        // The lambda captures its own copy of the statement, so it does not refer to the loop
        // variable, which ends with the loop.
        std::string select = l.select;
        Register({l.procedure, {{"@RetailMillAllocID", ado::adInteger, 4}},
                  [select](Call& call) { call.returnRows(select, {call["@RetailMillAllocID"]}); }});
    }
}

// A mill payment goes with its adjustments; reports the payment rows deleted.
void registerPaymentDelete(const std::string& kind) {
    // For "Retail" this gives the table RetailMillAllocPayment and the key
    // RetailMillAllocPaymentID. The adjustment table RetailMillAllocAdjust is filtered by that
    // same key column.
    const std::string payment = kind + "MillAllocPayment", key = payment + "ID";
    // The lambda captures kind, payment and key by value, because they are locals of this
    // registering call. The procedure registered is, for example, RetailMillAllocPaymentDeleteRow.
    Register({payment + "DeleteRow", {{"@" + key, ado::adInteger, 4}}, [kind, payment, key](Call& call) {
                  const basic::Variant id = call["@" + key];
                  // Adjustments are deleted before their payment, so none is left pointing at the
                  // deleted payment's ID. Their count is not reported.
                  call.execute("DELETE FROM " + kind + "MillAllocAdjust WHERE " + key + " = ?", {id});
                  auto deleted = call.execute("DELETE FROM " + payment + " WHERE " + key + " = ?", {id});
                  call.setRowsAffected(deleted.rowsAffected < 0 ? 0 : deleted.rowsAffected);
              }});
}

void registerRetailPayments() {
    const std::vector<PlainColumn> payment = {
        {"RebateDate", ado::adDate, 8},        {"RebateAmt", ado::adCurrency, 8},
        {"RebateAmountTypeID", ado::adInteger, 4}, {"MillID", ado::adInteger, 4},
        {"RetailerRegionPaymentID", ado::adInteger, 4}, {"RegionID", ado::adInteger, 4}};
    // Update comes from the plain helper; add is written below so it can fill in the region, and
    // delete comes from registerPaymentDelete.
    RegisterPlainRows("RetailMillAllocPayment", "RetailMillAllocPayment", "RetailMillAllocPaymentID", payment, kPlainUpdate);
    // The rebate generator names no retailer: a retailer of 0 is the paid payment's region.
    std::vector<Parameter> parameters;
    // The add row's parameters match the plain columns one for one, in the same order, from
    // @RebateDate through @RegionID.
    for (const auto& c : payment) parameters.push_back({"@" + c.name, c.type, c.size});
    Register({"RetailMillAllocPaymentAddRow", parameters, [](Call& call) {
                  // @RetailerRegionPaymentID is bound twice, once as the column value and once for
                  // the subquery. For example, with @RegionID 0 and payment 12 of region 5,
                  // RegionID becomes 5. With @RegionID 7 it stays 7. With 0 or Null and no payment
                  // 12, it becomes 0.
                  call.execute("INSERT INTO RetailMillAllocPayment (RebateDate, RebateAmt, RebateAmountTypeID, MillID, "
                               "RetailerRegionPaymentID, RegionID) VALUES (?, ?, ?, ?, ?, "
                               "COALESCE(NULLIF(?, 0), (SELECT p.RetailerRegionID FROM RetailerRegionPayment AS p "
                               "WHERE p.RetailerRegionPaymentID = ?), 0))",
                               {call["@RebateDate"], call["@RebateAmt"], call["@RebateAmountTypeID"], call["@MillID"],
                                call["@RetailerRegionPaymentID"], call["@RegionID"], call["@RetailerRegionPaymentID"]});
              }});
    registerPaymentDelete("Retail");

    // The rebate type comes last and may be left out (Null): an older caller sends four values.
    std::vector<Parameter> adjust = {{"@AdjAmt", ado::adCurrency, 8},
                                     {"@AdjNote", ado::adVarChar, 255},
                                     {"@AdjDate", ado::adDate, 8},
                                     {"@RetailMillAllocPaymentID", ado::adInteger, 4},
                                     {"@RebateAmountTypeID", ado::adInteger, 4, ado::adParamInput, basic::Variant::Null()}};
    // Add and update share this lambda, so both bind the five values in one order. Update then
    // appends the key as the sixth value, for its WHERE clause.
    auto adjustArguments = [](Call& call) {
        return std::vector<basic::Variant>{call["@AdjAmt"], call["@AdjNote"], call["@AdjDate"],
                                           call["@RetailMillAllocPaymentID"], call["@RebateAmountTypeID"]};
    };
    Register({"RetailMillAllocAdjustAddRow", adjust, [adjustArguments](Call& call) {
                  call.execute("INSERT INTO RetailMillAllocAdjust (AdjAmt, AdjNote, AdjDate, RetailMillAllocPaymentID, "
                               "RebateAmountTypeID) VALUES (?, ?, ?, ?, ?)",
                               adjustArguments(call));
              }});
    // The key is put at the front of the update procedure's parameter list. Its binding still
    // comes last, to match the statement. The Null default of the rebate type carries over.
    adjust.insert(adjust.begin(), Parameter{"@RetailMillAllocAdjID", ado::adInteger, 4});
    Register({"RetailMillAllocAdjustUpdateRow", adjust, [adjustArguments](Call& call) {
                  auto arguments = adjustArguments(call);
                  arguments.push_back(call["@RetailMillAllocAdjID"]);
                  call.execute("UPDATE RetailMillAllocAdjust SET AdjAmt = ?, AdjNote = ?, AdjDate = ?, "
                               "RetailMillAllocPaymentID = ?, RebateAmountTypeID = ? WHERE RetailMillAllocAdjID = ?",
                               arguments);
              }});
    // With no columns and only kPlainDelete, the plain helper is asked for the delete row alone;
    // add and update are the hand-written ones above.
    RegisterPlainRows("RetailMillAllocAdjust", "RetailMillAllocAdjust", "RetailMillAllocAdjID", {}, kPlainDelete);
}

void registerBuilderPayments() {
    // Builder payments take add and update from the plain helper. Their delete, registered next,
    // also removes the payment's BuilderMillAllocAdjust rows first.
    RegisterPlainRows("BuilderMillAllocPayment", "BuilderMillAllocPayment", "BuilderMillAllocPaymentID",
                      {{"RebateDate", ado::adDate, 8},
                       {"RebateAmt", ado::adCurrency, 8},
                       {"RebateAmountTypeID", ado::adInteger, 4},
                       {"MillID", ado::adInteger, 4},
                       {"BuilderRegionPaymentID", ado::adInteger, 4},
                       {"BuilderID", ado::adInteger, 4}},
                      kPlainAdd | kPlainUpdate);
    registerPaymentDelete("Builder");
    // Unlike the retail adjustment, this table has no rebate type column, and its add and update
    // come from the plain helper.
    RegisterPlainRows("BuilderMillAllocAdjust", "BuilderMillAllocAdjust", "BuilderMillAllocAdjID",
                      {{"AdjAmt", ado::adCurrency, 8},
                       {"AdjNote", ado::adVarChar, 255},
                       {"AdjDate", ado::adDate, 8},
                       {"BuilderMillAllocPaymentID", ado::adInteger, 4}});
}

// The criteria of one kind that stand in more than one row among the region's definitions,
// each with the number of rows it stands in.
void registerCriterionDuplicates(const std::string& kind, const std::string& column) {
    // For example, with kind "ByProduct" and column ProductTypeID: if product type 3 stands on the
    // definitions of two mills in region 9, the call for region 9 returns (3, 2). Two rows of one
    // definition count the same way.
    const std::string sql = "SELECT c." + column + ", COUNT(*) AS Occurrences FROM RetailMillAlloc" + kind +
                            " AS c INNER JOIN RetailMillAlloc AS a ON a.RetailMillAllocID = c.RetailMillAllocID "
                            "WHERE a.RetailerRegionID = ? GROUP BY c." + column + " HAVING COUNT(*) > 1 ORDER BY c." +
                            column;
    // This yields CheckDuplicates_RetailMillAllocByProduct, ByState and ByRetailerRegion, each
    // taking the region to check.
    Register({"CheckDuplicates_RetailMillAlloc" + kind, {{"@RetailerRegionID", ado::adInteger, 4}}, [sql](Call& call) {
                  call.returnRows(sql, {call["@RetailerRegionID"]});
              }});
}

// What the windows read of a region's allocation: its mills, one mill's definition, the mills
// not yet allocated, and the criteria that repeat.
void registerAllocationQueries() {
    // One row per definition of the region, by mill name.
    Register({"GetRetailMillAlloc", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  // The LEFT JOIN keeps a definition whose mill has no Mill row, with a null
                  // MillName. Equal names are ordered by definition ID.
                  call.returnRows("SELECT a.MillID, m.MillName, a.RetailMillAllocID, a.RetailerRegionID, a.CreationDate "
                                  "FROM RetailMillAlloc AS a LEFT JOIN Mill AS m ON m.MillID = a.MillID "
                                  "WHERE a.RetailerRegionID = ? ORDER BY m.MillName, a.RetailMillAllocID",
                                  {call["@RetailerRegionID"]});
              }});
    Register({"GetRetailMillAllocByRetailMill",
              {{"@RetailerRegionID", ado::adInteger, 4}, {"@MillID", ado::adInteger, 4}}, [](Call& call) {
                  // A region may hold more than one definition for the same mill; all of them come
                  // back, lowest ID first.
                  call.returnRows("SELECT RetailMillAllocID, CreationDate, RetailerRegionID, MillID FROM RetailMillAlloc "
                                  "WHERE RetailerRegionID = ? AND MillID = ? ORDER BY RetailMillAllocID",
                                  {call["@RetailerRegionID"], call["@MillID"]});
              }});
    // The mills the mill list offers (active, or always included) that the region has no
    // definition for, by name.
    Register({"GetUnAllocatedMills", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  // NOT EXISTS drops any mill with even one definition in the region. MillID
                  // orders mills with equal names.
                  call.returnRows("SELECT m.MillID, m.MillName FROM Mill AS m "
                                  "WHERE (m.Inactive = 0 OR m.AlwaysInclude <> 0) AND NOT EXISTS "
                                  "(SELECT 1 FROM RetailMillAlloc AS a WHERE a.MillID = m.MillID AND a.RetailerRegionID = ?) "
                                  "ORDER BY m.MillName, m.MillID",
                                  {call["@RetailerRegionID"]});
              }});
    // Only the three criterion kinds are checked for repeats; percent rows are not.
    registerCriterionDuplicates("ByProduct", "ProductTypeID");
    registerCriterionDuplicates("ByState", "RetailStoreState");
    registerCriterionDuplicates("ByRetailerRegion", "RetailerRegionID");
}
}  // namespace

// Registers the definitions, the window queries, then the retail and builder mill payments with
// their adjustments.
void RegisterMillAllocation() {
    registerDefinitions();
    registerAllocationQueries();
    registerRetailPayments();
    registerBuilderPayments();
}

}  // namespace procedures
