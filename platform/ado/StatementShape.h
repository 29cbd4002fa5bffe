#pragma once
// What a statement of native SQL is, read from its text alone: the backends need it to tell
// whether a statement changes rows and whether its result rows trace back to base rows.
#include <string_view>

namespace ado {

struct StatementShape {
    bool dml = false;      // INSERT, UPDATE, DELETE, REPLACE (or WITH … one of them)
    bool insert = false;
    bool derivedRows = false;   // UNION, INTERSECT, EXCEPT, DISTINCT: no row traces to one base row
    bool schemaChange = false;  // CREATE, DROP, ALTER
};

StatementShape shapeOf(std::string_view sql);

}  // namespace ado
