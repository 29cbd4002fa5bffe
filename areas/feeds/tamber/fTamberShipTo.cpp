/*
 * Plugs the Tamber ship-to table into the shared maintenance window. The constructor passes
 * callbacks to list TamberShipTo rows, tie one to a retailer region and delete one. The add dialog
 * is held in a guarded pointer and opened through the shared helper. Ship-tos it stores are
 * appended as rows. The list import runs the Tamber importer and passes the importer to the
 * exceptions window.
 */
#include "areas/feeds/tamber/fTamberShipTo.h"

#include "areas/feeds/tamber/clsTamberShipToImport.h"
#include "areas/feeds/tamber/fTamberShipToAdd.h"
#include "areas/feeds/tamber/fTamberShipToExceptions.h"
#include "data/clsDB.h"
#include "data/clsTamberShipTo.h"

std::function<void(clsTamberShipToImport&)>& fTamberShipTo::ImportHook() {
    static std::function<void(clsTamberShipToImport&)> hook;
    return hook;
}

fTamberShipTo::fTamberShipTo()
    : ShipToForm({"fTamberShipTo", "Tamber ShipTo Entry", "TamberShipToID",
                  [](std::string&) { return gDB().GetAllTamberShipTo(); },
                  [](int32_t shipTo, int32_t region) { gDB().AssociateTamberShipToRetailer(shipTo, region); },
                  [](int32_t shipTo) { gDB().DeleteTamberShipTo(shipTo); }}) {}

fTamberShipTo::~fTamberShipTo() {
    // QPointer is null once the dialog is gone; deleteLater leaves the deletion to the event loop.
    if (addDialog_) addDialog_->deleteLater();
}

void fTamberShipTo::AddNewTamberShipTo(const std::shared_ptr<clsTamberShipTo>& shipTo,
                                       const std::string& retailerRegionDesc) {
    try {
        appendShipTo(*shipTo, shipTo->TamberShipToID(), retailerRegionDesc);
    } catch (...) { basic::Reraise("[fTamberShipTo_AddNewTamberShipTo]"); }
}

// The cast selects the ITamberShipToSink base, the interface the add dialog reports back to.
void fTamberShipTo::openAddDialog() { feeds::ShowOwnAddDialog(addDialog_, static_cast<ITamberShipToSink*>(this)); }

feeds::ShipToImportRun fTamberShipTo::importList(clsProgBarMgr& progress) {
    return feeds::RunShipToImport<clsTamberShipToImport>(
        this, progress, ImportHook(), [](std::shared_ptr<clsTamberShipToImport> importer) {
            auto& exceptions = forms::Default<fTamberShipToExceptions>();
            exceptions.setTamberShipToImport(std::move(importer));
            exceptions.ShowModal();
        });
}
