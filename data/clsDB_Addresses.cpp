// The gateway's customer address queries, and the KPX sales processing that carries an
// address method's name.
#include "common/FeedDistributors.h"
#include "data/FirstRow.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"

using namespace clsdb_detail;

std::shared_ptr<clsCustomerAddress> clsDB::GetCustomerAddress(int32_t regionID, const std::string& regionTypeCode) {
    try {
        // The code is the program's ("D", "R", "B"); an apostrophe in it is doubled all the same.
        return firstRecord<clsCustomerAddress>(
            dbExec_->RunSQLReturnRS("SELECT * FROM CustomerAddresses WHERE RegionID = " + std::to_string(regionID) +
                                    " AND RegionTypeCode = '" + basic::Replace(regionTypeCode, "'", "''") + "'"),
            dbExec_->ConnectString());
    } catch (...) { basic::Reraise("[clsDB_GetCustomerAddress]"); }
}

void clsDB::DeleteCustomerAddress(int32_t addressID) {
    try { simple(deleteRowText("CustomerAddress", addressID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteCustomerAddress]"); }
}

void clsDB::UpdateCustomerAddress(int32_t) {
    try {
        if (ReadFeedDistroID("KPXDistroID") <= 0)
            raiseGuard("UpdateKPXSalesData", "Can't update KPX ShipTo's, KPX Distributor ID has not been set.",
                       kKpxDistributorNotSet);
        simple("exec UpdateKPXSalesData ");
    } catch (...) { basic::Reraise("[clsDB_UpdateCustomerAddress]"); }
}
