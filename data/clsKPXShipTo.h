#pragma once
// One ship-to of the KPX or the Rovell feed (KPXShipTo; its DataSource, which tells the two
// apart, is not read).
#include "data/clsFeedShipTo.h"

class clsKPXShipTo : public clsFeedShipTo {
public:
    clsKPXShipTo() : clsFeedShipTo("KPXShipTo", "KPXShipToID") {}
    std::string typeName() const override { return "clsKPXShipTo"; }

    int32_t KPXShipToID() const { return id_; }
    void setKPXShipToID(int32_t id) { id_ = id; }
};
