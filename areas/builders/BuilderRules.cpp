/*
 * Turns the signed-in user's permissions, and what a builder window shows, into rights, placement
 * and paste choices, and the text of input problems. The editor's rights build on one another:
 * manage needs save, and copying all builders needs manage. The problem functions return "" when
 * the input passes; otherwise they return the messages joined, and a missing choice that makes
 * later checks pointless ends the text early.
 */
#include "areas/builders/BuilderRules.h"

#include "common/Numbers.h"
#include "platform/basic/Strings.h"
#include "platform/basic/Variant.h"
#include "shell/clsPermission.h"
#include "ui/GridEntry.h"

namespace builders {

namespace {

const char* const kLineEnd = "\r\n";

bool keepsBuilders(const clsPermission& user) {
    // The user must be allowed to change data and also hold one of the three roles; the same test
    // gives both the editor's save right and the lists' change right.
    return user.MayChangeData() && (user.IsAdministrator() || user.IsDataManager() || user.IsDataEntry());
}

}  // namespace

// Example: a data-entry user who may change data gets typeIn and save, but neither manage nor
// programsAndAccruals.
BuilderEditRights BuilderEditRightsFor(const clsPermission& user) {
    BuilderEditRights rights;
    rights.typeIn = user.MayChangeData();
    rights.save = keepsBuilders(user);
    rights.manage = rights.save && !user.IsDataEntry();
    rights.copyAllBuilders = rights.manage && user.IsAdministrator();
    rights.sturdon = rights.typeIn && user.IsAdministrator();
    // An auditor who may not save still gets the program and accrual buttons, unless the auditor
    // is also a data-entry user.
    rights.programsAndAccruals = (user.IsAuditor() || rights.save) && !user.IsDataEntry();
    return rights;
}

ui::ListRights BuilderListRightsFor(const clsPermission& user) { return {.change = keepsBuilders(user)}; }

NewBuilderPlace NewBuilderPlaceFor(int32_t shownID, long nodeCount) {
    return shownID <= 0 || nodeCount == 0 ? NewBuilderPlace::Root : NewBuilderPlace::AskChild;
}

PasteKind PasteKindFor(int32_t copiedID, int32_t targetID, bool targetBelowCopied) {
    // A missing ID wins over everything else, and pasting onto the copied builder's own node wins
    // over the subtree test.
    if (copiedID <= 0 || targetID <= 0) return PasteKind::Nothing;
    if (targetID == copiedID) return PasteKind::Independent;
    return targetBelowCopied ? PasteKind::Loop : PasteKind::Child;
}

// The codes are compared exactly: "r" or "" ticks neither box.
AreaBoxes AreaBoxesFor(const std::string& areaCode) { return {.regional = areaCode == "R", .national = areaCode == "N"}; }

std::string AreaCodeFor(bool nationalTicked) { return nationalTicked ? "N" : "R"; }

std::optional<int32_t> KestrinPoints(const std::string& typed) { return ui::WholeNumber(typed); }

std::string KestrinEntryProblems(int32_t accountID, const std::string& points) {
    std::string problems;
    if (accountID <= 0) problems += std::string("Please select an Account.") + kLineEnd;
    // Without a number the range check is skipped, but a missing account is still reported first.
    if (!basic::IsNumeric(basic::Variant(points))) return problems + "Please enter the number of points." + kLineEnd;
    if (!KestrinPoints(points))
        problems += std::string("Points must be a whole number between -2147483648 and 2147483647.") + kLineEnd;
    return problems;
}

std::string MillAllocationProblems(int32_t entryID, bool millChosen, bool alreadyAllocated) {
    std::string problems;
    if (entryID <= 0) problems += std::string("Please select a Kestrin entry.") + kLineEnd;
    // Without a mill the duplicate test is not made; with no entry chosen it is skipped as well.
    if (!millChosen) return problems + "Please select a mill.";
    if (entryID > 0 && alreadyAllocated)
        problems += std::string("This Mill is already selected for this Kestrin entry -- please choose another.") + kLineEnd;
    return problems;
}

std::string AccountProblems(const std::string& accountNumber) {
    // An empty account number is accepted.
    if (accountNumber.empty() || basic::IsNumeric(basic::Variant(accountNumber))) return "";
    return std::string("Please enter a numeric account number.") + kLineEnd;
}

std::string NewTypeProblems(const std::string& name) {
    return basic::Trim(name).empty() ? std::string("Please input rebate type name.") + kLineEnd : std::string();
}

std::string BaseAmountProblems(const std::string& amount, bool typeChosen, bool typeExists) {
    std::string problems;
    // A bad amount and a missing type are both reported; the existing-type test waits for a chosen
    // type.
    if (!Numbers::TypedCurrency(basic::Variant(amount))) problems += std::string("Please enter a valid amount.") + kLineEnd;
    if (!typeChosen) return problems + "Please select an Amount Type." + kLineEnd;
    if (typeExists)
        problems += std::string("Please select a different Rebate Type -- this one already exists for this Builder.") + kLineEnd;
    return problems;
}

}  // namespace builders
