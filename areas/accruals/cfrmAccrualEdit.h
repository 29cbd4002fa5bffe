#pragma once
// The accrual plan editor's controller: all logic and state of one editor, for one customer
// (a retailer "R" or builder "B" region). It makes its window (fAccrualEdit), which holds it
// until it unloads, so each opening is a new pair and several may be open at once:
//
//   auto editor = std::make_shared<cfrmAccrualEdit>();
//   editor->setConnectString(gDB().Connection());
//   editor->Form_OpenWith("R", regionID, description);   // modeless; the window keeps it alive
//
// Closing saves the shown plan; a user who may save cannot close a plan with an accrual total
// whose allocations are not exactly 100%. A save of a plan another user changed since the
// editor read it asks the user first; when it does not go through (cancelled, or the plan shown
// again as stored) what was to follow it (closing, another plan or customer, a command) does
// not happen. A plan another user deleted is told and the customer's plans shown as stored, as
// after a delete here: a command stops there, while closing and a pick of another plan or
// customer go on (nothing of the plan is left to save).
#include <cstdint>
#include <memory>
#include <string>

#include "areas/accruals/AccrualRules.h"
#include "areas/accruals/fAccrualEdit.h"
#include "platform/forms/FormController.h"
#include "ui/SaveCheckingOthers.h"

class clsAccrual;
namespace ado { class Recordset; }

class cfrmAccrualEdit : public forms::FormController, public std::enable_shared_from_this<cfrmAccrualEdit> {
public:
    ~cfrmAccrualEdit() override;
    std::string className() const override { return "cfrmAccrualEdit"; }
    // The window's events by name (fAccrualEdit.h lists them); an unknown name raises 438.
    void HandleEvent(const std::string& name, forms::EventArgs& args) override;

    void setConnectString(const std::string& connectString) { connectString_ = connectString; }
    // Closing then neither checks the allocations nor saves.
    void setCancel(bool cancel) { cancel_ = cancel; }
    // "Copy Accrual": saves the shown plan, asks for a new time period and shows the copy. A plan
    // another user deleted is told (an unchanged one before the period is asked), and the
    // customer's plans shown as stored.
    void Clone();
    // Copies the window into the plan and writes the header when it is valid and changed, for
    // a user who may save. False when that save did not go through: the user cancelled it at
    // another user's change, or chose to see the plan as stored now, or another user deleted
    // the plan (told, and the customer's plans shown as stored).
    bool Save() { return saveShownPlan() == SaveEnd::Stored; }
    void CommandButton_Click(int16_t index);
    void Menu_Click(const std::string& menuName);
    // Fills the window for one customer without showing it; a region ID of 0 does nothing.
    void Prepare(const std::string& regionTypeCode, int32_t regionID, const std::string& regionName);
    // Prepare, then shows the window modeless.
    void Form_OpenWith(const std::string& regionTypeCode, int32_t regionID, const std::string& regionName);
    // Customer-tree mode: instead of naming one customer, the caller sets the kind ("B"
    // builders, "R" retailers, "D" distributors, "C" retailers with their distributors) and the
    // user picks the customer in the tree. An empty code is ignored.
    void setRegionTypeCode(const std::string& regionTypeCode);
    // A customer picked in the tree, by its node's key; asks about unsaved changes first.
    void TreeView_NodeClick(const std::string& nodeKey);
    void ListBox_Click(int16_t index);
    void TextBox_Validate(int16_t index, bool& cancel);
    void Form_Load();
    void Form_Activate() { CalculateTotals(); }
    void Form_QueryUnload(bool& cancel, int unloadMode);
    void VSGrid_AfterEdit(int16_t index, int32_t row, int32_t col);
    void VSGrid_ComboCloseUp(int16_t index, int32_t row, int32_t col);
    void VSGrid_CellChanged(int16_t index, int32_t row, int32_t col);

    // The window while it is loaded, else nullptr; the shown plan.
    fAccrualEdit* Window() const { return frm_.get(); }
    clsAccrual* Plan() const { return plan_.get(); }
    const accruals::AccrualEditRights& Rights() const { return rights_; }
    basic::Currency AccrualTotal() const { return accrualTotal_; }
    basic::Currency AllocationTotal() const { return allocationTotal_; }
    // Unloads the window (errors ignored), which lets go of the controller.
    void Release();

private:
    using SaveEnd = ui::SaveEnd;
    // The shown plan's header as the boxes hold it (Stored when there is nothing to store; Gone
    // leaves the customer's plans shown as stored).
    SaveEnd saveShownPlan();
    // A new detail (`detail`) or allocation line for the shown plan, stored at once; false when
    // another user deleted the plan, which is told, and the customer's plans show as stored.
    bool addLine(bool detail);
    // The customer's plans as stored, as after a delete here.
    void showPlansAsStored();
    // The shown plan, found deleted by another user without a save: told as a save that found
    // it deleted tells it, and the customer's plans shown as stored.
    void planGone();
    fAccrualEdit& window();
    void FormatGrid(controls::Grid& grid);
    void PopulateHistory(int32_t regionID);
    void CalculateTotals();
    bool ValidatePlan();
    void PopulateForm();
    void PopulateGrid();
    void PopulateTree();
    // Asks whether to save a changed plan before another customer's is shown; true to cancel.
    bool ConfirmChange();
    // The history again, with the plan `planID` selected (the newest when it is not listed).
    void ShowPlanAgain(int32_t planID);
    // The shown plan as stored now, the user's typing kept.
    void ShowPlanAsStored();
    // The history list selects the shown plan again, without raising its click.
    void SelectShownPlan();

    std::string connectString_;
    forms::OwnedWindow<fAccrualEdit> frm_;
    std::shared_ptr<clsAccrual> plan_;
    std::string regionTypeCode_;
    std::string shownNodeKey_;   // customer-tree mode: the node of the shown plan's customer
    bool loading_ = true;
    bool cancel_ = false;
    accruals::AccrualEditRights rights_;
    basic::Currency accrualTotal_, allocationTotal_;
    std::shared_ptr<ado::Recordset> details_, allocations_;
    ui::PanelTyping typing_;
};
