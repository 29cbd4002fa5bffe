#pragma once
// The two setting rules of variant columns: a value that passes the numeric test is kept as
// it is, anything else becomes Null; a value whose text is empty becomes Null.
#include "platform/basic/Variant.h"

inline basic::Variant numberOrNull(const basic::Variant& value) {
    return basic::IsNumeric(value) ? value : basic::Variant::Null();
}
inline basic::Variant textOrNull(const basic::Variant& value) {
    bool blank = value.isNull() || value.isEmpty() || value.isMissing() || basic::CStr(value).empty();
    return blank ? basic::Variant::Null() : value;
}
