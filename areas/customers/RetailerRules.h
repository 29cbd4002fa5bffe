#pragma once
// The retailer area's decisions, kept out of its windows: each is a plain function of the
// signed-in user and what the window shows, read by a test as a table. The windows only apply
// them to their menus, buttons and grids, and every handler that writes asks them again
// (a command reached with its menu hidden does nothing).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// ---- which region a command acts on ----

enum class RetailCommand {
    Payments, EditDistributors, EditBuilders, RetireRetailer, CalculateRebate, Coefficients, EditAccruals,
    AddEditRebateProgram, EditAddress, SalesVolume, ViewAccrual,
};

// The regions the editor offers a command: the selected node's, that node's top-level
// retailer's (0 while no node is selected), and the one the panel shows (0 while it is empty).
struct RegionChoice {
    int32_t selected = 0;
    int32_t selectedTopLevel = 0;
    int32_t shown = 0;
};

// The region the command acts on; 0 when there is none, and the command then says "Please
// select a Retailer first.". Payments and the distributor relations act on the selected
// region; retirement, the builder relations and the rebate wizard on its top-level retailer
// (the wizard only once a region is shown); the rest on the region the panel shows.
int32_t RegionFor(RetailCommand command, const RegionChoice& choice);

// ---- retirement years ----

// The years a retirement range covers: none without a start year, up to 9999 without an end.
struct YearRange {
    int32_t first, last;
    bool overlaps(const YearRange& other) const { return first <= other.last && other.first <= last; }
};
std::optional<YearRange> RetirementRange(const std::string& start, const std::string& end);

// A retirement row as the list shows it.
struct RetirementRow {
    std::string start, end;
};
// Why the list refuses `typed` as the start (or end) year of `rows[row]`, or "" when it takes
// it: a year is a whole number from 1900 to 9999 or nothing, the end does not come before the
// start, and a retailer's ranges do not overlap.
std::string RetirementYearRefusal(const std::vector<RetirementRow>& rows, size_t row, bool endYear,
                                  const std::string& typed);

}  // namespace customers
