#pragma once
// "Confirm Rebate": after "Create!" stored the payment and its mill allocation payments and
// filled the workbook, the user adjusts the rebate and each mill's share; "Done" stores the
// adjustments, all or none, has the generator add them to the workbook, saves the workbook
// and ends the wizard. Modeless; the final step sets the region and then the generator.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/RecordList.h"
#include "platform/forms/Form.h"

class QPushButton;
class clsRetailRebateGenerator;
class clsRetailMillAllocAdjust;
class clsRetailerRegion;
class clsRetailerRegionPaymentAdjust;
namespace controls { class Grid; class TextBox; }

class fRetailRebateGenConfirm : public forms::Form {
    Q_OBJECT
public:
    fRetailRebateGenConfirm();

    void setRetailerRegion(std::shared_ptr<clsRetailerRegion> region);
    void setRetailRebateGenerator(std::shared_ptr<clsRetailRebateGenerator> generator);

    controls::TextBox* txtName;
    controls::TextBox* txtRetailCalcRebate;
    controls::Grid* grdTotalRebate;
    controls::TextBox* txtRetailTotalRebate;
    controls::TextBox* txtTotalAlloc;
    controls::TextBox* txtDifference;
    controls::Grid* grdMillAlloc;
    controls::Grid* grdMillAllocTotal;
    QPushButton* OKButton;

    void OKButton_Click();
    void grdTotalRebate_AfterEdit(long row);
    void grdMillAlloc_AfterEdit(long row);

    // What "Done" stored, keyed by ID and "K".
    const std::shared_ptr<RecordList<clsRetailerRegionPaymentAdjust>>& SavedPaymentAdjustments() const { return savedPayment_; }
    const std::shared_ptr<RecordList<clsRetailMillAllocAdjust>>& SavedMillAdjustments() const { return savedMill_; }

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void PopulateForm();
    void ComputeRetailRebateTotal();
    void ComputeMillAllocTotal();
    void FormatMillColumns();
    void ResizeMillAllocColumns();
    void ComputeVariance();
    void SaveRecord();
    int32_t GetMillAllocPaymentID(int32_t millID) const;
    // Adds an empty row when none is new and the edited row is filled in every column.
    static void addRowWhenFilled(controls::Grid& grid, long row);

    std::shared_ptr<clsRetailerRegion> region_;
    std::shared_ptr<clsRetailRebateGenerator> generator_;
    std::shared_ptr<RecordList<clsRetailerRegionPaymentAdjust>> savedPayment_;
    std::shared_ptr<RecordList<clsRetailMillAllocAdjust>> savedMill_;
    std::vector<int32_t> millColumnIDs_;
};
