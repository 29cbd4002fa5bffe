// The gateway's builder grids of yearly accruals, actuals and rebate base amounts, with the
// accrual and actual deletes. The amount types are with the builder lookups (clsDB_Builders.cpp).
#include "data/FirstRow.h"
#include "data/clsDB.h"

using namespace clsdb_detail;

// An updatable recordset for a grid: the aliases 'Year' and 'Accrual Amount' become its column
// headings, the newest year comes first, and BuilderRegionAccrualID comes last as the row key that
// DeleteBuilderRegionAccrual takes.
std::shared_ptr<ado::Recordset> clsDB::GetBuilderRegionAccrualRecordset(int32_t builderRegionID) {
    try {
        return dbExec_->RunSQLReturnRS_RW("SELECT BuilderRegionAccrualYear as 'Year', BuilderRegionAccrualAmt as "
                                          "'Accrual Amount', BuilderRegionAccrualID FROM BuilderRegionAccrual WHERE "
                                          "BuilderRegionID = " + std::to_string(builderRegionID) +
                                          " ORDER BY BuilderRegionAccrualYear desc");
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRegionAccrualRecordset]"); }
}

// The statement that deleteRowText builds for this table and ID is run through simple, and its
// result is not read.
void clsDB::DeleteBuilderRegionAccrual(int32_t builderRegionAccrualID) {
    try { simple(deleteRowText("BuilderRegionAccrual", builderRegionAccrualID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteBuilderRegionAccrual]"); }
}

// SimpleBuilderRegionList's text is placed after FROM, so it is read as a table of RegionID
// values. The inner join with BuilderRebateBaseType drops any actual whose amount type has no row
// there, and the newest dates come first.
std::shared_ptr<ado::Recordset> clsDB::GetBuilderActualRecordset(int32_t builderRegionID) {
    try {
        // The actuals of the builder's region and of every region below it.
        const std::string regions = SimpleBuilderRegionList(builderRegionID);
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT BuilderActual.BuilderAmtTypeID as 'Amount Type', ActualAmt  as 'Amount', ActualDate as 'Date', "
            "BuilderActualID From BuilderActual , BuilderRebateBaseType Where BuilderActual.BuilderAmtTypeID = "
            "BuilderRebateBaseType.BuilderRebateBaseTypeID and BuilderActual.BuilderRegionID IN (SELECT RegionID FROM " +
            regions + ") Order By ActualDate Desc ");
    } catch (...) { basic::Reraise("[clsDB_GetBuilderActualRecordset]"); }
}

void clsDB::DeleteBuilderActual(int32_t builderActualID) {
    try { simple(deleteRowText("BuilderActual", builderActualID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteBuilderActual]"); }
}

// The join is inner, so an amount whose type is missing from BuilderRebateBaseType is not listed
// either.
std::shared_ptr<ado::Recordset> clsDB::GetBuilderRebateBaseAmtRecordSet(int32_t builderRegionID) {
    try {
        // Type 99 rows assign a program and are no amounts.
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT BuilderRebateBaseDesc as 'Type', BuilderRebateBaseValue as 'Amount', BuilderRebateBaseAmtID From "
            "BuilderRebateBaseAmt a, BuilderRebateBaseType t Where a.BuilderRebateBaseTypeID = t.BuilderRebateBaseTypeID "
            "AND t.BuilderRebateBaseTypeID <> '99' AND BuilderRegionID = " + std::to_string(builderRegionID));
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRebateBaseAmtRecordSet]"); }
}
