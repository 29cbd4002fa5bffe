/*
 * The KPX ship-to maintenance window on the shared ShipToForm. The constructor hands it the
 * window's names and three database calls: list the ship-tos of a feed code, associate a ship-to
 * with a retailer region, and delete one. loadFeed takes the feed code from an open review window
 * and renames the caption for Rovell. The add dialog is created on the first open and kept. The
 * import runs the shared ship-to import with the KPX importer and shows its exceptions window.
 */
#include "areas/feeds/kpx/fKPXShipTo.h"

#include "areas/feeds/kpx/clsKPXShipToImport.h"
#include "areas/feeds/kpx/fKPXSalesEntry.h"
#include "areas/feeds/kpx/fKPXShipToAdd.h"
#include "areas/feeds/kpx/fKPXShipToExceptions.h"
#include "data/clsDB.h"
#include "data/clsKPXShipTo.h"
#include "platform/basic/Strings.h"

// A single static hook per process, empty until a caller assigns it; the import passes it to the
// shared run.
std::function<void(clsKPXShipToImport&)>& fKPXShipTo::ImportHook() {
    static std::function<void(clsKPXShipToImport&)> hook;
    return hook;
}

fKPXShipTo::fKPXShipTo()
    : ShipToForm({"fKPXShipTo", "KPX ShipTo Entry", "KPXShipToID",
                  [](std::string& code) { return gDB().GetAllKPXShipTo(code); },
                  [](int32_t shipTo, int32_t region) { gDB().AssociateKPXShipToRetailer(shipTo, region); },
                  [](int32_t shipTo) { gDB().DeleteKPXShipTo(shipTo); }}) {
    // KPX is the code until loadFeed finds a review window with another one.
    code_ = "KPX";
}

fKPXShipTo::~fKPXShipTo() {
    // QPointer becomes null once the dialog is destroyed, so only a live dialog is scheduled for
    // deletion.
    if (addDialog_) addDialog_->deleteLater();
}

void fKPXShipTo::loadFeed() {
    // With no review window open, code_ keeps its current value.
    if (auto* review = forms::Find<fKPXSalesEntry>()) code_ = feeds::NormalFeedCode(review->DataSourceCode());
    // Any code other than KPX is treated as Rovell: "KPX ShipTo Entry" becomes "Rovell ShipTo
    // Entry".
    if (code_ != "KPX") setCaption(basic::Replace(caption(), "KPX", "Rovell"));
}

void fKPXShipTo::AddNewKPXShipTo(const std::shared_ptr<clsKPXShipTo>& shipTo, const std::string& retailerRegionDesc) {
    try {
        appendShipTo(*shipTo, shipTo->KPXShipToID(), retailerRegionDesc);
    } catch (...) { basic::Reraise("[fKPXShipTo_AddNewKPXShipTo]"); }
}

void fKPXShipTo::openAddDialog() {
    // The cast makes this window's sink side the dialog's caller, so a stored ship-to returns
    // through AddNewKPXShipTo. The dialog gets the current feed code on every open.
    feeds::ShowOwnAddDialog(addDialog_, static_cast<IKPXShipToSink*>(this)).setDataSourceCode(code_);
}

feeds::ShipToImportRun fKPXShipTo::importList(clsProgBarMgr& progress) {
    return feeds::RunShipToImport<clsKPXShipToImport>(this, progress, ImportHook(), [](std::shared_ptr<clsKPXShipToImport> importer) {
        // The exceptions window is the single default instance, shown modally for each import that
        // calls back.
        auto& exceptions = forms::Default<fKPXShipToExceptions>();
        exceptions.setKPXShipToImport(std::move(importer));
        exceptions.ShowModal();
    });
}
