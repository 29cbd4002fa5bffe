#pragma once
// "Add Retail Rebate Type": the retail rebate types in an editable grid bound to their table
// (edits are stored at once) and a box for the description of a new one, which OK adds. The
// caller shows it modally, reads CancelStatus and unloads it.
#include <memory>

#include "platform/forms/Form.h"

class QPushButton;
namespace ado { class Recordset; }
namespace controls { class Grid; class TextBox; }

class fRetailRebateTypeAdd : public forms::Form {
    Q_OBJECT
public:
    fRetailRebateTypeAdd();

    // True after Cancel, false after OK (whether or not a type was added).
    bool CancelStatus() const { return cancelStatus_; }

    controls::TextBox* txtDesc;
    controls::Grid* grdTypes;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    std::shared_ptr<ado::Recordset> types_;
    bool cancelStatus_ = false;
};
