#pragma once
// One statement of the program's text written in the backend's SQL, with what the runner
// needs to run it and to describe its result.
#include <string>
#include <vector>

#include "database/dialect/Catalog.h"

namespace dialect {

struct ParameterSource {
    enum class Kind { User, Identity, Literal } kind = Kind::User;
    int index = 0;                // User: position among the text's '?'; Literal: place among its literals
    std::vector<SqlType> conversions;   // Literal: the conversions made to its value, in order
};

// One column of a statement's result as the server would describe it.
struct OutputColumn {
    std::string name;             // alias, column name, or "" for an unnamed expression
    SqlType type = SqlType::Unknown;
    int size = 0;
    bool fixedLength = false;     // CHAR(n): reported as adChar
    std::string baseTable, baseColumn;   // set for plain columns of a table
    bool star = false;            // an unexpanded '*': the backend's own columns stand here
};

struct NativeStatement {
    std::string sql;
    std::vector<ParameterSource> parameters;
    bool returnsRows = false;
    bool returnsIdentity = false;     // an INSERT whose rows are the identities it gave
    std::vector<OutputColumn> columns;
};

}  // namespace dialect
