#pragma once
// The declared sizes of a table's text columns as input limits: a box given its column's size
// cannot hold a text the database refuses (a server refuses a text longer than its column).
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "data/FirstRow.h"
#include "data/SQLExec.h"

namespace clsdb_detail {

// The declared size of each of `columns` of `table`, read from an empty result; 0 (no limit)
// for a column without a size, one larger than a box can hold, or when the reading fails.
template <size_t N>
std::array<int, N> DefinedSizes(const SQLExec& exec, const std::string& table, const char* const (&columns)[N]) {
    std::array<int, N> sizes{};
    std::shared_ptr<ado::Recordset> rs;
    try {
        std::string list;
        for (const char* column : columns) list += (list.empty() ? "" : ", ") + std::string(column);
        rs = exec.ExecSimpleSQL("SELECT " + list + " FROM " + table + " WHERE 1 = 0", false);
        for (size_t i = 0; i < N; ++i) {
            const int32_t size = rs->Fields(basic::Variant(columns[i])).DefinedSize();
            sizes[i] = size > 0 && size <= 32767 ? static_cast<int>(size) : 0;
        }
    } catch (...) {
        sizes.fill(0);
    }
    try {
        closeQuietly(rs);
    } catch (...) {
    }
    return sizes;
}

}  // namespace clsdb_detail
