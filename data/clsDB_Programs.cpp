// The gateway's rebate program queries.
#include "data/FirstRow.h"
#include "data/clsDB.h"

using namespace clsdb_detail;

int32_t clsDB::GetRebateProgramRebateBaseTypeFromTier(int32_t tierID) {
    try {
        // A tier whose attributes are exactly 0x4000 is excluded.
        auto rs = dbExec_->RunSQLReturnRS_RW("SELECT ta.RebateBaseTypeID FROM RebateTieredAmt AS ta Where ta.TierID = " +
                                                 std::to_string(tierID) + " AND ISNULL(ta.Attributes, 0) <> 0x4000",
                                             {});
        return firstLong(rs);
    } catch (...) { basic::Reraise("[clsDB_GetRebateProgramRebateBaseTypeFromTier]"); }
}
