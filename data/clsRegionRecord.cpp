/*
 * Looks up the regional sales manager above a field technical manager through a self-join of the
 * managers table. It also exposes that lookup to the region records, adding their error tag.
 */
#include "data/clsRegionRecord.h"

#include "data/FirstRow.h"

std::string RegionalSalesManagerName(const SQLExec& exec, int32_t managerID, int32_t* rsmID) {
    auto rs = exec.ExecSimpleSQL("SELECT ftm.RSM_ID, rsm.ManagerName "
                                 "FROM FieldTechnicalManagers AS ftm "
                                 "LEFT JOIN FieldTechnicalManagers AS rsm "
                                 "ON ftm.RSM_ID = rsm.ManagerID "
                                 "WHERE ftm.ManagerTypeCode <> 'R' "
                                 "AND ftm.ManagerID = " + std::to_string(managerID),
                                 false);
    std::string name;
    try {
        // Both outputs are set only when a row comes back; otherwise the caller's rsmID is left as
        // it was and "" is returned.
        if (rs && clsdb_detail::hasRow(*rs)) {
            if (rsmID) *rsmID = rs->Fields(basic::Variant("RSM_ID")).Value().toLong();
            name = FrameWork::ConvertType(rs->Fields(basic::Variant("ManagerName")).Value(), basic::vbString).toString();
        }
    } catch (...) {
        // The recordset is closed on the error path too before the exception goes on, so a failed
        // read does not leave it open.
        clsdb_detail::closeQuietly(rs);
        throw;
    }
    clsdb_detail::closeQuietly(rs);
    return name;
}

std::string clsRegionRecord::FindRSManagerMatch(const basic::Variant& managerID) const {
    try {
        if (managerID.isNull()) return "";
        return RegionalSalesManagerName(*exec_, managerID_);
    } catch (...) { basic::Reraise("[" + recordName() + ".FindRSManagerMatch]"); }
}
