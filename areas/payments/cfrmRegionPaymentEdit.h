#pragma once
// What the retailer and the builder payments controllers share: a region's payments with, for
// the selected payment, its detail lines, its adjustments and its mill allocations; the refresh
// cascade by levels; the totals; the variance list of the payment dates whose payments and mill
// allocations disagree; the refusals of in-cell amount edits; the OK rule. Each kind supplies
// its queries, its totals and its commands (cfrmDistroRetailPaymentEdit,
// cfrmBuilderPaymentEdit).
#include <memory>
#include <string>

#include "areas/payments/PaymentEditController.h"

namespace ado { class Recordset; }
namespace controls { class ComboBox; class TextBox; }

class cfrmRegionPaymentEdit : public PaymentEditController {
public:
    // The refresh cascade: level 0 refills every grid; a higher level leaves the later grids
    // as they are (each kind says which).
    virtual void RefreshForm(int level) = 0;
    void CalculateTotalPayment();
    void CalculateTotalAllocation();
    // Fills lblStatus with the variance lines; "True" when there are none, else "False".
    std::string CheckPaymentVariance();
    void SetControlStates();

    void Form_Resize() override;
    bool OKButton_Click() override;
    void grdPayments_AfterRowColChange(int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol) override;
    void grdPayments_StartEdit(int32_t row, int32_t col, bool& cancel) override;
    void grdPaymentAdj_StartEdit(int32_t row, int32_t col, bool& cancel) override;
    void grdMillAlloc_StartEdit(int32_t row, int32_t col, bool& cancel) override;
    void grdPaymentAdj_AfterEdit(int32_t row, int32_t col) override;
    // The entry commands both kinds share: the checks, the store of the kind, the refresh.
    void cmdInsertPayment_Click() override;
    void cmdDeletePayment_Click() override;
    void cmdAdjustInsert_Click() override;
    void cmdAdjustDelete_Click() override;
    void cmdAllocInsert_Click() override;
    void cmdAllocDelete_Click() override;

protected:
    // The kind's own pieces.
    virtual int32_t regionID() const = 0;
    virtual std::string varianceSQL() const = 0;
    virtual std::string okRefusal() const = 0;
    virtual basic::Currency paymentTotal() const = 0;
    virtual basic::Currency allocationTotal() const = 0;
    // What the entry fields hold for a new row.
    struct Entry {
        basic::Currency amount;
        int32_t type = 0;        // the selected type's ID
        bool typeChosen = false;
        basic::Date date;
        std::string note;
        int32_t mill = 0;
    };
    // Stores a new payment with its detail or transaction line (one unit of work).
    virtual void storePayment(const Entry& entry) = 0;
    virtual void storeAdjustment(int32_t paymentID, const Entry& entry) = 0;
    virtual void storeAllocation(int32_t paymentID, const Entry& entry) = 0;
    virtual void deletePayment(int32_t id) = 0;
    virtual void deleteAdjustment(int32_t id) = 0;
    virtual void deleteAllocation(int32_t id) = 0;
    // What follows a stored or deleted row: the entry fields emptied and the refresh level.
    virtual void afterPaymentInsert() = 0;
    virtual void afterAdjustmentChange() = 0;
    virtual void afterAllocationChange(bool inserted) = 0;
    virtual const char* allocationKey() const = 0;   // the mill allocations grid's key heading
    virtual std::string tag(const char* member) const = 0;
    virtual const char* paymentKey() const = 0;      // the payments grid's key heading
    virtual const char* adjustmentKey() const = 0;   // the adjustments grid's key heading

    // The set-up both kinds share: caption, today's dates, the previous month, the rights.
    void loadCommon(const char* caption);
    // After a refresh: the period of the payment under the cursor, the totals, the buttons.
    void finishRefresh();
    // Hides the key column and gives the Amount column the currency format.
    static void formatKeyAndAmount(controls::Grid& grid, const char* keyHeading);
    // The three entry checks' box; true when the text is empty.
    static bool passes(const std::string& messages);

    int32_t currentPaymentID() const;
    // The item data of the combo's selected entry, 0 with none; a typed amount (0 when none).
    static int32_t selectedID(const controls::ComboBox& combo);
    static basic::Currency amountOf(const controls::TextBox& box);

    static constexpr const char* kRefuseMillAdjustment =
        "Cannot edit the mill allocation adjustment amount.  Create another adjustment instead.";

    std::shared_ptr<ado::Recordset> payments_, transactions_, adjustments_, millAllocations_, millAdjustments_;
    bool fillingPayments_ = false, fillingTransactions_ = false, fillingAdjustments_ = false,
         fillingMillAllocations_ = false, fillingMillAdjustments_ = false;
};
