// Procedures that read a retailer region's mill allocation: the allocated mills, one region
// and mill's definition, the mills not yet allocated, and the criteria that repeat.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

namespace {

// The criteria of one kind that stand in more than one row among the region's definitions,
// each with the number of rows it stands in.
void registerCriterionDuplicates(const std::string& kind, const std::string& column) {
    const std::string sql = "SELECT c." + column + ", COUNT(*) AS Occurrences FROM RetailMillAlloc" + kind +
                            " AS c INNER JOIN RetailMillAlloc AS a ON a.RetailMillAllocID = c.RetailMillAllocID "
                            "WHERE a.RetailerRegionID = ? GROUP BY c." + column + " HAVING COUNT(*) > 1 ORDER BY c." +
                            column;
    Register({"CheckDuplicates_RetailMillAlloc" + kind, {{"@RetailerRegionID", ado::adInteger, 4}}, [sql](Call& call) {
                  call.returnRows(sql, {call["@RetailerRegionID"]});
              }});
}

}  // namespace

void RegisterMillAllocationQueries() {
    // One row per definition of the region, by mill name.
    Register({"GetRetailMillAlloc", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT a.MillID, m.MillName, a.RetailMillAllocID, a.RetailerRegionID, a.CreationDate "
                                  "FROM RetailMillAlloc AS a LEFT JOIN Mill AS m ON m.MillID = a.MillID "
                                  "WHERE a.RetailerRegionID = ? ORDER BY m.MillName, a.RetailMillAllocID",
                                  {call["@RetailerRegionID"]});
              }});
    Register({"GetRetailMillAllocByRetailMill",
              {{"@RetailerRegionID", ado::adInteger, 4}, {"@MillID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT RetailMillAllocID, CreationDate, RetailerRegionID, MillID FROM RetailMillAlloc "
                                  "WHERE RetailerRegionID = ? AND MillID = ? ORDER BY RetailMillAllocID",
                                  {call["@RetailerRegionID"], call["@MillID"]});
              }});
    // The mills the mill list offers (active, or always included) that the region has no
    // definition for, by name.
    Register({"GetUnAllocatedMills", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT m.MillID, m.MillName FROM Mill AS m "
                                  "WHERE (m.Inactive = 0 OR m.AlwaysInclude <> 0) AND NOT EXISTS "
                                  "(SELECT 1 FROM RetailMillAlloc AS a WHERE a.MillID = m.MillID AND a.RetailerRegionID = ?) "
                                  "ORDER BY m.MillName, m.MillID",
                                  {call["@RetailerRegionID"]});
              }});
    registerCriterionDuplicates("ByProduct", "ProductTypeID");
    registerCriterionDuplicates("ByState", "RetailStoreState");
    registerCriterionDuplicates("ByRetailerRegion", "RetailerRegionID");
}

}  // namespace procedures
