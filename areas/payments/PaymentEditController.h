#pragma once
// What the three payments controllers share: their window (made anew by each controller and
// holding it until it unloads), the user's rights, the two totals and their display, and the
// refill of a grid from a fresh recordset that keeps the grid's cursor. Every forwarded member
// is a no-op here; each controller overrides the ones its window's events mean something to.
//
//   auto payments = std::make_shared<cfrmDistroRetailPaymentEdit>();
//   payments->Region(region);     // modal: returns once OK has hidden the window
//   payments->Release();          // the window unloads and lets go of the controller
#include <functional>
#include <memory>
#include <string>

#include "areas/payments/IfrmPaymentEdit.h"
#include "areas/payments/PaymentRules.h"
#include "areas/payments/fPaymentEdit.h"
#include "platform/basic/Currency.h"

namespace ado { class Recordset; }
namespace controls { class Grid; }

class PaymentEditController : public IfrmPaymentEdit, public std::enable_shared_from_this<PaymentEditController> {
public:
    ~PaymentEditController() override;

    // The window while it is loaded, else nullptr.
    fPaymentEdit* Window() const { return frm_.get(); }
    // Unloads the window (errors ignored); the window then lets go of the controller.
    void Release();

    basic::Currency TotalPayment() const { return dTotalPaymentAmount; }
    basic::Currency TotalAllocation() const { return dTotalAllocAmount; }
    const payments::PaymentRights& Rights() const { return rights_; }

    void Form_Load() override {}
    void Form_Resize() override {}
    void cmdInsertPayment_Click() override {}
    void cmdDeletePayment_Click() override {}
    void cmdAdjustInsert_Click() override {}
    void cmdAdjustDelete_Click() override {}
    void cmdAllocInsert_Click() override {}
    void cmdAllocDelete_Click() override {}
    void cmdAllocAdjInsert_Click() override {}
    void cmdAllocAdjDelete_Click() override {}
    void cmdEdit_Click() override {}
    bool OKButton_Click() override { return true; }
    void dtPeriodDates_Validate(int16_t, bool&) override {}
    void grdPayments_AfterDataRefresh() override {}
    void grdPayments_AfterRowColChange(int32_t, int32_t, int32_t, int32_t) override {}
    void grdPayments_StartEdit(int32_t, int32_t, bool&) override {}
    void grdPaymentAdj_AfterDataRefresh() override {}
    void grdPaymentAdj_AfterRowColChange(int32_t, int32_t, int32_t, int32_t) override {}
    void grdPaymentAdj_AfterEdit(int32_t, int32_t) override {}
    void grdPaymentAdj_StartEdit(int32_t, int32_t, bool&) override {}
    void grdMillAlloc_AfterDataRefresh() override {}
    void grdMillAlloc_AfterRowColChange(int32_t, int32_t, int32_t, int32_t) override {}
    void grdMillAlloc_AfterEdit(int16_t, int32_t, int32_t) override {}
    void grdMillAlloc_StartEdit(int32_t, int32_t, bool&) override {}
    void grdMillAllocAdj_AfterDataRefresh() override {}
    void grdMillAllocAdj_StartEdit(int32_t, int32_t, bool&) override {}

protected:
    // The window, made and loaded on first use (loading runs the controller's Form_Load).
    fPaymentEdit& window();
    // Reads the signed-in user's rights and applies them: a user who may change nothing gets
    // the Insert and Delete buttons disabled and grids that take no edit.
    void applyRights();

    // The adjustment and allocation Insert and Delete buttons: enabled while payments are listed
    // (and the user may change data).
    void enableEntryButtons();

    static bool hasData(const controls::Grid& grid);
    static bool onDataRow(const controls::Grid& grid);
    static void fitColumns(controls::Grid& grid);
    // A cell's amount: its number, 0 for an empty or non-numeric cell.
    static basic::Currency cellAmount(const controls::Grid& grid, long row, long col);
    // The value of the column headed `heading` at the cursor row (GridGeneric::GridGetCurrentID).
    static int32_t currentID(const controls::Grid& grid, const std::string& heading);

    // Binds a fresh recordset to the grid, keeps it in `held`, fits the columns and puts the
    // cursor back where it was when that cell is still in the data area. Nothing when `busy`
    // (a refill of the same grid under way, re-entered through the grid's events); `busy` is
    // cleared however the refill ends, and an error is raised again with `tag` in front.
    void refill(controls::Grid& grid, bool& busy, std::shared_ptr<ado::Recordset>& held,
                const std::function<std::shared_ptr<ado::Recordset>()>& read, const char* tag);

    // txtPayment, txtAllocationAmount and txtBalance from the two totals.
    void showTotals();

    // A critical "Validation Error" box and the edit refused.
    static void refuseEdit(bool& cancel, const char* message);

    forms::OwnedWindow<fPaymentEdit> frm_;
    payments::PaymentRights rights_;
    basic::Currency dTotalPaymentAmount;
    basic::Currency dTotalAllocAmount;
};
