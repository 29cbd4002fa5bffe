/*
 * Binds the shared ship-to feed steps to the Tamber queries of the global database object.
 */
#include "areas/feeds/tamber/clsTamberShipToImport.h"
#include "data/clsDB.h"

namespace feeds {

std::shared_ptr<ado::Recordset> TamberShipToFeed::ReadStored() { return gDB().GetAllTamberShipTo(); }

std::shared_ptr<clsTamberShipTo> TamberShipToFeed::GetStored(const std::string& name, int32_t shipToID) {
    return gDB().GetTamberShipTo(name, shipToID);
}

std::shared_ptr<clsTamberShipTo> TamberShipToFeed::Create() { return gDB().CreateTamberShipTo(); }

// Searches retailer roots by name; the caller walks the returned recordset.
std::shared_ptr<ado::Recordset> TamberShipToFeed::FindRoot(const std::string& name) {
    return gDB().FindTamberRetailerRoot(name);
}

}  // namespace feeds
