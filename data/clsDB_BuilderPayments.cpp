// The gateway's payment grids of the builder side and of mill allocations: a builder's payments,
// a payment's adjustments and mill allocations (builder and retailer), the mill allocation
// adjustments of a retailer payment, the three allowance grids over the user's work tables, and
// the builder payment deletes.
#include "data/FirstRow.h"
#include "data/clsDB.h"

using namespace clsdb_detail;

std::string clsDB::SimpleBuilderRegionList(int32_t builderRegionID) {
    return dbExec_->RunSPReturnString(
        "GetSimpleBuilderRegionList",
        {dbExec_->BuildParamArrayElement("@retval", ado::adVarChar, 20, basic::Variant(""), ado::adParamOutput),
         dbExec_->BuildParamArrayElement("@RegionID", ado::adInteger, 4, basic::Variant(builderRegionID), ado::adParamInput),
         dbExec_->BuildParamArrayElement("@Start_DateRange", ado::adVarChar, 20, basic::Variant(""), ado::adParamInput),
         dbExec_->BuildParamArrayElement("@End_DateRange", ado::adVarChar, 20, basic::Variant(""), ado::adParamInput),
         dbExec_->BuildParamArrayElement("@List_Options", ado::adInteger, 4, basic::Variant(int32_t{0}), ado::adParamInput),
         dbExec_->BuildParamArrayElement("@CustomTableName", ado::adVarChar, 20, basic::Variant(""), ado::adParamInput)});
}

std::shared_ptr<ado::Recordset> clsDB::GetBuilderRegionPaymentsRecordset(int32_t builderRegionID) {
    try {
        // The list of the builder's regions is made but not read: only the region's own
        // payments are listed.
        SimpleBuilderRegionList(builderRegionID);
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT BuilderRegionPaymentDate as 'Payment Date', BuilderRegionPaymentAmt as 'Amount', "
            "BuilderRegionPaymentGrossAmt as 'Gross Amount', BuilderRegionPaymentID, PeriodStartDate AS 'Begin Date', "
            "PeriodEndDate AS 'End Date', BuilderRegionPaymentNote as Note From BuilderRegionPayment Where BuilderRegionID = " +
            std::to_string(builderRegionID) + " Order By BuilderRegionPaymentDate Desc");
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRegionPaymentsRecordset]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuilderPaymentAdjustmentRecordset(int32_t builderRegionPaymentID) {
    try {
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT bpa.AdjDate as 'Date', bpa.RebateAmountTypeID, bpa.AdjAmt as 'Amount', bpa.AdjNote as 'Note', "
            "bpa.BuilderRegionPaymentAdjID FROM BuilderRegionPaymentAdjust AS bpa LEFT JOIN BuilderRebateBaseType AS bat "
            "ON bat.BuilderRebateBaseTypeID = bpa.RebateAmountTypeID WHERE bpa.BuilderRegionPaymentID = " +
            std::to_string(builderRegionPaymentID) + " ORDER BY bpa.AdjDate");
    } catch (...) { basic::Reraise("[clsDB_GetBuilderPaymentAdjustmentRecordset]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuilderMillAllocPaymentRecordset(int32_t builderRegionPaymentID) {
    try {
        // A row whose mill is gone is not listed.
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT bmap.RebateDate as 'Date', m.MillName as 'Mill', bmap.RebateAmountTypeID, bmap.RebateAmt as 'Amount', "
            "bmap.BuilderMillAllocPaymentID FROM   BuilderMillAllocPayment AS bmap INNER JOIN Mill AS m ON m.MillID = "
            "bmap.MIllID LEFT JOIN BuilderRebateBaseType AS bat ON bat.BuilderRebateBaseTypeID = bmap.RebateAmountTypeID "
            "WHERE  bmap.BuilderRegionPaymentID = " + std::to_string(builderRegionPaymentID) + "  ORDER BY bmap.RebateDate");
    } catch (...) { basic::Reraise("[clsDB_GetBuilderMillAllocPaymentRecordset]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailerMillAllocPaymentRecordset(int32_t retailerRegionPaymentID) {
    try {
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT RebateDate as 'Date', m.MillName as 'Mill', rmap.RebateAmountTypeID, RebateAmt as 'Amount', "
            "ISNULL(rrt.RetailRebateTypeDesc, '') as 'Type', RegionID, RetailMillAllocPaymentID FROM   "
            "RetailMillAllocPayment AS rmap INNER JOIN Mill AS m ON m.MillID = rmap.MIllID  LEFT JOIN RetailRebateType AS "
            "rrt ON rrt.RetailRebateTypeID = rmap.RebateAmountTypeID WHERE  RetailerRegionPaymentID = " +
            std::to_string(retailerRegionPaymentID) + " AND rmap.MillID = m.MillID ORDER BY RebateDate");
    } catch (...) { basic::Reraise("[clsDB_GetRetailerMillAllocPaymentRecordset]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailerMillAllocAdjRecordset(int32_t retailMillAllocPaymentID) {
    try {
        // The adjustments of every mill allocation of the retailer payment that owns this one.
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT a.AdjDate as 'Date', m.MillName as 'Mill', a.RebateAmountTypeID, a.AdjAmt as 'Amount', "
            "a.RetailMillAllocAdjID FROM RetailMillAllocAdjust AS a INNER JOIN RetailMillAllocPayment AS p ON "
            "p.RetailMillAllocPaymentID = a.RetailMillAllocPaymentID LEFT JOIN Mill AS m ON m.MillID = p.MillID WHERE "
            "a.RetailMillAllocPaymentID IN (SELECT RetailMillAllocPaymentID FROM RetailMillAllocPayment WHERE "
            "RetailerRegionPaymentID IN (SELECT RetailerRegionPaymentID FROM RetailMillAllocPayment WHERE "
            "RetailMillAllocPaymentID = " + std::to_string(retailMillAllocPaymentID) + ")) ORDER BY a.AdjDate");
    } catch (...) { basic::Reraise("[clsDB_GetRetailerMillAllocAdjRecordset]"); }
}

std::shared_ptr<ado::Recordset> clsDB::AllowanceWorkTable(const char* prefix, const std::string& columns,
                                                           const std::string& condition) {
    // The procedure makes the user's tables when they are missing and keeps their rows.
    const std::string key = workTableUserKey(util_);
    dbExec_->ExecSQL(workTableInitText(util_, key));
    // In the order the rows were added: a server hands back a row it has just written last,
    // which would move the grid's rows under the user between two edits.
    return dbExec_->RunSQLReturnRS_RW(columns + workTableIdentifier(prefix, key) + condition + " ORDER BY [ID]");
}

std::shared_ptr<ado::Recordset> clsDB::GetAllowancePaymentsRecordset() {
    try {
        return AllowanceWorkTable("AllowPymts_",
                                  "SELECT [ID],[DistributorID], [RetailerID],[BuilderID],[PayToDistributorID],"
                                  "[PayToRetailerID],[PayToBuilderID], [PaymentDate],[PeriodStartDate],[PeriodEndDate],"
                                  "[Check_EFT_JournalEntry],[SpecialHandlingMessage],[AllocatedAllowance],[ManualPayment],"
                                  "[CustomerNote] FROM ",
                                  "");
    } catch (...) { basic::Reraise("[clsDB_GetAllowancePaymentsRecordset]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetAllowancePaymentDetailsRecordset(int32_t headerID) {
    try {
        return AllowanceWorkTable(
            "AllowDtls_", "SELECT [ID], [HeaderID], RegionTypeCode,ReductionTypeID,Amount,Currency,PaymentNote FROM ",
            " WHERE HeaderID = " + std::to_string(headerID));
    } catch (...) { basic::Reraise("[clsDB_GetAllowancePaymentDetailsRecordset]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetAllowancePaymentMillAllocRecordset(int32_t detailID) {
    try {
        return AllowanceWorkTable("AllowAlloc_",
                                  "SELECT [ID], [DetailID],[MIllID],[TaxType],[Amount],[GLAccountBusinessUnit],"
                                  "[GLAccountNumber],[GLAccountProduct],[GLDepartment],[GLAffiliate] FROM ",
                                  " WHERE DetailID = " + std::to_string(detailID));
    } catch (...) { basic::Reraise("[clsDB_GetAllowancePaymentMillAllocRecordset]"); }
}

void clsDB::DeletePaymentRow(const char* method, const char* table, const char* key, int32_t paymentID) {
    // The procedure keeps a payment that a check request names and reports no row deleted; the
    // caller learns it as an error, not as a delete done. A payment already gone is no error.
    const std::string id = std::to_string(paymentID);
    if (dbExec_->ExecSQL(deleteRowText(table, paymentID)) == 0 &&
        anyRow(simple(std::string("SELECT ") + key + " FROM " + table + " WHERE " + key + " = " + id)))
        raiseGuard(method, "Payment " + id + " was not deleted: a check request refers to it.", kGatewayRowKept);
}

void clsDB::DeleteBuilderRegionPayment(int32_t builderRegionPaymentID) {
    try { DeletePaymentRow("DeleteBuilderRegionPayment", "BuilderRegionPayment", "BuilderRegionPaymentID", builderRegionPaymentID); }
    catch (...) { basic::Reraise("[clsDB_DeleteBuilderRegionPayment]"); }
}

void clsDB::DeleteBuilderRegionPaymentAdjust(int32_t builderRegionPaymentAdjID) {
    try { simple(deleteRowText("BuilderRegionPaymentAdjust", builderRegionPaymentAdjID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteBuilderRegionPaymentAdjust]"); }
}

void clsDB::DeleteBuilderMillAllocPayment(int32_t builderMillAllocPaymentID) {
    try { simple(deleteRowText("BuilderMillAllocPayment", builderMillAllocPaymentID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteBuilderMillAllocPayment]"); }
}
