// Procedures of the customer records: retailer region product coefficients, the
// distributor-retailer tree and the region pick lists.
#include <set>
#include <string>
#include <vector>

#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

namespace {

// The retailer region and every region below it, generation by generation; a region reached
// twice (parent links that loop) is taken once. The list is "IN (…)" text of decimal IDs.
std::string retailerSubtreeList(Call& call, int32_t rootID) {
    std::set<int32_t> seen{rootID};
    std::string all = std::to_string(rootID);
    std::string generation = all;
    while (!generation.empty()) {
        ado::Outcome children =
            call.execute("SELECT RetailerRegionID FROM RetailerRegion WHERE RetailerRegionParentID IN (" + generation + ")");
        generation.clear();
        if (children.results.empty()) break;
        for (const auto& row : children.results.front().rows) {
            const int32_t id = row.at(0).toLong();
            if (!seen.insert(id).second) continue;
            generation += (generation.empty() ? "" : ",") + std::to_string(id);
            all += "," + std::to_string(id);
        }
    }
    return all;
}

const char* const kDistributorColumns =
    "d.DistributorRegionID, d.DistributorRegionParentID, d.DistributorRegionName, d.DistributorRegionLocation, "
    "d.DistributorRegionState, d.CustomerRegion, d.DistributorRegionNote, d.ZTN_CustID, d.ZTN_Address_Seq_Num, "
    "d.RegionMarketID, d.Attributes";

}  // namespace

void RegisterCustomers() {
    Register({"RetailerRegionCoefficientAddRow",
              {{"@CoefYear", ado::adInteger, 4}, {"@Coefficient", ado::adDouble, 8},
               {"@RetailerRegionID", ado::adInteger, 4}, {"@ProductTypeID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("INSERT INTO RetailerRegionCoefficient (CoefYear, Coefficient, RetailerRegionID, ProductTypeID) "
                               "VALUES (?, ?, ?, ?)",
                               {call["@CoefYear"], call["@Coefficient"], call["@RetailerRegionID"], call["@ProductTypeID"]});
              }});
    Register({"RetailerRegionCoefficientUpdateRow",
              {{"@CoefYear", ado::adInteger, 4}, {"@Coefficient", ado::adDouble, 8},
               {"@RetailerRegionID", ado::adInteger, 4}, {"@ProductTypeID", ado::adInteger, 4},
               {"@RetailerRegionCoefficientID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("UPDATE RetailerRegionCoefficient SET CoefYear = ?, Coefficient = ?, RetailerRegionID = ?, "
                               "ProductTypeID = ? WHERE RetailerRegionCoefficientID = ?",
                               {call["@CoefYear"], call["@Coefficient"], call["@RetailerRegionID"], call["@ProductTypeID"],
                                call["@RetailerRegionCoefficientID"]});
              }});
    // Reports the rows it deleted (0 for a key that is gone).
    Register({"RetailerRegionCoefficientDeleteRow", {{"@RetailerRegionCoefficientID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("DELETE FROM RetailerRegionCoefficient WHERE RetailerRegionCoefficientID = ?",
                               {call["@RetailerRegionCoefficientID"]});
              }});

    // Without a retailer: the retailer-distributor pairs for the distributor-retailer tree, one
    // row per DistributorRetailerRegion row and one row with a Null distributor for each
    // top-level retailer that buys from none; by retailer description, retailer ID, then
    // distributor name, so one retailer's rows are adjacent.
    // With a retailer: the distinct distributor regions related to it or to any region below
    // it, by name, on rows carrying the given retailer.
    Register({"DistroRetailTreePopulate",
              {{"@RetailerRegionID", ado::adInteger, 4, ado::adParamInput, basic::Variant::Null()}},
              [](Call& call) {
                  const basic::Variant& retailer = call["@RetailerRegionID"];
                  const std::string columns = kDistributorColumns;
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
                  const std::string subtree = retailerSubtreeList(call, retailer.toLong());
                  call.returnRows("SELECT " + columns + ", r.RetailerRegionID, r.RetailerRegionDesc "
                                  "FROM DistributorRegion AS d "
                                  "LEFT JOIN RetailerRegion AS r ON r.RetailerRegionID = ? "
                                  "WHERE d.DistributorRegionID IN (SELECT drr.DistributorRegionID "
                                  "FROM DistributorRetailerRegion AS drr WHERE drr.RetailerRegionID IN (" + subtree + ")) "
                                  "ORDER BY d.DistributorRegionName",
                                  {retailer});
              }});

    // The regions of one kind for a grid column's pick list, active ones only, named as the
    // program names them everywhere (udf_ProperNameFromID) and ordered by that name: "D"
    // distributors, "R" retailers, "B" builders; any other code gives no rows.
    // @RetailerRegionID above 0 keeps, for "R", only that retailer region and the regions
    // below it; 0 (or none) means every retailer. @DistributorRegionID, @BuilderRegionID and
    // the three options are accepted and select nothing yet.
    Register({"GetRegionPicklist",
              {{"@RegionTypeCode", ado::adVarChar, 1}, {"@DistributorRegionID", ado::adInteger, 4},
               {"@RetailerRegionID", ado::adInteger, 4}, {"@BuilderRegionID", ado::adInteger, 4},
               {"@Option1", ado::adSmallInt, 2}, {"@Option2", ado::adSmallInt, 2}, {"@Option3", ado::adSmallInt, 2}},
              [](Call& call) {
                  const std::string type = call["@RegionTypeCode"].isNull() ? "" : call["@RegionTypeCode"].toString();
                  const basic::Variant& retailer = call["@RetailerRegionID"];
                  if (type == "D") {
                      call.returnRows("SELECT DistributorRegionID, dbo.udf_ProperNameFromID(DistributorRegionID, 'D') "
                                      "AS DistributorFullName FROM DistributorRegion "
                                      "WHERE (ISNULL(Attributes, 0) & 0x1000) <> 0x1000 ORDER BY 2");
                  } else if (type == "R") {
                      std::string limit;
                      if (!retailer.isNull() && retailer.toLong() > 0)
                          limit = "AND RetailerRegionID IN (" + retailerSubtreeList(call, retailer.toLong()) + ") ";
                      call.returnRows("SELECT RetailerRegionID, dbo.udf_ProperNameFromID(RetailerRegionID, 'R') "
                                      "AS RetailerFullName FROM RetailerRegion "
                                      "WHERE (ISNULL(Attributes, 0) & 0x1000) <> 0x1000 " + limit + "ORDER BY 2");
                  } else if (type == "B") {
                      call.returnRows("SELECT BuilderRegionID, dbo.udf_ProperNameFromID(BuilderRegionID, 'B') "
                                      "AS BuilderFullName FROM BuilderRegion "
                                      "WHERE (ISNULL(Attributes, 0) & 0x1000) <> 0x1000 ORDER BY 2");
                  } else {
                      call.returnRows("SELECT DistributorRegionID FROM DistributorRegion WHERE 1 = 0");
                  }
              }});
}

}  // namespace procedures
