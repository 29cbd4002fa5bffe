#pragma once
// Reading the single row a gateway lookup returns: whether there is one, its first value as
// text or as a number, or the whole row as a record; the recordset is closed after, whatever
// state it is in.
#include <memory>
#include <string>

#include "common/FrameWork.h"
#include "platform/ado/Ado.h"

namespace clsdb_detail {

// True when the recordset, moved to its first row, holds a row.
inline bool hasRow(ado::Recordset& rs) {
    if (rs.State() != ado::adStateOpen) return false;
    if (!rs.BOF()) rs.MoveFirst();
    return !(rs.BOF() && rs.EOF_());
}

inline void closeQuietly(const std::shared_ptr<ado::Recordset>& rs) {
    if (rs && rs->State() == ado::adStateOpen) rs->Close();
}

// The first column of the first row converted to `type` (Empty when there is no row); the
// recordset is closed after.
inline basic::Variant firstValueAs(const std::shared_ptr<ado::Recordset>& rs, int32_t type) {
    basic::Variant result;
    if (rs && hasRow(*rs)) result = FrameWork::ConvertType(rs->Fields(basic::Variant(int32_t{0})).Value(), type);
    closeQuietly(rs);
    return result;
}

// As text, Null and no row giving "".
inline std::string firstText(const std::shared_ptr<ado::Recordset>& rs) {
    return firstValueAs(rs, basic::vbString).toString();
}

// As a Long, Null and no row giving 0.
inline int32_t firstLong(const std::shared_ptr<ado::Recordset>& rs) {
    basic::Variant value = firstValueAs(rs, basic::vbLong);
    return value.isEmpty() ? 0 : value.toLong();
}

// The first row as a new record bound to `connectString`; nullptr when there is no row.
template <class Record>
std::shared_ptr<Record> firstRecord(const std::shared_ptr<ado::Recordset>& rs, const std::string& connectString) {
    std::shared_ptr<Record> record;
    if (hasRow(*rs)) {
        record = std::make_shared<Record>();
        record->PopulateFromRow(rs->Fields(), connectString);
    }
    closeQuietly(rs);
    return record;
}

}  // namespace clsdb_detail
