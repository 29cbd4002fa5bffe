#pragma once
// "Simple Allocation": the retail rebate wizard's step in which the user chooses the mills a
// retailer region's rebate is charged to and the fraction of the total each bears ("% Sales"),
// or ticks that the mill amounts will be worked out by hand. "Next >>" replaces the region's
// stored definitions, all or nothing, and goes to step 5; "<< Back" stores nothing and goes to
// step 4. Exists once per run and stays loaded, hidden, between visits.
#include "areas/rebates/MillStepWindow.h"

namespace controls { class CheckBox; }

class fRetailMillAllocSimple : public rebates_detail::MillStepWindow {
    Q_OBJECT
public:
    fRetailMillAllocSimple();

    // True while "I will calculate the Mill Allocation Values myself." is ticked.
    bool ManualOverride() const;

    controls::CheckBox* chkManual;
    QLabel* lblAllocBehavior;

    void chkManual_Click();
    void cmdNext_Click() override;
    void grdMillSelected_BeforeEdit(long row, long col, bool& cancel);

protected:
    std::string storedValue(int32_t retailMillAllocID, int32_t millID) override;
    std::string addedValue(int32_t millID) override;
    void rowAdded(long row) override;
    void Form_Unload(bool& cancel) override;

private:
    void EnableAllocPercent(bool enabled);
    // Whether "Next >>" may go on; `message` is what to show when it may not ("" after a No).
    bool ValidateForm(std::string& message);
    void SaveRecord();
    double fractionOfRow(long row) const;
};
