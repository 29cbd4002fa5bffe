#pragma once
// What the plan set-up window (fSturdonPlan) forwards to its controller (cfrmSturdonPlanSetup):
// one member per forwarded event, with its arguments; the same members answer by name through
// HandleEvent ("CommandButton_Click" with args.index …).
#include <cstdint>
#include <string>

#include "platform/forms/FormController.h"

class IfrmSturdonPlan : public forms::FormController {
public:
    virtual void Form_Load() = 0;
    virtual void Form_QueryUnload(bool& cancel, int unloadMode) = 0;
    virtual void CommandButton_Click(int16_t index) = 0;
    virtual void Menu_Click(const std::string& menuName) = 0;
    virtual void ToolBarButton_Click(int16_t index) = 0;
    // The clicked node's key ("TVR" and the region ID).
    virtual void TreeView_NodeClick(const std::string& nodeKey) = 0;
    virtual void ListBox_Click() = 0;
    virtual void TextBox_Validate(int16_t index, bool& cancel) = 0;
    virtual void ComboBox_Validate(int16_t index, bool& cancel) = 0;
    virtual void VSGrid_CellChanged(int32_t row, int32_t col) = 0;

    // args.index carries a control array's index, args.values the other arguments (the node
    // key, the menu name, row and column); an unknown name raises 438.
    void HandleEvent(const std::string& name, forms::EventArgs& args) override;
};
