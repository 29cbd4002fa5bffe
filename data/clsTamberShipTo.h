#pragma once
// One ship-to of the Tamber feed (TamberShipTo).
#include "data/clsFeedShipTo.h"

class clsTamberShipTo : public clsFeedShipTo {
public:
    clsTamberShipTo() : clsFeedShipTo("TamberShipTo", "TamberShipToID") {}
    std::string typeName() const override { return "clsTamberShipTo"; }

    int32_t TamberShipToID() const { return id_; }
    void setTamberShipToID(int32_t id) { id_ = id; }
};
