// Procedures of the reference data: product types and retail rebate types.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

void RegisterReferenceData() {
    // Every product type, in key order: the order of product tabs and combo boxes.
    Register({"GetProducts", {}, [](Call& call) {
                  call.returnRows("SELECT ProductTypeID, ProductDesc FROM Product ORDER BY ProductTypeID");
              }});
    // The printed product types only; their order fixes the worksheets' product columns.
    Register({"GetProducts_PrintVisible", {}, [](Call& call) {
                  call.returnRows("SELECT ProductTypeID, ProductDesc FROM Product WHERE PrintVisible = 1 "
                                  "ORDER BY ProductTypeID");
              }});
    // The retail rebate types a user can pick; type 99 marks a program assignment and is
    // never offered.
    Register({"GetRetailRebateTypes", {}, [](Call& call) {
                  call.returnRows("SELECT RetailRebateTypeID, RetailRebateTypeDesc FROM RetailRebateType "
                                  "WHERE RetailRebateTypeID <> 99 ORDER BY RetailRebateTypeID");
              }});
    // A new retail rebate type from its description. It takes the first retailer accrual
    // grouping (by SortOrder) and the first rebate reduction type (by Category): the lists of
    // amount types keep only types with a rebate or price-protection reduction, so a type
    // without one would never show there. The user changes both in the type list.
    Register({"RetailRebateTypeAddRow", {{"@RetailRebateTypeDesc", ado::adVarChar, 50}}, [](Call& call) {
                  call.execute("INSERT INTO RetailRebateType (RetailRebateTypeDesc, AccrualGroupingID, ReductionTypeID) "
                               "VALUES (?, (SELECT TOP 1 ID FROM AccrualGroupings WHERE RegionTypeCode = 'R' "
                               "ORDER BY SortOrder, ID), (SELECT TOP 1 ID FROM ReductionTypes WHERE TypeCode = 'R' "
                               "ORDER BY Category, ID))",
                               {call["@RetailRebateTypeDesc"]});
              }});
    Register({"RetailRebateTypeUpdateRow",
              {{"@RetailRebateTypeID", ado::adInteger, 4}, {"@RetailRebateTypeDesc", ado::adVarChar, 50}},
              [](Call& call) {
                  call.execute("UPDATE RetailRebateType SET RetailRebateTypeDesc = ? WHERE RetailRebateTypeID = ?",
                               {call["@RetailRebateTypeDesc"], call["@RetailRebateTypeID"]});
              }});
    Register({"RetailRebateTypeDeleteRow", {{"@RetailRebateTypeID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM RetailRebateType WHERE RetailRebateTypeID = ?", {call["@RetailRebateTypeID"]});
              }});
}

}  // namespace procedures
