// The gateway's builder lookups: rebate base types and builder amount types, base amounts and
// yearly accruals.
#include "data/FirstRow.h"
#include "data/clsDB.h"

using namespace clsdb_detail;

// Each description gets its reduction type's code in parentheses. A description Model with no
// reduction type reads "Model ()", because ISNULL turns the missing code into ''. ORDER BY 2 sorts
// on that built text.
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

// Worked: grouping code III gives "(P)", IV gives "(F)", and II or no grouping gives "(R)". The
// test on rt.TypeCode drops every type without a reduction type, even though the join is a left
// join.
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

// The whole row is fetched, and only the first row's BuilderRebateBaseDesc is read.
std::string clsDB::GetBuilderAmtTypeName(int32_t builderRebateBaseTypeID) {
    try {
        // A Null description reads as "".
        return firstText(simple("select * from BuilderRebateBaseType where BuilderRebateBaseTypeID = " +
                                std::to_string(builderRebateBaseTypeID)),
                         "BuilderRebateBaseDesc");
    } catch (...) { basic::Reraise("[clsDB_GetBuilderAmtTypeName]"); }
}

// True when the region holds at least one amount row of the type, whatever its value.
bool clsDB::BuilderRebateAmtTypeExists(int32_t builderRegionID, int32_t builderRebateBaseTypeID) {
    try {
        return anyRow(simple("select * from BuilderRebateBaseAmt where BuilderRegionID = " +
                             std::to_string(builderRegionID) +
                             " and BuilderRebateBaseTypeID = " + std::to_string(builderRebateBaseTypeID)));
    } catch (...) { basic::Reraise("[clsDB_BuilderRebateAmtTypeExists]"); }
}

// Takes the amount row's own ID, the last column of GetBuilderRebateBaseAmtRecordSet.
void clsDB::DeleteBuilderRebateBaseAmt(int32_t builderRebateBaseAmtID) {
    try { simple(deleteRowText("BuilderRebateBaseAmt", builderRebateBaseAmtID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteBuilderRebateBaseAmt]"); }
}

// True when any accrual row exists for the region and year; a second row for the same year makes
// no difference.
bool clsDB::BuilderRegionAccrualExists(int32_t builderRegionID, int32_t year) {
    try {
        return anyRow(simple("SELECT * FROM BuilderRegionAccrual WHERE BuilderRegionID = " +
                             std::to_string(builderRegionID) + " AND BuilderRegionAccrualYear = " + std::to_string(year)));
    } catch (...) { basic::Reraise("[clsDB_BuilderRegionAccrualExists]"); }
}

// Returns the amount of the first row found for the region and year, as Currency through
// firstCurrency.
basic::Currency clsDB::GetBuilderRegionAccrualAmount(int32_t builderRegionID, int32_t year) {
    try {
        return firstCurrency(simple("SELECT BuilderRegionAccrualAmt FROM BuilderRegionAccrual WHERE BuilderRegionID = " +
                                    std::to_string(builderRegionID) +
                                    " AND BuilderRegionAccrualYear = " + std::to_string(year)),
                             "BuilderRegionAccrualAmt");
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRegionAccrualAmount]"); }
}
