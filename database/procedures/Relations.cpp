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

// The builder-retailer links seen from either side; a link may name the distributor the
// builder buys through.
void registerBuilderLinks() {
    Register({"GetRetailersForBuilderRegion", {{"@BuilderRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT brr.RetailerRegionID, dbo.udf_ProperNameFromID(brr.RetailerRegionID, 'R') "
                                  "AS RetailerFullName, brr.BuilderRetailID, brr.DistributorRegionID "
                                  "FROM BuilderRetailerRegion AS brr WHERE brr.BuilderRegionID = ? ORDER BY 2, 1, 3",
                                  {call["@BuilderRegionID"]});
              }});
    // Distributor 0 (or none): the links whatever distributor they name.
    Register({"GetBuildersForRetailerRegion",
              {{"@RetailerRegionID", ado::adInteger, 4}, {"@DistributorRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT brr.BuilderRegionID, dbo.udf_ProperNameFromID(brr.BuilderRegionID, 'B') "
                                  "AS BuilderFullName, brr.BuilderRetailID, brr.DistributorRegionID "
                                  "FROM BuilderRetailerRegion AS brr WHERE brr.RetailerRegionID = ? "
                                  "AND (ISNULL(?, 0) = 0 OR brr.DistributorRegionID = ?) ORDER BY 2, 1, 3",
                                  {call["@RetailerRegionID"], call["@DistributorRegionID"], call["@DistributorRegionID"]});
              }});
    // Whole link rows, so that a grid bound to them writes back; the first is the pair's link.
    struct Rows { const char* procedure; const char* condition; std::vector<std::string> keys; };
    const Rows rows[] = {
        {"GetBuilderRetailerRegion", "BuilderRegionID = ? AND RetailerRegionID = ?", {"@BuilderRegionID", "@RetailerRegionID"}},
        {"GetBuilderRetailerRegionsByBuilder", "BuilderRegionID = ?", {"@BuilderRegionID"}},
        {"GetBuilderRetailerRegionsByRetail", "RetailerRegionID = ?", {"@RetailerRegionID"}},
    };
    for (const auto& r : rows) {
        std::vector<Parameter> parameters;
        for (const auto& key : r.keys) parameters.push_back({key, ado::adInteger, 4});
        const std::string sql =
            std::string("SELECT * FROM BuilderRetailerRegion WHERE ") + r.condition + " ORDER BY BuilderRetailID";
        Register({r.procedure, parameters, [sql, keys = r.keys](Call& call) {
                      std::vector<basic::Variant> values;
                      for (const auto& key : keys) values.push_back(call[key]);
                      call.returnRows(sql, values);
                  }});
    }
}

}  // namespace

void RegisterRelations() {
    registerRelationSides();
    registerRelationRows();
    registerBuilderLinks();
    // Reports the rows it deleted (0 for a key that is gone).
    Register({"DistroRetailVolumeDeleteRow", {{"@DistroRetailVolumeID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM DistroRetailVolume WHERE DistroRetailVolumeID = ?", {call["@DistroRetailVolumeID"]});
              }});
}

}  // namespace procedures
