// The gateway's distributor-retailer queries: the relations as records, recordsets, a
// collection of distributors and a tree of related retailer regions; a relation's sales rows;
// a retailer region's projected yearly volumes; and the test for a yearly accrual amount.
#include "data/FirstRow.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "data/clsDistributorRetailerRegion.h"

using namespace clsdb_detail;

// Each row from GetDistributorsForParentAndChildRetailerRegions becomes one clsDistributorRegion,
// in the order the rows come back; with no rows the vector is empty. Any failure is rethrown by
// Reraise, tagged with the method's name, as in every method of this file.
std::vector<std::shared_ptr<clsDistributorRegion>> clsDB::GetDistroCollection(int32_t retailerRegionID, bool excludeKPX) {
    try {
        std::vector<std::shared_ptr<clsDistributorRegion>> distributors;
        // forEachRow hands the lambda one row at a time; returning early from the lambda only
        // skips that row and does not stop the walk.
        forEachRow(GetDistributorsForParentAndChildRetailerRegions(retailerRegionID), [&](ado::Recordset& row) {
            // With excludeKPX set, a row is dropped when its DistributorRegionID is Null or equals
            // kKpxDistributor; with it clear every row is kept, rows with a Null ID included.
            if (excludeKPX) {
                // A row without a distributor is no distributor to list either.
                const basic::Variant id = row.Fields(basic::Variant("DistributorRegionID")).Value();
                if (id.isNull() || basic::CLng(id) == kKpxDistributor) return;
            }
            auto distributor = std::make_shared<clsDistributorRegion>();
            // The record fills itself from the row's fields and is also handed the gateway's
            // connect string.
            distributor->PopulateFromRow(row.Fields(), dbExec_->ConnectString());
            distributors.push_back(std::move(distributor));
        });
        return distributors;
    } catch (...) { basic::Reraise("[clsDB.GetDistroCollection]"); }
}

// fillFirstAndRest fills the stored procedure's two ? marks as decimal text: the first takes the
// distributor region ID, the second the retailer region ID.
std::shared_ptr<clsDistributorRetailerRegion> clsDB::GetDistributorRetailerRegionByID(int32_t distroRegionID,
                                                                                      int32_t retailerRedionID) {
    try {
        // Without a row the record goes back as made: unsaved and unbound.
        auto relation = std::make_shared<clsDistributorRetailerRegion>();
        auto rs = simple(fillFirstAndRest("exec GetDistributorRetailerRegionByID ?, ?", std::to_string(distroRegionID),
                                          std::to_string(retailerRedionID)));
        // Only the first row is used. The retailer description and the distributor name come from
        // that same row and are converted to strings before being set on the record.
        if (hasRow(*rs)) {
            relation->PopulateFromRow(rs->Fields(), dbExec_->ConnectString());
            relation->setRetailerRegionDesc(
                FrameWork::ConvertType(rs->Fields(basic::Variant("RetailerRegionDesc")).Value(), basic::vbString).toString());
            relation->setDistributorRegionName(
                FrameWork::ConvertType(rs->Fields(basic::Variant("DistributorRegionName")).Value(), basic::vbString)
                    .toString());
        }
        // The recordset is closed on both paths, whether or not a row came back, before the record
        // is returned.
        closeQuietly(rs);
        return relation;
    } catch (...) { basic::Reraise("[clsDB_GetDistributorRetailerRegionByID]"); }
}

// Returns the distributor regions tied to the retailer region that are roots. A region counts as a
// root when its parent is Null or names the region itself, so a related distributor region whose
// parent is another region is left out.
std::shared_ptr<ado::Recordset> clsDB::GetDistributorRootsByRetailerID(int32_t retailerRegionID) {
    try {
        return simple("SELECT dr.* FROM DistributorRetailerRegion drr, DistributorRegion dr "
                      "WHERE drr.RetailerRegionId = " + std::to_string(retailerRegionID) + " AND "
                      "drr.DistributorRegionID = dr.DistributorRegionID and "
                      "(dr.DistributorRegionParentID IS NULL OR ISNULL(dr.DistributorRegionParentID, 0) = "
                      "dr.DistributorRegionID)");
    } catch (...) { basic::Reraise("[clsDB_GetDistributorRootsByRetailerID]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetAllDistributorRetailerRegions() {
    try { return simple("exec GetAllDistributorRetailerRegions"); }
    catch (...) { basic::Reraise("[clsDB_GetAllDistributorRetailerRegions]"); }
}

// One four-byte integer input parameter carries the distributor region ID to the stored procedure.
std::shared_ptr<ado::Recordset> clsDB::GetDistributorRetailerRegionsByDistro(int32_t distributorRegionID) {
    try {
        return dbExec_->RunSPReturnRS_RW("GetDistributorRetailerRegionsByDistro",
                                         {dbExec_->BuildParamArrayElement("@DistributorRegionID", ado::adInteger, 4,
                                                                          basic::Variant(distributorRegionID),
                                                                          ado::adParamInput)});
    } catch (...) { basic::Reraise("[clsDB_GetDistributorRetailerRegionsByDistro]"); }
}

// Columns are renamed Date, Product and Amount, and the newest date comes first. Rows with either
// attribute bit 0x1000 or 0x4000 set are left out; a Null Attributes counts as 0, so those rows
// stay.
std::shared_ptr<ado::Recordset> clsDB::GetDistributorRetailerSales(int32_t distroRetailID, int32_t retailerRegionID,
                                                                   int32_t distributorRegionID) {
    try {
        // The relation's rows, and those of the same pair recorded without it.
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT RetailerRegionSalesDate as Date, "
            "ProductTypeID as Product, "
            "RetailerRegionSalesAmt as Amount, "
            "RetailerRegionSalesID, "
            "DistroRetailID "
            "From RetailerRegionSales WHERE (DistroRetailID = " + std::to_string(distroRetailID) +
                " OR (RetailerRegionID = " + std::to_string(retailerRegionID) +
                " AND DistributorRegionID = " + std::to_string(distributorRegionID) + "))"
            " AND (ISNULL(Attributes, 0) & (CAST(0x1000 AS INT) | CAST(0x4000 AS INT))) = 0 "
            " ORDER BY RetailerRegionSalesDate desc",
            {});
    } catch (...) { basic::Reraise("[clsDB_GetDistributorRetailerSales]"); }
}

// Lists every projected year of one retailer region, newest first, under the headings Year and
// Projected Volume, together with each row's DistroRetailVolumeID.
std::shared_ptr<ado::Recordset> clsDB::GetDistributorRetailerVolume(int32_t retailerRegionID) {
    try {
        return dbExec_->RunSQLReturnRS_RW("SELECT ProjYear as 'Year', "
                                          "ProjVolume as 'Projected Volume', "
                                          "DistroRetailVolumeID "
                                          "FROM DistroRetailVolume WHERE RetailerRegionID = " +
                                              std::to_string(retailerRegionID) + " ORDER BY ProjYear desc",
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetDistributorRetailerVolume]"); }
}

// Collects the IDs of the retailer regions related to the distributor as a comma-separated list
// and hands it to BuildDistributorRetailerTree in parentheses. A list such as "7,9" is passed as
// "(7,9)", ready to follow IN.
std::shared_ptr<clsDBTree> clsDB::GetDistributorRetailerTree(int32_t distributorRegionID) {
    try {
        auto related = GetDistributorRetailerRegionsByDistro(distributorRegionID);
        std::string list;
        if (hasRow(*related)) list = util_.BuildStringFromFieldData(*related, "RetailerRegionID", true, ",");
        closeQuietly(related);
        // No related rows, or an empty list, means no tree, and the caller gets nullptr. This
        // keeps an empty "()" out of the IN clauses, which SQL would reject.
        if (list.empty()) return nullptr;
        return BuildDistributorRetailerTree(distributorRegionID, "(" + list + ")");
    } catch (...) { basic::Reraise("[clsDB_GetDistributorRetailerTree]"); }
}

// Builds the tree's queries without running any; all four texts and the generation are stored on
// the tree. The ID list l must already be in parentheses, because it is placed straight after IN
// and NOT IN.
std::shared_ptr<clsDBTree> clsDB::BuildDistributorRetailerTree(int32_t distributorRegionID, const std::string& idList) {
    try {
        const std::string& l = idList;
        const std::string d = std::to_string(distributorRegionID);
        auto tree = std::make_shared<clsDBTree>();
        tree->setConnectString(dbExec_->ConnectString());
        // The roots among the related regions: their parent is not related, or they are top-level.
        tree->setBaseQuery("SELECT DISTINCT rr.RetailerRegionID FROM RetailerRegion rr WHERE  rr.RetailerRegionID in " + l +
                           " AND  (rr.RetailerRegionParentID not in " + l +
                           " OR  (rr.RetailerRegionParentID IS NULL OR ISNULL(rr.RetailerRegionParentID, 0) = "
                           "rr.RetailerRegionID))");
        // Fetches the display fields of those same roots. Only regions this distributor is related
        // to are kept, and each one brings its relation's DistroRetailID.
        tree->setBaseFieldQuery(
            "SELECT drr.DistroRetailID, rr.RetailerRegionID, rr.RetailerRegionDesc, rr.RetailerRegionParentID "
            "FROM RetailerRegion rr, DistributorRetailerRegion drr WHERE  rr.RetailerRegionID in " + l +
            " AND  drr.RetailerRegionID = rr.RetailerRegionID AND  drr.DistributorRegionID = " + d +
            " AND  ((rr.RetailerRegionParentID IS NULL OR ISNULL(rr.RetailerRegionParentID, 0) = rr.RetailerRegionID) or "
            "  rr.RetailerRegionParentID not in " + l + ")");
        // The recursive query ends open after IN and must be completed with a parenthesised list
        // of parent IDs. It finds the children of any listed parent, while the field query below,
        // also open after IN, keeps only the children related to this distributor.
        tree->setRecurQuery("SELECT DISTINCT RetailerRegionID FROM RetailerRegion WHERE RetailerRegionParentID IN ");
        tree->setFieldQuery("SELECT drr.DistroRetailID, rr.RetailerRegionID, rr.RetailerRegionDesc, "
                            "rr.RetailerRegionParentID FROM RetailerRegion rr, DistributorRetailerRegion drr "
                            "WHERE  drr.RetailerRegionID = rr.RetailerRegionID AND  drr.DistributorRegionID = " + d +
                            " AND rr.RetailerRegionParentID IN ");
        tree->setGeneration(0);
        return tree;
    } catch (...) { basic::Reraise("[clsDB_BuildDistributorRetailerTree]"); }
}

// Reads one retailer region's projected volume for one year through firstLong on the ProjVolume
// column.
int32_t clsDB::GetDistroRetailVolumeAmount(int32_t retailerRegionID, int32_t projYear) {
    try {
        return firstLong(simple("SELECT ProjVolume FROM DistroRetailVolume WHERE RetailerRegionID = " +
                                std::to_string(retailerRegionID) + " AND ProjYear = " + std::to_string(projYear)),
                         "ProjVolume");
    } catch (...) { basic::Reraise("[clsDB_GetDistroRetailVolumeAmount]"); }
}

// True when a volume row exists for the region and year; anyRow only tests whether a first row
// exists.
bool clsDB::DistroRetailVolumeExists(int32_t retailerRegionID, int32_t lYear) {
    try {
        return anyRow(simple("SELECT * from DistroRetailVolume where RetailerRegionID = " + std::to_string(retailerRegionID) +
                             " AND ProjYear = " + std::to_string(lYear)));
    } catch (...) { basic::Reraise("[clsDB_DistroRetailVolumeExists]"); }
}

// The same existence test against RetailerRegionAccrual, keyed on RetailerRegionAccrualYear.
bool clsDB::RetailerRegionAccrualExists(int32_t retailerRegionID, int32_t lYear) {
    try {
        return anyRow(simple("SELECT * FROM RetailerRegionAccrual WHERE RetailerRegionID = " +
                             std::to_string(retailerRegionID) + " AND RetailerRegionAccrualYear = " +
                             std::to_string(lYear)));
    } catch (...) { basic::Reraise("[clsDB_RetailerRegionAccrualExists]"); }
}
