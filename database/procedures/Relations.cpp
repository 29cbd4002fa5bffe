// Procedures that read the relations between the customer trees: the distributors and
// retailers on either side of a distributor-retailer relation, the builders and distributors
// on a builder-retailer link, the distributor-retailer tree, and the projected volumes.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"
#include "database/procedures/RegionTrees.h"

namespace procedures {

namespace {

// The distributor columns the distributor record reads.
const char* const kRelationDistributorColumns =
    "d.DistributorRegionID, d.DistributorRegionParentID, d.DistributorRegionName, d.DistributorRegionLocation, "
    "d.DistributorRegionState, d.CustomerRegion, d.DistributorRegionNote, d.ZTN_CustID, d.ZTN_Address_Seq_Num, "
    "d.RegionMarketID, d.Attributes";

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

    // Without a retailer: the retailer-distributor pairs for the distributor-retailer tree, one
    // row per relation and one row with a Null distributor for each top-level retailer that
    // buys from none; by retailer description, retailer ID, then distributor name, so one
    // retailer's rows are adjacent.
    // With a retailer: the distinct distributor regions related to it or to any region below
    // it, by name, on rows carrying the given retailer.
    Register({"DistroRetailTreePopulate",
              {{"@RetailerRegionID", ado::adInteger, 4, ado::adParamInput, basic::Variant::Null()}},
              [](Call& call) {
                  const basic::Variant& retailer = call["@RetailerRegionID"];
                  const std::string columns = kRelationDistributorColumns;
                  if (retailer.isNull()) {
                      call.returnRows(
                          "SELECT " + columns + ", r.RetailerRegionID, r.RetailerRegionDesc "
                          "FROM DistributorRetailerRegion AS drr "
                          "INNER JOIN RetailerRegion AS r ON r.RetailerRegionID = drr.RetailerRegionID "
                          "INNER JOIN DistributorRegion AS d ON d.DistributorRegionID = drr.DistributorRegionID "
                          "UNION ALL "
                          "SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                          "r.RetailerRegionID, r.RetailerRegionDesc FROM RetailerRegion AS r "
                          "WHERE (r.RetailerRegionParentID IS NULL OR r.RetailerRegionParentID = r.RetailerRegionID) "
                          "AND NOT EXISTS (SELECT 1 FROM DistributorRetailerRegion AS x "
                          "WHERE x.RetailerRegionID = r.RetailerRegionID) "
                          "ORDER BY 13, 12, 3");
                      return;
                  }
                  const std::string subtree = regions::RetailerSubtreeList(call, retailer);
                  call.returnRows("SELECT " + columns + ", r.RetailerRegionID, r.RetailerRegionDesc "
                                  "FROM DistributorRegion AS d "
                                  "LEFT JOIN RetailerRegion AS r ON r.RetailerRegionID = ? "
                                  "WHERE d.DistributorRegionID IN (SELECT drr.DistributorRegionID "
                                  "FROM DistributorRetailerRegion AS drr WHERE drr.RetailerRegionID IN (" + subtree + ")) "
                                  "ORDER BY d.DistributorRegionName, d.DistributorRegionID",
                                  {retailer});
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
