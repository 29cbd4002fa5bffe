#pragma once
// "Choose Ship-To" of the KPX feed (areas/feeds/ShipToChooseForm.h): the live ship-tos of
// KPXShipTo; the caller reads KPXShipToID back.
#include "areas/feeds/ShipToChooseForm.h"

class fKPXShipToChoose : public feeds::ShipToChooseForm {
    Q_OBJECT
public:
    fKPXShipToChoose();

    static constexpr long colKPXShipToID = colShipToKey;

    int32_t KPXShipToID() const { return ChosenShipToKey(); }
};
