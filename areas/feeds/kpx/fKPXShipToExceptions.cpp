/*
 * Fills the shared exceptions grid from a KPX ship-to import, resolving each row's ship-to ID
 * through the importer's own collection.
 */
#include "areas/feeds/kpx/fKPXShipToExceptions.h"

#include "areas/feeds/kpx/clsKPXShipToImport.h"

fKPXShipToExceptions::fKPXShipToExceptions() : ShipToExceptionsForm("fKPXShipToExceptions") {}

void fKPXShipToExceptions::setKPXShipToImport(std::shared_ptr<clsKPXShipToImport> importer) {
    // The lookup captures a plain pointer; the importer itself is also handed to setRows.
    const clsKPXShipToImport* import = importer.get();
    setRows(feeds::ShipToExceptionRows<feeds::KPXShipToFeed>(importer->Exceptions()),
            [import](int32_t id) -> std::shared_ptr<clsFeedShipTo> {
                // Collection keys are "K" plus the ID, so 42 looks up "K42".
                return import->KPXShipToCollection().Item("K" + std::to_string(id));
            },
            importer);
}
