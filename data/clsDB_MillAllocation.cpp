// The gateway's mill allocation queries: a retailer region's definitions (one per mill) with
// their percent and criteria records, the tests of the method a region uses, and the deletes
// that clear a region's definitions or the rows of one method. Each delete of several
// statements runs them as one unit of work, so a failure part way leaves the region's
// allocation as it was.
#include "data/FirstRow.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsRetailMillAlloc.h"
#include "data/clsRetailMillAllocCriteria.h"

using namespace clsdb_detail;

namespace {

// The RetailMillAllocID of every row, in row order.
std::vector<int32_t> allocationIDs(const std::shared_ptr<ado::Recordset>& rs) {
    std::vector<int32_t> ids;
    // basic::CLng turns each field's Variant into an int32_t. An empty recordset gives an empty
    // vector, so a caller's loop simply does nothing.
    forEachRow(rs, [&](ado::Recordset& row) { ids.push_back(basic::CLng(row.Fields(basic::Variant("RetailMillAllocID")).Value())); });
    return ids;
}

}  // namespace

std::shared_ptr<ado::Recordset> clsDB::GetRetailMillAllocRecordset(int32_t retailerRegionID) {
    // execText builds the query text from the name and the region ID, and simple runs it. The next
    // two methods take the same path with their own name and key.
    try { return simple(execText("GetRetailMillAlloc", {retailerRegionID})); }
    catch (...) { basic::Reraise("[clsDB_GetRetailMillAllocRecordset]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetUnAllocatedMills(int32_t retailerRegionID) {
    try { return simple(execText("GetUnAllocatedMills", {retailerRegionID})); }
    catch (...) { basic::Reraise("[clsDB_GetUnAllocatedMills]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailMillAllocProducts(int32_t retailMillAllocID) {
    try { return simple(execText("GetRetailMillAllocProducts", {retailMillAllocID})); }
    catch (...) { basic::Reraise("[clsDB_GetRetailMillAllocProducts]"); }
}

bool clsDB::RetailMillAllocByProductHasDuplicates(int32_t retailerRegionID) {
    // Only whether the duplicate check returns a row matters here. Any row counts as a duplicate
    // and an empty result as none. The By State and By RetailerRegion tests below work the same
    // way.
    try { return anyRow(simple(execText("CheckDuplicates_RetailMillAllocByProduct", {retailerRegionID}))); }
    catch (...) { basic::Reraise("[clsDB_RetailMillAllocByProductHasDuplicates]"); }
}

bool clsDB::RetailMillAllocByStateHasDuplicates(int32_t retailerRegionID) {
    try { return anyRow(simple(execText("CheckDuplicates_RetailMillAllocByState", {retailerRegionID}))); }
    catch (...) { basic::Reraise("[clsDB_RetailMillAllocByStateHasDuplicates]"); }
}

bool clsDB::RetailMillAllocbyRetailerRegionHasDuplicates(int32_t retailerRegionID) {
    try { return anyRow(simple(execText("CheckDuplicates_RetailMillAllocByRetailerRegion", {retailerRegionID}))); }
    catch (...) { basic::Reraise("[clsDB_RetailMillAllocbyRetailerRegionHasDuplicates]"); }
}

bool clsDB::IsRetailMillAllocDefined(int32_t retailerRegionID, int32_t millID) {
    try {
        // True as soon as the region has any RetailMillAlloc row for this mill. Only
        // RetailMillAllocID is selected because no column is read.
        return anyRow(simple("SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = " +
                             std::to_string(retailerRegionID) + " and MillID = " + std::to_string(millID)));
    } catch (...) { basic::Reraise("[clsDB_IsRetailMillAllocDefined]"); }
}

std::shared_ptr<clsRetailMillAlloc> clsDB::GetRetailMillAllocObject(int32_t retailerRegionID, int32_t millID) {
    try {
        // firstRecord builds the object from the first row of the result, using the gateway's
        // connect string.
        auto allocation = firstRecord<clsRetailMillAlloc>(
            simple(execText("GetRetailMillAllocByRetailMill", {retailerRegionID, millID})), dbExec_->ConnectString());
        // LoadSelectionData runs only on an object that was found. An empty pointer is returned
        // unchanged, and IsRetailerRebateAdvancedDefined tests for exactly that.
        if (allocation) allocation->LoadSelectionData();
        return allocation;
    } catch (...) { basic::Reraise("[clsDB_GetRetailMillAllocObject]"); }
}

std::shared_ptr<clsRetailMillAllocByPercent> clsDB::GetRetailMillAllocByPercent(int32_t retailMillAllocID) {
    try {
        // The lambda is firstRecordOr's fallback and calls CreateRetailMillAllocByPercent. It
        // captures this so that it can reach that member.
        return firstRecordOr<clsRetailMillAllocByPercent>(
            simple("SELECT * FROM RetailMillAllocByPercent WHERE RetailMillAllocID = " + std::to_string(retailMillAllocID)),
            dbExec_->ConnectString(), [this] { return CreateRetailMillAllocByPercent(); });
    } catch (...) { basic::Reraise("[clsDB_GetRetailMillAllocByPercent]"); }
}

std::shared_ptr<clsRetailMillAllocByPercent> clsDB::GetRetailMillAllocPercentByMill(int32_t retailerRegionID,
                                                                                   int32_t millID) {
    try {
        // This uses the same fallback as above, but it finds the percent row through the join on
        // region and mill. The caller therefore needs no RetailMillAllocID first.
        return firstRecordOr<clsRetailMillAllocByPercent>(
            simple("select * FROM RetailMillAllocByPercent p, RetailMillAlloc a Where p.RetailMillAllocID = "
                   "a.RetailMillAllocID AND a.RetailerRegionID = " + std::to_string(retailerRegionID) +
                   " AND a.MillID = " + std::to_string(millID)),
            dbExec_->ConnectString(), [this] { return CreateRetailMillAllocByPercent(); });
    } catch (...) { basic::Reraise("[clsDB_GetRetailMillAllocPercentByMill]"); }
}

std::shared_ptr<RecordList<clsRetailMillAlloc>> clsDB::GetRetailMillAllocCollection(int32_t retailerRegionID) {
    try {
        auto allocations = std::make_shared<RecordList<clsRetailMillAlloc>>();
        // The region's list is read once, and then each mill is fetched again as a full object
        // with its selection data. A region with n mills costs n+1 queries plus n loads.
        forEachRow(GetRetailMillAllocRecordset(retailerRegionID), [&](ado::Recordset& row) {
            const int32_t mill = basic::CLng(row.Fields(basic::Variant("MillID")).Value());
            // A mill listed a moment ago whose definition has gone since is no definition to use.
            auto allocation = requireObject(GetRetailMillAllocObject(retailerRegionID, mill));
            // Keying on recordKey of RetailMillAllocID lets the collection be searched by
            // allocation ID.
            allocations->Add(allocation, recordKey(allocation->RetailMillAllocID()));
        });
        return allocations;
    } catch (...) { basic::Reraise("[clsDB_GetRetailMillAllocCollection]"); }
}

bool clsDB::IsRetailerRebateAdvanced(int32_t retailerRegionID) {
    try {
        // Ordering by CreationDate descending puts the newest rebate-info row first, and that is
        // the row firstBool reads, so older rows for the region have no effect.
        return firstBool(simple("SELECT RebateTypeAdvanced FROM RetailerRegionRebateInfo WHERE RetailerRegionID = " +
                                std::to_string(retailerRegionID) + " ORDER BY CreationDate Desc"),
                         "RebateTypeAdvanced");
    } catch (...) { basic::Reraise("[clsDB_IsRetailerRebateAdvanced]"); }
}

bool clsDB::IsRetailerRebateAdvancedDefined(int32_t retailerRegionID, int32_t millID) {
    try {
        auto allocation = GetRetailMillAllocObject(retailerRegionID, millID);
        // With no definition for this mill, the answer is false and the method tables are not
        // queried.
        if (!allocation) return false;
        const std::string id = std::to_string(allocation->RetailMillAllocID());
        // The same ID is tested in each of the three method tables. UNION merges the results, so
        // any row at all means at least one criteria row exists for this allocation.
        return anyRow(simple("select RetailMillAllocID FROM RetailMillAllocByProduct WHERE RetailMillAllocID = " + id +
                             " UNION select RetailMillAllocID FROM RetailMillAllocByState WHERE RetailMillAllocID = " + id +
                             " UNION select RetailMillAllocID FROM RetailMillAllocByRetailerRegion WHERE "
                             "RetailMillAllocID = " + id));
    } catch (...) { basic::Reraise("[clsDB_IsRetailerRebateAdvancedDefined]"); }
}

void clsDB::DeleteRetailMillAllocData(int32_t retailerRegionID) {
    try {
        UnitOfWork unit;
        // Every ID is read into a vector by allocationIDs before the first delete runs. Each row
        // is then removed on its own through deleteRowText.
        for (int32_t id : allocationIDs(simple("SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = " +
                                               std::to_string(retailerRegionID))))
            simple(deleteRowText("RetailMillAlloc", id));
        // Commit is reached only after every delete has run. An exception from any delete skips it
        // and goes to Reraise.
        unit.Commit();
    } catch (...) { basic::Reraise("[clsDB_DeleteRetailMillAllocData]"); }
}

void clsDB::DeleteRetailMillAllocByRetailMill(int32_t retailerRegionID, int32_t millID) {
    try {
        UnitOfWork unit;
        // This is the same pattern narrowed to one mill. The loop copes with zero rows or several
        // rows for the pair.
        for (int32_t id : allocationIDs(simple("SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = " +
                                               std::to_string(retailerRegionID) + " AND MillID = " +
                                               std::to_string(millID))))
            simple(deleteRowText("RetailMillAlloc", id));
        unit.Commit();
    } catch (...) { basic::Reraise("[clsDB_DeleteRetailMillAllocByRetailMill]"); }
}

void clsDB::DeleteRetailMillAllocSimple(int32_t retailerRegionID) {
    // The by-ID delete runs one DELETE at most, so unlike the advanced delete this method opens no
    // UnitOfWork.
    try { DeleteRetailMillAllocSimpleByRMAID(GetRetailMillAllocIDs(retailerRegionID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteRetailMillAllocSimple]"); }
}

void clsDB::DeleteRetailMillAllocAdvanced(int32_t retailerRegionID) {
    try {
        UnitOfWork unit;
        // The three method-table deletes run inside this unit, so they are committed together or
        // not at all.
        DeleteRetailMillAllocAdvancedByRMAID(GetRetailMillAllocIDs(retailerRegionID));
        unit.Commit();
    } catch (...) { basic::Reraise("[clsDB_DeleteRetailMillAllocAdvanced]"); }
}

std::string clsDB::GetRetailMillAllocIDs(int32_t retailerRegionID) {
    try {
        std::string list;
        for (int32_t id : allocationIDs(simple("SELECT RetailMillAllocID FROM RetailMillAlloc WHERE RetailerRegionID = " +
                                               std::to_string(retailerRegionID))))
            list += std::to_string(id) + ",";
        if (!list.empty()) list.pop_back();
        return list;
    } catch (...) { basic::Reraise("[clsDB_GetRetailMillAllocIDs]"); }
}

void clsDB::DeleteRetailMillAllocSimpleByRMAID(const std::string& allocationIDs) {
    try {
        // An empty list returns without a query, since it would otherwise produce the text IN ().
        if (allocationIDs.empty()) return;
        // The list is pasted into IN (...) as it is, so it must be integers separated by commas,
        // such as GetRetailMillAllocIDs builds.
        simple("DELETE RetailMillAllocByPercent WHERE RetailMillAllocID IN (" + allocationIDs + ")");
    } catch (...) { basic::Reraise("[clsDB_DeleteRetailMillAllocSimpleByRMAID]"); }
}

void clsDB::DeleteRetailMillAllocAdvancedByRMAID(const std::string& allocationIDs) {
    try {
        if (allocationIDs.empty()) return;
        // This runs one DELETE per method table, each limited to the listed allocation IDs. It
        // opens no unit of its own, so grouping the three deletes is left to the caller, as
        // DeleteRetailMillAllocAdvanced does.
        for (const char* table : {"RetailMillAllocByProduct", "RetailMillAllocByRetailerRegion", "RetailMillAllocByState"})
            simple(std::string("DELETE ") + table + " WHERE RetailMillAllocID IN (" + allocationIDs + ")");
    } catch (...) { basic::Reraise("[clsDB_DeleteRetailMillAllocAdvancedByRMAID]"); }
}
