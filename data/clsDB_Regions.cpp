// The gateway's region queries: the retailer region record and its recordsets, the duplicate
// tests the three bulk imports run, and the pick lists of the three kinds of region.
#include "data/FirstRow.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "data/clsRetailerRegion.h"

using namespace clsdb_detail;

namespace {

// What one pick list differs in: its table, columns and the type code of its display name.
struct PickList {
    // Builds the region reads and the duplicate tests as SQL or procedure text and runs them
    // through simple or dbExec_. The three pick lists share one SQL shape, filled in from a
    // PickList of table and column names. The three duplicate tests each run a Find…Duplicate
    // procedure and share duplicateFound, which turns the procedure's result into a bool and an
    // ID. Every clsDB method here wraps its work in a catch that hands any exception to
    // basic::Reraise with the method's bracketed name.
    const char* table;
    const char* idColumn;
    const char* parentColumn;
    const char* typeCode;
    const char* nameColumn;
};

// Rows with the 0x1000 bit of Attributes set are left out, with a null counting as 0. With
// parentID 0 every row passes, while with 12 for builders the text gains AND
// (br.BuilderRegionParentID = 12). Rows sort by their ID column.
std::string pickListSQL(const PickList& list, int32_t parentID) {
    // The alias br stays for every table.
    std::string sql = std::string("SELECT dbo.udf_ProperNameFromID(br.") + list.idColumn + ",'" + list.typeCode + "') AS " +
                      list.nameColumn + ", br.* FROM " + list.table + " AS br " +
                      "WHERE ((ISNULL(br.Attributes, 0) & 0x1000) <> 0x1000) ";
    if (parentID != 0) sql += std::string("AND (br.") + list.parentColumn + " = " + std::to_string(parentID) + ") ";
    return sql + "ORDER BY br." + list.idColumn;
}

// A duplicate test's answer: with a row, true and the first row's ID through `id`; with none,
// false and `id` as it was.
bool duplicateFound(const std::shared_ptr<ado::Recordset>& rs, const char* idColumn, int32_t& id) {
    // The empty Variant that firstField gives is the no-row case, which is reported as no
    // duplicate.
    basic::Variant first = firstField(rs, basic::Variant(idColumn));
    if (first.isEmpty()) return false;
    id = basic::CLng(first);
    return true;
}

}  // namespace

std::shared_ptr<clsRetailerRegion> clsDB::GetRetailerRegion(int32_t lRetailerRegionID) {
    try {
        return recordFromResult<clsRetailerRegion>(simple(execText("GetRetailerRegion", {lRetailerRegionID})),
                                                   dbExec_->ConnectString());
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegion]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailerRegionRoots() {
    try {
        // A root is a region with no parent or whose parent ID is its own ID, and the roots sort
        // by description.
        return simple("SELECT * from RetailerRegion where (RetailerRegionParentID IS NULL OR "
                      "ISNULL(RetailerRegionParentID, 0) = RetailerRegionID) ORDER BY RetailerRegionDesc");
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionRoots]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetAllRetailers() {
    try {
        // The inactive test sits in the join and tests the row itself: an inactive row comes
        // back all the same, without its division's name.
        return dbExec_->RunSQLReturnRS("SELECT rr.*, r.RetailerRegionDesc AS DivisionName "
                                       "FROM RetailerRegion AS rr "
                                       "LEFT JOIN RetailerRegion AS r ON r.RetailerRegionID = rr.DivisionID AND "
                                       "(ISNULL(rr.Attributes, 0) & 0x1000) <> 0x1000 "
                                       "ORDER BY rr.RetailerRegionID",
                                       {});
    } catch (...) { basic::Reraise("[clsDB_GetAllRetailers]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailerRegionGroup(int32_t retailerRegionParentID) {
    try {
        // The tree's ID string passes through inListOrNone before going into IN (...).
        // RetailerHasSomeNoProductSalesData handles an empty tree differently, by returning early.
        return dbExec_->RunSQLReturnRS_RW("SELECT * FROM RetailerRegion WHERE RetailerRegionID IN (" +
                                              inListOrNone(GetRetailerRegionTree_FlatString(retailerRegionParentID)) +
                                              ")",
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionGroup]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetAllRetailerRegionStates(int32_t retailerRegionRootID) {
    try {
        std::string sql = "SELECT DISTINCT RetailerStoreState From RetailerRegion ";
        // A root ID of 0 or below skips the WHERE clause, so the states of all retailer regions
        // come back. DISTINCT gives each state only once.
        if (retailerRegionRootID > 0)
            sql += " WHERE RetailerRegionID in (" + inListOrNone(GetRetailerRegionTree_FlatString(retailerRegionRootID)) +
                   ") ";
        return simple(sql + " ORDER BY RetailerStoreState");
    } catch (...) { basic::Reraise("[clsDB_GetAllRetailerRegionStates]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetComboBuilderList(int32_t nParentID) {
    try {
        // Each pick list runs through RunSQLReturnRS rather than the _RW form used by the retailer
        // group read.
        return dbExec_->RunSQLReturnRS(
            pickListSQL({"BuilderRegion", "BuilderRegionID", "BuilderRegionParentID", "B", "BuilderFullName"}, nParentID), {});
    } catch (...) { basic::Reraise("[clsDB_GetComboBuilderList]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetComboDistributorList(int32_t nParentID) {
    try {
        return dbExec_->RunSQLReturnRS(pickListSQL({"DistributorRegion", "DistributorRegionID", "DistributorRegionParentID",
                                                    "D", "DistributorFullName"},
                                                   nParentID),
                                       {});
    } catch (...) { basic::Reraise("[clsDB_GetComboDistributorList]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetComboRetailerList(int32_t nParentID) {
    try {
        return dbExec_->RunSQLReturnRS(
            pickListSQL({"RetailerRegion", "RetailerRegionID", "RetailerRegionParentID", "R", "RetailerFullName"}, nParentID),
            {});
    } catch (...) { basic::Reraise("[clsDB_GetComboRetailerList]"); }
}

bool clsDB::IsRetailerRegionDuplicate(const clsRetailerRegion& rr, int32_t& lRRID) {
    try {
        // The retailer test separates its values by a bare comma.
        auto rs = simple("exec FindRetailerRegionDuplicate " +
                         util_.SQLFormatChar(basic::Variant(rr.RetailerRegionDesc()), true) + "," +
                         util_.SQLFormatChar(rr.RetailerStoreNo(), true) + "," +
                         util_.SQLFormatChar(rr.RetailerStoreState(), true));
        // lRRID is changed only when the procedure returns a row.
        return duplicateFound(rs, "RetailerRegionID", lRRID);
    } catch (...) { basic::Reraise("[clsDB_IsRetailerRegionDuplicate]"); }
}

bool clsDB::IsDistributorRegionDuplicate(const clsDistributorRegion& dr, int32_t& lDRID) {
    try {
        // Here execText joins the three formatted values, where the retailer test writes its
        // separators by hand.
        auto rs = simple(execText("FindDistributorRegionDuplicate",
                                  {util_.SQLFormatChar(basic::Variant(dr.DistributorRegionName()), true),
                                   util_.SQLFormatChar(dr.DistributorRegionLocation(), true),
                                   util_.SQLFormatChar(dr.DistributorRegionState(), true)}));
        return duplicateFound(rs, "DistributorRegionID", lDRID);
    } catch (...) { basic::Reraise("[clsDB_IsDistributorRegionDuplicate]"); }
}

bool clsDB::IsBuilderRegionDuplicate(const clsBuilderRegion& br, int32_t& lBRID) {
    try {
        // Builders are tested for duplicates by name alone.
        auto rs = simple(execText("FindBuilderRegionDuplicate",
                                  {util_.SQLFormatChar(basic::Variant(br.BuilderRegionName()), true)}));
        // lBRID is changed only when a duplicate is found, so a caller sees its own value
        // otherwise.
        return duplicateFound(rs, "BuilderRegionID", lBRID);
    } catch (...) { basic::Reraise("[clsDB_IsBuilderRegionDuplicate]"); }
}
