// The gateway's builder-retailer links: the retailers of a builder, the builders of a retailer,
// both as plain lists and as updatable link rows, and one link as a record.
#include "data/FirstRow.h"
#include "data/clsBuilderRetailerRegion.h"
#include "data/clsDB.h"

using namespace clsdb_detail;

std::shared_ptr<ado::Recordset> clsDB::GetRetailersForBuilderRegion(int32_t builderRegionID) {
    try { return simple(execText("GetRetailersForBuilderRegion", {builderRegionID})); }
    catch (...) { basic::Reraise("[clsDB_GetRetailersForBuilderRegion]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuildersForRetailerRegion(int32_t retailerRegionID, int32_t distributorRegionID) {
    try {
        return simple(fillFirstAndRest("exec GetBuildersForRetailerRegion  ?, ?", std::to_string(retailerRegionID),
                                       std::to_string(distributorRegionID)));
    } catch (...) { basic::Reraise("[clsDB_GetBuildersForRetailerRegion]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuilderRetailerRegionsByBuilder(int32_t builderRegionID) {
    try {
        return dbExec_->RunSPReturnRS_RW("GetBuilderRetailerRegionsByBuilder",
                                         {dbExec_->BuildParamArrayElement("@BuilderRegionID", ado::adInteger, 4,
                                                                          basic::Variant(builderRegionID), ado::adParamInput)});
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRetailerRegionsByBuilder]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuilderRetailerRegionsByRetail(int32_t retailerRegionID) {
    try {
        return dbExec_->RunSPReturnRS_RW("GetBuilderRetailerRegionsByRetail",
                                         {dbExec_->BuildParamArrayElement("@RetailerRegionID", ado::adInteger, 4,
                                                                          basic::Variant(retailerRegionID), ado::adParamInput)});
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRetailerRegionsByRetail]"); }
}

std::shared_ptr<clsBuilderRetailerRegion> clsDB::GetBuilderRetailerRegion(int32_t builderRegionID, int32_t retailerRegionID) {
    try {
        // Without a link: a new one of the pair (key 0), unsaved and not dirty, so saving it adds it.
        return firstRecordOrKeyed<clsBuilderRetailerRegion>(
            simple(execText("GetBuilderRetailerRegion", {builderRegionID, retailerRegionID})), dbExec_->ConnectString(),
            [&](clsBuilderRetailerRegion& link) {
                link.setBuilderRegionID(builderRegionID);
                link.setRetailerRegionID(retailerRegionID);
            });
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRetailerRegion]"); }
}
