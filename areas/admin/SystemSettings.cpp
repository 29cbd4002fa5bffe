/*
 * Turns a user's permissions into the System Settings choices and editor rights: an administrator,
 * auditor or data manager sees the three editors, and only administrators get Permissions.
 */
#include "areas/admin/SystemSettings.h"

#include "shell/clsPermission.h"

namespace admin {

SystemChoices SystemChoicesFor(const clsPermission& user) {
    SystemChoices choices;
    const bool editors = user.IsAdministrator() || user.IsAuditor() || user.IsDataManager();
    choices.mills = choices.products = choices.managers = editors;
    choices.permissions = user.IsAdministrator();
    return choices;
}

ReferenceRights ReferenceRightsFor(const clsPermission& user) { return {user.MayChangeData()}; }

bool NameGiven(const std::string& typed) { return !typed.empty(); }

}  // namespace admin
