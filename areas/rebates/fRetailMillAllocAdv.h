#pragma once
// "Advanced Allocation": the retail rebate wizard's step in which the user chooses the mills a
// retailer region's rebate is charged to and has each defined by products, states and stores
// in the "Mill Rebate Definition" dialog ("Define Mill", or a double click on the mill).
// "Next >>" needs every chosen mill defined, deletes the stored definitions of the mills left
// out (all or nothing) and goes to step 5; "<< Back" deletes nothing and goes to step 4.
// Exists once per run and stays loaded, hidden, between visits.
#include "areas/rebates/MillStepWindow.h"

class fRetailMillAllocAdv : public rebates_detail::MillStepWindow {
    Q_OBJECT
public:
    fRetailMillAllocAdv();

    QPushButton* cmdDefine;

    void cmdDefine_Click();
    void grdMillSelected_DblClick();
    void cmdNext_Click() override;

protected:
    std::string storedValue(int32_t retailMillAllocID, int32_t millID) override;
    std::string addedValue(int32_t millID) override;
    void Form_Unload(bool& cancel) override;

private:
    void defineCurrentMill(const char* handler);
    bool ValidateForm(std::string& message);
    void SaveForm();
};
