/*
 * Supplies the builder-region side of cfrmRegionPaymentEdit through the hooks it overrides: the
 * region's recordsets, the two totals, the variance query, the OK refusal, and the records written
 * on insert and delete. LoadRegion or Region must run first, because every query keys on
 * regionID(), which is 0 without a region. RefreshForm rereads the grids from the top down by
 * level. It takes the payment under the cursor before rereading the grids that hang on it, then
 * recomputes both totals and the control states.
 */
#include "areas/payments/cfrmBuilderPaymentEdit.h"

#include <QPushButton>

#include "data/clsBuilderMillAllocPayment.h"
#include "data/clsBuilderRegion.h"
#include "data/clsBuilderRegionPayment.h"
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
#include "ui/LedgraForm.h"
#include "ui/LedgraGrid.h"


std::string cfrmBuilderPaymentEdit::tag(const char* member) const {
    // The builder's tags name the window as its first version did.
    const std::string m = member;
    // rfind(x, 0) == 0 is a prefix test. For example, tag("cmdAllocDelete_Click") gives
    // "[fBuilderPaymentsMillAlloc_cmdAllocDelete_Click]", while tag("cmdEdit_Click") gives
    // "[fBuilderPayments_cmdEdit_Click]".
    const bool mill = m.rfind("cmdAlloc", 0) == 0 || m.rfind("grdMillAlloc", 0) == 0;
    return std::string(mill ? "[fBuilderPaymentsMillAlloc_" : "[fBuilderPayments_") + member + "]";
}

// With no region loaded this is 0, so every query then runs for region 0.
int32_t cfrmBuilderPaymentEdit::regionID() const { return region_ ? region_->BuilderRegionID() : 0; }

void cfrmBuilderPaymentEdit::LoadRegion(std::shared_ptr<clsBuilderRegion> region) {
    // Any failure, including one from the refresh, is rethrown with this method's tag added.
    try {
        region_ = std::move(region);
        auto& w = window();
        // A null region shows an empty name instead of failing.
        w.txtName->setText(region_ ? region_->BuilderRegionName() : std::string());
        RefreshForm(0);
    } catch (...) { basic::Reraise("[fBuilderPayments.Region]"); }
}

void cfrmBuilderPaymentEdit::Region(std::shared_ptr<clsBuilderRegion> region) {
    LoadRegion(std::move(region));
    // The grids are filled before the modal window opens, so it opens showing the region's data.
    frm_->ShowModal();
}

void cfrmBuilderPaymentEdit::Form_Load() {
    auto& w = *frm_.get();
    loadCommon("Builder Rebate Payments");
    LedgraForm::LoadMillCombo(w.cboAllocMill);
    // All three entry combos list only the builder ("B") amount types.
    for (auto* combo : {w.cboMillType[0], w.cboAdjType, w.cboPmtType}) LedgraForm::LoadAmountTypeCombo(combo, "B");
}

void cfrmBuilderPaymentEdit::RefreshForm(int level) {
    auto& w = *frm_.get();
    // Higher levels reread fewer grids: payments always, transactions up to level 2, adjustments
    // up to level 1, mill allocations only at level 0. For example, RefreshForm(1) leaves the mill
    // allocations grid as it was.
    refill(*w.grdPayments, fillingPayments_, payments_, [this] { return gDB().GetBuilderRegionPaymentsRecordset(regionID()); },
           "[fBuilderPayments_PopulatePayments]");
    // Hidden from view, but paymentTotal still reads column 3.
    if (w.grdPayments->Cols() > 3) w.grdPayments->setColHidden(3, true);
    Form_Resize();
    // Read after the payments refill, so the lower grids follow the row that is under the cursor
    // now.
    const int32_t payment = currentPaymentID();
    if (level <= 2)
        refill(*w.grdPaymentTrns, fillingTransactions_, transactions_,
               [payment] { return gDB().GetBuilderPaymentTransactions(payment); },
               "[cfrmBuilderPaymentEdit_PopulatePaymentTrans]");
    if (level <= 1)
        refill(*w.grdPaymentAdj, fillingAdjustments_, adjustments_,
               [payment] { return gDB().GetBuilderPaymentAdjustmentRecordset(payment); },
               "[cfrmBuilderPaymentEdit_PopulatePaymentAdjustments]");
    if (level == 0)
        refill(*w.grdMillAlloc, fillingMillAllocations_, millAllocations_,
               [payment] { return gDB().GetBuilderMillAllocPaymentRecordset(payment); },
               "[fBuilderPaymentsMillAlloc_PopulateMillAlloc]");
    finishRefresh();
    // Each grid gets the builder amount-type list on its type column; a grid with too few columns
    // is skipped.
    for (auto [grid, col] : {std::pair{w.grdPaymentTrns, 2}, std::pair{w.grdPaymentAdj, 2}, std::pair{w.grdMillAlloc, 3}})
        if (grid->Cols() > col) LedgraGrid::LoadBuilderAmtTypes(*grid, static_cast<int16_t>(col));
    for (auto* g : {w.grdPaymentTrns, w.grdPaymentAdj, w.grdMillAlloc, w.grdMillAllocAdj}) fitColumns(*g);
    // Runs after every reread grid is in place, so both totals reflect the current rows.
    CalculateTotalAllocation();
    CalculateTotalPayment();
    SetControlStates();
}

basic::Currency cfrmBuilderPaymentEdit::paymentTotal() const {
    const auto& payments = *frm_->grdPayments;
    // Column 3 of the current payment plus column 3 of every adjustment row. For example, 100 with
    // adjustments of -10 and 5 gives 95. With no payment row the sum starts at zero.
    basic::Currency total = onDataRow(payments) ? cellAmount(payments, payments.Row(), 3) : basic::Currency();
    const auto& adjustments = *frm_->grdPaymentAdj;
    for (long r = adjustments.FixedRows(); r < adjustments.Rows(); ++r) total += cellAmount(adjustments, r, 3);
    return total;
}

basic::Currency cfrmBuilderPaymentEdit::allocationTotal() const {
    basic::Currency total;
    const auto& g = *frm_->grdMillAlloc;
    // Column 4 of each mill allocation row; an empty grid totals zero.
    for (long r = g.FixedRows(); r < g.Rows(); ++r) total += cellAmount(g, r, 4);
    return total;
}

std::string cfrmBuilderPaymentEdit::varianceSQL() const {
    // The ID comes from to_string, so it enters the SQL as a bare integer.
    const std::string id = std::to_string(regionID());
    // For each payment date it sums 'P' rows as the payment and 'MP'/'MA' rows as the mill
    // allocation, keeps dates where the two differ by a cent or more, and lists the newest first.
    return "SELECT * FROM (SELECT BuilderRegionPaymentDate, SUM(CASE WHEN TranType IN ('P') THEN  "
           "BuilderRegionPaymentAmt ELSE 0 END) AS PaymentAmount, SUM(CASE WHEN TranType IN ('MP', 'MA') THEN  "
           "BuilderRegionPaymentAmt ELSE 0 END) AS MillAllocAmount FROM BuilderPayments_V AS p WHERE BuilderRegionID = " +
           id +
           " GROUP BY BuilderRegionPaymentDate) AS a WHERE ABS(PaymentAmount - MillAllocAmount) >= .01 AND "
           "BuilderRegionPaymentDate >= CAST('1/1/2006' AS DATETIME) ORDER BY BuilderRegionPaymentDate DESC";
}

std::string cfrmBuilderPaymentEdit::okRefusal() const {
    return payments::BuilderOkRefusal(dTotalPaymentAmount, dTotalAllocAmount);
}

void cfrmBuilderPaymentEdit::deletePayment(int32_t id) { gDB().DeleteBuilderRegionPayment(id); }
void cfrmBuilderPaymentEdit::deleteAdjustment(int32_t id) { gDB().DeleteBuilderRegionPaymentAdjust(id); }

void cfrmBuilderPaymentEdit::afterAdjustmentChange() {
    // Level 1 rereads the transactions and adjustments, recomputes the totals, and keeps the mill
    // allocations grid unchanged.
    RefreshForm(1);
    auto& g = *frm_->grdPayments;
    // Writes the refreshed total into column 2 of the current payment row; nothing is written when
    // no data row is selected.
    if (onDataRow(g)) g.setCellValue(g.Row(), 2, basic::Variant(dTotalPaymentAmount));
    // The stored net amount changed: the variance list follows at once.
    SetControlStates();
}

void cfrmBuilderPaymentEdit::grdPayments_AfterDataRefresh() {
    formatKeyAndAmount(*frm_->grdPayments, "BuilderRegionPaymentID");
}

void cfrmBuilderPaymentEdit::grdPaymentAdj_AfterDataRefresh() {
    formatKeyAndAmount(*frm_->grdPaymentAdj, "BuilderRegionPaymentAdjID");
}

void cfrmBuilderPaymentEdit::grdMillAlloc_AfterDataRefresh() {
    formatKeyAndAmount(*frm_->grdMillAlloc, "BuilderMillAllocPaymentID");
}

void cfrmBuilderPaymentEdit::grdMillAllocAdj_StartEdit(int32_t, int32_t col, bool& cancel) {
    // Columns 2 and 3 of the mill allocation adjustments grid never take an edit here.
    if (col == 2 || col == 3) refuseEdit(cancel, kRefuseMillAdjustment);
}

void cfrmBuilderPaymentEdit::storePayment(const Entry& entry) {
    auto& w = *frm_.get();
    auto payment = gDB().CreateBuilderRegionPayment();
    payment->setBuilderRegionID(regionID());
    payment->setBuilderRegionPaymentAmt(entry.amount);
    // Net and gross both start at the entered amount; afterAdjustmentChange later rewrites the
    // grid's Amount cell.
    payment->setBuilderRegionPaymentGrossAmt(entry.amount);
    payment->setBuilderRegionPaymentNote(entry.note);
    payment->setBuilderRegionPaymentDate(entry.date);
    payment->setPeriodDates(0, w.dtPeriodDates[0]->date());
    payment->setPeriodDates(1, w.dtPeriodDates[1]->date());
    // AddRow must come first, because the ID it returns links the transaction row to this payment.
    const int32_t id = payment->AddRow();
    payment->AddTransRow(0, basic::Currency(), entry.amount, regionID(), 0, 0, basic::Currency(), "0", "B", id, entry.type);
}

void cfrmBuilderPaymentEdit::afterPaymentInsert() {
    frm_->txtAmount->setText("");   // the note, type, date and period stay for the next payment
    RefreshForm(0);
}

void cfrmBuilderPaymentEdit::storeAdjustment(int32_t paymentID, const Entry& entry) {
    auto adjustment = gDB().CreateBuilderRegionPaymentAdjust();
    adjustment->setAdjAmt(entry.amount);
    // The type is set only when one was picked; otherwise it is left unset.
    if (entry.typeChosen) adjustment->setRebateAmountType(entry.type);
    adjustment->setAdjDate(entry.date);
    adjustment->setAdjNote(entry.note);
    adjustment->setBuilderRegionPaymentID(paymentID);
    // Made here as the builder rebate calculator makes them: for the region.
    adjustment->setBuilderID(regionID());
    adjustment->AddRow();
}

void cfrmBuilderPaymentEdit::storeAllocation(int32_t paymentID, const Entry& entry) {
    auto allocation = gDB().CreateBuilderMillAllocPayment();
    allocation->setBuilderRegionPaymentID(paymentID);
    allocation->setMillID(entry.mill);
    allocation->setRebateAmt(entry.amount);
    if (entry.typeChosen) allocation->setRebateAmountType(entry.type);
    allocation->setRebateDate(entry.date);
    allocation->setBuilderID(regionID());
    allocation->AddRow();
}

void cfrmBuilderPaymentEdit::deleteAllocation(int32_t id) { gDB().DeleteBuilderMillAllocPayment(id); }

// The entry fields keep their values for the next mill.
void cfrmBuilderPaymentEdit::afterAllocationChange(bool) { RefreshForm(0); }
