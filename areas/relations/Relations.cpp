/*
 * Opens the relations area's windows for a region. Each of the four relation editors gets a new
 * controller, guarded until its Open call ends, and reports Open's result. The two older dialogs
 * and the address dialog use the default form instance, unloaded before and after use. The older
 * dialogs report true unless they ended cancelled.
 */
#include "areas/relations/Relations.h"

#include "areas/relations/cfrmBuilderDistroRelation.h"
#include "areas/relations/cfrmBuilderRetailRelation.h"
#include "areas/relations/cfrmRetailBuilderRelation.h"
#include "areas/relations/cfrmRetailDistroRelation.h"
#include "areas/relations/fCustomerAddress.h"
#include "areas/relations/fRegionRelation.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDistributorRegion.h"
#include "data/clsRetailerRegion.h"

namespace relations {

namespace {

template <class Controller> bool openRelation(const std::shared_ptr<basic::Object>& region) {
    auto controller = std::make_shared<Controller>();
    // The guard is built before Open, so its destructor runs after Open however Open ends.
    ReleaseOnExit release(*controller);
    return controller->Open(region);
}

// Loads the dialog afresh, hands it the region, shows it and unloads it however the use ends.
template <class Dialog, class Region> bool openOlder(const std::shared_ptr<Region>& region) {
    // Unloading first drops any instance left from an earlier use, so LoadData works on a newly
    // loaded dialog.
    forms::UnloadDefault<Dialog>();
    auto& dialog = forms::Default<Dialog>();
    // The local type's destructor unloads the dialog when the function leaves, including by an
    // exception from LoadData or ShowModal.
    struct Unload {
        ~Unload() { forms::UnloadDefault<Dialog>(); }
    } unload;
    dialog.LoadData(region);
    dialog.ShowModal();
    // FormCancel is read before the guard unloads the dialog at return.
    return !dialog.FormCancel();
}

}  // namespace

void EditAddress(const std::string& regionTypeCode, int32_t regionID, const std::string& name) {
    forms::UnloadDefault<fCustomerAddress>();
    auto& dialog = forms::Default<fCustomerAddress>();
    // The dialog is shown only when PopulateForm accepts the arguments; it is unloaded in both
    // cases.
    if (dialog.PopulateForm(regionTypeCode, basic::Variant(regionID), basic::Variant(name))) dialog.ShowModal();
    forms::UnloadDefault<fCustomerAddress>();
}

bool EditRetailerDistributors(const std::shared_ptr<clsRetailerRegion>& retailer) {
    return openRelation<cfrmRetailDistroRelation>(retailer);
}
bool EditRetailerBuilders(const std::shared_ptr<clsRetailerRegion>& retailer) {
    return openRelation<cfrmRetailBuilderRelation>(retailer);
}
bool EditBuilderRetailers(const std::shared_ptr<clsBuilderRegion>& builder) {
    return openRelation<cfrmBuilderRetailRelation>(builder);
}
bool EditBuilderDistributors(const std::shared_ptr<clsBuilderRegion>& builder) {
    return openRelation<cfrmBuilderDistroRelation>(builder);
}

bool EditDistributorRetailersOlder(const std::shared_ptr<clsDistributorRegion>& distributor) {
    return openOlder<fDistroRetailRelation>(distributor);
}
bool EditRetailerDistributorsOlder(const std::shared_ptr<clsRetailerRegion>& retailer) {
    return openOlder<fRetailDistroRelation>(retailer);
}

}  // namespace relations
