#pragma once
// The Tamber add-ship-to dialog, "Add New Ship To". The ship-to maintenance window keeps one,
// modeless and empty, which a second "Insert New" brings forward with what was typed; the
// review window makes its own for "Create New Ship To", filled from the line and modal, so the
// two callers never share one. OK checks the entries (a name, a 32-bit ship-to number, a name
// and number not on file), writes the ship-to and tells the caller; OK and Cancel unload it.
#include "areas/feeds/ShipToAddForm.h"

class ITamberShipToSink;
class clsTamberSales;

class fTamberShipToAdd : public feeds::ShipToAddForm {
    Q_OBJECT
public:
    fTamberShipToAdd();

    void setCaller(ITamberShipToSink* caller) { caller_ = caller; }
    ITamberShipToSink* Caller() const { return caller_; }
    void Populate(const clsTamberSales& line);

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdChooseRetailer_Click();

protected:
    void Form_Load() override;

private:
    ITamberShipToSink* caller_ = nullptr;
};
