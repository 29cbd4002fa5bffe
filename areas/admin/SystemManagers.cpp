/*
 * Opens the managers and users editors and holds the plain rules their controllers apply: the
 * managers grid's key filter, the user editor's rights and the last-administrator check.
 */
#include "areas/admin/SystemManagers.h"


#include "areas/admin/cfrmSystemManagers.h"
#include "areas/admin/cfrmSystemUsers.h"
#include "shell/clsPermission.h"

namespace admin {

// The shared_ptr temporary ends with this statement, so whatever keeps the controller alive must
// take hold of it inside Open.
void OpenManagersEditor() { std::make_shared<cfrmSystemManagers>()->Open(); }

void OpenUsersEditor(QWidget* owner) {
    auto users = std::make_shared<cfrmSystemUsers>();
    users->Open(owner);
    users->Release();
}

FilteredKey FilterManagerKey(int32_t col, int key) {
    const char* allowed = nullptr;
    const char* message = nullptr;
    if (col == kManagerTypeCol) {
        allowed = "FNR";
        message = "Input options are: \r\nF for Field Technical Manager \r\n or R for Regional Sales Manager\r\n"
                  " or N for National Sales Manager";
    } else if (col == kManagerActiveCol) {
        allowed = "YN";
        message = "Input options are: \r\nY for Active Managers \r\n or N for Inactive Managers";
    }
    // Control keys edit the cell (Backspace) or end the edit (Enter, Esc); they are no input.
    if (!allowed || key < 32 || key == 127) return {key, ""};
    // Lower-case ASCII letters are upper-cased: in the type column 'r' (114) becomes 'R' (82),
    // matches in "FNR" and returns {82, ""}, while 'x' matches nothing and returns {0, message}.
    const int upper = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    for (const char* c = allowed; *c; ++c)
        if (upper == *c) return {upper, ""};
    return {0, message};
}

ReferenceRights UsersRightsFor(const clsPermission& user) { return {user.IsAdministrator()}; }

bool LeavesNoAdministrator(bool isAdministrator, bool newLevelIsAdministrator, long otherAdministrators) {
    // For example, (true, false, 0) gives true, while one other administrator, (true, false, 1),
    // gives false.
    return isAdministrator && !newLevelIsAdministrator && otherAdministrators == 0;
}

}  // namespace admin
