// The gateway's Kestrin queries: the Kestrin window's grids of accounts, point entries and the
// mills an entry is charged to, their deletes, and the test that refuses a mill twice.
#include "data/FirstRow.h"
#include "data/clsDB.h"

using namespace clsdb_detail;

// Runs the query through RunSQLReturnRS_RW with the display aliases 'Name' and 'Account #',
// ordered by account name. KestrinAccountID is carried in each row as the key that the per-account
// methods below take. Any exception goes to basic::Reraise with a tag naming this method.
std::shared_ptr<ado::Recordset> clsDB::GetKestrinAccountsRecordset() {
    try {
        return dbExec_->RunSQLReturnRS_RW("SELECT KestrinAccountName 'Name', KestrinAccountNo 'Account #', "
                                          "KestrinAccountID From KestrinAccount ORDER BY KestrinAccountName",
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetKestrinAccountsRecordset]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuilderKestrinRecordset(int32_t kestrinAccountID) {
    try {
        // The account ID is put into the SQL text with std::to_string, so only an integer reaches
        // the statement. The newest entry comes first because of the ORDER BY on
        // BuilderKestrinDate desc.
        return dbExec_->RunSQLReturnRS_RW("select BuilderKestrinPoints 'Points Redeemed', BuilderKestrinDate 'Date', "
                                          "BuilderKestrinID From BuilderKestrin where KestrinAccountID = " +
                                              std::to_string(kestrinAccountID) + " order by BuilderKestrinDate desc ",
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetBuilderKestrinRecordset]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuilderKestrinMillAllocRecordset(int32_t builderKestrinID) {
    try {
        // The inner join on MillID puts the mill's name beside each allocation row, and a row
        // whose MillID has no Mill is left out. There is no ORDER BY, so the server decides the
        // row order.
        return dbExec_->RunSQLReturnRS_RW("select MillName 'Mill', BuilderKestrinMillAllocID From Mill , "
                                          "BuilderKestrinMillAlloc Where BuilderKestrinMillAlloc.MillID = Mill.MillID and "
                                          "BuilderKestrinID = " + std::to_string(builderKestrinID),
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetBuilderKestrinMillAllocRecordset]"); }
}

void clsDB::DeleteKestrinAccount(int32_t kestrinAccountID) {
    // deleteRowText builds the delete for the table and ID, and simple runs it. The two deletes
    // below follow the same path for their own tables.
    try { simple(deleteRowText("KestrinAccount", kestrinAccountID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteKestrinAccount]"); }
}

void clsDB::DeleteBuilderKestrin(int32_t builderKestrinID) {
    try { simple(deleteRowText("BuilderKestrin", builderKestrinID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteBuilderKestrin]"); }
}

void clsDB::DeleteBuilderKestrinMillAlloc(int32_t builderKestrinMillAllocID) {
    try { simple(deleteRowText("BuilderKestrinMillAlloc", builderKestrinMillAllocID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteBuilderKestrinMillAlloc]"); }
}

bool clsDB::BuilderKestrinMillAllocExists(int32_t builderKestrinID, int32_t millID) {
    try {
        // Only whether the query returns a row is used, and no columns are read. True means this
        // entry already has an allocation to this mill, which is the test run before a mill is
        // added to an entry.
        return anyRow(simple("select * from BuilderKestrinMillAlloc where BuilderKestrinID = " +
                             std::to_string(builderKestrinID) + " AND MillID = " + std::to_string(millID)));
    } catch (...) { basic::Reraise("[clsDB_BuilderKestrinMillAllocExists]"); }
}
