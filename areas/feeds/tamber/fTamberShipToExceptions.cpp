/*
 * Gives the shared exceptions window the rows of a Tamber ship-to import and a lookup of the
 * written ship-tos by "K" plus ID.
 */
#include "areas/feeds/tamber/fTamberShipToExceptions.h"

#include "areas/feeds/tamber/clsTamberShipToImport.h"

fTamberShipToExceptions::fTamberShipToExceptions() : ShipToExceptionsForm("fTamberShipToExceptions") {}

void fTamberShipToExceptions::setTamberShipToImport(std::shared_ptr<clsTamberShipToImport> importer) {
    // The lookup captures only the raw pointer; the same shared importer goes to setRows as its
    // third argument.
    const clsTamberShipToImport* import = importer.get();
    setRows(feeds::ShipToExceptionRows<feeds::TamberShipToFeed>(importer->Exceptions()),
            [import](int32_t id) -> std::shared_ptr<clsFeedShipTo> {
                return import->TamberShipToCollection().Item("K" + std::to_string(id));
            },
            importer);
}
