// The gateway's retailer payment queries: the grids of the payments window (payments, their
// adjustments and detail lines, the mill shares and their adjustments, and a builder payment's
// lines), single payment rows as records, and deletes of single rows.
#include "data/FirstRow.h"
#include "data/clsDB.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionPaymentAdjust.h"

using namespace clsdb_detail;

// Builds the SQL text for each payments-window grid from one or more tables and an integer key,
// hands it to dbExec_ and returns the recordset it gets back. The single-row reads go through
// simple and firstRecordOr instead, each with a factory for a new record object, and the deletes
// go through simple with deleteRowText. The grids hang together by key: a retailer region's
// payments carry RetailerRegionPaymentID, which selects that payment's adjustments, detail lines
// and mill shares, and a mill share's RetailMillAllocPaymentID selects its adjustments. Every
// method wraps its work in a catch that hands any exception to basic::Reraise with the method's
// bracketed name.
std::shared_ptr<ado::Recordset> clsDB::GetRetailerPayments(int32_t retailerRegionID) {
    // Adjustments are summed per payment in a derived table before the join, so a payment with
    // several adjustments still yields one row. ISNULL makes a payment without adjustments show
    // its gross as Amount. For example, a payment of 1000 with adjustments of -50 and 20 shows
    // 970. The inner join on Retailers_V leaves out payments whose region has no row in that view,
    // and the newest payment comes first.
    try {
        // 'Amount' is the payment net of its adjustments, a computed column the grid cannot write.
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT rrp.RetailerRegionPaymentDate as 'Payment Date', "
            "CAST(rrp.RetailerRegionPaymentAmt + ISNULL(a.AdjAmt, 0) AS MONEY) as 'Amount', "
            "rrp.RetailerRegionPaymentAmt as 'Gross Amount', "
            "rrp.RetailerRegionPaymentID, "
            "rrp.PeriodStartDate AS 'Begin Date', "
            "rrp.PeriodEndDate AS 'End Date', "
            "rrp.RetailerRegionPaymentNote as Note "
            "From RetailerRegionPayment AS rrp "
            "INNER JOIN Retailers_V AS r ON r.RetailerRegionID = rrp.RetailerRegionID "
            "LEFT JOIN (SELECT SUM(AdjAmt) AS 'AdjAmt', RetailerRegionPaymentID "
            "FROM RetailerRegionPaymentAdjust "
            "GROUP BY RetailerRegionPaymentID) AS a ON a.RetailerRegionPaymentID = rrp.RetailerRegionPaymentID "
            "Where rrp.RetailerRegionID = " + std::to_string(retailerRegionID) +
            "Order By rrp.RetailerRegionPaymentDate Desc",
            {});
    } catch (...) { basic::Reraise("[clsDB_GetRetailerPayments]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailerPaymentAdjustments(int32_t retailerRegionPaymentID) {
    try {
        // Returns the adjustments of one payment, oldest first. Each row carries
        // RetailerRegionPaymentAdjID, the ID that GetRetailerPaymentAdjustment and
        // DeleteRetailerRegionPaymentAdjust take.
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT rpa.AdjDate as Date, "
            "rpa.RebateAmountTypeID, "
            "rpa.AdjAmt as Amount, "
            "rpa.AdjNote as Note, "
            "rpa.RetailerRegionPaymentAdjID "
            "FROM RetailerRegionPaymentAdjust AS rpa "
            "LEFT JOIN RetailRebateType AS rrt ON rrt.RetailRebateTypeID = rpa.RebateAmountTypeID "
            "WHERE rpa.RetailerRegionPaymentID = " + std::to_string(retailerRegionPaymentID) + " ORDER BY rpa.AdjDate",
            {});
    } catch (...) { basic::Reraise("[clsDB_GetRetailerPaymentAdjustments]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailerPaymentTransactions(int32_t retailerRegionPaymentID) {
    try {
        // Each detail line is named through udf_ProperNamesFromID with the type code 'R', and
        // ORDER BY 1 sorts the lines by that name column.
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT dbo.udf_ProperNamesFromID(rpd.RetailerRegionID, 'R', -1) AS [Retailer], "
            "rpd.RetailRebateTypeID, "
            "rpd.RebateBaseValue, "
            "rpd.RetailerRegionBaseAmt "
            "FROM [RetailerRegionPaymentDetail] AS rpd "
            "LEFT JOIN RetailRebateType AS rrt ON rrt.RetailRebateTypeID = rpd.RetailRebateTypeID "
            "WHERE rpd.RetailerRegionPaymentID = " + std::to_string(retailerRegionPaymentID) + "ORDER BY 1",
            {});
    } catch (...) { basic::Reraise("[clsDB_GetRetailerPaymentTransactions]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuilderPaymentTransactions(int32_t regionPaymentID) {
    // The 'B' fallback in ISNULL counts a line whose RegionTypeCode is null as a builder's line
    // too. No ORDER BY is given, so lines come back in the database's order.
    try {
        // A line without a region type code is a builder's line.
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT dbo.udf_ProperNamesFromID(rpt.RegionID, 'B', -1) AS [Builder], "
            "rpt.RebateBaseTypeID, "
            "rpt.RebateBaseValue, "
            "rpt.PaymentSubtotal AS [Base Amount], "
            "rpt.RebatePaymentAmt, "
            "rpt.Notes "
            "FROM [RebatePaymentTrans] AS rpt "
            "LEFT JOIN BuilderRebateBaseType AS bat ON bat.[BuilderRebateBaseTypeID] = rpt.RebateBaseTypeID "
            "WHERE ISNULL(rpt.RegionTypeCode, 'B') = 'B' AND rpt.RegionPaymentID = " + std::to_string(regionPaymentID),
            {});
    } catch (...) { basic::Reraise("[clsDB_GetBuilderPaymentTransactions]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailMillAllocPaymentRecordset(int32_t retailerRegionPaymentID) {
    try {
        // The comma join on Mill.MillID acts as an inner join, so a mill share whose MillID has no
        // Mill row is left out. Shares come back oldest RebateDate first, each with the
        // RetailMillAllocPaymentID that GetRetailMillAllocAdjustments,
        // GetRetailerRegionMillAllocPayment and DeleteRetailMillAllocPayment take.
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT Mill.MillName, "
            "RetailMillAllocPayment.RebateDate as 'Date', "
            "RetailMillAllocPayment.RebateAmt as Amount, "
            "RetailMillAllocPayment.RebateAmountTypeID as 'Type', "
            "RetailMillAllocPayment.RegionID, "
            "RetailMillAllocPayment.RetailMillAllocPaymentID "
            "FROM RetailMillAllocPayment, Mill "
            "WHERE "
            " RetailerRegionPaymentID = " + std::to_string(retailerRegionPaymentID) + " AND "
            " Mill.MillID = RetailMillAllocPayment.MillID "
            " ORDER BY RebateDate",
            {});
    } catch (...) { basic::Reraise("[clsDB_GetRetailMillAllocPaymentRecordset]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailMillAllocAdjustments(int32_t retailMillAllocPaymentID) {
    try {
        // Returns one mill share's adjustments, oldest AdjDate first, each keyed by
        // RetailMillAllocAdjID for the single-row read and the delete.
        return dbExec_->RunSQLReturnRS_RW("SELECT AdjDate as Date, "
                                          "AdjNote as Note, "
                                          "AdjAmt as Amount, "
                                          "RebateAmountTypeID as 'Type', "
                                          "RetailMillAllocAdjID "
                                          "FROM RetailMillAllocAdjust "
                                          "WHERE RetailMillAllocPaymentID = " +
                                              std::to_string(retailMillAllocPaymentID) + " ORDER BY AdjDate",
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetRetailMillAllocAdjustments]"); }
}

std::shared_ptr<clsRetailerRegionPayment> clsDB::GetRetailerPayment(int32_t retailerRegionPaymentID) {
    try {
        // The lambda supplies the new record that firstRecordOr falls back on. It captures this so
        // that it can call the gateway's own factory.
        return firstRecordOr<clsRetailerRegionPayment>(
            simple("SELECT * FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = " +
                   std::to_string(retailerRegionPaymentID)),
            dbExec_->ConnectString(), [this] { return CreateRetailerRegionPayment(); });
    } catch (...) { basic::Reraise("[clsDB_GetRetailerPayment]"); }
}

std::shared_ptr<clsRetailerRegionPaymentAdjust> clsDB::GetRetailerPaymentAdjustment(int32_t retailerRegionPaymentAdjID) {
    try {
        // Follows the same pattern as GetRetailerPayment, keyed by the adjustment's own ID rather
        // than its payment's ID.
        return firstRecordOr<clsRetailerRegionPaymentAdjust>(
            simple("SELECT * FROM RetailerRegionPaymentAdjust WHERE RetailerRegionPaymentAdjID = " +
                   std::to_string(retailerRegionPaymentAdjID)),
            dbExec_->ConnectString(), [this] { return CreateRetailerRegionPaymentAdjust(); });
    } catch (...) { basic::Reraise("[clsDB_GetRetailerPaymentAdjustment]"); }
}

std::shared_ptr<clsRetailMillAllocPayment> clsDB::GetRetailerRegionMillAllocPayment(int32_t retailMillAllocPaymentID) {
    try {
        // Follows the same pattern, reading one mill share row by RetailMillAllocPaymentID.
        return firstRecordOr<clsRetailMillAllocPayment>(
            simple("SELECT * FROM RetailMillAllocPayment WHERE RetailMillAllocPaymentID = " +
                   std::to_string(retailMillAllocPaymentID)),
            dbExec_->ConnectString(), [this] { return CreateRetailMillAllocPayment(); });
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionMillAllocPayment]"); }
}

std::shared_ptr<clsRetailMillAllocAdjust> clsDB::GetRetailMillAllocAdjustment(int32_t retailMillAllocAdjID) {
    try {
        // Follows the same pattern, reading one mill share adjustment by RetailMillAllocAdjID.
        return firstRecordOr<clsRetailMillAllocAdjust>(
            simple("SELECT * FROM RetailMillAllocAdjust WHERE RetailMillAllocAdjID = " + std::to_string(retailMillAllocAdjID)),
            dbExec_->ConnectString(), [this] { return CreateRetailMillAllocAdjust(); });
    } catch (...) { basic::Reraise("[clsDB_GetRetailMillAllocAdjustment]"); }
}

void clsDB::DeleteRetailerRegionPaymentAdjust(int32_t retailerRegionPaymentAdjID) {
    // deleteRowText turns the table name and the row's ID into the statement that simple runs, and
    // nothing is returned to the caller.
    try { simple(deleteRowText("RetailerRegionPaymentAdjust", retailerRegionPaymentAdjID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteRetailerRegionPaymentAdjust]"); }
}

void clsDB::DeleteRetailMillAllocPayment(int32_t retailMillAllocPaymentID) {
    // Takes the same form as DeleteRetailerRegionPaymentAdjust, applied to the mill share table.
    try { simple(deleteRowText("RetailMillAllocPayment", retailMillAllocPaymentID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteRetailMillAllocPayment]"); }
}

void clsDB::DeleteRetailMillAllocAdjust(int32_t retailMillAllocAdjID) {
    // Takes the same form again, applied to the mill share adjustment table.
    try { simple(deleteRowText("RetailMillAllocAdjust", retailMillAllocAdjID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteRetailMillAllocAdjust]"); }
}
