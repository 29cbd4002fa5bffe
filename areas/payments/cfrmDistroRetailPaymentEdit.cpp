/*
 * Supplies the retailer-region side of cfrmRegionPaymentEdit, with a fifth grid of mill allocation
 * adjustments under the mill allocations grid. The form shows those extra controls on load, and
 * its own Insert and Delete buttons store and remove them. RefreshForm works in levels 0 to 4:
 * each level rereads its grid and every grid below it, and each lower grid is keyed on the row
 * under the cursor in the grid above. The retailer's payment total is the payment amount alone.
 * The allocation total also counts the mill allocation adjustments, and OK's refusal check
 * additionally gets the two period dates.
 */
#include "areas/payments/cfrmDistroRetailPaymentEdit.h"

#include <QLabel>
#include <QPushButton>

#include "data/clsDB.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerRegion.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionPaymentAdjust.h"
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


std::string cfrmDistroRetailPaymentEdit::tag(const char* member) const {
    // Every member gets the same prefix. For example, tag("cmdAllocAdjInsert_Click") gives
    // "[cfrmDistroRetailPaymentEdit_cmdAllocAdjInsert_Click]".
    return std::string("[cfrmDistroRetailPaymentEdit_") + member + "]";
}

// With no region loaded this is 0, so queries then run for region 0.
int32_t cfrmDistroRetailPaymentEdit::regionID() const { return region_ ? region_->RetailerRegionID() : 0; }

void cfrmDistroRetailPaymentEdit::LoadRegion(std::shared_ptr<clsRetailerRegion> region) {
    try {
        region_ = std::move(region);
        auto& w = window();
        w.txtName->setText(region_ ? region_->RetailerRegionDesc() : std::string());
        // Relabels the shared window's name caption for a retailer.
        w.Label1[1]->setText("For Retailer:");
        RefreshForm(0);
    } catch (...) { basic::Reraise("[cfrmDistroRetailPaymentEdit.Region]"); }
}

void cfrmDistroRetailPaymentEdit::Region(std::shared_ptr<clsRetailerRegion> region) {
    LoadRegion(std::move(region));
    frm_->ShowModal();
}

// The payment ID is not used: this shows all of the region's payments, like Region.
void cfrmDistroRetailPaymentEdit::RegionPaymentID(int32_t) {
    RefreshForm(0);
    window().ShowModal();
}

void cfrmDistroRetailPaymentEdit::Form_Load() {
    auto& w = *frm_.get();
    loadCommon("Retailer Rebate Payments");
    // These mill allocation adjustment widgets are shown explicitly here; the builder form does
    // not show them.
    for (QWidget* c : std::initializer_list<QWidget*>{w.grdMillAllocAdj, w.Label3[3], w.Label1[4], w.dtAllocAdjDate,
                                                      w.cboAllocAdjMill, w.cboMillType[1], w.txtAllocAdjAmt,
                                                      w.cmdAllocAdjInsert, w.cmdAllocAdjDelete})
        c->show();
    LedgraForm::LoadMillCombo(w.cboAllocMill);
    LedgraForm::LoadMillCombo(w.cboAllocAdjMill);
    // All four entry combos list only the retailer ("R") amount types.
    for (auto* combo : {w.cboMillType[0], w.cboMillType[1], w.cboAdjType, w.cboPmtType})
        LedgraForm::LoadAmountTypeCombo(combo, "R");
}

void cfrmDistroRetailPaymentEdit::RefreshForm(int level) {
    auto& w = *frm_.get();
    // Levels select what is reread: level 4 or below rereads payments, below 4 transactions, below
    // 3 adjustments, below 2 mill allocations, and only level 0 the mill allocation adjustments.
    // For example, RefreshForm(2) rereads payments and transactions and keeps the other three
    // grids.
    if (level <= 4)
        refill(*w.grdPayments, fillingPayments_, payments_, [this] { return gDB().GetRetailerPayments(regionID()); },
               "[cfrmDistroRetailPaymentEdit_PopulatePayments]");
    if (w.grdPayments->Cols() > 3) w.grdPayments->setColHidden(3, true);
    Form_Resize();
    const int32_t payment = currentPaymentID();
    if (level < 4)
        refill(*w.grdPaymentTrns, fillingTransactions_, transactions_,
               [payment] { return gDB().GetRetailerPaymentTransactions(payment); },
               "[cfrmDistroRetailPaymentEdit_PopulatePaymentTrns]");
    if (level < 3)
        refill(*w.grdPaymentAdj, fillingAdjustments_, adjustments_,
               [payment] { return gDB().GetRetailerPaymentAdjustments(payment); },
               "[cfrmDistroRetailPaymentEdit_PopulatePaymentAdjustments]");
    if (level < 2) {
        refill(*w.grdMillAlloc, fillingMillAllocations_, millAllocations_,
               [payment] { return gDB().GetRetailerMillAllocPaymentRecordset(payment); },
               "[cfrmDistroRetailPaymentEdit_PopulateMillAlloc]");
        // Columns 5 and 6 stay hidden whenever the mill allocations grid is reread.
        for (long c : {5L, 6L})
            if (w.grdMillAlloc->Cols() > c) w.grdMillAlloc->setColHidden(c, true);
    }
    if (level < 1) {
        // Read after the mill allocations refill, so the adjustments belong to the allocation row
        // now under the cursor.
        const int32_t allocation = currentID(*w.grdMillAlloc, "RetailMillAllocPaymentID");
        refill(*w.grdMillAllocAdj, fillingMillAdjustments_, millAdjustments_,
               [allocation] { return gDB().GetRetailerMillAllocAdjRecordset(allocation); },
               "[cfrmDistroRetailPaymentEdit_PopulateMillAllocAdj]");
    }
    finishRefresh();
    for (auto [grid, col] : {std::pair{w.grdPaymentTrns, 2}, std::pair{w.grdPaymentAdj, 2}, std::pair{w.grdMillAlloc, 3},
                             std::pair{w.grdMillAllocAdj, 3}})
        if (grid->Cols() > col) LedgraForm::LoadAmountTypeCombo(grid, "R", col);
    // Column 2 gets the mill list, which is why grdMillAlloc_StartEdit refuses edits there.
    if (w.grdMillAlloc->Cols() > 2) LedgraForm::LoadMillCombo(w.grdMillAlloc, 2);
    for (auto* g : {w.grdPaymentTrns, w.grdPaymentAdj, w.grdMillAlloc, w.grdMillAllocAdj}) fitColumns(*g);
    CalculateTotalAllocation();
    CalculateTotalPayment();
    // The lowercase variant, which adds the mill allocation adjustment controls to the shared
    // states.
    setControlStates();
}

void cfrmDistroRetailPaymentEdit::setControlStates() {
    auto& w = *frm_.get();
    SetControlStates();
    try {
        // Both adjustment buttons need at least one allocation row and the change right. Each try
        // block swallows its own failure, so one failing part does not stop the other.
        const bool allocations = hasData(*w.grdMillAlloc) && rights_.change;
        w.cmdAllocAdjDelete->setEnabled(allocations);
        w.cmdAllocAdjInsert->setEnabled(allocations);
    } catch (...) {
    }
    try {
        int index = -1;
        // Selects the adjustment mill whose list text equals the Mill cell of the current
        // allocation row. The last match wins; with no match or no data row the index stays -1 and
        // the selection is cleared.
        if (hasData(*w.grdMillAlloc) && onDataRow(*w.grdMillAlloc)) {
            const int32_t col = GridGeneric::GridFindCol(*w.grdMillAlloc, 0, "Mill");
            const std::string mill = col >= 0 ? w.grdMillAlloc->TextMatrix(w.grdMillAlloc->Row(), col) : "";
            for (int i = 0; i < w.cboAllocAdjMill->ListCount(); ++i)
                if (w.cboAllocAdjMill->List(i) == mill) index = i;
        }
        w.cboAllocAdjMill->setListIndex(index);
    } catch (...) {
    }
}

basic::Currency cfrmDistroRetailPaymentEdit::paymentTotal() const {
    const auto& g = *frm_->grdPayments;
    // Only column 2 of the current payment row is used; adjustments are not added here. With no
    // payment row the total is zero.
    return onDataRow(g) ? cellAmount(g, g.Row(), 2) : basic::Currency();
}

basic::Currency cfrmDistroRetailPaymentEdit::allocationTotal() const {
    basic::Currency total;
    // Column 4 of both grids. For example, allocations of 60 and 40 and an adjustment of -5 give
    // 95.
    for (const controls::Grid* g : {frm_->grdMillAlloc, frm_->grdMillAllocAdj})
        for (long r = g->FixedRows(); r < g->Rows(); ++r) total += cellAmount(*g, r, 4);
    return total;
}

std::string cfrmDistroRetailPaymentEdit::varianceSQL() const {
    const std::string id = std::to_string(regionID());
    // Unlike the builder query, 'PA' rows count toward the payment side here, alongside 'P'.
    return "SELECT * FROM (SELECT RetailerRegionPaymentDate, SUM(CASE WHEN TranType IN ('P', 'PA') THEN  "
           "RetailerRegionPaymentAmt ELSE 0 END) AS PaymentAmount, SUM(CASE WHEN TranType IN ('MP', 'MA') THEN  "
           "RetailerRegionPaymentAmt ELSE 0 END) AS MillAllocAmount FROM RetailerPayments_V AS p WHERE RetailerRegionID = " +
           id +
           " GROUP BY RetailerRegionPaymentDate) AS a WHERE ABS(PaymentAmount - MillAllocAmount) >= .01 AND "
           "RetailerRegionPaymentDate >= CAST('1/1/2006' AS DATETIME) ORDER BY RetailerRegionPaymentDate DESC";
}

std::string cfrmDistroRetailPaymentEdit::okRefusal() const {
    // The period pickers take part in the refusal check along with the two totals.
    return payments::RetailerOkRefusal(dTotalPaymentAmount, dTotalAllocAmount, frm_->dtPeriodDates[0]->date(),
                                       frm_->dtPeriodDates[1]->date());
}

void cfrmDistroRetailPaymentEdit::deletePayment(int32_t id) { gDB().DeleteRetailerRegionPayment(id); }
void cfrmDistroRetailPaymentEdit::deleteAdjustment(int32_t id) { gDB().DeleteRetailerRegionPaymentAdjust(id); }

void cfrmDistroRetailPaymentEdit::grdPayments_AfterDataRefresh() {
    formatKeyAndAmount(*frm_->grdPayments, "RetailerRegionPaymentID");
    // Payments and adjustments recompute the totals after every data refresh, not only when
    // RefreshForm ends.
    CalculateTotalAllocation();
    CalculateTotalPayment();
}

void cfrmDistroRetailPaymentEdit::grdPaymentAdj_AfterDataRefresh() {
    formatKeyAndAmount(*frm_->grdPaymentAdj, "RetailerRegionPaymentAdjID");
    CalculateTotalAllocation();
    CalculateTotalPayment();
}

void cfrmDistroRetailPaymentEdit::grdMillAlloc_AfterDataRefresh() {
    formatKeyAndAmount(*frm_->grdMillAlloc, "RetailMillAllocPaymentID");
}

void cfrmDistroRetailPaymentEdit::grdMillAllocAdj_AfterDataRefresh() {
    formatKeyAndAmount(*frm_->grdMillAllocAdj, "RetailMillAllocAdjID");
}

void cfrmDistroRetailPaymentEdit::grdMillAlloc_AfterRowColChange(int32_t oldRow, int32_t, int32_t newRow, int32_t) {
    try {
        // Only a change of row rereads everything, so the adjustments grid follows the new
        // allocation; a move to another column in the same row does nothing.
        if (newRow != oldRow) RefreshForm(0);
    } catch (...) { basic::Reraise(tag("grdMillAlloc_AfterRowColChange")); }
}

void cfrmDistroRetailPaymentEdit::grdMillAlloc_StartEdit(int32_t row, int32_t col, bool& cancel) {
    // The Mill column shows the mill's name under a list of mill IDs: it takes no edit, so a
    // name never turns into an ID.
    if (col == 2) {
        cancel = true;
        return;
    }
    cfrmRegionPaymentEdit::grdMillAlloc_StartEdit(row, col, cancel);
}

void cfrmDistroRetailPaymentEdit::grdMillAllocAdj_StartEdit(int32_t, int32_t col, bool& cancel) {
    // Column 4, the column allocationTotal sums, cannot be edited here.
    if (col == 4) refuseEdit(cancel, kRefuseMillAdjustment);
}

void cfrmDistroRetailPaymentEdit::storePayment(const Entry& entry) {
    auto& w = *frm_.get();
    auto payment = gDB().CreateRetailerRegionPayment();
    payment->setRetailerRegionID(regionID());
    // Unlike the builder payment, no gross amount is set.
    payment->setRetailerRegionPaymentAmt(entry.amount);
    payment->setRetailerRegionPaymentNote(entry.note);
    payment->setRetailerRegionPaymentDate(entry.date);
    payment->setPeriodDates(0, w.dtPeriodDates[0]->date());
    payment->setPeriodDates(1, w.dtPeriodDates[1]->date());
    // AddRow first, because its returned ID ties the "R" transaction row to the payment.
    const int32_t id = payment->AddRow();
    payment->AddTransRow(0, basic::Currency(), entry.amount, regionID(), 0, 0, basic::Currency(), "0", "R", id, entry.type);
}

void cfrmDistroRetailPaymentEdit::afterPaymentInsert() {
    frm_->txtAmount->setText("");
    // The note is cleared along with the amount, unlike the builder form.
    frm_->txtNote->setText("");
    RefreshForm(0);
}

void cfrmDistroRetailPaymentEdit::storeAdjustment(int32_t paymentID, const Entry& entry) {
    auto adjustment = gDB().CreateRetailerRegionPaymentAdjust();
    adjustment->setAdjAmt(entry.amount);
    if (entry.typeChosen) adjustment->setRebateAmountType(entry.type);
    adjustment->setAdjDate(entry.date);
    adjustment->setAdjNote(basic::Variant(entry.note));
    // No region ID is set on the adjustment, unlike the builder's.
    adjustment->setRetailerRegionPaymentID(basic::Variant(paymentID));
    adjustment->AddRow();
}

void cfrmDistroRetailPaymentEdit::storeAllocation(int32_t paymentID, const Entry& entry) {
    auto allocation = gDB().CreateRetailMillAllocPayment();
    allocation->setRetailerRegionPaymentID(paymentID);
    allocation->setMillID(basic::Variant(entry.mill));
    allocation->setRebateAmt(entry.amount);
    if (entry.typeChosen) allocation->setRebateAmountType(entry.type);
    allocation->setRetailerID(regionID());
    allocation->setRebateDate(entry.date);
    allocation->AddRow();
}

void cfrmDistroRetailPaymentEdit::deleteAllocation(int32_t id) { gDB().DeleteRetailMillAllocPayment(id); }

void cfrmDistroRetailPaymentEdit::afterAllocationChange(bool inserted) {
    // Only an insert clears the amount and mill for the next entry; a delete leaves them as they
    // were.
    if (inserted) {
        frm_->txtAllocAmt->setText("");
        frm_->cboAllocMill->setListIndex(-1);
    }
    // Level 1 keeps the mill allocation adjustments grid as it was.
    RefreshForm(1);
}

void cfrmDistroRetailPaymentEdit::cmdAllocAdjInsert_Click() {
    // Without the change right the click does nothing.
    if (!rights_.change) return;
    auto& w = *frm_.get();
    try {
        // Stops when no mill is chosen or the amount text fails ValidateAllocation, before
        // anything is stored.
        if (!passes(payments::ValidateAllocation(w.cboAllocAdjMill->ListIndex() >= 0, w.txtAllocAdjAmt->Text()))) return;
        auto adjustment = gDB().CreateRetailMillAllocAdjust();
        // The adjustment hangs on the allocation row under the cursor.
        adjustment->setRetailMillAllocPaymentID(basic::Variant(currentID(*w.grdMillAlloc, "RetailMillAllocPaymentID")));
        adjustment->setMillID(selectedID(*w.cboAllocAdjMill));
        adjustment->setAdjAmt(amountOf(*w.txtAllocAdjAmt));
        adjustment->setAdjDate(w.dtAllocAdjDate->date());
        // The amount type is stored only when one is selected.
        if (w.cboMillType[1]->ListIndex() >= 0)
            adjustment->setRebateAmountTypeID(basic::Variant(selectedID(*w.cboMillType[1])));
        adjustment->AddRow();
        w.txtAllocAdjAmt->setText("");
        w.cboAllocAdjMill->setListIndex(-1);
        // Level 0 rereads all five grids, so the new adjustment shows up.
        RefreshForm(0);
    } catch (...) { basic::Reraise(tag("cmdAllocAdjInsert_Click")); }
}

void cfrmDistroRetailPaymentEdit::cmdAllocAdjDelete_Click() {
    if (!rights_.change) return;
    auto& w = *frm_.get();
    try {
        // With an empty grid, or if the user declines the confirmation, nothing is deleted.
        if (!hasData(*w.grdMillAllocAdj)) return;
        if (!GridGeneric::GridConfirmDelete(*w.grdMillAllocAdj, "")) return;
        // Deletes the adjustment under the cursor by its ID, then rereads every grid.
        gDB().DeleteRetailMillAllocAdjust(currentID(*w.grdMillAllocAdj, "RetailMillAllocAdjID"));
        RefreshForm(0);
    } catch (...) { basic::Reraise(tag("cmdAllocAdjDelete_Click")); }
}
