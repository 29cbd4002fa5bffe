#pragma once
// What the two mill allocation steps of the retail rebate wizard share: the list of mills
// left out ("DONT Include these mills:"), the grid of mills chosen ("DO Include these
// mills:") with a third column of the step's own, "Add >>" and "<< Remove" between them, and
// "<< Back" and "Next >>". Setting the region rebuilds both sides from the database.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class clsRetailerRegion;
namespace controls { class Grid; class ListBox; }

namespace rebates_detail {

class MillStepWindow : public forms::Form {
    Q_OBJECT
public:
    const std::shared_ptr<clsRetailerRegion>& RetailerRegion() const { return region_; }
    // Keeps the region and fills both sides for it.
    void setRetailerRegion(std::shared_ptr<clsRetailerRegion> region);

    QLabel* Label1;
    controls::ListBox* lstMillNotSelected;
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    QLabel* Label3;
    controls::Grid* grdMillSelected;
    QPushButton* cmdPrev;
    QPushButton* cmdNext;

    // ---- events (public so a test can raise them as the user would) ----
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdPrev_Click();
    virtual void cmdNext_Click() = 0;

protected:
    // `name` is the window's name, which its error tags carry.
    MillStepWindow(const char* name, const char* caption);

    // The third column's text for a mill stored for the region (its definition's ID), and for
    // one "Add >>" brings over.
    virtual std::string storedValue(int32_t retailMillAllocID, int32_t millID) = 0;
    virtual std::string addedValue(int32_t millID) = 0;
    // After a row was added to the grid.
    virtual void rowAdded(long) {}

    void Form_Load() override;

    // After the design's places are set: the captions get the room their text needs in this
    // font, the grid's side moving right as far as the buttons between the sides must grow.
    void fitTexts();

    void LoadMills();
    void AddEntryGrid(const std::string& millName, int32_t millID, const std::string& value);
    void AddEntry(controls::ListBox& list, const std::string& text, int32_t millID);
    void RemoveEntryGrid(long row);
    void RemoveEntry(controls::ListBox& list, int index);
    // The region's ID (0 without a region).
    int32_t regionID() const;
    // The chosen mill of a data row.
    int32_t millOfRow(long row) const;
    long dataRows() const;
    // Hides the step and goes to step 5 for the region, or back to step 4.
    void goToStep5();
    void goToStep4();

    std::string tag(const char* procedure) const { return "[" + name_ + "_" + procedure + "]"; }
    // Tags that keep another form ("[fRetailMillAllocAdv.cmdPrev_Click]").
    std::string regionTag_, prevTag_;

private:
    std::string name_;
    std::shared_ptr<clsRetailerRegion> region_;
};

}  // namespace rebates_detail
