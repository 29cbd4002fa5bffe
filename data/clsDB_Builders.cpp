// The gateway's builder lookups: rebate base types and builder amount types.
#include "data/clsDB.h"

std::shared_ptr<ado::Recordset> clsDB::GetBuilderRebateBaseTypes() {
    try {
        // Type 99 marks a program assignment, never an amount.
        return simple("SELECT BuilderRebateBaseTypeID, "
                      "BuilderRebateBaseDesc + ' (' + ISNULL(CAST(rt.Code AS VARCHAR(4)), '') + ')' AS BuilderRebateBaseDesc, "
                      "AccrualGroupingID, ReductionTypeID, AmtTypeUnits, BaseTypeUnits "
                      "FROM BuilderRebateBaseType AS brt "
                      "LEFT JOIN dbo.ReductionTypes AS rt ON rt.ID = brt.ReductionTypeID "
                      "WHERE BuilderRebateBaseTypeID <> 99 ORDER BY 2");
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRebateBaseTypes]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuilderAmtTypes() {
    try {
        // A grouping of another region type counts as none, and so gives R.
        return simple("SELECT BuilderRebateBaseTypeID, "
                      "BuilderRebateBaseDesc + ' (' + CASE ISNULL(b.GroupingTypeCode, 'II') WHEN 'III' THEN 'P' "
                      "WHEN 'IV' THEN 'F' ELSE 'R' END + ')' AS BuilderRebateBaseDesc, "
                      "AccrualGroupingID, ReductionTypeID, AmtTypeUnits, BaseTypeUnits "
                      "FROM BuilderRebateBaseType AS brt "
                      "LEFT JOIN dbo.ReductionTypes AS rt ON rt.ID = brt.ReductionTypeID "
                      "LEFT JOIN AccrualGroupings as b ON b.ID = brt.AccrualGroupingID  AND b.RegionTypeCode = 'B' "
                      "WHERE rt.TypeCode IN ('R','P') ORDER BY 2");
    } catch (...) { basic::Reraise("[clsDB_GetBuilderAmtTypes]"); }
}
