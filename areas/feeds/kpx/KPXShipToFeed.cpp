/*
 * Binds the KPX ship-to feed to the shared database object: each of its four methods hands
 * straight on to one gDB() call, and ReadStored passes an empty code.
 */
#include "areas/feeds/kpx/clsKPXShipToImport.h"
#include "data/clsDB.h"

namespace feeds {

std::shared_ptr<ado::Recordset> KPXShipToFeed::ReadStored() {
    std::string code;
    return gDB().GetAllKPXShipTo(code);
}

std::shared_ptr<clsKPXShipTo> KPXShipToFeed::GetStored(const std::string& name, int32_t shipToID) {
    return gDB().GetKPXShipTo(name, shipToID);
}

std::shared_ptr<clsKPXShipTo> KPXShipToFeed::Create() { return gDB().CreateKPXShipTo(); }

std::shared_ptr<ado::Recordset> KPXShipToFeed::FindRoot(const std::string& name) {
    return gDB().FindKPXRetailerRoot(name);
}

}  // namespace feeds
