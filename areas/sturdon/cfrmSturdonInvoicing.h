#pragma once
// The Sturdon invoicing window's controller: the chosen builder's invoices (newest first) and
// active plans, and for the chosen invoice and plan the line's savings, units and total with
// "Applied to other plans" and "Balance due all plans". Only the newest invoice's line boxes
// are open; a line is written only when its savings or units were changed. A save another
// user's change stopped (ui::SaveCheckingOthers) is no save: the window stays on the invoice and
// plan shown, whatever was to follow.
#include <memory>
#include <string>

#include "areas/sturdon/SturdonReceiptsController.h"
#include "ui/SaveCheckingOthers.h"

class clsSturdonPlan;

class cfrmSturdonInvoicing : public SturdonReceiptsController {
public:
    cfrmSturdonInvoicing();
    ~cfrmSturdonInvoicing() override;
    std::string className() const override { return "cfrmSturdonInvoicing"; }

    bool Save() override;
    void Form_Load() override;
    void ListBox_Click(int16_t index) override;
    void TextBox_Validate(int16_t index, bool& cancel) override;
    // Locks the savings and units boxes and the date of an older invoice.
    void setFormLocked(bool locked) override;

    clsSturdonPlan* Plan() const { return plan_.get(); }

protected:
    int32_t regionShown() const override;
    bool HasChanges() const override;
    void LoadCustomer(int32_t regionID) override;
    bool CanSave() override;
    void NewRecord() override;
    void DeleteRecord() override;
    void PopulateForm() override;
    void CalculateTotals() override;
    std::optional<std::string> Refusal() override;

private:
    void refillInvoices();
    // The line's figures from the boxes as they stand; raises when they exceed the currency range.
    sturdon::LineTotals lineTotals();
    // Why the entry of a line box is refused: its own text, or the total it gives.
    std::optional<std::string> refusalOf(int16_t index);
    // The header and its lines in one unit of work, unless another user's change stops them;
    // once stored the invoice is read and shown again, so it holds what is stored and no change.
    bool storeInvoice();
    // The invoice as stored now, with what the user typed kept over it.
    void reloadInvoice();
    // The builder's invoices as stored, the newest shown.
    void showInvoicesAgain();

    std::shared_ptr<clsSturdonPlan> plan_;
    bool locked_ = false;
    // What the savings and units boxes showed for the line, to tell the user's change.
    std::string shownSavings_, shownUnits_;
    ui::PanelTyping typing_;
};
