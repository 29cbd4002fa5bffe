#pragma once
// "Import Exceptions" of the KPX ship-to list import (areas/feeds/ShipToExceptionsForm.h).
#include <memory>

#include "areas/feeds/ShipToExceptionsForm.h"

class clsKPXShipToImport;

class fKPXShipToExceptions : public feeds::ShipToExceptionsForm {
    Q_OBJECT
public:
    fKPXShipToExceptions();

    // Keeps the importer and fills the grid from its exceptions.
    void setKPXShipToImport(std::shared_ptr<clsKPXShipToImport> importer);
};
