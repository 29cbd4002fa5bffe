#pragma once
// What the System Settings area decides, apart from its windows: which choices a user is
// shown and what a user may change in the reference editors. The windows apply the answers;
// each handler that writes asks again.
#include <string>

class clsPermission;

namespace admin {

// The choices of the System Settings window and of its Advanced Settings window.
struct SystemChoices {
    bool mills = false;         // "Edit Mills"
    bool products = false;      // "Edit Products"
    bool managers = false;      // "Edit Managers"
    bool advanced = true;       // "Advanced Settings", for everyone who reaches the window
    bool permissions = false;   // "Permissions" in Advanced Settings: administrators only
};
// Administrators, auditors and data managers see the three editors.
SystemChoices SystemChoicesFor(const clsPermission& user);

// What a user may do in the mills and products editors.
struct ReferenceRights {
    bool change = false;   // Insert, Delete and typing in the grid
};
// Whoever may change data (neither read-only nor an auditor) may change the reference rows;
// an auditor who is also a data manager sees them without changing them.
ReferenceRights ReferenceRightsFor(const clsPermission& user);

// Insert's check of the name box: anything typed counts, blanks too.
bool NameGiven(const std::string& typed);

}  // namespace admin
