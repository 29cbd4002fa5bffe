/*
 * Implements the half of the region payment controllers that both kinds share. Each entry command
 * checks the typed fields, builds an Entry, hands it to the kind's store or delete method, and
 * then calls the kind's after-hook, which chooses how much to refresh. The totals come from the
 * kind's paymentTotal and allocationTotal and are shown together by showTotals. The kind's
 * variance query fills the status label and decides whether OK may close. Every command returns at
 * once when rights_.change is false, and each rethrows its errors with the kind's tag for that
 * member.
 */
#include "areas/payments/cfrmRegionPaymentEdit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <string_view>
#include <vector>

#include "data/DefinedSizes.h"
#include "data/GatewayErrors.h"
#include "data/UnitOfWork.h"
#include "data/SQLExec.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Variant.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "ui/GridGeneric.h"

namespace {
// The texts shown when a StartEdit handler below cancels an in-cell edit; the payment and
// allocation texts point the user to an adjustment instead.
const char* const kRefusePayment = "Cannot edit the payment amount.  Create an adjustment instead.";
const char* const kRefuseAdjustment = "Cannot edit the payment adjustment amount.  Create another adjustment instead.";
const char* const kRefuseAllocation = "Cannot edit the mill allocation amount.  Create an adjustment instead.";
}  // namespace

// Every date entry starts at today, and the period pickers start at the range
// payments::PreviousMonth returns for today; applyRights is called only after all fields are set.
void cfrmRegionPaymentEdit::loadCommon(const char* caption) {
    auto& w = *frm_.get();
    w.setCaption(caption);
    const basic::Date today = basic::Date::today();
    for (auto* picker : {w.dtPaymentDate, w.dtAdjDate, w.dtAllocDate, w.dtAllocAdjDate})
        picker->setValue(basic::Variant(today));
    const auto period = payments::PreviousMonth(today);
    w.dtPeriodDates[0]->setValue(basic::Variant(period.begin));
    w.dtPeriodDates[1]->setValue(basic::Variant(period.end));
    // The notes take no more than their columns hold ("…PaymentID" names the payments' table).
    const std::string payments = std::string(paymentKey()).substr(0, std::string_view(paymentKey()).size() - 2);
    const std::string paymentNote = payments + "Note";
    const char* const paymentColumns[] = {paymentNote.c_str()};
    const char* const adjustmentColumns[] = {"AdjNote"};
    // One column name is passed each time, and only the first entry of the result is used.
    w.txtNote->setMaxLength(clsdb_detail::DefinedSizes(*gDB().DBExec(), payments, paymentColumns)[0]);
    w.txtAdjNote->setMaxLength(clsdb_detail::DefinedSizes(*gDB().DBExec(), payments + "Adjust", adjustmentColumns)[0]);
    applyRights();
}

int32_t cfrmRegionPaymentEdit::selectedID(const controls::ComboBox& combo) {
    return combo.ListIndex() >= 0 ? combo.ItemData(combo.ListIndex()) : 0;
}

basic::Currency cfrmRegionPaymentEdit::amountOf(const controls::TextBox& box) {
    basic::Currency amount;
    // The result of ReadAmount is not checked; every caller in this file runs the matching
    // payments::Validate check on the same text first.
    payments::ReadAmount(box.Text(), amount);
    return amount;
}

int32_t cfrmRegionPaymentEdit::currentPaymentID() const { return currentID(*frm_->grdPayments, paymentKey()); }

void cfrmRegionPaymentEdit::formatKeyAndAmount(controls::Grid& grid, const char* keyHeading) {
    const int32_t key = GridGeneric::GridFindCol(grid, 0, keyHeading);
    if (key >= 0) grid.setColHidden(key, true);
    const int32_t amount = GridGeneric::GridFindCol(grid, 0, "Amount");
    if (amount >= 0) grid.setColFormat(amount, "Currency");
}

void cfrmRegionPaymentEdit::finishRefresh() {
    auto& w = *frm_.get();
    // The period pickers are reloaded only when the payments recordset exists and the cursor is on
    // a data row; otherwise they keep what they held.
    if (payments_ && hasData(*w.grdPayments) && onDataRow(*w.grdPayments)) {
        const long row = w.grdPayments->Row();
        const auto begin = GridGeneric::GridFindCol(*w.grdPayments, 0, "Begin Date");
        const auto end = GridGeneric::GridFindCol(*w.grdPayments, 0, "End Date");
        for (auto [col, picker] : {std::pair{begin, w.dtPeriodDates[0]}, std::pair{end, w.dtPeriodDates[1]}}) {
            // If the grid has no column with that heading, its picker is left untouched; a cell
            // that holds no date clears the picker to a default basic::Date.
            if (col < 0) continue;
            const basic::Variant value = w.grdPayments->CellValue(row, col);
            picker->setValue(basic::Variant(basic::IsDate(value) ? basic::CDate(value) : basic::Date()));
        }
    }
}

void cfrmRegionPaymentEdit::CalculateTotalPayment() {
    // Each Calculate method stores its own total and then redraws every total, so calling both in
    // turn, as OK does, shows both new values.
    dTotalPaymentAmount = paymentTotal();
    showTotals();
}

void cfrmRegionPaymentEdit::CalculateTotalAllocation() {
    dTotalAllocAmount = allocationTotal();
    showTotals();
}

std::string cfrmRegionPaymentEdit::CheckPaymentVariance() {
    // Each row must give at least three fields, read as strings; the built text is trimmed for the
    // label but tested untrimmed.
    auto rs = gDB().DBExec()->RunSQLReturnRS(varianceSQL());
    std::vector<payments::VarianceRow> rows;
    for (; !rs->EOF_(); rs->MoveNext()) {
        auto fields = rs->Fields();
        rows.push_back({basic::CStr(fields[0].Value()), basic::CStr(fields[1].Value()), basic::CStr(fields[2].Value())});
    }
    rs->Close();
    const std::string text = payments::VarianceText(rows);
    frm_->lblStatus->setText(QString::fromStdString(text).trimmed());
    // OKButton_Click compares against "True"; an empty variance text means the payments and their
    // allocations agree.
    return text.empty() ? "True" : "False";
}

void cfrmRegionPaymentEdit::SetControlStates() {
    // The two steps are guarded separately, so the variance check still runs if the button update
    // throws; neither error reaches the caller.
    try {
        enableEntryButtons();
    } catch (...) {
    }
    try {
        CheckPaymentVariance();
    } catch (...) {
    }
}

void cfrmRegionPaymentEdit::Form_Resize() {
    auto* w = frm_.get();
    if (!w) return;
    try {
        auto& g = *w->grdPayments;
        // Grids with fewer than six columns are left alone. Columns 2, 5 and 6 are sized only when
        // there are eight or more: column 2 fits the widest currency text, and 5 and 6 fit a date
        // plus a fifth, so a date measuring 1000 twips gives 1200.
        if (g.Cols() < 6) return;
        if (g.Cols() >= 8) {
            const QFontMetrics metrics(w->font());
            g.setColWidth(2, forms::PixelsToTwips(metrics.horizontalAdvance("$999,999,999.99")));
            const long date = forms::PixelsToTwips(metrics.horizontalAdvance("99/99/9999")) * 12 / 10;
            g.setColWidth(5, date);
            g.setColWidth(6, date);
        }
        fitColumns(g);
    } catch (...) {
    }
}

bool cfrmRegionPaymentEdit::OKButton_Click() {
    // A user who may change nothing only looks: OK closes without the balance rules.
    if (!rights_.change) return true;
    CalculateTotalAllocation();
    CalculateTotalPayment();
    const std::string refusal = okRefusal();
    if (!refusal.empty()) {
        forms::MsgBox(refusal, forms::vbCritical);
        return false;
    }
    return CheckPaymentVariance() == "True";
}

void cfrmRegionPaymentEdit::grdPayments_AfterRowColChange(int32_t oldRow, int32_t, int32_t newRow, int32_t) {
    try {
        // Only a move to another row refreshes, and from level 0; moving across columns within a
        // row does nothing.
        if (newRow != oldRow) RefreshForm(0);
    } catch (...) { basic::Reraise(tag("grdPayments_AfterRowColChange")); }
}

void cfrmRegionPaymentEdit::grdPayments_StartEdit(int32_t, int32_t col, bool& cancel) {
    // An edit in one of these column indices is cancelled with the matching refusal; every other
    // column edits normally.
    if (col == 2 || col == 3) refuseEdit(cancel, kRefusePayment);
}

void cfrmRegionPaymentEdit::grdPaymentAdj_StartEdit(int32_t, int32_t col, bool& cancel) {
    if (col == 3) refuseEdit(cancel, kRefuseAdjustment);
}

void cfrmRegionPaymentEdit::grdMillAlloc_StartEdit(int32_t, int32_t col, bool& cancel) {
    if (col == 4) refuseEdit(cancel, kRefuseAllocation);
}

void cfrmRegionPaymentEdit::grdPaymentAdj_AfterEdit(int32_t, int32_t) {
    try {
        // An adjustment edit can change both totals, so both are recomputed.
        CalculateTotalAllocation();
        CalculateTotalPayment();
    } catch (...) { basic::Reraise(tag("grdPaymentAdj_AfterEdit")); }
}

bool cfrmRegionPaymentEdit::passes(const std::string& messages) {
    if (messages.empty()) return true;
    forms::MsgBox(messages, forms::vbInformation, "Validation Error");
    return false;
}

void cfrmRegionPaymentEdit::cmdDeletePayment_Click() {
    if (!rights_.change) return;
    auto& w = *frm_.get();
    try {
        if (!hasData(*w.grdPayments)) return;
        // A false result means the user declined, so nothing is deleted or refreshed.
        if (!GridGeneric::GridConfirmDelete(*w.grdPayments, "Are you sure you want to delete this PAYMENT?")) return;
        try {
            deletePayment(currentPaymentID());
        } catch (const basic::Error& e) {
            // Only kGatewayRowKept is absorbed: the row stayed because a check request refers to
            // it, the user is told, and the grid is still refreshed. Any other error number goes
            // on to the outer handler.
            if (e.number() != kGatewayRowKept) throw;
            forms::MsgBox("The payment was not deleted: a check request refers to it.", forms::vbInformation,
                          "Delete Payment");
        }
        RefreshForm(0);
    } catch (...) { basic::Reraise(tag("cmdDeletePayment_Click")); }
}

void cfrmRegionPaymentEdit::cmdAdjustDelete_Click() {
    if (!rights_.change) return;
    auto& w = *frm_.get();
    try {
        if (!hasData(*w.grdPaymentAdj)) return;
        if (!GridGeneric::GridConfirmDelete(*w.grdPaymentAdj, "")) return;
        deleteAdjustment(currentID(*w.grdPaymentAdj, adjustmentKey()));
        afterAdjustmentChange();
    } catch (...) { basic::Reraise(tag("cmdAdjustDelete_Click")); }
}

void cfrmRegionPaymentEdit::cmdInsertPayment_Click() {
    if (!rights_.change) return;
    auto& w = *frm_.get();
    try {
        if (!passes(payments::ValidatePayment(w.txtAmount->Text()))) return;
        // typeChosen is true only when a payment type is selected; a payment carries no mill, so
        // that field is 0.
        Entry entry{amountOf(*w.txtAmount), selectedID(*w.cboPmtType), w.cboPmtType->ListIndex() >= 0,
                    w.dtPaymentDate->date(), w.txtNote->Text(), 0};
        {
            UnitOfWork uow;
            // Commit is reached only when storePayment returns without throwing;
            // afterPaymentInsert runs after the unit of work has closed.
            storePayment(entry);
            uow.Commit();
        }
        afterPaymentInsert();
    } catch (...) { basic::Reraise(tag("cmdInsertPayment_Click")); }
}

void cfrmRegionPaymentEdit::cmdAdjustInsert_Click() {
    if (!rights_.change) return;
    auto& w = *frm_.get();
    try {
        const int32_t payment = currentPaymentID();
        // A current payment ID of zero or less reaches ValidateAdjustment as false.
        if (!passes(payments::ValidateAdjustment(payment > 0, w.txtAdjAmount->Text(), w.txtAdjNote->Text()))) return;
        storeAdjustment(payment, {amountOf(*w.txtAdjAmount), selectedID(*w.cboAdjType), w.cboAdjType->ListIndex() >= 0,
                                  w.dtAdjDate->date(), w.txtAdjNote->Text(), 0});
        // Only the amount and note are emptied, and only after a successful store; the type and
        // date stay for the next adjustment.
        w.txtAdjAmount->setText("");
        w.txtAdjNote->setText("");
        afterAdjustmentChange();
    } catch (...) { basic::Reraise(tag("cmdAdjustInsert_Click")); }
}

void cfrmRegionPaymentEdit::cmdAllocInsert_Click() {
    if (!rights_.change) return;
    auto& w = *frm_.get();
    try {
        if (!passes(payments::ValidateAllocation(w.cboAllocMill->ListIndex() >= 0, w.txtAllocAmt->Text()))) return;
        // The allocation is stored under the payment under the cursor, with the chosen mill and an
        // empty note.
        storeAllocation(currentPaymentID(), {amountOf(*w.txtAllocAmt), selectedID(*w.cboMillType[0]),
                                             w.cboMillType[0]->ListIndex() >= 0, w.dtAllocDate->date(), "",
                                             selectedID(*w.cboAllocMill)});
        afterAllocationChange(true);
    } catch (...) { basic::Reraise(tag("cmdAllocInsert_Click")); }
}

void cfrmRegionPaymentEdit::cmdAllocDelete_Click() {
    if (!rights_.change) return;
    try {
        const int32_t id = currentID(*frm_->grdMillAlloc, allocationKey());
        // An ID of zero or less means no allocation row is current, so nothing is deleted.
        if (id > 0) {
            deleteAllocation(id);
            afterAllocationChange(false);
        } else {
            forms::MsgBox("Please select a Payment first.", forms::vbInformation, "Validation Error");
        }
    } catch (...) { basic::Reraise(tag("cmdAllocDelete_Click")); }
}
