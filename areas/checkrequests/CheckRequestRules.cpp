/*
 * Holds the check-request window's rules as pure functions of rights, column numbers and sizes.
 * They decide which columns show, which ticks a new tick clears, which cells refuse edits, the
 * text of Process Selected's questions, the layout in twips and the id list the steps take. None
 * of them keeps state between calls, so the controller may call them in any order.
 */
#include "areas/checkrequests/CheckRequestRules.h"

#include <algorithm>

namespace checkrequests {

// The arguments come in a different order from the struct's fields, which are approve, send,
// change.
CheckRequestRights CheckRequestRightsFor(bool mayChangeData, bool holdsApprove, bool holdsSend) {
    return {holdsApprove, holdsSend, mayChangeData};
}

bool CheckRequestRights::showsColumn(int col) const {
    switch (col) {
    case kSend: return send;
    case kBackToProcessing:
    case kCancel: return approve || send;
    case kApprove: return approve;
    case kPaymentVerified:
    case kApprovalDate:
    case kRequestID: return false;
    // Any other column from 0 to kRequestID shows, e.g. kPrint (4) or kName (8); a number outside
    // that range, such as -1 or 14, does not.
    default: return col >= 0 && col <= kRequestID;
    }
}

std::string RequestGridHeadings() {
    return "Send for Payment|Back to Processing|Approved|Cancel|Print|Payment Verified|Pay Method|Approval Date|"
           "Bldr/Retailer Name|Payee|Payment Notes|Special Handling|Amount|CheckRequestID";
}

std::vector<int> TicksCleared(int col, bool nowTicked) {
    if (!nowTicked) return {};
    // A new tick in Send or Approve clears Cancel first, then Back to Processing; removing a tick
    // clears nothing.
    if (col == kSend || col == kApprove) return {kCancel, kBackToProcessing};
    if (col == kBackToProcessing || col == kCancel) return {kSend, kApprove};
    return {};
}

bool RefusesEdit(int col) { return col == kApprovalDate || col == kName || col == kAmount || col == kRequestID; }

std::string StepQuestion(Step step, long n) {
    // What is done to the items, what Yes does, and what they are held for.
    struct Words {
        const char *done, *action, *heldFor;
    };
    // The rows are indexed by the Step value, so they must stay in the enum's order: Print,
    // Cancel, Approve, Send.
    static const Words words[] = {
        {"printed", "print those items", "future printing"},
        {"cancelled", "cancel those items", "future processing"},
        {"approved", "approve those items", "future processing"},
        {"submitted to QRV for payment", "submit those items to QRV for payment", "future submission"},
    };
    const Words& w = words[static_cast<int>(step)];
    return "There are " + std::to_string(n) + " item(s) to be " + w.done + ".  Click Yes to  " + w.action +
           ".  Click NO to hold those items for " + w.heldFor + ".";
}

// Only Send gets "Verify Payment"; Print, Cancel and Approve all share "Verify Print".
std::string StepTitle(Step step) { return step == Step::Send ? "Verify Payment" : "Verify Print"; }

CheckRequestLayout LayoutFor(int H, int W, Box requests, int detailLeft, int labelHeight, int buttonHeight) {
    const auto atLeast0 = [](double v) { return std::max(0, static_cast<int>(v)); };
    CheckRequestLayout l;
    // Example: with H 7500, half is (7500 - 1500) / 2 = 3000, which is the height of the request
    // grid and of the detail grid; any H below 1500 gives 0.
    const int half = atLeast0((H - 1500) / 2.0);
    const int width = atLeast0(W - 600);
    l.requests = {requests.left, requests.top, width, half};
    // The lower grids start 250 below the request grid's bottom, and their labels sit just above
    // them, never above 0.
    const int lowerTop = requests.top + half + 250;
    l.detail = {detailLeft, lowerTop, atLeast0(width * 0.48), half};
    l.detailLabel = {detailLeft, std::max(0, lowerTop - labelHeight), l.detail.width, labelHeight};
    // The offsets grid sits 200 right of the detail grid, with the same width and 80% of the
    // unclamped half, e.g. 3000 * 0.8 = 2400.
    l.offsets = {detailLeft + l.detail.width + 200, lowerTop, atLeast0(width * 0.48), atLeast0((H - 1500) / 2.0 * 0.8)};
    l.offsetsLabel = {l.offsets.left, std::max(0, lowerTop - labelHeight), l.offsets.width, labelHeight};
    // The Add New button goes 100 below the offsets grid; its width is left at 0.
    l.addNew = {l.offsets.left, l.offsets.top + l.offsets.height + 100, 0, buttonHeight};
    return l;
}

std::string RequestList(const std::vector<int32_t>& ids) {
    std::string list;
    for (int32_t id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
    return list.empty() ? "0" : list;
}

}  // namespace checkrequests
