#pragma once
// "Rebate Generator - Step 5": the visual options of the region's rebate workbook, preset from
// the stored ones and stored again by "Next >>", which opens the final step. Two of the four
// boxes are hidden: the prior-year-to-date option and the sales without a product, which
// follows the period's sales.
#include <memory>

#include "platform/forms/Form.h"

class QPushButton;
class clsRetailerRegion;
namespace controls { class CheckBox; class TextBox; }

class fRetailRebateGen5 : public forms::Form {
    Q_OBJECT
public:
    fRetailRebateGen5();

    const std::shared_ptr<clsRetailerRegion>& RetailerRegion() const { return region_; }
    void setRetailerRegion(std::shared_ptr<clsRetailerRegion> region);

    controls::TextBox* txtName;
    controls::CheckBox* chkLastYearQtr;
    controls::CheckBox* chkPercentChange;
    controls::CheckBox* chkShowNoProduct;
    controls::CheckBox* chkYTD;
    QPushButton* cmdPrev;
    QPushButton* OKButton;

    void OKButton_Click();
    void cmdPrev_Click();
    void chkPercentChange_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void PopulateCheckboxes();
    void SaveRecord();
    std::shared_ptr<clsRetailerRegion> region_;
};
