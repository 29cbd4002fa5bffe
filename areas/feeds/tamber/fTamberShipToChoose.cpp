/*
 * Configures the shared ship-to chooser for TamberShipTo: its key column, the chooser query and
 * the retailer-region link.
 */
#include "areas/feeds/tamber/fTamberShipToChoose.h"

#include "data/clsDB.h"

fTamberShipToChoose::fTamberShipToChoose()
    : ShipToChooseForm({"fTamberShipToChoose", "TamberShipToID", [] { return gDB().GetAllTamberShipTo_Chooser(); },
                        [](int32_t shipTo, int32_t region) { gDB().AssociateTamberShipToRetailer(shipTo, region); }}) {}
