// The gateway's retailer sales and accrual queries, and the deletes by ID of the rows that
// hang under a retailer region or a distributor-retailer relation.
#include "data/FirstRow.h"
#include "data/clsDB.h"

using namespace clsdb_detail;

std::shared_ptr<ado::Recordset> clsDB::GetRetailerRegionSalesByDate(int32_t retailerRegionID, const std::string& sStartDate,
                                                                    const std::string& sEndDate) {
    try {
        // The date texts go to the date parameters as they are; the layer below converts them
        // (an empty text is sent as NULL).
        SQLExec::ParamList params = {
            dbExec_->BuildParamArrayElement("@RetailerRegionID", ado::adInteger, 4, basic::Variant(retailerRegionID),
                                            ado::adParamInput),
            dbExec_->BuildParamArrayElement("@StartDate", ado::adDate, 8, basic::Variant(sStartDate), ado::adParamInput),
            dbExec_->BuildParamArrayElement("@EndDate", ado::adDate, 8, basic::Variant(sEndDate), ado::adParamInput)};
        // The region goes as a 4-byte integer and the two dates as adDate parameters; the result
        // comes from RunSPReturnRS_RW.
        return dbExec_->RunSPReturnRS_RW("GetRetailerRegionSalesByDate", params);
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionSalesByDate]"); }
}

// No handler of its own: an error of the database reaches the caller without the gateway's tag.
std::shared_ptr<ado::Recordset> clsDB::GetRetailerRegionSalesByState(const std::string& sRetailerIDs,
                                                                     const std::string& sStartDate,
                                                                     const std::string& sEndDate) {
    // The three texts go into the statement: the dates as date literals and the IDs as they
    // are, so each is checked first.
    const std::string start = checkedDateLiteral(util_, "GetRetailerRegionSalesByState", sStartDate);
    const std::string end = checkedDateLiteral(util_, "GetRetailerRegionSalesByState", sEndDate);
    const std::string& ids = checkedIDList("GetRetailerRegionSalesByState", sRetailerIDs);
    // Sums sales per store state and product type for the listed regions between the two dates,
    // with both ends included. It uses the same Attributes bit test as the yearly total. Only the
    // state is ordered, so the product order within a state is not fixed by the statement. The
    // parameter list is empty because every value is already in the text.
    return dbExec_->RunSQLReturnRS_RW(
        "SELECT rr.RetailerStoreState, rrs.ProductTypeID, sum(rrs.RetailerRegionSalesAmt) as TotalSales "
        " FROM RetailerRegionSales rrs "
        " INNER JOIN DistributorRetailerRegion drr on rrs.DistroRetailID = drr.DistroRetailID "
        " INNER JOIN RetailerRegion rr on drr.RetailerRegionID = rr.RetailerRegionID "
        " WHERE rrs.RetailerRegionSalesDate Between " + start + " and " + end + " and "
        " rr.RetailerRegionID in (" + ids + ") "
        " AND (ISNULL(rrs.Attributes, 0) & (CAST(0x1000 AS INT) | CAST(0x4000 AS INT))) = 0 "
        " GROUP BY rr.RetailerStoreState, rrs.ProductTypeID "
        " ORDER BY rr.RetailerStoreState ",
        {});
}

basic::Currency clsDB::GetRetailerRegionTotalSalesAmt(int32_t retailerRegionID, const std::string& sStartDate,
                                                      const std::string& sEndDate) {
    try {
        // The ID goes in as decimal text and both dates go through SQLFormatDate before execText
        // builds the call.
        auto rs = simple(execText("GetRetailerRegionTotalSalesAmt",
                                  {std::to_string(retailerRegionID), util_.SQLFormatDate(basic::Variant(sStartDate), false),
                                   util_.SQLFormatDate(basic::Variant(sEndDate), false)}));
        // Only the first row's TotalSalesAmt is read.
        return firstCurrency(rs, "TotalSalesAmt");
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionTotalSalesAmt]"); }
}

basic::Currency clsDB::GetRetailerRegionYTDSalesAmt(int32_t retailerRegionID, const std::string& sEndDate) {
    try {
        // The start is January 1 of the end date's year. For example, an end date in June of year
        // y gives the span from "1/1/y" to that end date.
        const int year = basic::CDate(basic::Variant(sEndDate)).year();
        return GetRetailerRegionTotalSalesAmt(retailerRegionID, "1/1/" + std::to_string(year), sEndDate);
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionYTDSalesAmt]"); }
}

basic::Currency clsDB::GetRetailerRegionAccrualAmount(int32_t retailerRegionID, int32_t retailerRegionAccrualYear) {
    try {
        // If several rows share the region and year, firstCurrency reads only the first.
        auto rs = simple("SELECT RetailerRegionAccrualAmt FROM RetailerRegionAccrual WHERE RetailerRegionID = " +
                         std::to_string(retailerRegionID) + " AND RetailerRegionAccrualYear = " +
                         std::to_string(retailerRegionAccrualYear));
        return firstCurrency(rs, "RetailerRegionAccrualAmt");
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionAccrualAmount]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailerRegionAccrualRecordset(int32_t retailerRegionID) {
    try {
        // Every accrual row of the region, with columns aliased 'Year' and 'Accrual Amount' and
        // the row ID kept. There is no ORDER BY, so the row order is not fixed.
        return dbExec_->RunSQLReturnRS_RW("SELECT RetailerRegionAccrualYear as 'Year', "
                                          "RetailerRegionAccrualAmt as 'Accrual Amount', "
                                          "RetailerRegionAccrualID "
                                          "FROM RetailerRegionAccrual "
                                          "WHERE RetailerRegionID = " + std::to_string(retailerRegionID),
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionAccrualRecordset]"); }
}

void clsDB::DeleteRetailerRegionSales(int32_t retailerRegionSalesID) {
    // deleteRowText builds the delete statement for this table and ID.
    try { simple(deleteRowText("RetailerRegionSales", retailerRegionSalesID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteRetailerRegionSales]"); }
}

void clsDB::DeleteRetailerRegionPayment(int32_t retailerRegionPaymentID) {
    try {
        // Payments go through DeletePaymentRow, given the method name, table and key column,
        // rather than through deleteRowText like the other deletes here.
        DeletePaymentRow("DeleteRetailerRegionPayment", "RetailerRegionPayment", "RetailerRegionPaymentID",
                         retailerRegionPaymentID);
    } catch (...) { basic::Reraise("[clsDB_DeleteRetailerRegionPayment]"); }
}

void clsDB::DeleteDistroRetailVolume(int32_t distroRetailVolumeID) {
    // A plain delete by ID, as for the sales rows.
    try { simple(deleteRowText("DistroRetailVolume", distroRetailVolumeID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteDistroRetailVolume]"); }
}

void clsDB::DeleteRetailerRegionAccrual(int32_t retailerRegionAccrualID) {
    // A plain delete by ID, as for the sales rows.
    try { simple(deleteRowText("RetailerRegionAccrual", retailerRegionAccrualID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteRetailerRegionAccrual]"); }
}
