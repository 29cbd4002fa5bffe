// The gateway's retailer region queries.
#include "data/clsDB.h"

std::shared_ptr<ado::Recordset> clsDB::GetRetailerRegionRecordset() {
    // Every column and row of RetailerRegion, with no filter and no order.
    try { return dbExec_->RunSQLReturnRS_RW("SELECT * FROM RetailerRegion", {}); }
    catch (...) { basic::Reraise("[clsDB_GetRetailerRegionRecordset]"); }
}
