#pragma once
// Small readers and writers of values the accrual reports share: the type codes they read
// values with and the "#,###" texts they write.
#include <cstdint>
#include <string>

#include "common/FrameWork.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Variant.h"

namespace accruals::cells {

constexpr int32_t kLong = 3;
constexpr int32_t kDouble = 5;
constexpr int32_t kCurrency = 6;
constexpr int32_t kString = 8;

// The formats of the statements' amounts, fractions and dollar factors.
constexpr const char* kWholeFormat = "#,###";
constexpr const char* kPercentFormat = "#.0#%";
constexpr const char* kDollarFormat = "$#,##0.0#;[Red]$#,##0.0#";

inline int32_t longOf(const basic::Variant& v) { return basic::CLng(FrameWork::ConvertType(v, kLong)); }
inline double doubleOf(const basic::Variant& v, int32_t type = kCurrency) {
    return basic::CDbl(FrameWork::ConvertType(v, type));
}
inline std::string textOf(const basic::Variant& v) { return basic::CStr(FrameWork::ConvertType(v, kString)); }
// A value as a pattern shows it; Null and Empty stay empty.
inline basic::Variant formatted(const basic::Variant& v, const std::string& pattern) {
    return v.isNull() || v.isEmpty() ? basic::Variant() : basic::Variant(basic::Format(v, pattern));
}
inline void moveFirst(ado::Recordset& rs) {
    if (!rs.BOF() && !rs.EOF_()) rs.MoveFirst();
}

}  // namespace accruals::cells
