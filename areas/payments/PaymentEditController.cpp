/*
 * Carries the work the three payments controllers share. It makes and unloads their window, turns
 * the user's rights into button and grid states, and reads grids cell by cell. It also refills a
 * grid without losing its cursor and writes the two totals to the window. The members that
 * dereference frm_.get() assume the window is loaded; the static helpers work on any grid passed
 * in.
 */
#include "areas/payments/PaymentEditController.h"

#include <QPushButton>

#include "common/Numbers.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/ScopedState.h"
#include "shell/clsPermission.h"
#include "ui/GridGeneric.h"

PaymentEditController::~PaymentEditController() = default;

void PaymentEditController::Release() {
    try {
        // get() is null when there is no loaded window, and then nothing is unloaded.
        if (auto* w = frm_.get()) w->Unload();
    } catch (...) {
    }
}

fPaymentEdit& PaymentEditController::window() {
    // shared_from_this needs the controller to be owned by a std::shared_ptr already, as in the
    // header's make_shared example. Otherwise the window cannot be made.
    auto& w = frm_.Create(shared_from_this());
    w.Load();
    return w;
}

void PaymentEditController::applyRights() {
    auto user = gAppSetting().Permissions();
    // With no signed-in user the rights stay at their defaults, which allow no change.
    rights_ = user ? payments::PaymentRightsFor(*user) : payments::PaymentRights{};
    auto& w = *frm_.get();
    for (QPushButton* b : {w.cmdInsertPayment, w.cmdDeletePayment, w.cmdAdjustInsert, w.cmdAdjustDelete,
                           w.cmdAllocInsert, w.cmdAllocDelete, w.cmdAllocAdjInsert, w.cmdAllocAdjDelete, w.cmdEdit})
        if (!rights_.change) b->setEnabled(false);
    for (controls::Grid* g : {w.grdPayments, w.grdPaymentTrns, w.grdPaymentAdj, w.grdMillAlloc, w.grdMillAllocAdj})
        g->setEditable(rights_.change ? controls::geKeyboardMouse : controls::geNone);
}

void PaymentEditController::enableEntryButtons() {
    auto& w = *frm_.get();
    const bool listed = hasData(*w.grdPayments) && rights_.change;
    for (QPushButton* b : {w.cmdAdjustDelete, w.cmdAdjustInsert, w.cmdAllocDelete, w.cmdAllocInsert}) b->setEnabled(listed);
}

// With one fixed header row, Rows() 1 means no data and Rows() 2 means one data row.
bool PaymentEditController::hasData(const controls::Grid& grid) { return grid.Rows() > grid.FixedRows(); }

bool PaymentEditController::onDataRow(const controls::Grid& grid) {
    return grid.Row() >= grid.FixedRows() && grid.Row() < grid.Rows();
}

void PaymentEditController::fitColumns(controls::Grid& grid) {
    if (grid.Cols() > grid.FixedCols()) grid.AutoSize(grid.FixedCols(), grid.Cols() - 1);
}

basic::Currency PaymentEditController::cellAmount(const controls::Grid& grid, long row, long col) {
    // A cell outside the data area, such as header row 0 under one fixed row, counts as 0 instead
    // of raising an error.
    if (row < grid.FixedRows() || row >= grid.Rows() || col < 0 || col >= grid.Cols()) return {};
    return Numbers::TypedCurrency(grid.CellValue(row, col)).value_or(basic::Currency());
}

int32_t PaymentEditController::currentID(const controls::Grid& grid, const std::string& heading) {
    return GridGeneric::GridGetCurrentID(grid, heading, -1);
}

void PaymentEditController::refill(controls::Grid& grid, bool& busy, std::shared_ptr<ado::Recordset>& held,
                                   const std::function<std::shared_ptr<ado::Recordset>()>& read, const char* tag) {
    if (busy) return;
    // Sets busy for this scope and clears it on leaving, also when read() throws.
    ui::LoadingFlag filling(busy);
    try {
        const long row = grid.Row(), col = grid.Col();
        held = read();
        grid.setDataSource(held);
        fitColumns(grid);
        // A refill with fewer rows can leave the old cursor past the end; then the cursor is not
        // moved.
        if (row >= grid.FixedRows() && row < grid.Rows() && col >= grid.FixedCols() && col < grid.Cols())
            grid.Select(row, col);
    } catch (...) { basic::Reraise(tag); }
}

void PaymentEditController::showTotals() {
    auto& w = *frm_.get();
    w.txtPayment->setText(payments::MoneyText(dTotalPaymentAmount));
    w.txtAllocationAmount->setText(payments::MoneyText(dTotalAllocAmount));
    // The balance is payment minus allocation: 100.00 paid and 60.00 allocated shows $40.00.
    w.txtBalance->setText(payments::MoneyText(dTotalPaymentAmount - dTotalAllocAmount));
}

void PaymentEditController::refuseEdit(bool& cancel, const char* message) {
    cancel = true;
    forms::MsgBox(message, forms::vbCritical, "Validation Error");
}
