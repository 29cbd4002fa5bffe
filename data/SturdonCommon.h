#pragma once
// What the three Sturdon records share: the declared size of a text column as an input limit,
// the text a change flag compares by, and the one error of an insert that gave no ID.
#include <cstdint>
#include <memory>
#include <string>

#include "common/FrameWork.h"
#include "data/FirstRow.h"
#include "data/GatewayErrors.h"
#include "data/SQLExec.h"

namespace sturdon_detail {

// The declared sizes of `columns` in the empty result of "SELECT * FROM <table> WHERE ID = 0",
// written into `sizes` in order; a size that does not fit 16 bits stops the reading there, so
// it and the ones after it keep their values. Any failure is ignored.
template <size_t N>
void ReadDefinedSizes(const SQLExec& exec, const std::string& table, const char* const (&columns)[N],
                      int16_t* const (&sizes)[N]) {
    std::shared_ptr<ado::Recordset> rs;
    try {
        rs = exec.ExecSimpleSQL("SELECT * FROM " + table + " WHERE ID = 0", false);
        for (size_t i = 0; i < N; ++i) {
            const int32_t size = rs->Fields(basic::Variant(columns[i])).DefinedSize();
            if (size < INT16_MIN || size > INT16_MAX) break;
            *sizes[i] = static_cast<int16_t>(size);
        }
    } catch (...) {
    }
    try {
        clsdb_detail::closeQuietly(rs);
    } catch (...) {
    }
}

// A held value as the flags compare it: Null and Empty as "".
inline std::string flagText(const basic::Variant& value) {
    return FrameWork::ConvertType(value, basic::vbString).toString();
}

// A value read as money or as a whole number the way the records read their columns: Null and
// text that is no number as 0.
inline basic::Currency moneyOf(const basic::Variant& v) {
    return FrameWork::ConvertType(v, basic::vbCurrency).toCurrency();
}
inline int32_t wholeOf(const basic::Variant& v) { return FrameWork::ConvertType(v, basic::vbLong).toLong(); }
// Text or Null as a record holds it: an empty text as Null.
inline basic::Variant textOrNull(const basic::Variant& v) { return flagText(v).empty() ? basic::Variant::Null() : v; }

// The change-flag setters: the flag goes on when the value's text differs from the held one's
// (Null reading as ""), and stays on. A text or Null field holds an empty text as Null; a date
// field holds a text that is no date as Null.
inline void setFlaggedText(bool& flag, basic::Variant& field, const basic::Variant& value) {
    if (flagText(value) != flagText(field)) flag = true;
    field = textOrNull(value);
}
inline void setFlaggedDate(bool& flag, basic::Variant& field, const std::string& date) {
    if (date != flagText(field)) flag = true;
    field = basic::IsDate(basic::Variant(date)) ? basic::Variant(date) : basic::Variant::Null();
}
template <class T> void setFlagged(bool& flag, T& field, const T& value) {
    if (value != field) flag = true;
    field = value;
}

// Adds "column = value" to a SET list, a "," before every item but the first.
inline void AppendSetClause(std::string& list, const std::string& column, const std::string& value) {
    if (!list.empty()) list += ",";
    list += column + " = " + value;
}

// The first column of the statement's row as money brought to cents; 0 when there is no row,
// the sum is Null or the statement fails.
inline basic::Currency SumOf(const SQLExec& exec, const std::string& sql) {
    try {
        const basic::Variant value = clsdb_detail::firstField(exec.ExecSimpleSQL(sql, false), basic::Variant(int32_t{0}));
        if (!value.isEmpty()) return moneyOf(value).round(2);
    } catch (...) {
    }
    return {};
}

// A record's Clear raises again with its tag in front of the description.
[[noreturn]] inline void RaiseClearError(const basic::Error& e, const std::string& typeName) {
    throw basic::Error(e.number(), e.source(), "[" + typeName + ".Clear]" + e.description());
}

// Raised by a save whose insert the command layer reported as no row: the record keeps ID 0,
// so the user's entry is not lost behind an ID that names no row.
[[noreturn]] inline void RaiseNoIdentity(const std::string& what) {
    basic::Raise(kRecordNoIdentity, "Ledgra", "The " + what + " was not stored: the database gave it no ID.");
}

}  // namespace sturdon_detail
