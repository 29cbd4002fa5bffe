#pragma once
// "Assign Programs and Regions": ties rebate programs to customer regions by ticks. In program
// mode it lists every region of the kind (builders, or top-level retailers), ticked where the
// program is assigned; in region mode every program of the kind, ticked where it is assigned
// to the region. Closing with OK or the close box adds an assignment row for each line newly
// ticked and deletes the row of each line newly cleared; Cancel writes nothing.
//
// Loaded for one use: PopulateForm, a modal show, then the opener unloads it.
#include <cstdint>
#include <string>

#include "platform/forms/Form.h"

class QPushButton;
namespace controls { class Grid; class TextBox; }

class fSystemTieredRebates : public forms::Form {
    Q_OBJECT
public:
    fSystemTieredRebates();

    // The grid's columns.
    static constexpr long kNumber = 0, kName = 1, kAssigned = 2, kRowID = 3, kLast = 4;

    // Program -1: region mode for `regionID`; any other program: program mode (the region is
    // not used). A name that is not blank shows in the name box.
    void PopulateForm(const std::string& regionTypeCode, int32_t programID, int32_t regionID, const std::string& name);
    // The region of region mode.
    void setRegionID(int32_t id) { regionID_ = id; }
    bool Cancelled() const { return cancelled_; }

    controls::TextBox* txtName;
    controls::Grid* grdTiers;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

private:
    void PopulateGrid();
    void SaveChanges();

    std::string regionTypeCode_;
    bool programMode_ = true;
    int32_t programID_ = 0;
    int32_t regionID_ = 0;
    bool cancelled_ = false;
    bool mayChange_ = false;
};
