#pragma once
// "Confirm Rebate - Manual Override": the confirm step of a region whose mills have no
// fractions. The workbook was saved and opened for the user, who works out the mill split
// there and types each mill's final amount here with the payment adjustments; "Done" stores
// them, all or none, and ends the wizard. Modal; it will not close before "Done" has saved.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/forms/Form.h"

class QPushButton;
class clsRetailRebateGenerator;
class clsRetailerRegion;
namespace controls { class Grid; class TextBox; }

class fRetailRebateGenConfirmManual : public forms::Form {
    Q_OBJECT
public:
    fRetailRebateGenConfirmManual();

    void setRetailerRegion(std::shared_ptr<clsRetailerRegion> region);
    void setRetailRebateGenerator(std::shared_ptr<clsRetailRebateGenerator> generator);

    controls::TextBox* txtName;
    controls::TextBox* txtRetailCalcRebate;
    controls::Grid* grdTotalRebate;
    controls::TextBox* txtRetailTotalRebate;
    controls::Grid* grdMillAlloc;
    controls::TextBox* txtTotalAlloc;
    controls::TextBox* txtDifference;
    QPushButton* OKButton;

    void OKButton_Click();
    void grdTotalRebate_AfterEdit(long row);
    void grdMillAlloc_AfterEdit();
    bool Completed() const { return completed_; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;

private:
    void PopulateForm();
    void FormatMillColumns();
    void ComputeMillAllocTotal();
    void ComputeRetailRebateTotal();
    void ComputeVariance();
    bool ValidateForm();
    void SaveRecord();

    std::shared_ptr<clsRetailerRegion> region_;
    std::shared_ptr<clsRetailRebateGenerator> generator_;
    std::vector<int32_t> millColumnPaymentIDs_;
    bool completed_ = false;
};
