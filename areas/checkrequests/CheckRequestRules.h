#pragma once
// The check-request window's decisions, apart from the window: what the person may do, which
// action columns show, what ticking one box clears, the questions of Process Selected and the
// window's layout. Each is a plain function the controller applies and the tests check as tables.
#include <cstdint>
#include <string>
#include <vector>

namespace checkrequests {

// The request grid's columns.
enum Col : int {
    kSend = 0, kBackToProcessing = 1, kApprove = 2, kCancel = 3, kPrint = 4, kPaymentVerified = 5, kPayMethod = 6,
    kApprovalDate = 7, kName = 8, kPayee = 9, kNotes = 10, kSpecialHandling = 11, kAmount = 12, kRequestID = 13,
};

// What the person may do in the check-request window. The two rights of the window are kept
// per person; on top of them, a read-only user or an auditor changes nothing (no edit in any
// grid, no processing, no new offset line, no vendor edit), whatever rights they hold.
struct CheckRequestRights {
    bool approve = false;   // holds "Approve"
    bool send = false;      // holds "SendForPayment"
    bool change = false;    // may change data at all

    // Columns of the request grid shown to the person.
    bool showsColumn(int col) const;
    // The steps of Process Selected the person runs. Sending back and cancelling belong to
    // those who see their columns: without either right nobody confirms others' ticks.
    bool runsBackToProcessing() const { return change && (approve || send); }
    bool runsPrint() const { return change; }
    bool runsCancel() const { return change && (approve || send); }
    bool runsApprove() const { return change && approve; }
    bool runsSend() const { return change && send; }
};
CheckRequestRights CheckRequestRightsFor(bool mayChangeData, bool holdsApprove, bool holdsSend);

// The request grid's headings, in column order, joined by "|".
std::string RequestGridHeadings();
// A box ticked in `col` clears these columns of its row, in this order (none for a clear tick
// or another column): sending or approving clears cancel and back to processing, and the other
// way round; print stands alone.
std::vector<int> TicksCleared(int col, bool nowTicked);
// Editing the columns the person cannot change (the approval date, the name, the amount, the
// request number) is refused.
bool RefusesEdit(int col);

// The questions of Process Selected, n the number of requests concerned.
enum class Step { Print, Cancel, Approve, Send };
std::string StepQuestion(Step step, long n);
std::string StepTitle(Step step);

// The window laid out from its outer height and width (twips); a size below zero is taken as
// zero.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};
struct CheckRequestLayout {
    Box requests, detail, detailLabel, offsets, offsetsLabel, addNew;
};
// `requests`, `labelHeight` and `buttonHeight` are the request grid's place and the heights the
// label and the button keep; `detailLeft` the detail grid's left.
CheckRequestLayout LayoutFor(int outerHeight, int outerWidth, Box requests, int detailLeft, int labelHeight,
                             int buttonHeight);

// The request numbers of the listed rows as the steps take them: "12,15,20", "0" for none.
std::string RequestList(const std::vector<int32_t>& ids);

}  // namespace checkrequests
