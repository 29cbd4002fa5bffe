#pragma once
// The add, update and delete procedures of a table whose procedures do nothing but write the
// columns they are given: "<Stem>AddRow" takes the columns in order and inserts one row (its
// identity is the call's), "<Stem>UpdateRow" takes the key first and then the same columns,
// "<Stem>DeleteRow" takes the key. Parameters are named "@" + the column's name.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ado/Backend.h"

namespace procedures {

struct PlainColumn {
    std::string name;
    ado::DataType type;
    int32_t size;
};

enum PlainRowProcedures : unsigned { kPlainAdd = 1, kPlainUpdate = 2, kPlainDelete = 4, kPlainAll = 7 };

void RegisterPlainRows(const std::string& stem, const std::string& table, const std::string& key,
                       const std::vector<PlainColumn>& columns, unsigned which = kPlainAll);

}  // namespace procedures
