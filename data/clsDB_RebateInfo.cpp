// The gateway's reads of what is stored about a retailer region's rebate: its newest rebate
// information, its other rebates, and whether it has sales on products the printed reports
// leave out.
#include "data/FirstRow.h"
#include "data/IRetailRebateOption.h"
#include "data/clsDB.h"
#include "data/clsRetailerOtherRebateInfo.h"
#include "data/clsRetailerRegionRebateInfo.h"

#include <map>

using namespace clsdb_detail;

namespace {

// Reads a retailer region's rebate data through stored-procedure text and SQL built from the
// region ID, and keeps a registry that maps a visual option type ID to a Maker.
// GetRetailRebateVisualOptionCollection walks the procedure's rows and asks the registry for each
// row's type, so every type a region can return must be registered before that method runs. An
// unregistered type raises an error, and a type registered with an empty Maker is passed over
// without adding an option. The registry lives in a function-local static map that is created on
// first use and shared by Register, Clear and Find.
std::map<int32_t, retailrebateoptions::Maker>& optionMakers() {
    static std::map<int32_t, retailrebateoptions::Maker> makers;
    return makers;
}

}  // namespace

namespace retailrebateoptions {

// Registering the same ID a second time replaces the earlier Maker.
void Register(int32_t optionTypeID, Maker maker) { optionMakers()[optionTypeID] = std::move(maker); }
// After Clear, every row of the option procedure raises in GetRetailRebateVisualOptionCollection
// until its type is registered again.
void Clear() { optionMakers().clear(); }
// Find copies the Maker out on a hit, and leaves `maker` as it was when the ID is absent.
bool Find(int32_t optionTypeID, Maker& maker) {
    const auto it = optionMakers().find(optionTypeID);
    if (it == optionMakers().end()) return false;
    maker = it->second;
    return true;
}

}  // namespace retailrebateoptions

std::shared_ptr<clsRetailerRegionRebateInfo> clsDB::GetMostRecentRetailerRegionRebateInfo(int32_t retailerRegionID) {
    try {
        // The lambda builds the fallback record that firstRecordOr uses, with the region ID
        // already set so that the record belongs to the region that was asked for.
        return firstRecordOr<clsRetailerRegionRebateInfo>(
            simple(execText("GetMostRecentRetailerRegionRebateInfo", {retailerRegionID})), dbExec_->ConnectString(), [&] {
                auto info = CreateRetailerRegionRebateInfo();
                info->setRetailerRegionID(basic::Variant(retailerRegionID));
                return info;
            });
    } catch (...) { basic::Reraise("[clsDB_GetMostRecentRetailerRegionRebateInfo]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailerRegionOtherRebateInfo(int32_t retailRegionID) {
    // Active rebates sort first, because the rows are ordered by RebateActive descending.
    try {
        // Type 99 rows assign a rebate program; they are no rebate of the grid.
        return dbExec_->RunSQLReturnRS_RW("SELECT RetailRebateTypeID as 'Rebate Type', "
                                          "OtherRebatePercent as 'Rebate %', "
                                          "RebateActive as 'Active?', "
                                          "[All] AS 'All', "
                                          "Hub AS 'Hub', "
                                          "Tenlo AS 'Tenlo', "
                                          "Supporting AS 'Supporting', "
                                          "RetailerRegionOtherRebateID "
                                          "From RetailerRegionOtherRebateInfo "
                                          "WHERE RetailRebateTypeID <> 99 AND RetailerRegionID = " +
                                              std::to_string(retailRegionID) + " ORDER BY RebateActive desc",
                                          {});
    } catch (...) { basic::Reraise("[clsDB.GetRetailerRegionOtherRebateInfo]"); }
}

std::shared_ptr<RecordList<clsRetailerOtherRebateInfo>> clsDB::GetRetailerRebateOtherCollection(int32_t retailerRegionID) {
    try {
        // keyedRecords keys each record by the RetailerRegionOtherRebateID that the lambda returns
        // for it.
        return keyedRecords<clsRetailerOtherRebateInfo>(
            simple(execText("GetRetailerRebateOtherByRetail", {retailerRegionID})), dbExec_->ConnectString(),
            [](const clsRetailerOtherRebateInfo& rebate) { return rebate.RetailerRegionOtherRebateID(); });
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRebateOtherCollection]"); }
}

void clsDB::DeleteRetailerRegionOtherRebate(int32_t retailerRegionOtherRebateID) {
    // The ID is the RetailerRegionOtherRebateID column carried by the grid from
    // GetRetailerRegionOtherRebateInfo.
    try { simple(deleteRowText("RetailerRegionOtherRebateInfo", retailerRegionOtherRebateID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteRetailerRegionOtherRebate]"); }
}

bool clsDB::RetailerHasSomeNoProductSalesData(int32_t retailerRegionID, const std::string& startDate,
                                              const std::string& endDate) {
    try {
        const std::string ids = GetRetailerRegionTree_FlatString(retailerRegionID);
        // The region's tree comes back as a flat string of IDs for IN (...). With no IDs there is
        // nothing to sum, so the method answers false without running a query.
        if (ids.empty()) return false;
        // Only sales of products with PrintVisible = 0 count, and only rows with neither the
        // 0x1000 nor the 0x4000 bit set in Attributes. For example, 0x1001 & 0x5000 gives 0x1000,
        // so that row is left out, while 0x0200 gives 0 and the row counts.
        auto rs = simple("SELECT sum(rrs.RetailerRegionSalesAmt) SalesAmtTotal "
                         "FROM RetailerRegionSales rrs, DistributorRetailerRegion drr, Product p, RetailerRegion rr "
                         "WHERE rr.RetailerRegionID in (" + ids + ") AND "
                         "rrs.RetailerRegionSalesDate Between " + util_.SQLFormatDate(basic::Variant(startDate), false) +
                         " AND " + util_.SQLFormatDate(basic::Variant(endDate), false) + " AND "
                         "drr.RetailerRegionID = rr.RetailerRegionID AND "
                         "rrs.DistroRetailID = drr.DistroRetailID AND "
                         "rrs.ProductTypeID = p.ProductTypeID AND "
                         "p.PrintVisible = 0 "
                         " AND (ISNULL(rrs.Attributes, 0) & (CAST(0x1000 AS INT) | CAST(0x4000 AS INT))) = 0 "
                         "GROUP BY rrs.RetailerRegionSalesAmt");
        // One row per distinct amount, its total the amount times its rows: some row of a
        // non-zero amount shows as a non-zero total on its own row, wherever that row stands.
        bool found = false;
        forEachRow(rs, [&](ado::Recordset& row) {
            const basic::Variant total = row.Fields(basic::Variant("SalesAmtTotal")).Value();
            // A null or zero total leaves found as it was. The walk covers every row and does not
            // stop at the first hit.
            if (!total.isNull() && basic::CCur(total) != basic::Currency()) found = true;
        });
        return found;
    } catch (...) { basic::Reraise("[clsDB_RetailerHasSomeNoProductSalesData]"); }
}

std::vector<std::shared_ptr<IRetailRebateOption>> clsDB::GetRetailRebateVisualOptionCollection(int32_t retailerRegionID) {
    try {
        std::vector<std::shared_ptr<IRetailRebateOption>> options;
        forEachRow(simple(execText("GetRetailRebateVisualOptionAll", {retailerRegionID})), [&](ado::Recordset& row) {
            const basic::Variant type = row.Fields(basic::Variant("RetailerRebateVisualOptionTypeID")).Value();
            // A null type ID becomes 0, which is then looked up like any other ID.
            const int32_t typeID = type.isNull() ? 0 : basic::CLng(type);
            retailrebateoptions::Maker maker;
            // The error is raised inside the row walk, so the outer catch passes it on with this
            // method's tag and no options come back.
            if (!retailrebateoptions::Find(typeID, maker))
                basic::Raise(static_cast<int32_t>(0x800405ECu), "[clsDB.GetRetailRebateVisualOptionCollection]",
                             "Unhandled Visual Option Case: " + std::to_string(typeID));
            if (maker) options.push_back(maker());
        });
        return options;
    } catch (...) { basic::Reraise("[clsDB_GetRetailRebateVisualOptionCollection]"); }
}
