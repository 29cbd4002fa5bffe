/*
 * Builds SQL text that inserts, updates and deletes rows of one table from a column list, and
 * registers each statement as a named procedure. Each procedure's body runs its statement with the
 * call's values bound in column order. parametersOf and argumentsOf walk the same column vector,
 * so the declared parameters and the bound values line up position by position.
 */
#include "database/procedures/PlainRows.h"

#include "database/procedures/Procedures.h"

namespace procedures {

namespace {
std::vector<Parameter> parametersOf(const std::vector<PlainColumn>& columns) {
    std::vector<Parameter> parameters;
    for (const auto& c : columns) parameters.push_back({"@" + c.name, c.type, c.size});
    return parameters;
}
// Reads each value by "@" plus the column name through Call::operator[], which raises when that
// name is not one of the procedure's parameters.
std::vector<basic::Variant> argumentsOf(Call& call, const std::vector<PlainColumn>& columns) {
    std::vector<basic::Variant> arguments;
    for (const auto& c : columns) arguments.push_back(call["@" + c.name]);
    return arguments;
}
}  // namespace

void RegisterPlainRows(const std::string& stem, const std::string& table, const std::string& key,
                       const std::vector<PlainColumn>& columns, unsigned which) {
    // The three lists are built in one pass so they share the column order; columns a and b give
    // "a, b", "?, ?" and "a = ?, b = ?".
    std::string names, places, assignments;
    for (const auto& c : columns) {
        names += (names.empty() ? "" : ", ") + c.name;
        places += places.empty() ? "?" : ", ?";
        assignments += (assignments.empty() ? "" : ", ") + c.name + " = ?";
    }
    if (which & kPlainAdd) {
        std::string sql = "INSERT INTO " + table + " (" + names + ") VALUES (" + places + ")";
        Register({stem + "AddRow", parametersOf(columns),
                  [sql, columns](Call& call) { call.execute(sql, argumentsOf(call, columns)); }});
    }
    if (which & kPlainUpdate) {
        auto parameters = parametersOf(columns);
        // The key is declared as the first parameter, but its value is appended last to the
        // arguments, because the WHERE placeholder comes after all the SET placeholders.
        parameters.insert(parameters.begin(), Parameter{"@" + key, ado::adInteger, 4});
        std::string sql = "UPDATE " + table + " SET " + assignments + " WHERE " + key + " = ?";
        Register({stem + "UpdateRow", parameters, [sql, columns, key](Call& call) {
                      auto arguments = argumentsOf(call, columns);
                      arguments.push_back(call["@" + key]);
                      call.execute(sql, arguments);
                  }});
    }
    if (which & kPlainDelete) {
        std::string sql = "DELETE FROM " + table + " WHERE " + key + " = ?";
        Register({stem + "DeleteRow", {{"@" + key, ado::adInteger, 4}},
                  [sql, key](Call& call) { call.execute(sql, {call["@" + key]}); }});
    }
}

}  // namespace procedures
