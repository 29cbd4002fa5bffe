// The one clsUtil routine that talks to the user.
#include "common/clsUtil.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"

// Null and Missing are swapped for an empty Variant before CStr and Trim, so they pass as blank,
// as do texts of spaces only.
bool clsUtil::FieldIsNumeric(const basic::Variant& value) const {
    const basic::Variant trimmed{basic::Trim(basic::CStr(value.isNull() || value.isMissing() ? basic::Variant() : value))};
    if (basic::CStr(trimmed).empty() || basic::IsNumeric(trimmed)) return true;
    forms::MsgBox("Numeric values required for this field.", forms::vbOKOnly);
    return false;
}
