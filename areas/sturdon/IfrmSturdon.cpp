/*
 * Sends each named window event to the matching handler of one of the two Sturdon controllers,
 * taking the handler's arguments from the event's index, cancel flag, unload mode or value list.
 * Names with no handler go to unknown, which ignores three window events and raises error 438 for
 * any other.
 */
#include "areas/sturdon/IfrmSturdonPlan.h"
#include "areas/sturdon/IfrmSturdonReceipts.h"

#include "platform/basic/Error.h"

namespace {
// A missing value reads as "", so a handler given too few values gets an empty string instead of
// failing.
std::string textArg(const forms::EventArgs& a, size_t i) { return i < a.values.size() ? a.values[i].toString() : ""; }
// A missing value reads as 0, and the long value is narrowed to 32 bits.
int32_t longArg(const forms::EventArgs& a, size_t i) {
    return i < a.values.size() ? static_cast<int32_t>(a.values[i].toLong()) : 0;
}
// The window's own events that mean nothing to these controllers are no-ops; any other name raises.
void unknown(const std::string& className, const std::string& name) {
    if (name == "Form_Activate" || name == "Form_Resize" || name == "Form_Unload") return;
    basic::Raise(438, "[" + className + "]", "Object doesn't support this property or method");
}
// Narrows the control-array index to 16 bits.
int16_t index(const forms::EventArgs& a) { return static_cast<int16_t>(a.index); }
}  // namespace

// Grid cell changes pass the first two event values as numbers; all other arguments come from the
// index or cancel flag.
void IfrmSturdonPlan::HandleEvent(const std::string& name, forms::EventArgs& a) {
    if (name == "Form_Load") Form_Load();
    else if (name == "Form_QueryUnload") Form_QueryUnload(a.cancel, a.unloadMode);
    else if (name == "CommandButton_Click") CommandButton_Click(index(a));
    else if (name == "Menu_Click") Menu_Click(textArg(a, 0));
    else if (name == "ToolBarButton_Click") ToolBarButton_Click(index(a));
    else if (name == "TreeView_NodeClick") TreeView_NodeClick(textArg(a, 0));
    else if (name == "ListBox_Click") ListBox_Click();
    else if (name == "TextBox_Validate") TextBox_Validate(index(a), a.cancel);
    else if (name == "ComboBox_Validate") ComboBox_Validate(index(a), a.cancel);
    else if (name == "VSGrid_CellChanged") VSGrid_CellChanged(longArg(a, 0), longArg(a, 1));
    else unknown(className(), name);
}

// Unlike the plan's, this list box click passes the control index.
void IfrmSturdonReceipts::HandleEvent(const std::string& name, forms::EventArgs& a) {
    if (name == "Form_Load") Form_Load();
    else if (name == "Form_QueryUnload") Form_QueryUnload(a.cancel, a.unloadMode);
    else if (name == "CommandButton_Click") CommandButton_Click(index(a));
    else if (name == "ListBox_Click") ListBox_Click(index(a));
    else if (name == "TreeView_NodeClick") TreeView_NodeClick(textArg(a, 0));
    else if (name == "TextBox_Validate") TextBox_Validate(index(a), a.cancel);
    else unknown(className(), name);
}
