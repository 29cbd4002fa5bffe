#pragma once
// "Rebate Generator" / "Confirm Options": the period, the base rate, the rebate amount and the
// region's other rebates for a last look. "Create!" has a new generator store the payment with
// its posted rates, fill the rebate workbook and store the mill allocation payments, then
// hands it to the confirm step, or, when the mill split has no fractions, saves and opens the
// workbook and hands it to the manual confirm step. "<< Back" returns to step 5.
#include <memory>

#include "platform/forms/Form.h"

class QPushButton;
class clsRetailerRegion;
namespace controls { class Grid; class TextBox; }

class fRetailRebateGenFinal : public forms::Form {
    Q_OBJECT
public:
    fRetailRebateGenFinal();

    const std::shared_ptr<clsRetailerRegion>& RetailerRegion() const { return region_; }
    void setRetailerRegion(std::shared_ptr<clsRetailerRegion> region);

    controls::TextBox* txtName;
    controls::TextBox* txtStartDate;
    controls::TextBox* txtEndDate;
    controls::TextBox* txtPercent;
    controls::TextBox* txtRebateAmount;
    controls::Grid* grdOtherRebates;
    QPushButton* OKButton;
    QPushButton* cmdPrev;

    void OKButton_Click();
    void cmdPrev_Click();

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(bool& cancel) override;

private:
    void PopulateForm();
    void PopulateOtherRebates();
    void LoadTypes();
    void grdOtherRebates_AfterDataRefresh();

    std::shared_ptr<clsRetailerRegion> region_;
};
