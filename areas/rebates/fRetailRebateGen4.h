#pragma once
// "Rebate Generator - Step 4": how the region's rebate is charged to the mills, by percentages
// of the total (the simple mill window) or by advanced criteria (the advanced one, reached only
// by a region already stored as advanced). "Next >>" stores the choice, removes the criteria of
// the other method and opens the chosen mill window.
#include <memory>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class clsRetailerRegion;
namespace controls { class OptionButton; }

class fRetailRebateGen4 : public forms::Form {
    Q_OBJECT
public:
    fRetailRebateGen4();

    const std::shared_ptr<clsRetailerRegion>& RetailerRegion() const { return region_; }
    void setRetailerRegion(std::shared_ptr<clsRetailerRegion> region);

    controls::OptionButton* optPercentage;
    controls::OptionButton* optAdvanced;
    QLabel* lblOr;
    QLabel* lblAdvanced;
    QPushButton* cmdPrev;
    QPushButton* OKButton;

    void OKButton_Click();
    void cmdPrev_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    std::shared_ptr<clsRetailerRegion> region_;
};
