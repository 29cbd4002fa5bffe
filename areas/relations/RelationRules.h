#pragma once
// The decisions of the relation windows and the address dialog, as plain functions the windows
// apply and the tests check as tables.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/basic/Variant.h"

class clsCustomerRelation;
class clsPermission;

namespace relations {

// Who may write relations and addresses: a user who may change data and keeps customers (an
// administrator, a data manager or a data-entry user). The editors open these windows only for
// such a user; every handler that writes asks again, whatever opened the window.
bool MayWriteRelations(const clsPermission& user);
// The same for the signed-in user (none: false).
bool SignedInUserMayWrite();

// What OK sends for one node's state: a stored relation now unticked is deleted, a new ticked
// one inserted (only when the edited region is a real one), any other changed state updated.
enum class SaveAction { None, Delete, Insert, Update };
SaveAction SaveActionFor(const clsCustomerRelation& state, int32_t ownRegionID);

// The status a state gets when the controller makes it for a node that is shown or typed for:
// what a click gives it, 2 when the node is ticked, else 0.
int32_t ShownStatus(bool checked);

// The retailer-to-distributors save: one stored distributor replaced by one new one moves the
// relation with its sales; any other removal first asks whether to go on.
enum class Reallocation { Plain, Move, Ask };
Reallocation ReallocationFor(int removals, int additions);

// Whether a stored relation's key (as the key query builds it) belongs to a tree node's key:
// the same key, or the node's key starting with it and a "." (a store's node carries its whole
// ancestry, the stored key only the store and its parent).
bool StoredKeyMatches(const std::string& storedKey, const std::string& nodeKey);

// Which nodes OK of the older relation dialogs writes: a node whose tick differs from the one it
// had at loading; a ticked node that a tick reached (the user's own or one carried down from a
// parent), even when it was ticked at loading, so that the regions below the one shown get it
// too; and a ticked node whose texts the user changed. A node only shown, one ticked and
// unticked again, and an unticked one only typed for write nothing, so the regions below keep
// the rows they have.
bool OlderDialogWrites(bool checkedAtLoad, bool reachedByTick, bool checkedNow, bool textsChanged);

// The address dialog's arguments: the region type code must be exactly one of "B", "D", "R"
// and the region ID a number other than 0. `message` says why they were refused.
struct AddressArguments {
    bool accepted = false;
    std::string message;
    int32_t regionID = 0;
};
AddressArguments CheckAddressArguments(const std::string& regionTypeCode, const basic::Variant& regionID);

// The State box keeps at most two capital letters: the key (a character, 8 for Backspace)
// becomes its capital; with two characters or more already there, the text is first cut to
// one (the first with the caret at or after the start's first character, else the second)
// and then the key takes effect at the caret.
struct StateText {
    std::string text;
    int caret = 0;
};
StateText StateKeyFilter(const std::string& text, int caret, int key);

// A stored text as a box shows it: Null is empty.
std::string TextOf(const basic::Variant& value);

// An allocation box's text as an amount: empty or non-numeric text gives 0.
basic::Currency AllocationOf(const std::string& text);

// The messages the relation windows share: Cancel's confirmation when something changed (true:
// the window may close), and the deletes the database refused, once each, naming the node.
bool ConfirmCancel(bool changed);
void SayRefused(const std::vector<std::string>& nodeTexts, const std::string& about = "it");

}  // namespace relations
