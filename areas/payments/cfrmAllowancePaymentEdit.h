#pragma once
// The allowance payments controller: "Allowances", opened from the main panel's Allowances.
// The user's allowances (payments, their details, the details' mill allocations with their
// ledger coding) live in the user's three work tables, shown in three grids edited in place.
// OK balances the detail under the cursor and may post every allowance of the work tables
// (refused while any detail's allocations do not add up); "Edit posted allowances" brings the
// allowances posted for the period back into the work tables. A user who may change nothing
// only looks: no insert, delete, edit in place, posting or re-opening.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/basic/Variant.h"

#include "areas/payments/PaymentEditController.h"

namespace ado { class Recordset; }

class cfrmAllowancePaymentEdit : public PaymentEditController {
public:
    std::string className() const override { return "cfrmAllowancePaymentEdit"; }

    // Fills the grids and shows the window modally; returns once OK has hidden it.
    void LoadForm();
    // The same without showing the window (tests, pictures, benchmarks).
    void Prepare();

    void RefreshForm(int level);
    void CalculateTotalPayment();
    void CalculateTotalAllocation();
    void SetControlStates();

    void Form_Load() override;
    void Form_Resize() override;
    bool OKButton_Click() override;
    void cmdEdit_Click() override;
    void cmdInsertPayment_Click() override;
    void cmdDeletePayment_Click() override;
    void cmdAdjustInsert_Click() override;
    void cmdAdjustDelete_Click() override;
    void cmdAllocInsert_Click() override;
    void cmdAllocDelete_Click() override;
    void dtPeriodDates_Validate(int16_t index, bool& cancel) override;
    void grdPayments_AfterRowColChange(int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol) override;
    void grdPaymentAdj_AfterRowColChange(int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol) override;
    void grdMillAlloc_AfterRowColChange(int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol) override;
    void grdPaymentAdj_AfterEdit(int32_t row, int32_t col) override;
    void grdMillAlloc_AfterEdit(int16_t index, int32_t row, int32_t col) override;

private:
    void refresh(int level);
    void PopulatePayments();
    void PopulatePaymentAdjustments(int32_t paymentID);
    void PopulateMillAlloc(int32_t detailID);
    void FormatPaymentsGrid();
    void dropRecordsets();
    // The payments read again, the period kept as the user gave it (a refill shows the period
    // of the payment under the cursor).
    void refillPayments();
    int32_t GetCurrentPaymentID() const;
    int32_t GetCurrentPaymentAdjustID() const;
    int32_t GetCurrentMillAllocPaymentID() const;
    // "EXEC <procedure> '<user>'" and the rest, the user name as a quoted SQL literal.
    std::string userCall(const std::string& procedure, const std::string& rest = "") const;
    // Adds a nearly empty row to a work table through a fresh recordset of the gateway.
    void addRow(const std::shared_ptr<ado::Recordset>& rs,
                const std::vector<std::pair<std::string, basic::Variant>>& values);

    std::shared_ptr<ado::Recordset> payments_, details_, allocations_;
    std::map<std::string, std::string> businessUnits_;   // mill ID → business unit
    bool changed_ = false;
    bool fillingPayments_ = false, fillingDetails_ = false, fillingAllocations_ = false;
};
