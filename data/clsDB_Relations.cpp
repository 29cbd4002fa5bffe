// The gateway's relation queries: the regions on the other side of the distributor-retailer
// and builder-retailer relations, and two lookups on the relation table.
#include "data/FirstRow.h"
#include "data/clsDB.h"

using namespace clsdb_detail;

// Runs the stored procedure GetRetailersForDistributorRegion with the one ID and returns its
// recordset. Any failure goes to basic::Reraise with a tag naming this method, so the caller can
// tell which gateway call failed.
std::shared_ptr<ado::Recordset> clsDB::GetRetailersForDistributorRegion(int32_t distributorRegionID) {
    try { return simple(execText("GetRetailersForDistributorRegion", {distributorRegionID})); }
    catch (...) { basic::Reraise("[clsDB_GetRetailersForDistributorRegion]"); }
}

// The same as the call above, but in the other direction: from a retailer region to the
// distributor regions related to it.
std::shared_ptr<ado::Recordset> clsDB::GetDistributorsForRetailerRegion(int32_t lRetailerRegionID) {
    try { return simple(execText("GetDistributorsForRetailerRegion", {lRetailerRegionID})); }
    catch (...) { basic::Reraise("[clsDB_GetDistributorsForRetailerRegion]"); }
}

// The procedure called is DistroRetailTreePopulate, not one named after the method. Which parent
// and child rows come back is decided by that procedure alone.
std::shared_ptr<ado::Recordset> clsDB::GetDistributorsForParentAndChildRetailerRegions(int32_t lRetailerRegionID) {
    try { return simple(execText("DistroRetailTreePopulate", {lRetailerRegionID})); }
    catch (...) { basic::Reraise("[clsDB_GetDistributorsForParentAndChildRetailerRegions]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuildersForDistributorRegion(int32_t distributorRegionID, int32_t lRetailerRegionID) {
    // Both IDs are turned into decimal text before they fill the two ?s, so only digits and a
    // minus sign reach the statement.
    try {
        // Two blanks after the procedure's name.
        return simple(fillFirstAndRest("exec GetBuildersForDistributorRegion  ?, ?", std::to_string(distributorRegionID),
                                       std::to_string(lRetailerRegionID)));
    } catch (...) { basic::Reraise("[clsDB_GetBuildersForDistributorRegion]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetDistributorsForBuilderRegion(int32_t lBuilderRegionID, int32_t lRetailerRegionID) {
    try {
        // The order of the two texts must match the order of the ?s: the builder region fills the
        // first and the retailer region the second.
        return simple(fillFirstAndRest("exec GetDistributorsForBuilderRegion ?, ?", std::to_string(lBuilderRegionID),
                                       std::to_string(lRetailerRegionID)));
    } catch (...) { basic::Reraise("[clsDB_GetDistributorsForBuilderRegion]"); }
}

// The key list is placed inside IN (...), so it passes through checkedIDList first. DISTINCT is
// needed because several relations can share one distributor region. For example, keys "3,7" that
// both belong to distributor region 12 give one row for 12.
std::shared_ptr<ado::Recordset> clsDB::GetRetailAssociatedDistributors(const std::string& sDistroRetailKeys) {
    try {
        return simple("SELECT DISTINCT dr.DistributorRegionID, dr.DistributorRegionName "
                      "FROM DistributorRegion dr, DistributorRetailerRegion drr "
                      "WHERE dr.DistributorRegionID = drr.DistributorRegionID AND drr.DistroRetailID IN (" +
                      checkedIDList("GetRetailAssociatedDistributors", sDistroRetailKeys) + ")");
    } catch (...) { basic::Reraise("[clsDB_GetRetailAssociatedDistributors]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetDistributorRetailerRegions(int32_t retailerRegionID) {
    try {
        // Unlike the text calls above, the ID goes to the procedure as a typed 4-byte integer
        // input parameter, @RetailerRegionID.
        return dbExec_->RunSPReturnRS_RW("GetDistributorRetailerRegions",
                                         {dbExec_->BuildParamArrayElement("@RetailerRegionID", ado::adInteger, 4,
                                                                          basic::Variant(retailerRegionID),
                                                                          ado::adParamInput)});
    } catch (...) { basic::Reraise("[clsDB_GetDistributorRetailerRegions]"); }
}

int32_t clsDB::GetRetailerRegionIDFromDistroRetailID(int32_t distroRetailID) {
    try {
        // Only the first row's RetailerRegionID is read, through firstLong. What comes back when
        // no relation has that ID is up to firstLong.
        return firstLong(simple("SELECT RetailerRegionID FROM DistributorRetailerRegion WHERE DistroRetailID = " +
                                std::to_string(distroRetailID)),
                         "RetailerRegionID");
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionIDFromDistroRetailID]"); }
}
