#pragma once
// Walking a recordset for the list loaders: from its first row to its end (an empty one,
// which stands before its first row, gives none).
#include <functional>
#include <string>

#include "platform/ado/Ado.h"

namespace ui_detail {

inline void ForEachRow(ado::Recordset& rs, const std::function<void()>& row) {
    if (rs.State() != ado::adStateOpen) return;
    if (!rs.BOF()) rs.MoveFirst();
    for (; !rs.EOF_(); rs.MoveNext()) row();
}

// The value as the text an entry shows: Null gives the empty text (value & "").
inline std::string TextOrEmpty(const basic::Variant& value) {
    return value.isNull() || value.isEmpty() ? std::string() : basic::CStr(value);
}

}  // namespace ui_detail
