#pragma once
// What the invoicing and receipts window (fSturdonReceipts) forwards to the controller that
// drives it (cfrmSturdonInvoicing or cfrmSturdonReceipts): one member per forwarded event; the
// same members answer by name through HandleEvent.
#include <cstdint>
#include <string>

#include "platform/forms/FormController.h"

class IfrmSturdonReceipts : public forms::FormController {
public:
    virtual void Form_Load() = 0;
    virtual void Form_QueryUnload(bool& cancel, int unloadMode) = 0;
    virtual void CommandButton_Click(int16_t index) = 0;
    // 0 the invoice list, 1 the plan (or receipt) list.
    virtual void ListBox_Click(int16_t index) = 0;
    virtual void TreeView_NodeClick(const std::string& nodeKey) = 0;
    virtual void TextBox_Validate(int16_t index, bool& cancel) = 0;

    void HandleEvent(const std::string& name, forms::EventArgs& args) override;
};
