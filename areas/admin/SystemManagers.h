#pragma once
// The managers and users editors: one grid window, fSystemManagers (titled "Edit Managers" for
// both), driven by two controllers, cfrmSystemManagers and cfrmSystemUsers. Each grid writes
// straight through to its table; the name box and Insert add a row. The decisions the
// controllers apply (the key filter of the managers grid, who may change what, the last
// administrator) are plain functions here.
#include <cstdint>
#include <string>

#include "areas/admin/SystemSettings.h"

class QWidget;
class clsPermission;

namespace admin {

// A new managers window, shown modeless; every call opens another. The window keeps its
// controller until it closes.
void OpenManagersEditor();
// The user editor, modal over `owner`; returns once the user has closed it.
void OpenUsersEditor(QWidget* owner);

// The managers grid's columns: ID (hidden), name, type, sales manager, active flag.
constexpr int32_t kManagerNameCol = 1;
constexpr int32_t kManagerTypeCol = 2;
constexpr int32_t kManagerSalesManagerCol = 3;
constexpr int32_t kManagerActiveCol = 4;
// The users grid's columns: ID (hidden), login, permission level, name, notes.
constexpr int32_t kUserLoginCol = 1;
constexpr int32_t kUserLevelCol = 2;
constexpr int32_t kUserNameCol = 3;
constexpr int32_t kUserNotesCol = 4;

// What the managers grid does with a key typed into a cell: the key the cell takes (0: none)
// and the message shown first (empty: none). "Type" takes F, N and R, "Active" Y and N, each
// upper-cased; another letter is dropped with the list of what the column takes, so the cell
// keeps its text; control keys (Backspace, Enter, Esc) pass without a word; other columns take
// every key.
struct FilteredKey {
    int key = 0;
    std::string message;
};
FilteredKey FilterManagerKey(int32_t col, int key);

// What the user may do in the user editor: only an administrator adds users or changes them.
// The managers editor follows the rule of the other reference editors (ReferenceRightsFor).
ReferenceRights UsersRightsFor(const clsPermission& user);

// Whether giving a user another level leaves the users without an administrator: the user is
// an administrator now, the new level is not an administrator's, and no other user is one.
bool LeavesNoAdministrator(bool isAdministrator, bool newLevelIsAdministrator, long otherAdministrators);

// The message of a refused last-administrator change.
inline constexpr const char* kNeedsAnAdministrator = "Ledgra needs at least one administrator.";

}  // namespace admin
