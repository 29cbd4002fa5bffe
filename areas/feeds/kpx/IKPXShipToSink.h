#pragma once
// A window that asks an add-ship-to dialog for a new ship-to: the dialog hands it the stored
// ship-to and the text of its Matched Retailer box, once, after the row is written, and not
// at all on Cancel. The review window and the ship-to maintenance window are sinks.
#include <memory>
#include <string>

class clsKPXShipTo;

class IKPXShipToSink {
public:
    virtual ~IKPXShipToSink() = default;
    virtual void AddNewKPXShipTo(const std::shared_ptr<clsKPXShipTo>& shipTo, const std::string& retailerRegionDesc) = 0;
};
