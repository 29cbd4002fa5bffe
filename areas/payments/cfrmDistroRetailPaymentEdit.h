#pragma once
// The retailer payments controller: "Retailer Rebate Payments" for one retailer region, opened
// from the retailer editor's and the distributor-retailer window's Edit > Payments. Besides
// what it shares with the builder's (cfrmRegionPaymentEdit) it shows the mill allocation
// adjustments, counts them in the allocation total, and balances within a cent.
#include <memory>

#include "areas/payments/cfrmRegionPaymentEdit.h"

class clsRetailerRegion;

class cfrmDistroRetailPaymentEdit : public cfrmRegionPaymentEdit {
public:
    std::string className() const override { return "cfrmDistroRetailPaymentEdit"; }

    // Shows the region's payments modally; returns once OK has hidden the window.
    void Region(std::shared_ptr<clsRetailerRegion> region);
    // The same without showing the window (tests, pictures, benchmarks).
    void LoadRegion(std::shared_ptr<clsRetailerRegion> region);
    // Refreshes and shows the window modally; the ID is not kept.
    void RegionPaymentID(int32_t id);

    void RefreshForm(int level) override;

    void Form_Load() override;
    void grdPayments_AfterDataRefresh() override;
    void grdPaymentAdj_AfterDataRefresh() override;
    void grdMillAlloc_AfterDataRefresh() override;
    void grdMillAllocAdj_AfterDataRefresh() override;
    void grdMillAlloc_AfterRowColChange(int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol) override;
    void grdMillAlloc_StartEdit(int32_t row, int32_t col, bool& cancel) override;
    void grdMillAllocAdj_StartEdit(int32_t row, int32_t col, bool& cancel) override;
    void cmdAllocAdjInsert_Click() override;
    void cmdAllocAdjDelete_Click() override;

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
    void afterAdjustmentChange() override { RefreshForm(2); }
    void afterAllocationChange(bool inserted) override;
    const char* allocationKey() const override { return "RetailMillAllocPaymentID"; }
    std::string tag(const char* member) const override;
    const char* paymentKey() const override { return "RetailerRegionPaymentID"; }
    const char* adjustmentKey() const override { return "RetailerRegionPaymentAdjID"; }

private:
    void setControlStates();

    std::shared_ptr<clsRetailerRegion> region_;
};
