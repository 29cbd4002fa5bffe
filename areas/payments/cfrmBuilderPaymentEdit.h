#pragma once
// The builder payments controller: "Builder Rebate Payments" for one builder region, opened
// from the builder editor's "Payments". Besides what it shares with the retailer's
// (cfrmRegionPaymentEdit): the payment total is the gross amount plus the adjustments, written
// back into the payment's Amount after each adjustment insert or delete (so the stored net
// amount follows); there are no mill allocation adjustments; OK wants the totals exactly equal.
#include <memory>

#include "areas/payments/cfrmRegionPaymentEdit.h"

class clsBuilderRegion;

class cfrmBuilderPaymentEdit : public cfrmRegionPaymentEdit {
public:
    std::string className() const override { return "cfrmBuilderPaymentEdit"; }

    // Shows the region's payments modally; returns once OK has hidden the window.
    void Region(std::shared_ptr<clsBuilderRegion> region);
    // The same without showing the window (tests, pictures, benchmarks).
    void LoadRegion(std::shared_ptr<clsBuilderRegion> region);

    void RefreshForm(int level) override;

    void Form_Load() override;
    void grdPayments_AfterDataRefresh() override;
    void grdPaymentAdj_AfterDataRefresh() override;
    void grdMillAlloc_AfterDataRefresh() override;
    void grdMillAllocAdj_StartEdit(int32_t row, int32_t col, bool& cancel) override;

protected:
    int32_t regionID() const override;
    std::string varianceSQL() const override;
    std::string okRefusal() const override;
    basic::Currency paymentTotal() const override;
    basic::Currency allocationTotal() const override;
    void storePayment(const Entry& entry) override;
    void storeAdjustment(int32_t paymentID, const Entry& entry) override;
    void storeAllocation(int32_t paymentID, const Entry& entry) override;
    void deletePayment(int32_t id) override;
    void deleteAdjustment(int32_t id) override;
    void deleteAllocation(int32_t id) override;
    void afterPaymentInsert() override;
    void afterAllocationChange(bool inserted) override;
    const char* allocationKey() const override { return "BuilderMillAllocPaymentID"; }
    // Level 1, then the payment's new total into its Amount cell (stored through the grid).
    void afterAdjustmentChange() override;
    std::string tag(const char* member) const override;
    const char* paymentKey() const override { return "BuilderRegionPaymentID"; }
    const char* adjustmentKey() const override { return "BuilderRegionPaymentAdjID"; }

private:
    std::shared_ptr<clsBuilderRegion> region_;
};
