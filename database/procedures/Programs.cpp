// Procedures of the rebate programs: a retailer region's rebate information, its other rebates
// and program assignments, and the rebate workbook's options.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

std::string CountedOtherRebatesSQL() {
    // The typed columns of the other-rebate record never read Null.
    return "SELECT RetailerRegionOtherRebateID, RetailerRegionID, RetailRebateTypeID, RebateProgramID, "
           "ISNULL(OtherRebatePercent, 0) AS OtherRebatePercent, ISNULL(RebateActive, 0) AS RebateActive, "
           "ISNULL([All], 0) AS [All], ISNULL(Hub, 0) AS Hub, ISNULL(Tenlo, 0) AS Tenlo, "
           "ISNULL(Supporting, 0) AS Supporting, CreatedDate, RenewalDate, ExpirationDate, "
           "ISNULL(PriceProtection, 0) AS PriceProtection, ISNULL(AutoRenewal, 0) AS AutoRenewal "
           "FROM RetailerRegionOtherRebateInfo "
           "WHERE RetailerRegionID = ? AND ISNULL(RetailRebateTypeID, 0) <> 99 AND ISNULL(RebateActive, 0) <> 0 "
           "ORDER BY RetailerRegionOtherRebateID";
}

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
    // A retailer region's other rebates and, with type 99, its program assignments. Dates come
    // as dates or as 0 for none; the database dates the row and leaves the store kinds at their
    // defaults. The update never changes the assigned program.
    Register({"RetailerRegionOtherRebateInfoAddRow",
              {{"@RebateActive", ado::adBoolean, 1}, {"@OtherRebatePercent", ado::adDouble, 8},
               {"@RetailRebateTypeID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4},
               {"@RebateProgramID", ado::adInteger, 4}, {"@RenewalDate", ado::adVariant},
               {"@ExpirationDate", ado::adVariant}, {"@PriceProtection", ado::adBoolean, 1},
               {"@AutoRenewal", ado::adBoolean, 1}},
              [](Call& call) {
                  call.execute("INSERT INTO RetailerRegionOtherRebateInfo (RebateActive, OtherRebatePercent, "
                               "RetailRebateTypeID, RetailerRegionID, RebateProgramID, RenewalDate, ExpirationDate, "
                               "PriceProtection, AutoRenewal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               {call["@RebateActive"], call["@OtherRebatePercent"], call["@RetailRebateTypeID"],
                                call["@RetailerRegionID"], call["@RebateProgramID"],
                                DateOrNull(call["@RenewalDate"], call.name()),
                                DateOrNull(call["@ExpirationDate"], call.name()), call["@PriceProtection"],
                                call["@AutoRenewal"]});
              }});
    Register({"RetailerRegionOtherRebateInfoUpdateRow",
              {{"@RetailerRegionOtherRebateID", ado::adInteger, 4}, {"@RebateActive", ado::adBoolean, 1},
               {"@OtherRebatePercent", ado::adDouble, 8}, {"@RetailRebateTypeID", ado::adInteger, 4},
               {"@RetailerRegionID", ado::adInteger, 4}, {"@PriceProtection", ado::adBoolean, 1},
               {"@AutoRenewal", ado::adBoolean, 1}, {"@RenewalDate", ado::adVariant}, {"@ExpirationDate", ado::adVariant}},
              [](Call& call) {
                  call.execute("UPDATE RetailerRegionOtherRebateInfo SET RebateActive = ?, OtherRebatePercent = ?, "
                               "RetailRebateTypeID = ?, RetailerRegionID = ?, PriceProtection = ?, AutoRenewal = ?, "
                               "RenewalDate = ?, ExpirationDate = ? WHERE RetailerRegionOtherRebateID = ?",
                               {call["@RebateActive"], call["@OtherRebatePercent"], call["@RetailRebateTypeID"],
                                call["@RetailerRegionID"], call["@PriceProtection"], call["@AutoRenewal"],
                                DateOrNull(call["@RenewalDate"], call.name()),
                                DateOrNull(call["@ExpirationDate"], call.name()), call["@RetailerRegionOtherRebateID"]});
              }});
    Register({"RetailerRegionOtherRebateInfoDeleteRow", {{"@RetailerRegionOtherRebateID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("DELETE FROM RetailerRegionOtherRebateInfo WHERE RetailerRegionOtherRebateID = ?",
                               {call["@RetailerRegionOtherRebateID"]});
              }});
    // The region's newest rebate information: the latest CreationDate, then the highest key.
    Register({"GetMostRecentRetailerRegionRebateInfo", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT TOP 1 * FROM RetailerRegionRebateInfo WHERE RetailerRegionID = ? "
                                  "ORDER BY CreationDate DESC, RetailerRegionRebateInfoID DESC",
                                  {call["@RetailerRegionID"]});
              }});
    Register({"GetRetailerRebateOtherByRetail", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows(CountedOtherRebatesSQL(), {call["@RetailerRegionID"]});
              }});
    // One row when the region has chosen the option (region first, then the option type).
    Register({"GetRetailRebateVisualOption",
              {{"@RetailerRegionID", ado::adInteger, 4}, {"@RetailerRebateVisualOptionTypeID", ado::adInteger, 4}},
              [](Call& call) {
                  call.returnRows("SELECT RetailerRebateVisualOptionTypeID, RetailerRegionID FROM RetailerRebateVisualOption "
                                  "WHERE RetailerRegionID = ? AND RetailerRebateVisualOptionTypeID = ?",
                                  {call["@RetailerRegionID"], call["@RetailerRebateVisualOptionTypeID"]});
              }});
    // Stores a region's option; a pair stored already stays as it is and the call still
    // succeeds, reporting no row.
    Register({"RetailerRebateVisualOptionAddRow",
              {{"@RetailerRebateVisualOptionTypeID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("INSERT INTO RetailerRebateVisualOption (RetailerRebateVisualOptionTypeID, RetailerRegionID) "
                               "SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM RetailerRebateVisualOption WHERE "
                               "RetailerRebateVisualOptionTypeID = ? AND RetailerRegionID = ?)",
                               {call["@RetailerRebateVisualOptionTypeID"], call["@RetailerRegionID"],
                                call["@RetailerRebateVisualOptionTypeID"], call["@RetailerRegionID"]});
              }});
    Register({"RetailerRebateVisualOptionDeleteRow",
              {{"@RetailerRebateVisualOptionTypeID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("DELETE FROM RetailerRebateVisualOption WHERE RetailerRebateVisualOptionTypeID = ? AND "
                               "RetailerRegionID = ?",
                               {call["@RetailerRebateVisualOptionTypeID"], call["@RetailerRegionID"]});
              }});
    // The option type list: the caller numbers a new type.
    Register({"RetailerRebateVisualOptionTypeAddRow",
              {{"@RetailerRebateVisualOptionTypeID", ado::adInteger, 4},
               {"@RetailerRebateVisualOptionDesc", ado::adVarChar, 100}},
              [](Call& call) {
                  call.execute("INSERT INTO RetailerRebateVisualOptionType (RetailerRebateVisualOptionTypeID, "
                               "RetailerRebateVisualOptionDesc) VALUES (?, ?)",
                               {call["@RetailerRebateVisualOptionTypeID"], call["@RetailerRebateVisualOptionDesc"]});
                  call.setIdentity(call["@RetailerRebateVisualOptionTypeID"]);
              }});
    Register({"RetailerRebateVisualOptionTypeUpdateRow",
              {{"@RetailerRebateVisualOptionTypeID", ado::adInteger, 4},
               {"@RetailerRebateVisualOptionDesc", ado::adVarChar, 100}},
              [](Call& call) {
                  call.execute("UPDATE RetailerRebateVisualOptionType SET RetailerRebateVisualOptionDesc = ? "
                               "WHERE RetailerRebateVisualOptionTypeID = ?",
                               {call["@RetailerRebateVisualOptionDesc"], call["@RetailerRebateVisualOptionTypeID"]});
              }});
    // Every option the region has chosen, in option-type order.
    Register({"GetRetailRebateVisualOptionAll", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT RetailerRebateVisualOptionTypeID, RetailerRegionID FROM RetailerRebateVisualOption "
                                  "WHERE RetailerRegionID = ? ORDER BY RetailerRebateVisualOptionTypeID",
                                  {call["@RetailerRegionID"]});
              }});
}

}  // namespace procedures
