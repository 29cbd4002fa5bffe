#pragma once
// The Sturdon plan set-up window's controller: the Sturdon builders' tree, the chosen
// builder's plans, the shown plan (clsSturdonPlan) and its charges. It makes its window
// (fSturdonPlan), which holds it until it unloads, so each opening is a new modeless pair:
//
//   auto plans = std::make_shared<cfrmSturdonPlanSetup>();
//   plans->setConnectString(gDB().Connection());
//   plans->setRegionTypeCode("B");      // fills the window and shows it modeless
//
// Closing by OK, the close box or the program's end saves the shown plan; Cancel does not.
// A save another user's change stopped (ui::SaveCheckingOthers) is no save: the window then stays
// on the plan, whatever was to follow (another plan, a new one, a charge, the close).
// The toolbar's Create Invoices and Record Payments open the other two windows on the builder
// shown here.
#include <memory>
#include <string>

#include "areas/sturdon/IfrmSturdonPlan.h"
#include "areas/sturdon/SturdonRules.h"
#include "areas/sturdon/fSturdonPlan.h"
#include "ui/SaveCheckingOthers.h"

class clsSturdonPlan;
namespace ado { class Recordset; }

class cfrmSturdonPlanSetup : public IfrmSturdonPlan, public std::enable_shared_from_this<cfrmSturdonPlanSetup> {
public:
    cfrmSturdonPlanSetup();
    ~cfrmSturdonPlanSetup() override;
    std::string className() const override { return "cfrmSturdonPlanSetup"; }

    void setConnectString(const std::string& connectString);
    void setCancel(bool cancel) { cancel_ = cancel; }
    // Fills the window (tree, first builder, its first plan) without showing it.
    void Prepare(const std::string& regionTypeCode);
    // Prepare, then shows the window modeless.
    void setRegionTypeCode(const std::string& regionTypeCode);
    // False when another user's change stopped the save: the user cancelled the question, had
    // the plan shown again as stored, or it was deleted meanwhile. An entry the window refuses
    // is said and stops nothing here (closing checks it first).
    bool Save();

    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void CommandButton_Click(int16_t index) override;
    void Menu_Click(const std::string& menuName) override;
    void ToolBarButton_Click(int16_t index) override;
    void TreeView_NodeClick(const std::string& nodeKey) override;
    void ListBox_Click() override;
    void TextBox_Validate(int16_t index, bool& cancel) override;
    void ComboBox_Validate(int16_t index, bool& cancel) override;
    void VSGrid_CellChanged(int32_t row, int32_t col) override;

    fSturdonPlan* Window() const { return frm_.get(); }
    clsSturdonPlan* Plan() const { return plan_.get(); }
    const sturdon::SturdonRights& Rights() const { return rights_; }
    // Unloads the window (errors ignored), which lets go of the controller.
    void Release();

private:
    fSturdonPlan& window();
    void LoadCustomer(int32_t regionID);
    int FindPlanListIndex(int32_t planID) const;
    void CalculateTotals();
    // Why the entry of box `index` is refused: its own text, or a product it gives beyond the
    // currency range; Refusal: the first box refused. A refused entry is never stored.
    std::optional<std::string> refusalOf(int16_t index);
    std::optional<std::string> Refusal();
    // Shows the refusal, if any: true when there is one.
    bool refusedEntry();
    bool CanSave();
    void PopulateTree();
    void PopulateForm();
    bool ConfirmChange();
    void PopulateGrid();
    void fillPlanList();
    // The list filled again with the plan selected and shown.
    void showPlan(int32_t planID);
    // True when the builder is loaded; else the "Please select a Builder first." message.
    bool builderLoaded();
    // The shown plan's changed columns, stored unless another user's change stops them.
    bool storePlan();
    // The plan as stored now, with what the user typed kept over it.
    void reloadPlan();
    // The list selects the plan shown again, without loading it.
    void reselectShownPlan();
    // The builder's plans as stored, the first one shown (a new plan when none is left).
    void showFirstPlan();

    std::string connectString_;
    forms::OwnedWindow<fSturdonPlan> frm_;
    std::shared_ptr<clsSturdonPlan> plan_;
    std::shared_ptr<ado::Recordset> charges_;
    std::string regionTypeCode_;
    bool loading_ = true;
    bool cancel_ = false;
    sturdon::SturdonRights rights_;
    // What the boxes showed after the last load (the check box is no box PanelTyping knows).
    ui::PanelTyping typing_;
    bool shownApply_ = false;
};
