#pragma once
// "Choose Ship-To" of the Tamber feed (areas/feeds/ShipToChooseForm.h): the live ship-tos of
// TamberShipTo; the caller reads TamberShipToID back, and ShiptoName gives the ship-to's
// RetailerName.
#include "areas/feeds/ShipToChooseForm.h"

class fTamberShipToChoose : public feeds::ShipToChooseForm {
    Q_OBJECT
public:
    fTamberShipToChoose();

    static constexpr long colTamberShipToID = colShipToKey;

    int32_t TamberShipToID() const { return ChosenShipToKey(); }
};
