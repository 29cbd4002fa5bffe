#include "areas/customers/RetailerRules.h"

#include "shell/clsPermission.h"

namespace customers {

bool KeepsRetailers(const clsPermission& user) {
    return user.MayChangeData() && (user.IsAdministrator() || user.IsDataManager() || user.IsDataEntry());
}

RetailEditRights RetailEditRightsFor(const clsPermission& user, const RetailEditState& state) {
    RetailEditRights rights;
    rights.typeIn = user.MayChangeData();
    rights.edit = KeepsRetailers(user);
    rights.reshape = rights.edit && !user.IsDataEntry();
    rights.copyAllRetailers = rights.reshape && user.IsAdministrator();
    rights.programsAndAccruals = (user.IsAuditor() || rights.edit) && !user.IsDataEntry();
    rights.create = rights.reshape && !state.storeShown;
    rights.paste = rights.edit && state.regionCopied && !state.storeShown;
    return rights;
}

ui::ListRights RetailerListRightsFor(const clsPermission& user) { return {.change = KeepsRetailers(user)}; }

}  // namespace customers
