// The gateway's re-parenting of retailer and builder regions: a region moves with its whole
// subtree under a new parent, or becomes a root.
#include <set>

#include "data/FirstRow.h"
#include "data/clsDB.h"

using namespace clsdb_detail;

bool clsDB::IsRegionBelow(const char* table, const char* key, const char* parentColumn, int32_t regionID,
                          int32_t candidateID) {
    // Up from the candidate through its parents; a root, a missing row or a loop already
    // stored ends the walk.
    std::set<int32_t> seen;
    for (int32_t at = candidateID; seen.insert(at).second;) {
        basic::Variant parent = firstField(
            simple(std::string("SELECT ") + parentColumn + " FROM " + table + " WHERE " + key + " = " + std::to_string(at)),
            basic::Variant(parentColumn));
        if (parent.isEmpty() || parent.isNull()) return false;
        at = basic::CLng(parent);
        if (at == regionID) return true;
    }
    return false;
}

void clsDB::AssociateRetailerToNewParentRetailer(int32_t RetailerRegionParentID, int32_t& RetailerRegionID) {
    try {
        // A parent below the region would leave the regions of the loop unreachable from any root.
        if (RetailerRegionParentID > 0 && RetailerRegionParentID != RetailerRegionID &&
            IsRegionBelow("RetailerRegion", "RetailerRegionID", "RetailerRegionParentID", RetailerRegionID,
                          RetailerRegionParentID))
            raiseGuard("AssociateRetailerToNewParentRetailer",
                       "Retailer region " + std::to_string(RetailerRegionParentID) + " lies below retailer region " +
                           std::to_string(RetailerRegionID) + ", so it cannot become its parent.",
                       kGatewayRegionLoop);
        basic::Variant moved = dbExec_->RunSPReturnInteger(
            "RetailerCopyOrMoveChild",
            {dbExec_->BuildParamArrayElement("@retval", ado::adInteger, 4, basic::Variant::Missing(), ado::adParamOutput),
             dbExec_->BuildParamArrayElement("@RegionID", ado::adInteger, 4, basic::Variant(RetailerRegionID),
                                             ado::adParamInput),
             dbExec_->BuildParamArrayElement("@RegionParentID", ado::adInteger, 4, basic::Variant(RetailerRegionParentID),
                                             ado::adParamInput)});
        // A procedure that moves a copy hands back the copy's ID.
        const int32_t id = moved.isNull() || moved.isEmpty() ? 0 : basic::CLng(moved);
        if (id != 0) RetailerRegionID = id;
    } catch (...) { basic::Reraise("[clsDB_AssociateRetailerToNewParentRetailer]"); }
}

void clsDB::AssociateBuilderToNewParentBuilder(int32_t BuilderRegionParentID, int32_t BuilderRegionID) {
    try {
        const bool root = BuilderRegionParentID == BuilderRegionID || BuilderRegionParentID == 0;
        // A parent that is not there (deleted meanwhile by another user) would leave the region
        // and its subtree out of every tree.
        if (!root && !anyRow(simple("SELECT BuilderRegionID FROM BuilderRegion WHERE BuilderRegionID = " +
                                    std::to_string(BuilderRegionParentID))))
            raiseGuard("AssociateBuilderToNewParentBuilder",
                       "Builder region " + std::to_string(BuilderRegionParentID) +
                           " does not exist, so it cannot become a parent.");
        if (!root && IsRegionBelow("BuilderRegion", "BuilderRegionID", "BuilderRegionParentID", BuilderRegionID,
                                   BuilderRegionParentID))
            raiseGuard("AssociateBuilderToNewParentBuilder",
                       "Builder region " + std::to_string(BuilderRegionParentID) + " lies below builder region " +
                           std::to_string(BuilderRegionID) + ", so it cannot become its parent.",
                       kGatewayRegionLoop);
        simple("UPDATE BuilderRegion SET BuilderRegionParentID = " +
               (root ? std::string("Null") : std::to_string(BuilderRegionParentID)) +
               " WHERE BuilderRegionID = " + std::to_string(BuilderRegionID));
    } catch (...) { basic::Reraise("[clsDB_AssociateBuilderToNewParentBuilder]"); }
}

bool clsDB::IsBuilderRegionBelow(int32_t builderRegionID, int32_t candidateID) {
    try { return IsRegionBelow("BuilderRegion", "BuilderRegionID", "BuilderRegionParentID", builderRegionID, candidateID); }
    catch (...) { basic::Reraise("[clsDB_IsBuilderRegionBelow]"); }
}
