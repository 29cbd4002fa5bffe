/*
 * Gives the shared ship-to chooser its KPX parts: the rows listed, key and name columns, and how a
 * pick joins a retailer region.
 */
#include "areas/feeds/kpx/fKPXShipToChoose.h"

#include "data/clsDB.h"

fKPXShipToChoose::fKPXShipToChoose()
    : ShipToChooseForm({"fKPXShipToChoose", "KPXShipToID", [] { return gDB().GetAllKPXShipTo_Chooser("KPX"); },
                        [](int32_t shipTo, int32_t region) { gDB().AssociateKPXShipToRetailer(shipTo, region); },
                        "[fKPXShipToChoose.Form_Load]", "ShipToName"}) {}
