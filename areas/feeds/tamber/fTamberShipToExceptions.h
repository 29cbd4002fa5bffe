#pragma once
// "Import Exceptions" of the Tamber ship-to list import (areas/feeds/ShipToExceptionsForm.h).
#include <memory>

#include "areas/feeds/ShipToExceptionsForm.h"

class clsTamberShipToImport;

class fTamberShipToExceptions : public feeds::ShipToExceptionsForm {
    Q_OBJECT
public:
    fTamberShipToExceptions();

    // Keeps the importer and fills the grid from its exceptions.
    void setTamberShipToImport(std::shared_ptr<clsTamberShipToImport> importer);
};
