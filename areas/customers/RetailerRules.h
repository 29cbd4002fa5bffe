#pragma once
// The retailer area's decisions, kept out of its windows: each is a plain function of the
// signed-in user and what the window shows, read by a test as a table. The windows only apply
// them to their menus, buttons and grids, and every handler that writes asks them again
// (a command reached with its menu hidden does nothing).
#include <cstdint>

#include "ui/BoundListWindow.h"

class clsPermission;

namespace customers {

// ---- rights ----

// Who keeps the retailers: a user who may change data and is an administrator, a data manager
// or a data-entry user.
bool KeepsRetailers(const clsPermission& user);

// What the retailer editor shows apart from the user.
struct RetailEditState {
    bool storeShown = false;     // the panel shows a store (the Store box is ticked)
    bool regionCopied = false;   // a region was copied for "Paste Retailer to Parent"
};

// What the retailer editor lets the user do.
struct RetailEditRights {
    // The panel's boxes, lists and check boxes take input.
    bool typeIn = false;
    // Saving (and the unsaved-changes prompt), Payments, Retire Retailer, Add/Edit Rebate
    // Program, Edit Address, the tree's right-click menu.
    bool edit = false;
    // Creating and deleting regions, the Tools menu, Edit Distributors: data-entry users
    // keep what is there.
    bool reshape = false;
    // Tools > Copy (All Retailers): administrators.
    bool copyAllRetailers = false;
    // The toolbar's rebate program and accrual buttons: auditors look at them too.
    bool programsAndAccruals = false;
    // A new region, or a region pasted, under the one shown: never under a store.
    bool create = false;
    bool paste = false;
};
RetailEditRights RetailEditRightsFor(const clsPermission& user, const RetailEditState& state);

// The retirement and projected volume lists: insert, delete and typed edits go to the
// database at once, for a user who keeps the retailers.
ui::ListRights RetailerListRightsFor(const clsPermission& user);

}  // namespace customers
