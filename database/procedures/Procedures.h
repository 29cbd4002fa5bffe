#pragma once
// The stored procedures the program calls, behind one registry. Each procedure is a C++
// function with declared parameters; a call binds its arguments by name (parameter lists)
// or by position ("exec Name 1, 'x'"), converts them to the declared types, runs the body
// in one transaction and reports rows, the rows affected, the new row's identity and the
// output parameters ("@retval").
//
// Adding a procedure: write it in its domain's file (database/procedures/<Domain>.cpp), inside
// that file's Register<Domain>() function, which RegisterAll() in All.cpp calls once at
// start-up (database::Install). A new domain file adds its function to All.h and one line to
// All.cpp. Never register from a static initializer: the linker drops an object file of a
// static library that nothing references, and the registration silently never happens.
//
//     procedures::Register({"KestrinAccountAddRow",
//         {{"@KestrinAccountID", ado::adInteger, 4, ado::adParamInput, basic::Variant::Null()},
//          {"@KestrinAccountName", ado::adVarChar, 50}},
//         [](procedures::Call& call) {
//             // Text in the program's own SQL dialect, '?' for values:
//             call.execute("INSERT INTO KestrinAccount (KestrinAccountName) VALUES (?)",
//                          {call["@KestrinAccountName"]});
//         }});
//
// An insert run by the body sets the identity SELECT @@IDENTITY returns and the row count
// (1); a body with several inserts names its main row with call.setIdentity(). Rows for the
// caller go through call.returnRows(). A work-table procedure makes its table with
// call.createWorkTable(...) and hands the name back with call.setOutput("@retval", name).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ado/Backend.h"
#include "platform/basic/Variant.h"

namespace procedures {

struct Parameter {
    std::string name;                                   // with its "@"
    ado::DataType type = ado::adVariant;
    int32_t size = 0;
    ado::ParameterDirection direction = ado::adParamInput;
    basic::Variant defaultValue = basic::Variant::Missing();   // Missing: the caller must give it
};

class Call;
using Body = std::function<void(Call&)>;

struct Procedure {
    std::string name;
    std::vector<Parameter> parameters;
    Body body;
};

// Runs SQL text in the program's dialect on the calling session ('?' parameters).
using Executor = std::function<ado::Outcome(std::string_view text, const std::vector<basic::Variant>& parameters)>;

class Call {
public:
    Call(ado::Session& session, const Procedure& procedure, std::vector<basic::Variant> values, Executor executor);

    const std::string& name() const { return procedure_.name; }
    ado::Session& session() { return session_; }

    // The bound value of a parameter ("@BuilderRegionID"), after defaults and conversion.
    const basic::Variant& operator[](std::string_view parameter) const;
    void setOutput(std::string_view parameter, basic::Variant value);

    // Runs text in the program's SQL dialect on the same session and transaction.
    ado::Outcome execute(std::string_view text, const std::vector<basic::Variant>& parameters = {});
    // The first value of the first row a query gives; Null when it gives no row.
    basic::Variant value(std::string_view text, const std::vector<basic::Variant>& parameters = {});
    // Runs a query and hands its rows to the caller.
    void returnRows(std::string_view text, const std::vector<basic::Variant>& parameters = {});
    void returnRows(ado::ResultSet rows);

    void setRowsAffected(long count) { rowsAffected_ = count; rowsSet_ = true; }
    void setIdentity(const basic::Variant& id) { identity_ = id; identitySet_ = true; }

    // Creates a real table with a new name of at most 20 characters, visible to every
    // connection, and returns the name. Columns are (name, declared type) pairs such as
    // {"ID", "INTEGER"}, {"Name", "VARCHAR(50)"}; text columns compare case-blind.
    std::string createWorkTable(const std::vector<std::pair<std::string, std::string>>& columns);
    // The same under a name the caller fixes (per-user tables such as "AllowPymts_" + key);
    // a table of that name left from an earlier call is dropped first.
    std::string createWorkTable(const std::vector<std::pair<std::string, std::string>>& columns,
                                const std::string& name);
    // The same, but a table of that name already there is kept with its rows.
    std::string createWorkTableIfMissing(const std::vector<std::pair<std::string, std::string>>& columns,
                                         const std::string& name);

    // For the registry's runner.
    const std::vector<basic::Variant>& values() const { return values_; }
    std::vector<ado::ResultSet>& results() { return results_; }
    long rowsAffected() const { return rowsAffected_; }
    bool identitySet() const { return identitySet_; }
    const basic::Variant& identity() const { return identity_; }

private:
    ado::Session& session_;
    const Procedure& procedure_;
    std::vector<basic::Variant> values_;
    Executor executor_;
    std::vector<ado::ResultSet> results_;
    long rowsAffected_ = -1;
    bool rowsSet_ = false;
    basic::Variant identity_;
    bool identitySet_ = false;
};

// Work tables that createWorkTable made more than a day before `nowMilliseconds` (their names
// carry the time they were made; the allowance tables and other names are never stale).
bool IsStaleWorkTable(std::string_view name, int64_t nowMilliseconds);
// Drops every stale work table: no call reads its table that long, and none of the callers
// drops the table it was handed. Run when a program first opens a database; returns the
// number dropped.
int DropStaleWorkTables(ado::Session& session);

void Register(Procedure procedure);
const Procedure* Find(std::string_view name);     // case-insensitive, "dbo." ignored; nullptr when unknown

struct Argument {
    std::string name;                 // "@Name" when bound by name; empty for position
    basic::Variant value;
    bool isDefault = false;           // DEFAULT keyword / no value: the declared default
    std::string decimalText;          // a number as the call's text wrote it ("922337203685477.5808")
};

// Binds, converts, and runs one call in one transaction (a savepoint when the session is
// already in one). Output parameter values come back in `outputs` (name → value) when asked.
// A missing procedure raises "Could not find stored procedure 'Name'."
ado::Outcome Invoke(ado::Session& session, std::string_view name, const std::vector<Argument>& arguments,
                    const Executor& executor, std::vector<std::pair<std::string, basic::Variant>>* outputs = nullptr);

// A date argument the program sends either as a date or as 0 for none (declare the parameter
// adVariant): the date, or Null for 0, Null and an empty text.
basic::Variant DateOrNull(const basic::Variant& value, std::string_view procedure);

// The refusal of a text of `length` characters for `field` (a parameter's name; its '@' is
// left out), which holds at most `size`.
std::string TextTooLong(std::string_view field, int32_t size, int64_t length);

// A value converted to a parameter's declared type the way the server converts it
// ('12' → 12, '02-Mar-2007' → a date, 0 → 1 Jan 1900 for a date, -1 → true for a bit). An
// input text longer than the declared size is refused (TextTooLong), as is an amount beyond
// the range of money, whether given as a number or as text.
basic::Variant ConvertArgument(const basic::Variant& value, const Parameter& parameter, std::string_view procedure);

}  // namespace procedures
