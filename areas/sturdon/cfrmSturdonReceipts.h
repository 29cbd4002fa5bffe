#pragma once
// The Sturdon receipts window's controller: the chosen builder's invoices, the chosen
// invoice's receipts (newest first) and the receipt shown, with "Total:" (all the builder's
// receipts) and "Balance Due:" (all invoiced less all received). Only the newest receipt of an
// invoice, or a new one, has its amount and date open.
#include <memory>
#include <string>

#include "areas/sturdon/SturdonReceiptsController.h"

class clsSturdonReceivable;

class cfrmSturdonReceipts : public SturdonReceiptsController {
public:
    cfrmSturdonReceipts();
    ~cfrmSturdonReceipts() override;
    std::string className() const override { return "cfrmSturdonReceipts"; }

    bool Save() override;
    void Form_Load() override;
    void ListBox_Click(int16_t index) override;
    void TextBox_Validate(int16_t index, bool& cancel) override;
    void setFormLocked(bool locked) override;

    clsSturdonReceivable* Receipt() const { return receipt_.get(); }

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
    // No invoice to receive against: the lists and fields empty, the entry boxes disabled.
    void showNoInvoice();
    void enableEntry(bool enabled);

    std::shared_ptr<clsSturdonReceivable> receipt_;
};
