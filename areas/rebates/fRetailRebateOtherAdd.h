#pragma once
// "Add Rebate": adds one active other rebate (a retail rebate type with a percentage) to a
// retailer region; "New Type" creates a retail rebate type on the way. Opened modally by
// step 2's "Insert", which unloads it when it returns.
#include <cstdint>

#include "platform/forms/Form.h"

class QPushButton;
namespace controls { class ComboBox; class TextBox; }

class fRetailRebateOtherAdd : public forms::Form {
    Q_OBJECT
public:
    fRetailRebateOtherAdd();

    void setRetailerRegionID(int32_t id) { regionID_ = id; }

    controls::ComboBox* cboType;
    controls::TextBox* txtRebate;
    QPushButton* cmdNewType;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    void OKButton_Click();
    void CancelButton_Click();
    void cmdNewType_Click();

protected:
    void Form_Load() override;

private:
    bool ValidateForm();
    void loadTypes();
    int32_t regionID_ = 0;
};
