// Procedures of the rebate programs and the rebate workbook's options.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

void RegisterPrograms() {
    // A region's base rebate percentage; the database dates the row. The readers take the
    // region's newest row, so a row added within the same millisecond as an earlier one is
    // dated a millisecond after the latest: there is always one newest row.
    Register({"RetailerRegionRebateInfoAddRow",
              {{"@RebatePercent", ado::adDouble, 8}, {"@RetailerRegionID", ado::adInteger, 4},
               {"@RebateTypeAdvanced", ado::adBoolean, 1}},
              [](Call& call) {
                  call.execute("INSERT INTO RetailerRegionRebateInfo (RebatePercent, RetailerRegionID, RebateTypeAdvanced) "
                               "VALUES (?, ?, ?)",
                               {call["@RebatePercent"], call["@RetailerRegionID"], call["@RebateTypeAdvanced"]});
                  const basic::Variant id = call.session().identity();
                  call.execute("UPDATE RetailerRegionRebateInfo SET CreationDate = (SELECT DATEADD(ms, 1, MAX(o.CreationDate)) "
                               "FROM RetailerRegionRebateInfo AS o WHERE o.RetailerRegionID = ? AND "
                               "o.RetailerRegionRebateInfoID <> ?) WHERE RetailerRegionRebateInfoID = ? AND CreationDate <= "
                               "(SELECT MAX(o.CreationDate) FROM RetailerRegionRebateInfo AS o WHERE o.RetailerRegionID = ? "
                               "AND o.RetailerRegionRebateInfoID <> ?)",
                               {call["@RetailerRegionID"], id, id, call["@RetailerRegionID"], id});
                  call.setIdentity(id);
                  call.setRowsAffected(1);
              }});
    Register({"RetailerRegionRebateInfoUpdateRow",
              {{"@RetailerRegionRebateInfoID", ado::adInteger, 4}, {"@RebatePercent", ado::adDouble, 8},
               {"@RetailerRegionID", ado::adInteger, 4}, {"@RebateTypeAdvanced", ado::adBoolean, 1}},
              [](Call& call) {
                  call.execute("UPDATE RetailerRegionRebateInfo SET RebatePercent = ?, RetailerRegionID = ?, "
                               "RebateTypeAdvanced = ? WHERE RetailerRegionRebateInfoID = ?",
                               {call["@RebatePercent"], call["@RetailerRegionID"], call["@RebateTypeAdvanced"],
                                call["@RetailerRegionRebateInfoID"]});
              }});
    Register({"RetailerRegionRebateInfoDeleteRow", {{"@RetailerRegionRebateInfoID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM RetailerRegionRebateInfo WHERE RetailerRegionRebateInfoID = ?",
                               {call["@RetailerRegionRebateInfoID"]});
              }});
    // One row when the region has chosen the option (region first, then the option type).
    Register({"GetRetailRebateVisualOption",
              {{"@RetailerRegionID", ado::adInteger, 4}, {"@RetailerRebateVisualOptionTypeID", ado::adInteger, 4}},
              [](Call& call) {
                  call.returnRows("SELECT RetailerRebateVisualOptionTypeID, RetailerRegionID FROM RetailerRebateVisualOption "
                                  "WHERE RetailerRegionID = ? AND RetailerRebateVisualOptionTypeID = ?",
                                  {call["@RetailerRegionID"], call["@RetailerRebateVisualOptionTypeID"]});
              }});
    // Every option the region has chosen, in option-type order.
    Register({"GetRetailRebateVisualOptionAll", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT RetailerRebateVisualOptionTypeID, RetailerRegionID FROM RetailerRebateVisualOption "
                                  "WHERE RetailerRegionID = ? ORDER BY RetailerRebateVisualOptionTypeID",
                                  {call["@RetailerRegionID"]});
              }});
}

}  // namespace procedures
