// The gateway's retailer sales import batches: the batch a sales worksheet import posts into,
// its check sums, and the roll-back of what one import added.
#include "data/FirstRow.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"

namespace salesbatch_detail {

// A column alias that keeps any product description whole: brackets, with "]" doubled.
std::string bracketed(const std::string& name) {
    std::string out = "[";
    for (char c : name) out += c == ']' ? std::string("]]") : std::string(1, c);
    return out + "]";
}

}  // namespace salesbatch_detail

void clsDB::noteImportStart(int32_t batchID) {
    if (batchID <= 0) return;
    importStart_[batchID] = clsdb_detail::firstLong(simple("SELECT MAX(RetailerRegionSalesID) FROM RetailerRegionSales"));
}

int32_t clsDB::CreateRetailerSalesBatch(const std::string& batchSerialNumber, const std::string& batchDate) {
    try {
        // Both texts may come from a workbook a user edited: they go in as literals.
        int32_t id = dbExec_->RunInsertSQLReturnID(
            "INSERT INTO RetailerSalesBatches (BatchSerialNumber, BatchDate, TotalRows, TotalSales) VALUES (" +
            util_.SQLFormatChar(basic::Variant(batchSerialNumber), false) + ", " +
            util_.SQLFormatChar(basic::Variant(batchDate), false) + ", 0, 0)");
        noteImportStart(id);
        return id;
    } catch (...) { basic::Reraise("[clsDB_CreateRetailerSalesBatch]"); }
}

int32_t clsDB::GetRetailerSalesBatchID(const std::string& batchSerialNumber) {
    try {
        auto rs = simple("SELECT ID FROM RetailerSalesBatches WHERE BatchSerialNumber = " +
                         util_.SQLFormatChar(basic::Variant(batchSerialNumber), false));
        int32_t id = clsdb_detail::firstLong(rs);
        noteImportStart(id);
        return id;
    } catch (...) { basic::Reraise("[clsDB_GetRetailerSalesBatchID]"); }
}

int32_t clsDB::GetRetailerSalesImportCheckSums(const std::string& sDate) {
    try {
        basic::Date date = basic::CDate(basic::Variant(sDate));
        SQLExec::ParamList params{
            dbExec_->BuildParamArrayElement("@Year", ado::adInteger, 4, basic::Variant(int32_t(date.year())), ado::adParamInput),
            dbExec_->BuildParamArrayElement("@Month", ado::adInteger, 4, basic::Variant(int32_t(date.month())), ado::adParamInput),
        };
        auto rs = dbExec_->RunSPReturnRS("RetailerSalesImportCheckSums", params);
        int32_t count = 0;
        if (rs->State() == ado::adStateOpen) {
            count = static_cast<int32_t>(rs->RecordCount());
            rs->Close();
        }
        return count;
    } catch (...) { basic::Reraise("[clsDB_GetRetailerSalesImportCheckSums]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailerSalesImportCheckSummary(const std::string& sDate,
                                                                          int32_t retailerRegionID) {
    try {
        const std::string id = std::to_string(retailerRegionID);
        // The retailer's whole tree for a top-level retailer (the sales worksheet lists it all),
        // the regions right below any other region.
        const std::string filter = retailerRegionID == 0 ? std::string()
                                   : "AND (rrj.RetailerRegionParentID = " + id + " OR rrj.TopLevelParentID = " + id + ")";
        basic::Date date = basic::CDate(basic::Variant(sDate));
        // One column per printed product, named by its description: the worksheet's headings.
        std::string columns;
        clsdb_detail::forEachRow(simple("SELECT ProductTypeID, ProductDesc FROM Product WHERE PrintVisible = 1 "
                                        "ORDER BY ProductTypeID"),
                                 [&](ado::Recordset& row) {
                                     const int32_t product = basic::CLng(row.Fields(basic::Variant("ProductTypeID")).Value());
                                     const std::string desc = basic::CStr(row.Fields(basic::Variant("ProductDesc")).Value());
                                     columns += ", SUM(CASE WHEN s.producttypeid = " + std::to_string(product) +
                                                " THEN s.retailerregionsalesamt ELSE 0 END) AS " +
                                                salesbatch_detail::bracketed(desc);
                                 });
        std::string sql =
            "SELECT d.distributorregionname, rp.retailerregiondesc, d.distributorregionid" + columns +
            " from retailerregionsales as s left join distributorretailerregion as dr on dr.distroretailid = s.distroretailid"
            " left join distributorregion as d on d.distributorregionid = dr.distributorregionid"
            " left join product as p on p.producttypeid = s.producttypeid"
            " left join Retailers_V as rrj ON rrj.RetailerRegionID = dr.retailerregionid"
            " left join retailerregion as rp on rrj.RetailerRegionParentID = rp.retailerregionid"
            " where datepart(yy, s.retailerregionsalesdate) = " + std::to_string(date.year()) +
            " and datepart(m, s.retailerregionsalesdate) = " + std::to_string(date.month()) +
            " AND dr.DistributorRegionID <> " + std::to_string(kKpxDistributor) + " " + filter +
            " group by d.distributorregionname, rp.retailerregiondesc, rrj.RetailerRegionParentID, d.distributorregionid"
            " ORDER BY 2, 1";
        return simple(sql);
    } catch (...) { basic::Reraise("[clsDB_GetRetailerSalesImportCheckSummary]"); }
}

int32_t clsDB::RetailerSalesImportRollback(int32_t retailerSalesBatchID) {
    try {
        if (retailerSalesBatchID == 0) return 0;
        std::string sql = "DELETE FROM RetailerRegionSales WHERE RetailerSalesBatchID = " + std::to_string(retailerSalesBatchID);
        // Only the rows added since this import took the batch: a later import of the same
        // workbook must not take back what an earlier one posted.
        auto start = importStart_.find(retailerSalesBatchID);
        if (start != importStart_.end()) sql += " AND RetailerRegionSalesID > " + std::to_string(start->second);
        return dbExec_->ExecSQL(sql);
    } catch (...) { basic::Reraise("[clsDB_RetailerSalesImportRollback]"); }
}
