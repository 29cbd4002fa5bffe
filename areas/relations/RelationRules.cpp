/*
 * Implements the relation windows' decisions as free functions over plain values: write
 * permission, the save action for each node, the reallocation choice, stored-key matching, the
 * older dialogs' write rule, address argument checks and the State box's key filter. Two text
 * conversions and the two shared message boxes complete it. Only SignedInUserMayWrite reads
 * application state, and only ConfirmCancel and SayRefused show anything.
 */
#include "areas/relations/RelationRules.h"

#include <algorithm>
#include <cctype>

#include "common/Numbers.h"
#include "platform/basic/Currency.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/clsCustomerRelation.h"

namespace relations {

bool MayWriteRelations(const clsPermission& user) {
    // Being allowed to change data is required in every case; the role test only picks among the
    // three customer-keeping roles.
    return user.MayChangeData() && (user.IsAdministrator() || user.IsDataManager() || user.IsDataEntry());
}

bool SignedInUserMayWrite() {
    const auto& user = gAppSetting().Permissions();
    // A null permissions object means no right to write.
    return user && MayWriteRelations(*user);
}

SaveAction SaveActionFor(const clsCustomerRelation& state, int32_t ownRegionID) {
    // Order matters. Stored gives Delete even when the state is dirty, and Checked with
    // ownRegionID 0 falls through to the dirty test, giving Update or None.
    if (state.SelectStatus() == clsCustomerRelation::Stored) return SaveAction::Delete;
    if (state.SelectStatus() == clsCustomerRelation::Checked && ownRegionID != 0) return SaveAction::Insert;
    return state.IsDirty() ? SaveAction::Update : SaveAction::None;
}

int32_t ShownStatus(bool checked) { return checked ? clsCustomerRelation::Checked : 0; }

Reallocation ReallocationFor(int removals, int additions) {
    if (removals == 0) return Reallocation::Plain;
    // Example: 0 removals give Plain whatever the additions; 1 and 1 give Move; 1 removal with 2
    // additions, or 2 removals, give Ask.
    return removals == 1 && additions == 1 ? Reallocation::Move : Reallocation::Ask;
}

bool StoredKeyMatches(const std::string& storedKey, const std::string& nodeKey) {
    if (storedKey.empty()) return false;
    if (nodeKey == storedKey) return true;
    // Example: stored "R5" matches node "R5" and "R5.R2" but not "R52", because the character
    // after the prefix must be a dot.
    return nodeKey.size() > storedKey.size() && nodeKey.compare(0, storedKey.size(), storedKey) == 0 &&
           nodeKey[storedKey.size()] == '.';
}

bool OlderDialogWrites(bool checkedAtLoad, bool reachedByTick, bool checkedNow, bool textsChanged) {
    // Example: ticked at load and now, no tick reached it, texts unchanged gives false. Unticked
    // at load and ticked now gives true from the first test alone.
    return checkedAtLoad != checkedNow || (checkedNow && (reachedByTick || textsChanged));
}

AddressArguments CheckAddressArguments(const std::string& regionTypeCode, const basic::Variant& regionID) {
    AddressArguments result;
    // An empty or longer code is reported as missing before its letter is checked.
    if (regionTypeCode.size() != 1) {
        result.message = "Region Type Code is missing.";
        return result;
    }
    if (std::string("BDR").find(regionTypeCode[0]) == std::string::npos) {
        result.message = "Region Type Code is invalid.";
        return result;
    }
    // Null, empty, non-numeric and zero IDs all give the same message.
    if (regionID.isNull() || regionID.isEmpty() || !basic::IsNumeric(regionID) || basic::CDbl(regionID) == 0) {
        result.message = "No Region is specified.";
        return result;
    }
    result.regionID = static_cast<int32_t>(basic::CLng(regionID));
    result.accepted = true;
    return result;
}

StateText StateKeyFilter(const std::string& text, int caret, int key) {
    // The caret is clamped to 0..size: -3 becomes 0, and 9 on "CA" becomes 2.
    StateText out{text, std::max(0, std::min(caret, static_cast<int>(text.size())))};
    // Only values 1..255 are uppercased, so 8 stays Backspace.
    if (key > 0 && key < 256) key = std::toupper(key);
    if (out.text.size() >= 2) {
        // Example: "CA" with caret 0 or 1 becomes "C"; with caret 2 it becomes "A" with caret 1,
        // so the key lands after it.
        if (out.caret <= 1) {
            out.text = out.text.substr(0, 1);
        } else {
            out.text = out.text.substr(1, 1);
            out.caret = 1;
        }
    }
    if (key == 8) {
        // Backspace at caret 0 leaves the text unchanged.
        if (out.caret > 0) {
            out.text.erase(static_cast<size_t>(out.caret - 1), 1);
            --out.caret;
        }
    } else if (key > 0) {
        // Example: "C", caret 1, key 'a' gives "CA" with caret 2.
        out.text.insert(static_cast<size_t>(out.caret), 1, static_cast<char>(key));
        ++out.caret;
    }
    return out;
}

std::string TextOf(const basic::Variant& value) { return value.isNull() ? std::string() : basic::CStr(value); }

basic::Currency AllocationOf(const std::string& text) {
    return Numbers::TypedCurrency(basic::Variant(text)).value_or(basic::Currency());
}

bool ConfirmCancel(bool changed) {
    // Only an explicit No keeps the window open; with nothing changed, no box is shown.
    return !changed || forms::MsgBox("Are you sure you wish to cancel?  Your changes will be lost.", forms::vbYesNo,
                                     "Confirm Cancel") != forms::vbNo;
}

void SayRefused(const std::vector<std::string>& nodeTexts, const std::string& about) {
    // One box per refused node, in list order; an empty list shows none.
    for (const std::string& text : nodeTexts)
        forms::MsgBox("The record for " + text + " could not be deleted -- perhaps there is data associated with " +
                          about + "?",
                      forms::vbYesNo, "Can't Delete Record");
}

}  // namespace relations
