#pragma once
// What the payments window (fPaymentEdit) forwards to the controller that drives it: one member
// per forwarded event, with the event's arguments. The three controllers (retailer, builder,
// allowance payments) implement every member; those an event means nothing to are no-ops.
// The window reaches them through Form::controllerAs<IfrmPaymentEdit>(); the same members are
// reached by name through HandleEvent ("cmdInsertPayment_Click" …).
#include <cstdint>
#include <string>

#include "platform/forms/FormController.h"

class IfrmPaymentEdit : public forms::FormController {
public:
    virtual void Form_Load() = 0;
    virtual void Form_Resize() = 0;
    virtual void cmdInsertPayment_Click() = 0;
    virtual void cmdDeletePayment_Click() = 0;
    virtual void cmdAdjustInsert_Click() = 0;
    virtual void cmdAdjustDelete_Click() = 0;
    virtual void cmdAllocInsert_Click() = 0;
    virtual void cmdAllocDelete_Click() = 0;
    virtual void cmdAllocAdjInsert_Click() = 0;
    virtual void cmdAllocAdjDelete_Click() = 0;
    virtual void cmdEdit_Click() = 0;
    // True when the window may hide.
    virtual bool OKButton_Click() = 0;
    virtual void dtPeriodDates_Validate(int16_t index, bool& cancel) = 0;
    virtual void grdPayments_AfterDataRefresh() = 0;
    virtual void grdPayments_AfterRowColChange(int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol) = 0;
    virtual void grdPayments_StartEdit(int32_t row, int32_t col, bool& cancel) = 0;
    virtual void grdPaymentAdj_AfterDataRefresh() = 0;
    virtual void grdPaymentAdj_AfterRowColChange(int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol) = 0;
    virtual void grdPaymentAdj_AfterEdit(int32_t row, int32_t col) = 0;
    virtual void grdPaymentAdj_StartEdit(int32_t row, int32_t col, bool& cancel) = 0;
    virtual void grdMillAlloc_AfterDataRefresh() = 0;
    virtual void grdMillAlloc_AfterRowColChange(int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol) = 0;
    virtual void grdMillAlloc_AfterEdit(int16_t index, int32_t row, int32_t col) = 0;
    virtual void grdMillAlloc_StartEdit(int32_t row, int32_t col, bool& cancel) = 0;
    virtual void grdMillAllocAdj_AfterDataRefresh() = 0;
    virtual void grdMillAllocAdj_StartEdit(int32_t row, int32_t col, bool& cancel) = 0;

    // The members by the event's name; args.values carry the row and column numbers (and for
    // OKButton_Click the answer goes back as args.cancel = !result). An unknown name raises.
    void HandleEvent(const std::string& name, forms::EventArgs& args) override;
};
