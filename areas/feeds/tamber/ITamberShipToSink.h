#pragma once
// A window that asks the add-ship-to dialog for a new Tamber ship-to: the dialog hands it the
// stored ship-to and the text of its Matched Retailer box, once, after the row is written, and
// not at all on Cancel. The review window and the ship-to maintenance window are sinks.
#include <memory>
#include <string>

class clsTamberShipTo;

class ITamberShipToSink {
public:
    virtual ~ITamberShipToSink() = default;
    virtual void AddNewTamberShipTo(const std::shared_ptr<clsTamberShipTo>& shipTo,
                                    const std::string& retailerRegionDesc) = 0;
};
