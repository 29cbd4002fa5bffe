#pragma once
// "Rebate Generator - Step 1": the retailer region and the period of the retail rebate, with
// "Report Only", which writes the rebate workbook at once without storing a payment. The
// first window of the wizard (RetailRebateWizard.h); exists once per run.
#include <memory>
#include <string>

#include "platform/forms/Form.h"

class QPushButton;
class clsRetailerRegion;
namespace controls { class CheckBox; class DTPicker; class TextBox; }

class fRetailRebateGen1 : public forms::Form {
    Q_OBJECT
public:
    fRetailRebateGen1();

    const std::shared_ptr<clsRetailerRegion>& RetailerRegion() const { return region_; }
    void setRetailerRegion(std::shared_ptr<clsRetailerRegion> region);
    // The chosen dates as "mm/dd/yyyy".
    std::string StartDate() const;
    std::string EndDate() const;

    controls::TextBox* txtName;
    controls::DTPicker* dtStart;
    controls::DTPicker* dtEnd;
    controls::CheckBox* chkReportOnly;
    QPushButton* OKButton;

    void OKButton_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    bool ValidateForm(bool reportOnly);
    void ReportOnly();
    void applyRights();

    std::shared_ptr<clsRetailerRegion> region_;
};
