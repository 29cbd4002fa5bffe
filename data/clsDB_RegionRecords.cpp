// The gateway's distributor and builder region records, the distributor-retailer relation as a
// record, and a distributor's coefficient years.
#include "data/FirstRow.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "data/clsDistributorRetailerRegion.h"

using namespace clsdb_detail;

// Loads single region records through stored-procedure text. It also either finds the stored
// relation between a distributor and a retailer or builder region, or makes a new relation for
// that pair. Retailer and builder relations share one procedure and one record type, with the
// builder's ID placed where the retailer's ID goes. DistributorRelationOrNew has no catch of its
// own, and the two relation getters call it inside their try blocks.
std::shared_ptr<clsDistributorRegion> clsDB::GetDistributorRegion(int32_t distributorRegionID) {
    try {
        return recordFromResult<clsDistributorRegion>(simple(execText("GetDistributorRegion", {distributorRegionID})),
                                                      dbExec_->ConnectString());
    } catch (...) { basic::Reraise("[clsDB_GetDistributorRegion]"); }
}

std::shared_ptr<clsBuilderRegion> clsDB::GetBuilderRegion(int32_t builderRegionID) {
    try {
        return recordFromResult<clsBuilderRegion>(simple(execText("GetBuilderRegion", {builderRegionID})),
                                                  dbExec_->ConnectString());
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRegion]"); }
}

std::shared_ptr<clsDistributorRetailerRegion> clsDB::DistributorRelationOrNew(int32_t distributorRegionID,
                                                                              int32_t regionID) {
    // Without a relation: a new one of the pair, unsaved and not dirty, so saving it adds it.
    return firstRecordOrKeyed<clsDistributorRetailerRegion>(
        simple(execText("GetDistributorRetailerRegion", {distributorRegionID, regionID})), dbExec_->ConnectString(),
        [&](clsDistributorRetailerRegion& relation) {
            // setRetailerRegionID takes regionID for builder regions as well as for retailer
            // regions.
            relation.setDistributorRegionID(distributorRegionID);
            relation.setRetailerRegionID(regionID);
        });
}

std::shared_ptr<clsDistributorRetailerRegion> clsDB::GetDistributorRetailerRegion(int32_t distributorRegionID,
                                                                                  int32_t retailerRegionID) {
    try { return DistributorRelationOrNew(distributorRegionID, retailerRegionID); }
    catch (...) { basic::Reraise("[clsDB_GetDistributorRetailerRegion]"); }
}

std::shared_ptr<clsDistributorRetailerRegion> clsDB::GetDistributorBuilderRegion(int32_t distributorRegionID,
                                                                                 int32_t regionID) {
    // Runs the same lookup as GetDistributorRetailerRegion, and only the error tag differs.
    try { return DistributorRelationOrNew(distributorRegionID, regionID); }
    catch (...) { basic::Reraise("[clsDB_GetDistributorBuilderRegion]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetDistributorCoefficientYears(int32_t distributorRegionID) {
    // The procedure's recordset is returned as it comes, with no record object built from it.
    try { return simple(execText("GetDistributorCoefficientYears", {distributorRegionID})); }
    catch (...) { basic::Reraise("[clsDB_GetDistributorCoefficientYears]"); }
}
