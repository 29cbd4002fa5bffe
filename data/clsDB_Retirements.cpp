// The gateway's retirement spans of retailer and builder regions, the product coefficients of
// retailer and distributor regions, and one rebate program with its settings for a region.
#include "data/FirstRow.h"
#include "data/clsDB.h"
#include "data/clsRebateProgram.h"

using namespace clsdb_detail;

std::shared_ptr<ado::Recordset> clsDB::GetRetailerRetirement(int32_t retailerRegionID) {
    try {
        // The retirement spans of one retailer region, earliest StartYear first.
        return dbExec_->RunSQLReturnRS_RW("SELECT StartYear, EndYear, RetireID, RetailerRegionID "
                                          "FROM RetailerRetire WHERE RetailerRegionID = " +
                                              std::to_string(retailerRegionID) + " ORDER BY StartYear",
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRetirement]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuilderRetirement(int32_t builderRegionID) {
    try {
        // The builder counterpart, read from BuilderRetire.
        return dbExec_->RunSQLReturnRS_RW("SELECT StartYear, EndYear, RetireID, BuilderRegionID "
                                          "FROM BuilderRetire WHERE BuilderRegionID = " +
                                              std::to_string(builderRegionID) + " ORDER BY StartYear",
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRetirement]"); }
}

void clsDB::CreateRetailerRetirement(int32_t retailerRegionID) {
    // Inserts a span with only the region set; StartYear and EndYear take whatever the table
    // supplies.
    try { simple("INSERT INTO RetailerRetire (RetailerRegionID) VALUES (" + std::to_string(retailerRegionID) + ")"); }
    catch (...) { basic::Reraise("[clsDB_CreateRetailerRetirement]"); }
}

void clsDB::CreateBuilderRetirement(int32_t builderRegionID) {
    try { simple("INSERT INTO BuilderRetire (BuilderRegionID) VALUES (" + std::to_string(builderRegionID) + ")"); }
    catch (...) { basic::Reraise("[clsDB_CreateBuilderRetirement]"); }
}

bool clsDB::IsRetailerRetired(int32_t retailerRegionID, int32_t queryYear) {
    // True only when the Retired column of the procedure's first row is above zero for that year;
    // zero or less means not retired.
    try { return firstLong(simple(execText("IsRetailerRetired", {retailerRegionID, queryYear})), "Retired") > 0; }
    catch (...) { basic::Reraise("[clsDB_IsRetailerRetired]"); }
}

bool clsDB::IsBuilderRetired(int32_t builderRegionID, int32_t queryYear) {
    // The builder counterpart, with the same test on Retired.
    try { return firstLong(simple(execText("IsBuilderRetired", {builderRegionID, queryYear})), "Retired") > 0; }
    catch (...) { basic::Reraise("[clsDB_IsBuilderRetired]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailerRegionCoefficientYears(int32_t lRetailerRegionID) {
    // The years for which the procedure holds coefficients for the region.
    try { return simple(execText("GetRetailerRegionCoefficientYears", {lRetailerRegionID})); }
    catch (...) { basic::Reraise("[clsDB_GetRetailerRegionCoefficientYears]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailerRegionCoefficientData(int32_t lRetailerRegionID, int32_t lYear) {
    // The coefficients of one retailer region for one year.
    try { return simple(execText("GetRetailerRegionCoefficientData", {lRetailerRegionID, lYear})); }
    catch (...) { basic::Reraise("[clsDB_GetRetailerRegionCoefficientData]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetDistributorCoefficientData(int32_t distributorRegionID, int32_t lCoefYear) {
    // The coefficients of one distributor region for one year.
    try { return simple(execText("GetDistributorCoefficientData", {distributorRegionID, lCoefYear})); }
    catch (...) { basic::Reraise("[clsDB_GetDistributorCoefficientData]"); }
}

std::shared_ptr<clsRebateProgram> clsDB::GetRebateProgram(int32_t lProgramID, int32_t lRegionID) {
    try {
        // The query comes from clsRebateProgram itself, so the columns that PopulateFromRow reads
        // match its own statement.
        const std::string sql = clsRebateProgram::StoredRowSQL(lProgramID, lRegionID);
        auto rs = dbExec_->RunSQLReturnRS(sql, {});
        std::shared_ptr<clsRebateProgram> program;
        // When no row matches, program stays empty and the caller gets an empty pointer.
        if (hasRow(*rs)) {
            // The record reads the row without binding itself, so it is bound first.
            program = std::make_shared<clsRebateProgram>();
            program->setConnectString(dbExec_->ConnectString());
            program->PopulateFromRow(rs->Fields(), dbExec_->ConnectString());
            // RememberStoredRow is given the row as read, together with the region ID.
            program->RememberStoredRow(*rs, lRegionID);
        }
        // The recordset is closed whether or not a row was found, before the result is returned.
        closeQuietly(rs);
        return program;
    } catch (...) { basic::Reraise("[clsDB_GetRebateProgram]"); }
}
