// Procedures that read the relations between the customer trees: the distributors and
// retailers on either side of a distributor-retailer relation, the relation rows, the builders
// and distributors on a builder-retailer link, and the projected volumes. The distributors of
// a retailer's whole tree (DistroRetailTreePopulate) are with the customer procedures.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

namespace {

// A relation row with the two names (Null where a region row is missing).
const char* const kRelationWithNames =
    "SELECT drr.*, r.RetailerRegionDesc, d.DistributorRegionName FROM DistributorRetailerRegion AS drr "
    "LEFT JOIN RetailerRegion AS r ON r.RetailerRegionID = drr.RetailerRegionID "
    "LEFT JOIN DistributorRegion AS d ON d.DistributorRegionID = drr.DistributorRegionID ";

void registerRelationSides() {
    Register({"GetRetailersForDistributorRegion", {{"@DistributorRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT drr.RetailerRegionID, dbo.udf_ProperNameFromID(drr.RetailerRegionID, 'R') "
                                  "AS RetailerFullName, drr.DistroRetailID, drr.DistributorRegionID "
                                  "FROM DistributorRetailerRegion AS drr WHERE drr.DistributorRegionID = ? "
                                  "ORDER BY 2, 1",
                                  {call["@DistributorRegionID"]});
              }});
    Register({"GetDistributorsForRetailerRegion", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT d.DistributorRegionID, dbo.udf_ProperNameFromID(d.DistributorRegionID, 'D') "
                                  "AS DistributorFullName, d.DistributorRegionParentID, drr.DistroRetailID, "
                                  "drr.RetailerRegionID FROM DistributorRetailerRegion AS drr "
                                  "INNER JOIN DistributorRegion AS d ON d.DistributorRegionID = drr.DistributorRegionID "
                                  "WHERE drr.RetailerRegionID = ? ORDER BY d.DistributorRegionName, 1",
                                  {call["@RetailerRegionID"]});
              }});
    // The links of a builder and a retailer name the distributor the builder buys through.
    Register({"GetBuildersForDistributorRegion",
              {{"@DistributorRegionID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT brr.BuilderRegionID, dbo.udf_ProperNameFromID(brr.BuilderRegionID, 'B') "
                                  "AS BuilderFullName, brr.BuilderRetailID FROM BuilderRetailerRegion AS brr "
                                  "WHERE brr.DistributorRegionID = ? AND brr.RetailerRegionID = ? ORDER BY 2, 3",
                                  {call["@DistributorRegionID"], call["@RetailerRegionID"]});
              }});
    Register({"GetDistributorsForBuilderRegion",
              {{"@BuilderRegionID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT brr.DistributorRegionID, dbo.udf_ProperNameFromID(brr.DistributorRegionID, 'D') "
                                  "AS DistributorFullName, brr.BuilderRetailID FROM BuilderRetailerRegion AS brr "
                                  "WHERE brr.BuilderRegionID = ? AND brr.RetailerRegionID = ? "
                                  "AND brr.DistributorRegionID IS NOT NULL ORDER BY 2, 3",
                                  {call["@BuilderRegionID"], call["@RetailerRegionID"]});
              }});
}

void registerRelationRows() {
    // Whole relation rows, so that a grid bound to them writes back.
    Register({"GetDistributorRetailerRegions", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT * FROM DistributorRetailerRegion WHERE RetailerRegionID = ? ORDER BY DistroRetailID",
                                  {call["@RetailerRegionID"]});
              }});
    Register({"GetDistributorRetailerRegionsByDistro", {{"@DistributorRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT * FROM DistributorRetailerRegion WHERE DistributorRegionID = ? "
                                  "ORDER BY DistroRetailID",
                                  {call["@DistributorRegionID"]});
              }});
    Register({"GetDistributorRetailerRegionByID",
              {{"@DistributorRegionID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows(std::string(kRelationWithNames) +
                                      "WHERE drr.DistributorRegionID = ? AND drr.RetailerRegionID = ?",
                                  {call["@DistributorRegionID"], call["@RetailerRegionID"]});
              }});
    Register({"GetAllDistributorRetailerRegions", {}, [](Call& call) {
                  call.returnRows(std::string(kRelationWithNames) + "ORDER BY drr.DistroRetailID");
              }});
}

}  // namespace

void RegisterRelations() {
    registerRelationSides();
    registerRelationRows();
    // Reports the rows it deleted (0 for a key that is gone).
    Register({"DistroRetailVolumeDeleteRow", {{"@DistroRetailVolumeID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM DistroRetailVolume WHERE DistroRetailVolumeID = ?", {call["@DistroRetailVolumeID"]});
              }});
}

}  // namespace procedures
