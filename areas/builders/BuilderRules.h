#pragma once
// The builder area's decisions, kept out of its windows: each is a plain function of the
// signed-in user and what a window shows, read by a test as a table. The windows apply them to
// their menus and buttons, and every handler that writes asks them again (a command reached
// with its menu hidden does nothing).
#include <cstdint>
#include <optional>
#include <string>

#include "ui/BoundListWindow.h"

class clsPermission;

namespace builders {

// ---- the builder editor ----

// What the builder editor lets the user do.
struct BuilderEditRights {
    // The panel's boxes, lists and check boxes take input: neither read-only nor an auditor.
    bool typeIn = false;
    // Save and the unsaved-changes question, toolbar New, Edit > Payments, View Sales, Retire
    // Builder, Refresh Tree, the toolbar's base amounts, sales, payments, Kestrins and address:
    // an administrator, a data manager or a data-entry user who may change data.
    bool save = false;
    // File > New Builder and Delete Record, toolbar Delete, the Tools menu, Edit Retailers and
    // the tree's re-assign pop-up (copy and paste): those who save, data-entry users aside.
    bool manage = false;
    // Tools > Copy (All Builders): administrators who manage.
    bool copyAllBuilders = false;
    // Toolbar Sturdon: administrators who may change data.
    bool sturdon = false;
    // The toolbar's rebate program and accrual buttons: auditors look at them too.
    bool programsAndAccruals = false;
};
BuilderEditRights BuilderEditRightsFor(const clsPermission& user);

// The sales, retirement and base amount lists: insert, delete and typed edits go to the
// database at once, for a user who saves builders.
ui::ListRights BuilderListRightsFor(const clsPermission& user);

// Where the toolbar's New puts a new builder.
enum class NewBuilderPlace {
    Root,        // no stored builder is shown, or the tree is empty: the root question at once
    AskChild,    // "Create a new record under …?": Yes a child of the shown builder, No the root question
};
NewBuilderPlace NewBuilderPlaceFor(int32_t shownID, long nodeCount);

// Copy and paste on the tree's pop-up: what a paste onto `targetID` does with the copied builder.
enum class PasteKind {
    Nothing,       // nothing copied, or no node chosen: refused quietly
    Independent,   // onto its own node: it becomes a root ("an independent Builder")
    Child,         // onto another node: it becomes that node's child
    Loop,          // onto a node below it: refused, a builder cannot be moved under itself
};
// `targetBelowCopied`: the target node lies in the copied builder's subtree.
PasteKind PasteKindFor(int32_t copiedID, int32_t targetID, bool targetBelowCopied);

// "R" regional, "N" national, anything else neither; what the two boxes store back ("N" when
// National is ticked, otherwise "R").
struct AreaBoxes {
    bool regional = false;
    bool national = false;
};
AreaBoxes AreaBoxesFor(const std::string& areaCode);
std::string AreaCodeFor(bool nationalTicked);

// ---- the Kestrin window ----

// The points of a new entry as typed: rounded half to even; nothing when the text is no number
// or the whole number does not fit 32 bits.
std::optional<int32_t> KestrinPoints(const std::string& typed);
// Why a new point entry is refused ("" when it may be added): no account chosen, no points, or
// points outside 32 bits.
std::string KestrinEntryProblems(int32_t accountID, const std::string& points);
// Why a mill allocation is refused: no entry chosen, no mill chosen, the mill already there.
// `alreadyAllocated` is asked only when an entry and a mill are chosen.
std::string MillAllocationProblems(int32_t entryID, bool millChosen, bool alreadyAllocated);
// The New Account dialog: an account number that is not empty must be a number.
std::string AccountProblems(const std::string& accountNumber);

// ---- the New Base Amount dialog ----

// In new-type mode only the name counts; otherwise the amount, the type chosen and whether the
// builder has that type already (asked only when a type is chosen).
std::string NewTypeProblems(const std::string& name);
std::string BaseAmountProblems(const std::string& amount, bool typeChosen, bool typeExists);

}  // namespace builders
