#include "ui/CodeComboValue.h"

#include "common/FrameWork.h"
#include "platform/controls/CodeCombo.h"

namespace ui {

namespace {

bool listHolds(const controls::ZEVComboBox& combo, const basic::Variant& value) {
    const std::string wanted = basic::CStr(value);
    for (int i = 0; i < combo.ListCount(); ++i)
        if (basic::CStr(combo.Key(i)) == wanted) return true;
    return false;
}

}  // namespace

int ShowCodeValue(controls::ZEVComboBox& combo, const basic::Variant& value, const std::function<std::string()>& textOf,
                  int extraEntry) {
    if (extraEntry >= 0 && extraEntry < combo.ListCount()) combo.RemoveItem(extraEntry);
    int added = -1;
    const bool given = !value.isNull() && !FrameWork::ConvertType(value, basic::vbString).toString().empty();
    if (given && !listHolds(combo, value)) {
        combo.AddItem(value, textOf());
        added = combo.ListCount() - 1;
    }
    combo.setValue(value);
    return added;
}

}  // namespace ui
