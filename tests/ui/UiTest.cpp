/*
 * Builds a read-only, static recordset in memory for tests, with one column per given name and the
 * given rows attached, and no connection behind it.
 */
#include "UiTest.h"

namespace uitest {

std::shared_ptr<ado::Recordset> MemoryRecordset(const std::vector<std::string>& columns,
                                                const std::vector<std::vector<basic::Variant>>& rows) {
    ado::ResultSet result;
    for (const auto& name : columns) {
        ado::ColumnInfo column;
        column.name = name;
        result.columns.push_back(column);
    }
    result.rows = rows;
    auto rs = std::make_shared<ado::Recordset>();
    rs->attach(nullptr, std::move(result), ado::adOpenStatic, ado::adLockReadOnly);
    return rs;
}

}  // namespace uitest
